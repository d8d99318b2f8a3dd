/*
 * Implements ImageResidency as a table indexed by GL texture name. Each entry holds the image's
 * file path, the number of the last scene that drew or loaded it, and whether its pixels are given
 * back. ToDraw and Keep stamp entries with the current scene number. SceneLeft compares those
 * stamps, shrinks stale textures to one clear pixel, then moves the scene counter on. A texture
 * that was given back is decoded again from its path on its next ToDraw, on the caller's thread.
 */
#include "engine/platform/assets/ImageResidency.h"
#include "engine/core/Assert.h"
#include "engine/os/memory/HeapTrim.h"

#include <cstdio>

namespace
{
// What a texture holds while its pixels are given back: one clear pixel.
constexpr unsigned char ClearPixel[4] = {0, 0, 0, 0};
}

void ImageResidency::Track(std::uint32_t texture, const std::string& path, bool forNextScene)
{
    // Texture 0 is GL's "no texture" name, so nothing is tracked for it.
    if (texture == 0)
        return;
    // The table grows to the highest name seen: tracking texture 7 resizes it to 8 entries,
    // leaving 0 to 6 untracked.
    if (texture >= images.size())
        images.resize(texture + 1);
    Image& image = images[texture];
    // A reused texture name starts afresh, with no released or unreadable flag left from before.
    image = Image{};
    image.path = path;
    image.tracked = true;
    // Any scene number but the current one (the scenes only ever count up) leaves it unused here.
    image.lastScene = forNextScene ? scene : scene - 1;
}

std::uint32_t ImageResidency::ToDraw(std::uint32_t texture, bool inLevel)
{
    // This is set even for untracked textures, so any draw during a level marks the scene as a
    // level.
    sceneIsLevel = sceneIsLevel || inLevel;
    if (texture >= images.size() || !images[texture].tracked)
        return texture;
    Image& image = images[texture];
    image.lastScene = scene;
    image.levelPicture = image.levelPicture || inLevel;
    if (image.released)
        Reload(texture, DecodeTextureImage(image.path));
    return texture;
}

void ImageResidency::Keep(std::uint32_t texture)
{
    if (texture < images.size() && images[texture].tracked)
        images[texture].lastScene = scene;
}

void ImageResidency::Reload(std::uint32_t texture, const DecodedImage& decoded)
{
    Image& image = images[texture];
    image.released = false;
    if (!decoded.pixels)
    {
        std::fprintf(stderr, "%s; it is drawn blank\n", decoded.error.c_str());
        Log(decoded.error);
        image.unreadable = true;
        return;
    }
    SpecifyTexturePixels(texture, decoded.width, decoded.height, decoded.pixels.get());
}

std::size_t ImageResidency::SceneLeft()
{
    std::size_t released = 0;
    for (std::size_t texture = 0; texture < images.size(); ++texture)
    {
        Image& image = images[texture];
        // When scene 5 is left, an image stamped 4 is given back unless it is a level picture and
        // scene 5 drew nothing as a level.
        const bool kept = image.lastScene == scene || (image.levelPicture && !sceneIsLevel);
        if (!image.tracked || image.released || image.unreadable || kept)
            continue;
        // The storage becomes 1 by 1 while the texture name stays valid.
        SpecifyTexturePixels(static_cast<std::uint32_t>(texture), 1, 1, ClearPixel);
        image.released = true;
        image.levelPicture = false;
        ++released;
    }
    ++scene;
    sceneIsLevel = false;
    // The heap is trimmed only when something was given back.
    if (released > 0)
        ReturnFreeHeapPages();
    return released;
}

bool ImageResidency::Released(std::uint32_t texture) const
{
    return texture < images.size() && images[texture].released;
}
