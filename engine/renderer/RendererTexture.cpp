/*
 * Gives an entity's Renderer a texture by name, copying that texture's half width and half height
 * into textureSize.
 */
#include "engine/renderer/RendererTexture.h"
#include "engine/components/Renderer.h"
#include "engine/core/Coordinator.h"
#include "engine/platform/assets/ResourceManager.h"

#include <utility>

void SetRendererTexture(Coordinator& coordinator, Renderer& renderer, std::string name)
{
    renderer.textureName = std::move(name);
    // The lookup uses the stored name, because `name` has been moved from.
    const TextureInfo& texture = coordinator.ResourceManager.GetTexture(renderer.textureName);
    renderer.textureSize = {texture.halfWidth, texture.halfHeight};
}
