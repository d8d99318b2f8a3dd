// The lattice where lit world draws take their light: every pixel takes it at a world point at most
// half a pixel from its middle (at the middle itself for a camera standing on whole pixels), and a
// camera that shows nothing or stands too far out has none.
#include "engine/renderer/LightLattice.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The world to device coordinates of an unturned camera at (x, y) showing `width` by `height`
// world units.
Matrix3 Camera(float x, float y, float width, float height)
{
    Matrix3 toDevice;
    toDevice.m[0] = 2.0f / width;
    toDevice.m[4] = 2.0f / height;
    toDevice.m[6] = -x * 2.0f / width;
    toDevice.m[7] = -y * 2.0f / height;
    return toDevice;
}

TEST(LightLattice, EveryPixelTakesItsLightWithinHalfAPixelOfItsMiddle)
{
    const struct
    {
        const char* what;
        float x, y, width, height;
        bool atMiddles;
    } cases[] = {
        {"standing on whole pixels, a unit a pixel", 960.0f, 540.0f, 1920.0f, 1080.0f, true},
        {"a quarter pixel off", 1000.25f, 540.75f, 1920.0f, 1080.0f, false},
        {"zoomed out twice", 3000.5f, -200.0f, 3840.0f, 2160.0f, false},
        {"zoomed in twice", -17.3f, 42.9f, 960.0f, 540.0f, false},
    };
    const int viewport[4] = {0, 0, 1920, 1080};
    for (const auto& c : cases)
    {
        const LightLattice lattice = LightLattice::For(Camera(c.x, c.y, c.width, c.height), viewport);
        ASSERT_TRUE(lattice.valid) << c.what;
        const double unitsPerPixel = c.width / viewport[2];
        for (const auto& [px, py] : {std::pair{0, 0}, std::pair{1919, 0}, std::pair{0, 1079}, std::pair{1919, 1079},
                                     std::pair{777, 333}})
        {
            float lightX = 0.0f;
            float lightY = 0.0f;
            lattice.ToWorld(px + lattice.pixelToLattice[0], py + lattice.pixelToLattice[1], lightX, lightY);
            const double middleX = c.x - c.width / 2 + (px + 0.5) * unitsPerPixel;
            const double middleY = c.y - c.height / 2 + (py + 0.5) * unitsPerPixel;
            const double slack = c.atMiddles ? 1.0e-3 : 0.5 * unitsPerPixel + 1.0e-3;
            EXPECT_NEAR(lightX, middleX, slack) << c.what << " pixel " << px << ", " << py;
            EXPECT_NEAR(lightY, middleY, slack) << c.what << " pixel " << px << ", " << py;
        }
        // A region grown by the lattice's slack holds every fragment's light point.
        const LightSets::Region grown = lattice.Slack({0.0f, 0.0f, 10.0f, 10.0f});
        EXPECT_NEAR(grown.minX, -unitsPerPixel, 1.0e-4) << c.what;
        EXPECT_NEAR(grown.maxY, 10.0 + unitsPerPixel, 1.0e-4) << c.what;
    }
}

TEST(LightLattice, NoneForACameraThatShowsNothingOrStandsTooFarOut)
{
    const int empty[4] = {0, 0, 0, 1080};
    const int screen[4] = {0, 0, 1920, 1080};
    Matrix3 flat = Camera(0.0f, 0.0f, 1920.0f, 1080.0f);
    flat.m[4] = 0.0f;
    const struct
    {
        const char* what;
        LightLattice lattice;
    } cases[] = {
        {"an empty viewport", LightLattice::For(Camera(0.0f, 0.0f, 1920.0f, 1080.0f), empty)},
        {"a camera squashed flat", LightLattice::For(flat, screen)},
        {"a camera 100 million units out", LightLattice::For(Camera(1.0e8f, 0.0f, 1920.0f, 1080.0f), screen)},
        {"a camera not a number", LightLattice::For(Camera(std::nanf(""), 0.0f, 1920.0f, 1080.0f), screen)},
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE(c.lattice.valid) << c.what;
        EXPECT_EQ(c.lattice.pixelToLattice[0], 0) << c.what;
        EXPECT_EQ(c.lattice.toWorld[0], 0.0f) << c.what;
        EXPECT_EQ(c.lattice.toWorld[8], 1.0f) << c.what;
    }
}
}
