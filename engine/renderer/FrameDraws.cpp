/*
 * Holds the frame's vertices as four floats each and the runs that draw contiguous stretches of
 * them. AddRun merges a new run into the last one when it continues it, so adjacent quads with
 * equal state become one draw. PixelOf and PixelBoxOf project vertices through a 3×3 matrix to
 * device coordinates and then into viewport pixels. TexelMapping recovers an affine
 * position-to-texel map for a six-vertex quad, and InsideTriangle is a winding-independent sign
 * test.
 */
#include "engine/renderer/FrameDraws.h"

#include <algorithm>
#include <cmath>

void FrameDraws::Clear()
{
    vertices.clear();
    runs.clear();
    cursorRuns.clear();
}

void FrameDraws::AddRun(DrawRun::Kind kind, const DrawState& state, int first, int count, bool overWorld)
{
    // Empty or negative counts add nothing, so no run in runs ever has a count of zero.
    if (count <= 0)
        return;
    if (!runs.empty())
    {
        DrawRun& last = runs.back();
        // A scissored last run is never extended. Example: the last run is {first 0, count 6}, and
        // a call with first 6, count 6, the same kind, state and pass makes it {0, 12}.
        if (last.kind == kind && !last.scissored && last.first + last.count == first && last.state == state &&
            last.overWorld == overWorld)
        {
            last.count += count;
            return;
        }
    }
    DrawRun run;
    run.kind = kind;
    run.state = state;
    run.first = first;
    run.count = count;
    run.overWorld = overWorld;
    runs.push_back(run);
}

void FrameDraws::PixelOf(int vertex, const Matrix3& toDevice, const int (&viewport)[4], float& px, float& py) const
{
    const float x = vertices[static_cast<std::size_t>(4 * vertex)];
    const float y = vertices[static_cast<std::size_t>(4 * vertex + 1)];
    // m is read column by column: (m[0], m[3], m[6]) and (m[1], m[4], m[7]) are the rows applied
    // to (x, y, 1). The third row is never used.
    const float nx = toDevice.m[0] * x + toDevice.m[3] * y + toDevice.m[6];
    const float ny = toDevice.m[1] * x + toDevice.m[4] * y + toDevice.m[7];
    // Device −1..1 maps to viewport[0]..viewport[0]+viewport[2]. For example, nx = 0 with viewport
    // {0, 0, 800, 600} gives px = 400.
    px = static_cast<float>(viewport[0]) + (nx + 1.0f) * 0.5f * static_cast<float>(viewport[2]);
    py = static_cast<float>(viewport[1]) + (ny + 1.0f) * 0.5f * static_cast<float>(viewport[3]);
}

PixelBox FrameDraws::PixelBoxOf(int first, int count, const Matrix3& toDevice, const int (&viewport)[4]) const
{
    // The box starts from PixelBox's defaults, and a count of zero returns them unchanged.
    PixelBox box;
    for (int v = first; v < first + count; ++v)
    {
        float px = 0.0f;
        float py = 0.0f;
        PixelOf(v, toDevice, viewport, px, py);
        box = {std::min(box.minX, px), std::min(box.minY, py), std::max(box.maxX, px), std::max(box.maxY, py)};
    }
    return box;
}

bool FrameDraws::TexelMapping(int first, int count, int width, int height, float toTexels[6]) const
{
    // The texel coordinates are an affine function of the position over a quad; found from its
    // first triangle and checked on every vertex.
    if (count != 6)
        return false;
    auto vertex = [&](int v, int part) { return vertices[static_cast<std::size_t>(4 * (first + v) + part)]; };
    // Edges e and f run from vertex 0 to vertices 1 and 2 of the first triangle.
    const float ex = vertex(1, 0) - vertex(0, 0);
    const float ey = vertex(1, 1) - vertex(0, 1);
    const float fx = vertex(2, 0) - vertex(0, 0);
    const float fy = vertex(2, 1) - vertex(0, 1);
    const float determinant = ex * fy - ey * fx;
    // A degenerate first triangle (zero determinant) or a NaN or infinite one fails. Writing the
    // test as a negated comparison also catches NaN.
    if (!(std::abs(determinant) > 0.0f) || !std::isfinite(determinant))
        return false;
    const float scale[2] = {static_cast<float>(width), static_cast<float>(height)};
    for (int part = 0; part < 2; ++part)
    {
        // du and dv are the texel change along e and f. Cramer's rule on a·ex + b·ey = du and a·fx
        // + b·fy = dv gives a and b below.
        const float du = (vertex(1, 2 + part) - vertex(0, 2 + part)) * scale[part];
        const float dv = (vertex(2, 2 + part) - vertex(0, 2 + part)) * scale[part];
        // Texel coordinate = a x + b y + c.
        const float a = (du * fy - dv * ey) / determinant;
        const float b = (dv * ex - du * fx) / determinant;
        // c makes vertex 0 map exactly onto its own texel coordinate.
        const float c = vertex(0, 2 + part) * scale[part] - a * vertex(0, 0) - b * vertex(0, 1);
        // Each of the six vertices must land within half a texel of its own coordinate. Otherwise
        // the quad maps texels some other way; a NaN also fails the test.
        for (int v = 0; v < 6; ++v)
            if (!(std::abs(a * vertex(v, 0) + b * vertex(v, 1) + c - vertex(v, 2 + part) * scale[part]) < 0.5f))
                return false;
        toTexels[3 * part] = a;
        toTexels[3 * part + 1] = b;
        toTexels[3 * part + 2] = c;
    }
    return true;
}

bool FrameDraws::InsideTriangle(const Vector2* corners, float x, float y)
{
    // side is the cross product of edge a→b with the point. The test is strict, so a point on an
    // edge counts as outside. Requiring all three signs to match accepts either winding.
    auto side = [&](const Vector2& a, const Vector2& b) { return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x); };
    const float s0 = side(corners[0], corners[1]);
    const float s1 = side(corners[1], corners[2]);
    const float s2 = side(corners[2], corners[0]);
    return (s0 > 0.0f && s1 > 0.0f && s2 > 0.0f) || (s0 < 0.0f && s1 < 0.0f && s2 < 0.0f);
}
