/*
 * Narrows single-quad sprite draws of a frame to the pixels where their picture can show anything.
 * For each run it builds the affine map from the vertices' space to the pass's pixels (from the
 * state's device matrix and the viewport) and, through FrameDraws::TexelMapping, to texels.
 * Inverting these gives maps from pixels to texels and back. The pixels a run may draw are sent to
 * a box of texels, ShowingTexels narrows that box to its marked texels, and the box sent back to
 * pixels becomes the run's scissor, or drops the run when it is empty. clearPixelsLeftOut totals
 * the pixels this saves.
 */
#include "engine/renderer/ShowingParts.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
// An affine map of the plane: (x, y) to (m[0] x + m[1] y + m[2], m[3] x + m[4] y + m[5]).
struct Affine
{
    std::array<double, 6> m{};

    void Apply(double x, double y, double& outX, double& outY) const
    {
        outX = m[0] * x + m[1] * y + m[2];
        outY = m[3] * x + m[4] * y + m[5];
    }

    // The map after this one.
    Affine Then(const Affine& next) const
    {
        // The composed map applies this one first and then next: a product of 2 by 3 matrices,
        // each with an implied last row of 0, 0, 1.
        const std::array<double, 6>& n = next.m;
        return {{n[0] * m[0] + n[1] * m[3], n[0] * m[1] + n[1] * m[4], n[0] * m[2] + n[1] * m[5] + n[2],
                 n[3] * m[0] + n[4] * m[3], n[3] * m[1] + n[4] * m[4], n[3] * m[2] + n[4] * m[5] + n[5]}};
    }

    bool Inverse(Affine& inverse) const
    {
        const double determinant = m[0] * m[4] - m[1] * m[3];
        // The negated comparison also turns away a NaN determinant. The linear part is inverted as
        // its adjugate over the determinant, and the new offset is that inverse applied to the old
        // offset, negated.
        if (!(std::abs(determinant) > 0.0) || !std::isfinite(determinant))
            return false;
        const double a = m[4] / determinant;
        const double b = -m[1] / determinant;
        const double d = -m[3] / determinant;
        const double e = m[0] / determinant;
        inverse.m = {a, b, -(a * m[2] + b * m[5]), d, e, -(d * m[2] + e * m[5])};
        // Catches divisions that overflowed for a determinant close to zero.
        return std::all_of(inverse.m.begin(), inverse.m.end(), [](double value) { return std::isfinite(value); });
    }

    // The box (min x, min y, max x, max y) of where the box's corners go.
    std::array<double, 4> BoxOf(double x0, double y0, double x1, double y1) const
    {
        // Starting from HUGE_VAL lets the first corner set the box. All four corners are mapped
        // because a rotated or sheared map can send any of them to an extreme.
        std::array<double, 4> box{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
        for (const double x : {x0, x1})
            for (const double y : {y0, y1})
            {
                double outX = 0.0;
                double outY = 0.0;
                Apply(x, y, outX, outY);
                box = {std::min(box[0], outX), std::min(box[1], outY), std::max(box[2], outX), std::max(box[3], outY)};
            }
        return box;
    }
};
}

void ShowingParts::Shrink(const FrameSpaces& spaces, const FramePasses& passes)
{
    // Reset on each call so the count covers only this frame.
    clearPixelsLeftOut = 0;
    // Texels taken around what a box of pixels samples, for the filter and for rounding; pixels
    // taken around what a box of texels covers.
    constexpr int TexelMargin = 2;
    constexpr double PixelMargin = 1.0;
    for (DrawRun& run : draws.runs)
    {
        // Only sprite runs of six vertices, one quad, are held.
        if (run.kind != DrawRun::Sprites || run.count != 6)
            continue;
        // A run whose state has no ShowingTexels, or whose texel mapping fails, is drawn as it is.
        const ShowingTexels* showingTexels = textures.ShowingOf(run.state);
        float toTexels[6];
        if (showingTexels == nullptr ||
            !draws.TexelMapping(run.first, 6, showingTexels->Width(), showingTexels->Height(), toTexels))
            continue;
        // The pixels of the run's picture: the world target's or the framebuffer's.
        const int(&pixels)[4] = passes.Of(run.overWorld).viewport;
        if (pixels[2] <= 0 || pixels[3] <= 0)
            continue;
        const Matrix3& toDevice = spaces.Of(run.state);
        // The vertices' space to pixels, and to texels.
        const double halfWidth = 0.5 * pixels[2];
        const double halfHeight = 0.5 * pixels[3];
        // The device matrix is read column by column: m[0], m[1] and m[3], m[4] are the linear
        // part, m[6], m[7] the offset. Device -1 lands on pixels[0] and +1 on pixels[0] +
        // pixels[2]; for example, x = 0 in a 1920-wide viewport starting at 0 lands on pixel 960.
        const Affine spaceToPixels{{halfWidth * toDevice.m[0], halfWidth * toDevice.m[3],
                                    pixels[0] + halfWidth * (toDevice.m[6] + 1.0), halfHeight * toDevice.m[1],
                                    halfHeight * toDevice.m[4], pixels[1] + halfHeight * (toDevice.m[7] + 1.0)}};
        const Affine spaceToTexels{{toTexels[0], toTexels[1], toTexels[2], toTexels[3], toTexels[4], toTexels[5]}};
        Affine pixelsToSpace;
        if (!spaceToPixels.Inverse(pixelsToSpace))
            continue;
        // Composed so a box of pixels goes straight to texels; its inverse carries the marked
        // texels back.
        const Affine pixelsToTexels = pixelsToSpace.Then(spaceToTexels);
        Affine texelsToPixels;
        if (!pixelsToTexels.Inverse(texelsToPixels))
            continue;
        // What the run may draw now, as x0, y0, x1, y1.
        std::array<double, 4> drawn{};
        // A run that already has a scissor can draw only inside it, so that box is used.
        if (run.scissored)
            drawn = {static_cast<double>(run.scissor[0]), static_cast<double>(run.scissor[1]),
                     static_cast<double>(run.scissor[0] + run.scissor[2]), static_cast<double>(run.scissor[1] + run.scissor[3])};
        else
        {
            // Otherwise the box of the six vertices in pixels is used, widened a pixel each way
            // and clamped to the viewport.
            std::array<double, 4> box{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
            for (int v = run.first; v < run.first + 6; ++v)
            {
                double px = 0.0;
                double py = 0.0;
                spaceToPixels.Apply(draws.vertices[static_cast<std::size_t>(4 * v)],
                                    draws.vertices[static_cast<std::size_t>(4 * v + 1)], px, py);
                box = {std::min(box[0], px), std::min(box[1], py), std::max(box[2], px), std::max(box[3], py)};
            }
            drawn = {std::max(static_cast<double>(pixels[0]), std::floor(box[0]) - 1.0),
                     std::max(static_cast<double>(pixels[1]), std::floor(box[1]) - 1.0),
                     std::min(static_cast<double>(pixels[0] + pixels[2]), std::ceil(box[2]) + 1.0),
                     std::min(static_cast<double>(pixels[1] + pixels[3]), std::ceil(box[3]) + 1.0)};
        }
        // A run with nothing on screen is left alone.
        if (!(drawn[0] < drawn[2] && drawn[1] < drawn[3]))
            continue;
        // The texels those pixels sample, and the box of those among them that can show anything.
        const std::array<double, 4> sampled = pixelsToTexels.BoxOf(drawn[0], drawn[1], drawn[2], drawn[3]);
        // Values this large come from nearly degenerate maps and would overflow the int conversion
        // below.
        if (!std::all_of(sampled.begin(), sampled.end(), [](double value) { return std::abs(value) < 1.0e7; }))
            continue;
        const int reach[4] = {static_cast<int>(std::floor(sampled[0])) - TexelMargin,
                              static_cast<int>(std::floor(sampled[1])) - TexelMargin,
                              static_cast<int>(std::ceil(sampled[2])) + TexelMargin,
                              static_cast<int>(std::ceil(sampled[3])) + TexelMargin};
        int marked[4] = {0, 0, 0, 0};
        const double drawnArea = (drawn[2] - drawn[0]) * (drawn[3] - drawn[1]);
        // No marked texel in reach means the quad shows nothing there. It is dropped with count 0
        // and its whole drawn area is counted.
        if (!showingTexels->MarkedWithin(reach[0], reach[1], reach[2], reach[3], marked))
        {
            clearPixelsLeftOut += static_cast<long long>(drawnArea);
            run.count = 0;
            continue;
        }
        // Those texels and a margin around, back in pixels.
        const std::array<double, 4> showing = texelsToPixels.BoxOf(marked[0] - TexelMargin, marked[1] - TexelMargin,
                                                                   marked[2] + TexelMargin, marked[3] + TexelMargin);
        // The showing box is rounded outward to whole pixels and kept within what the run may
        // draw.
        const std::array<double, 4> kept = {std::max(drawn[0], std::floor(showing[0] - PixelMargin)),
                                            std::max(drawn[1], std::floor(showing[1] - PixelMargin)),
                                            std::min(drawn[2], std::ceil(showing[2] + PixelMargin)),
                                            std::min(drawn[3], std::ceil(showing[3] + PixelMargin))};
        if (!(kept[0] < kept[2] && kept[1] < kept[3]))
        {
            clearPixelsLeftOut += static_cast<long long>(drawnArea);
            run.count = 0;
            continue;
        }
        const double keptArea = (kept[2] - kept[0]) * (kept[3] - kept[1]);
        // A scissor is added only when it leaves pixels out. Example: a drawn box of 100 by 100
        // kept to 40 by 60 adds 10000 - 2400 = 7600 to the count.
        if (keptArea >= drawnArea)
            continue;
        clearPixelsLeftOut += static_cast<long long>(drawnArea - keptArea);
        // The kept box lies within the drawn box, which lies within any earlier scissor, so this
        // only narrows it.
        run.scissored = true;
        run.scissor[0] = static_cast<int>(kept[0]);
        run.scissor[1] = static_cast<int>(kept[1]);
        run.scissor[2] = static_cast<int>(kept[2] - kept[0]);
        run.scissor[3] = static_cast<int>(kept[3] - kept[1]);
    }
}
