#pragma once
#include "engine/core/Matrix3.h"
#include "engine/renderer/LightSets.h"

// The lattice of world points where lit world draws take their light, for one camera and viewport:
// one point a pixel at the camera's zoom and turn, and a point on the world's origin. The light
// cache and the draws that work their light out agree on it to the last bit.
struct LightLattice
{
    // Column-major, a lattice index (x, y, 1) to its point of the world (uLatticeToWorld).
    float toWorld[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The lattice index of pixel (0, 0): pixel (x, y) takes its light at index (x, y) plus this
    // (uPixelToLattice).
    int pixelToLattice[2] = {0, 0};
    // False for a camera that shows nothing or stands too far out for the lattice's indices.
    bool valid = false;

    static LightLattice For(const Matrix3& worldToDevice, const int (&viewport)[4]);
    // The world point of a lattice index (not necessarily whole).
    void ToWorld(double x, double y, float& worldX, float& worldY) const;
    // A region of the world grown by what lies between a fragment and its lattice point.
    LightSets::Region Slack(const LightSets::Region& region) const;
};
