/*
 * Tracks a rectangle of pixels split into square cells of size Cell, aligned to an origin offset.
 * Each cell has a flag saying whether its picture is kept: LayOut sizes the grid with every flag
 * clear, KeepAll sets them all, and Stale clears one. Boxes merges the cells with a wanted flag
 * into rectangles in the region's pixel coordinates. Separately, Target grows an RGBA8 texture and
 * framebuffer on demand, and EndFrame frees them after enough unused frames.
 */
#include "engine/renderer/GroundPicture.h"

#include <GL/glew.h>

#include <algorithm>

namespace
{
// Division that rounds toward negative infinity for a positive divisor. Example: −5 / 4 gives
// quotient −1, and −4 > −5, so the result is −2.
std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor)
{
    const std::int64_t quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}
}

void GroundPicture::LayOut(const int (&from)[4], int cellOriginX, int cellOriginY)
{
    std::copy(std::begin(from), std::end(from), std::begin(region));
    originX = cellOriginX;
    originY = cellOriginY;
    firstCellX = FloorDivide(static_cast<std::int64_t>(region[0]) + originX, Cell);
    firstCellY = FloorDivide(static_cast<std::int64_t>(region[1]) + originY, Cell);
    // The last cell is the one holding the last pixel, x + w − 1, in offset coordinates, so a
    // region ending exactly on a cell edge takes no extra column.
    const std::int64_t lastX = FloorDivide(static_cast<std::int64_t>(region[0]) + region[2] - 1 + originX, Cell);
    const std::int64_t lastY = FloorDivide(static_cast<std::int64_t>(region[1]) + region[3] - 1 + originY, Cell);
    // A zero or negative width or height gives no columns or rows.
    columns = region[2] > 0 ? static_cast<int>(lastX - firstCellX + 1) : 0;
    rows = region[3] > 0 ? static_cast<int>(lastY - firstCellY + 1) : 0;
    // Every cell starts as not kept.
    kept.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
}

void GroundPicture::KeepAll()
{
    std::fill(kept.begin(), kept.end(), 1);
}

void GroundPicture::Stale(std::int64_t cellX, std::int64_t cellY)
{
    const std::int64_t column = cellX - firstCellX;
    const std::int64_t row = cellY - firstCellY;
    // Cells outside the laid-out grid are ignored.
    if (column >= 0 && column < columns && row >= 0 && row < rows)
        kept[static_cast<std::size_t>(row * columns + column)] = 0;
}

void GroundPicture::Boxes(bool wanted, std::vector<Box>& into) const
{
    into.clear();
    const unsigned char value = wanted ? 1 : 0;
    auto cellX = [&](std::int64_t column) {
        // Cell edges are converted back to region pixels and clamped, so partial cells at the
        // border are cut to the region.
        return static_cast<int>(std::clamp<std::int64_t>((firstCellX + column) * Cell - originX, region[0], region[0] + region[2]));
    };
    auto cellY = [&](std::int64_t row) {
        return static_cast<int>(std::clamp<std::int64_t>((firstCellY + row) * Cell - originY, region[1], region[1] + region[3]));
    };
    // The boxes that reach the top of the row before, which a run of the same columns extends.
    std::vector<std::size_t> open;
    std::vector<std::size_t> next;
    for (int row = 0; row < rows; ++row)
    {
        next.clear();
        for (int column = 0; column < columns;)
        {
            if (kept[static_cast<std::size_t>(row * columns + column)] != value)
            {
                ++column;
                continue;
            }
            int end = column;
            while (end < columns && kept[static_cast<std::size_t>(row * columns + end)] == value)
                ++end;
            const Box box{cellX(column), cellY(row), cellX(end), cellY(row + 1)};
            // A box from the row above with the same left and right edges grows down. Example:
            // columns 0–2 wanted in rows 0 and 1 give one box two rows tall. If row 1 has only
            // columns 0–1, a new box starts there.
            const auto above = std::find_if(open.begin(), open.end(), [&](std::size_t i) {
                return into[i][0] == box[0] && into[i][2] == box[2];
            });
            if (above != open.end())
            {
                into[*above][3] = box[3];
                // open holds only boxes that reached the previous row, so a row without a matching
                // run ends a box's growth.
                next.push_back(*above);
            }
            else
            {
                into.push_back(box);
                next.push_back(into.size() - 1);
            }
            column = end;
        }
        open.swap(next);
    }
}

bool GroundPicture::Target(int wantedWidth, int wantedHeight)
{
    if (wantedWidth <= 0 || wantedHeight <= 0)
        return false;
    // An existing target at least as large is reused, so the texture only ever grows.
    if (texture != 0 && width >= wantedWidth && height >= wantedHeight)
        return true;
    Release();
    glCreateTextures(GL_TEXTURE_2D, 1, &texture);
    glTextureStorage2D(texture, 1, GL_RGBA8, wantedWidth, wantedHeight);
    glCreateFramebuffers(1, &framebuffer);
    glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, texture, 0);
    // An incomplete framebuffer is released and reported as false.
    if (glCheckNamedFramebufferStatus(framebuffer, GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        Release();
        return false;
    }
    width = wantedWidth;
    height = wantedHeight;
    return true;
}

void GroundPicture::EndFrame(bool used)
{
    // Any frame that uses the target resets the idle count.
    idleFrames = used ? 0 : idleFrames + 1;
    if (idleFrames >= IdleFramesBeforeRelease && texture != 0)
        Release();
}

void GroundPicture::Release()
{
    if (framebuffer != 0)
        glDeleteFramebuffers(1, &framebuffer);
    if (texture != 0)
        glDeleteTextures(1, &texture);
    framebuffer = 0;
    texture = 0;
    width = 0;
    height = 0;
    idleFrames = 0;
    // The cells become not kept, since the pictures they described are gone.
    std::fill(kept.begin(), kept.end(), 0);
}
