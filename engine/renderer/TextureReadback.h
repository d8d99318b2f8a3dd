#pragma once
#include <cstdint>
#include <vector>

// A texture's first level read back as the renderer looks at pictures once per texture (is it
// opaque, where is it clear): its size, and its texels as RGBA bytes, rows from the bottom.
void TextureSize(std::uint32_t texture, int& width, int& height);
// Empty for a texture of no size.
std::vector<unsigned char> TextureTexels(std::uint32_t texture, int width, int height);
// The size of what a framebuffer object holds in its first colour attachment (a renderbuffer or a
// texture); false for the window's own framebuffer (0) or one that holds nothing readable.
bool FramebufferColourSize(std::uint32_t framebuffer, int& width, int& height);
