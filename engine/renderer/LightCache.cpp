/*
 * Tracks a torus of light tiles and owns its GL picture. Consider counts how long the key has
 * held. Once it has held long enough, it lays the slots out for the view's size and lists the
 * view's tiles whose slots hold something else. The caller draws those tiles and calls Drawn,
 * DropTiles empties slots whose light changed, and EndFrame gives the picture back after a run of
 * unread frames.
 */
#include "engine/renderer/LightCache.h"

#include <GL/glew.h>

namespace
{
// For a positive divisor this rounds toward negative infinity, where / truncates toward zero. For
// example, FloorDivide(-1, 64) is -1 and FloorModulo(-1, 64) is 63.
std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor)
{
    const std::int64_t quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

std::int64_t FloorModulo(std::int64_t value, std::int64_t divisor)
{
    return value - FloorDivide(value, divisor) * divisor;
}
}

LightCache::Use LightCache::Consider(const std::vector<float>& key, const LatticeBox& view)
{
    missing.clear();
    if (unusable || view.maxX < view.minX || view.maxY < view.minY)
        return Use::None;
    // Keys holding a NaN never compare equal: such a frame is always lit the plain way.
    if (!drawn || key != drawnKey)
    {
        if (key == previousKey)
            ++stillFrames;
        else
        {
            previousKey = key;
            stillFrames = 1;
        }
        // For example, a key first seen on frame 1 lays the slots out on frame 8, and a different
        // key in between restarts the count at 1.
        if (stillFrames < StillFramesBeforeDrawing)
            return Use::None;
        drawnKey = key;
        LayOut(view);
    }
    const std::int64_t sizeX = static_cast<std::int64_t>(Width());
    const std::int64_t sizeY = static_cast<std::int64_t>(Height());
    // For example, minX -10 with 21 columns (1344 texels) gives a base of -1344, so minX lands on
    // texel 1334.
    baseX = FloorDivide(view.minX, sizeX) * sizeX;
    baseY = FloorDivide(view.minY, sizeY) * sizeY;
    FindMissing(view);
    return missing.empty() ? Use::Read : Use::Draw;
}

void LightCache::LayOut(const LatticeBox& view)
{
    // A view of n points meets at most ceil(n / Tile) + 1 tiles.
    const std::int64_t viewWidth = view.maxX - view.minX + 1;
    const std::int64_t viewHeight = view.maxY - view.minY + 1;
    // For example, a view 1280 points wide gives (1280 + 63) / 64 + 1 = 21 columns. A view of that
    // width spans no more tiles than that, so no two of its tiles share a slot.
    columns = static_cast<int>((viewWidth + Tile - 1) / Tile + 1);
    rows = static_cast<int>((viewHeight + Tile - 1) / Tile + 1);
    slots.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), Held{});
    drawn = false;
}

LightCache::Held& LightCache::SlotAt(int slotX, int slotY)
{
    return slots[static_cast<std::size_t>(slotY) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(slotX)];
}

void LightCache::FindMissing(const LatticeBox& view)
{
    const std::int64_t firstX = FloorDivide(view.minX, Tile);
    const std::int64_t lastX = FloorDivide(view.maxX, Tile);
    const std::int64_t firstY = FloorDivide(view.minY, Tile);
    const std::int64_t lastY = FloorDivide(view.maxY, Tile);
    for (std::int64_t tileY = firstY; tileY <= lastY; ++tileY)
        for (std::int64_t tileX = firstX; tileX <= lastX; ++tileX)
        {
            const int slotX = static_cast<int>(FloorModulo(tileX, columns));
            const int slotY = static_cast<int>(FloorModulo(tileY, rows));
            const Held& held = SlotAt(slotX, slotY);
            // A slot holding an earlier tile that wrapped onto it counts as missing, and drawing
            // the new tile overwrites it.
            if (!held.filled || held.tileX != tileX || held.tileY != tileY)
                missing.push_back({slotX, slotY, tileX * Tile, tileY * Tile});
        }
}

void LightCache::DropTiles(const std::function<bool(std::int64_t, std::int64_t)>& stale)
{
    for (Held& held : slots)
        if (held.filled && stale(held.tileX * Tile, held.tileY * Tile))
            held.filled = false;
}

void LightCache::Drawn()
{
    for (const TileToDraw& tile : missing)
        SlotAt(tile.slotX, tile.slotY) = {true, FloorDivide(tile.latticeX, Tile), FloorDivide(tile.latticeY, Tile)};
    missing.clear();
    drawn = true;
}

void LightCache::EndFrame(bool read)
{
    idleFrames = read ? 0 : idleFrames + 1;
    if (idleFrames >= IdleFramesBeforeRelease && texture != 0)
    {
        Release();
        // A scene whose frames keep asking for the cache without reading it (no lit draw) has it
        // made again the next frame: it is then kept a while again, not made and given back
        // every frame (a large screen's picture is tens of megabytes to clear each time).
        idleFrames = 0;
    }
}

bool LightCache::Target()
{
    const int wantedWidth = Width();
    const int wantedHeight = Height();
    if (unusable || wantedWidth <= 0 || wantedHeight <= 0)
        return false;
    if (texture != 0 && width >= wantedWidth && height >= wantedHeight)
        return true;
    // Only a new layout asks for a larger picture, and it holds nothing yet.
    Release();
    glCreateTextures(GL_TEXTURE_2D, 1, &texture);
    // The texels are 32-bit unsigned integers on one level, and nearest filtering is what integer
    // textures need for sampling.
    glTextureStorage2D(texture, 1, GL_R32UI, wantedWidth, wantedHeight);
    glTextureParameteri(texture, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTextureParameteri(texture, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glCreateFramebuffers(1, &framebuffer);
    glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, texture, 0);
    if (glCheckNamedFramebufferStatus(framebuffer, GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        Release();
        unusable = true;
        return false;
    }
    width = wantedWidth;
    height = wantedHeight;
    return true;
}

void LightCache::Release()
{
    if (framebuffer != 0)
        glDeleteFramebuffers(1, &framebuffer);
    if (texture != 0)
        glDeleteTextures(1, &texture);
    framebuffer = 0;
    texture = 0;
    width = 0;
    height = 0;
    // Clearing drawn makes the next Consider lay the slots out again. If the key is unchanged,
    // stillFrames is already past the threshold, so this happens that same frame.
    drawn = false;
    for (Held& held : slots)
        held.filled = false;
}
