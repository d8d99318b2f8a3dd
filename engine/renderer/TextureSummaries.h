#pragma once
#include "engine/renderer/DrawRun.h"
#include "engine/renderer/ShowingTexels.h"
#include "engine/renderer/TextureCoverage.h"

#include <array>
#include <cstdint>
#include <map>

// What the frame's steps need to know of a texture's texels, each read back once per texture (and
// again when its size changes): whether it is opaque (or one colour), where it can show anything,
// and its largest opaque rectangle.
class TextureSummaries
{
public:
    struct Opacity
    {
        int width = 0;
        int height = 0;
        // Every texel fully opaque.
        bool opaque = false;
        // Every texel the same (and opaque): its colour, as stored.
        bool solid = false;
        unsigned char colour[4] = {0, 0, 0, 0};
    };
    const Opacity& OpacityOf(std::uint32_t texture);
    bool Opaque(std::uint32_t texture) { return OpacityOf(texture).opaque; }
    // Where the draw's picture shows anything (a coarse grid), when it has parts that show nothing
    // and the draw samples it plainly; else null.
    const TextureCoverage* CoverageOf(const DrawState& state);
    // Which texels of the draw's picture can show anything, when some cannot and the draw samples
    // it plainly (for pictures of at most MostShowingTexels); else null.
    const ShowingTexels* ShowingOf(const DrawState& state);
    // The largest rectangle of fully opaque texels of a texture as x0, y0, x1, y1 (texels x0 to
    // x1 - 1 and y0 to y1 - 1, rows from the bottom), for textures of at most 512 by 512 texels;
    // empty without one.
    std::array<int, 4> OpaqueCoreOf(std::uint32_t texture);

    static constexpr int MostShowingTexels = 1024 * 1024;

private:
    std::map<std::uint32_t, Opacity> opacity;
    std::map<std::uint32_t, TextureCoverage> coverage;
    std::map<std::uint32_t, ShowingTexels> showing;
    // Each texture's width, height and opaque core.
    std::map<std::uint32_t, std::array<int, 6>> cores;
};
