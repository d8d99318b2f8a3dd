#pragma once
#include "engine/core/Matrix3.h"
#include "engine/core/Vector2.h"
#include "engine/renderer/DrawPass.h"
#include "engine/renderer/DrawRun.h"

#include <vector>

// The frame's two spaces' matrices to device coordinates: the world's, and that of the draws bound
// to the camera (the reference layout's).
struct FrameSpaces
{
    Matrix3 world;
    Matrix3 screen;
    const Matrix3& Of(const DrawState& state) const { return state.bindToCamera != 0 ? screen : world; }
};

// The frame's vertices and draws as they are queued, and then trimmed (tiles dropped, parts cut,
// scissors shrunk) before they are made. The vertices are (x, y, u, v), in world units for a world
// draw and in the reference layout's for a camera-bound one; every run is a stretch of them.
struct FrameDraws
{
    std::vector<float> vertices;
    std::vector<DrawRun> runs;
    // The game's cursor while the picture has bars: drawn last, over the whole framebuffer.
    std::vector<DrawRun> cursorRuns;

    // Empties the frame's vertices and draws.
    void Clear();
    int VertexCount() const { return static_cast<int>(vertices.size() / 4); }
    // Adds a draw of the vertices from `first`, joining the last run when it goes on from it with
    // the same state in the same pass (and is not scissored); nothing for no vertices.
    void AddRun(DrawRun::Kind kind, const DrawState& state, int first, int count, bool overWorld);
    // Where a vertex lands in a viewport's pixels through a space's matrix to device coordinates,
    // and the box of a stretch of them.
    void PixelOf(int vertex, const Matrix3& toDevice, const int (&viewport)[4], float& px, float& py) const;
    PixelBox PixelBoxOf(int first, int count, const Matrix3& toDevice, const int (&viewport)[4]) const;
    // The texel coordinates (of a picture of that size) over a quad of six vertices as a x + b y + c
    // (u, then v); false for a draw that is not such a quad, or maps texels otherwise.
    bool TexelMapping(int first, int count, int width, int height, float toTexels[6]) const;
    // Whether the point lies strictly inside the triangle of the three corners (either winding).
    static bool InsideTriangle(const Vector2* corners, float x, float y);
};
