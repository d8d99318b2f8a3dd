// The world target's size for each framebuffer, and where a picture lands in it.
#include "engine/renderer/WorldTarget.h"

#include <gtest/gtest.h>

TEST(WorldTarget, OnlyFramebuffersOfMoreThanOneAndAHalfReferencePicturesAndTallerThan1080LinesHaveOne)
{
    struct Case
    {
        int width;
        int height;
        int targetWidth;
    };
    const Case cases[] = {
        {3840, 2160, 1920}, {2560, 1440, 1920}, {3440, 1440, 2580}, {5120, 1440, 3840}, {2160, 3840, 608},
        // 1.5 times the reference pixels or fewer, or no more lines than the target's.
        {1920, 1080, 0}, {2560, 1080, 0}, {2400, 1296, 0}, {1080, 1920, 0}, {3840, 1080, 0}, {7680, 1000, 0},
        {0, 0, 0}, {-3840, 2160, 0}, {3840, -2160, 0}};
    for (const Case& c : cases)
    {
        const WorldTarget::Size size = WorldTarget::For(c.width, c.height);
        EXPECT_EQ(size.width, c.targetWidth) << c.width << "x" << c.height;
        EXPECT_EQ(size.height, c.targetWidth > 0 ? WorldTarget::Lines : 0) << c.width << "x" << c.height;
    }
}

TEST(WorldTarget, APictureWithBarsLandsScaledInTheTargetAndNeighboursMeet)
{
    // A menu's 16:9 picture in the middle of a 3440 by 1440 window: 1920 by 1080 of the target.
    const WorldTarget::Size target = WorldTarget::For(3440, 1440);
    const PixelRect picture = WorldTarget::Scaled({440, 0, 2560, 1440}, target, 3440, 1440);
    EXPECT_EQ(picture.x, 330);
    EXPECT_EQ(picture.y, 0);
    EXPECT_EQ(picture.width, 1920);
    EXPECT_EQ(picture.height, 1080);
    // Rectangles that meet in the framebuffer meet in the target, whatever the rounding.
    const PixelRect left = WorldTarget::Scaled({0, 0, 1001, 700}, {1920, 1080}, 2560, 1440);
    const PixelRect right = WorldTarget::Scaled({1001, 0, 1559, 700}, {1920, 1080}, 2560, 1440);
    EXPECT_EQ(left.x + left.width, right.x);
    EXPECT_EQ(right.x + right.width, 1920);
}
