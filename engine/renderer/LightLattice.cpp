#include "engine/renderer/LightLattice.h"

#include <algorithm>
#include <cmath>

LightLattice LightLattice::For(const Matrix3& worldToDevice, const int (&viewport)[4])
{
    // A pixel to device coordinates through the viewport, then back through the camera: the
    // camera's matrix is a turn, a scale and a shift, (a c tx, b d ty) by rows.
    const float* toDevice = worldToDevice.m;
    const double a = toDevice[0];
    const double b = toDevice[1];
    const double c = toDevice[3];
    const double d = toDevice[4];
    const double determinant = a * d - b * c;
    // Device x = sx px + ox, device y = sy py + oy.
    const double sx = 2.0 / std::max(viewport[2], 1);
    const double sy = 2.0 / std::max(viewport[3], 1);
    const double ox = -1.0 - sx * viewport[0] - toDevice[6];
    const double oy = -1.0 - sy * viewport[1] - toDevice[7];
    // A pixel p lies at the world point L p + t, with L = (camera turn and scale)^-1 diag(sx, sy);
    // in lattice steps that is p + L^-1 t = p + (ox / sx, oy / sy). Lattice point q stands at
    // L (q + 1/2), so the middle of pixel (0, 0), at (1/2, 1/2), is nearest the index
    // floor(shift + 1/2); a camera whose pixels' middles fall on the lattice (one standing on
    // whole pixels) lights each pixel at its very middle.
    const double shiftX = std::floor(ox / sx + 0.5);
    const double shiftY = std::floor(oy / sy + 0.5);
    // Beyond this the lattice's indices are not all whole floats, nor is the world's place useful.
    constexpr double Farthest = 1 << 22;
    LightLattice lattice;
    lattice.valid = viewport[2] > 0 && viewport[3] > 0 && determinant != 0.0 && std::isfinite(determinant) &&
                    std::abs(shiftX) < Farthest && std::abs(shiftY) < Farthest;
    std::fill(std::begin(lattice.toWorld), std::end(lattice.toWorld), 0.0f);
    lattice.toWorld[8] = 1.0f;
    if (!lattice.valid)
        return lattice;
    // The inverse of (a c, b d) is (d -c, -b a) / determinant.
    const double columns[4] = {d / determinant * sx, -b / determinant * sx, -c / determinant * sy, a / determinant * sy};
    lattice.toWorld[0] = static_cast<float>(columns[0]);
    lattice.toWorld[1] = static_cast<float>(columns[1]);
    lattice.toWorld[3] = static_cast<float>(columns[2]);
    lattice.toWorld[4] = static_cast<float>(columns[3]);
    lattice.pixelToLattice[0] = static_cast<int>(shiftX);
    lattice.pixelToLattice[1] = static_cast<int>(shiftY);
    return lattice;
}

void LightLattice::ToWorld(double x, double y, float& worldX, float& worldY) const
{
    worldX = static_cast<float>(toWorld[0] * (x + 0.5) + toWorld[3] * (y + 0.5));
    worldY = static_cast<float>(toWorld[1] * (x + 0.5) + toWorld[4] * (y + 0.5));
}

LightSets::Region LightLattice::Slack(const LightSets::Region& region) const
{
    // A fragment takes its light at the lattice point nearest its middle: up to half a lattice
    // step away on each axis, from anywhere on its pixel. A step is taken whole, for rounding.
    const float slackX = std::abs(toWorld[0]) + std::abs(toWorld[3]);
    const float slackY = std::abs(toWorld[1]) + std::abs(toWorld[4]);
    return {region.minX - slackX, region.minY - slackY, region.maxX + slackX, region.maxY + slackY};
}
