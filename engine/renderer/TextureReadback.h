#pragma once
#include <cstdint>
#include <map>
#include <vector>

// A texture's first level read back as the renderer looks at pictures once per texture (is it
// opaque, where is it clear): its size, and its texels as RGBA bytes, rows from the bottom.
void TextureSize(std::uint32_t texture, int& width, int& height);
// Empty for a texture of no size.
std::vector<unsigned char> TextureTexels(std::uint32_t texture, int width, int height);
// The size of what a framebuffer object holds in its first colour attachment (a renderbuffer or a
// texture); false for the window's own framebuffer (0) or one that holds nothing readable.
bool FramebufferColourSize(std::uint32_t framebuffer, int& width, int& height);

// What `known` holds of a texture (a Summary made from its size and texels, with Width() and
// Height()), made again when the texture's size has changed since; a default Summary for a texture
// of no size or of more than `mostTexels` texels.
template <class Summary>
const Summary& SummaryOfTexture(std::map<std::uint32_t, Summary>& known, std::uint32_t texture, long long mostTexels)
{
    int width = 0;
    int height = 0;
    TextureSize(texture, width, height);
    Summary& summary = known[texture];
    if (summary.Width() != width || summary.Height() != height)
    {
        summary = Summary{};
        if (width > 0 && height > 0 && static_cast<long long>(width) * height <= mostTexels)
            summary = Summary(TextureTexels(texture, width, height).data(), width, height);
    }
    return summary;
}
