#pragma once
#include <string>

class Coordinator;
class Renderer;

// Shows the named texture on an entity's Renderer: textureName takes the name and textureSize the
// texture's half width and half height from the resource manager, whose lookup decides about a
// name it lacks.
void SetRendererTexture(Coordinator& coordinator, Renderer& renderer, std::string name);
