#include "engine/platform/WindowFit.h"

#include <gtest/gtest.h>

// The client size a stored window size opens at, given the monitor, its work area (the desktop
// without its panels) and the window manager's frame.

TEST(WindowFit, AStoredSizeThatDoesNotFitShrinksToTheLargestSixteenByNineThatDoes)
{
    const DesktopArea fullHd{0, 0, 1920, 1080};
    const DesktopArea fullHdBelowAPanel{0, 32, 1920, 1048};
    const DesktopArea laptop{0, 0, 1366, 768};
    const WindowFrame titleBar{1, 30, 1, 1};
    const WindowFrame none{};
    const struct
    {
        const char* what;
        int width;
        int height;
        DesktopArea monitor;
        DesktopArea workArea;
        WindowFrame frame;
        ClientSize opened;
    } cases[] = {
        {"fits as it is", 1280, 720, fullHd, fullHd, titleBar, {1280, 720}},
        {"another shape that fits is kept", 1280, 1024, DesktopArea{0, 0, 2560, 1440}, {}, none, {1280, 1024}},
        {"the whole screen without a frame", 1920, 1080, fullHd, fullHd, none, {1920, 1080}},
        {"a title bar pushes it past the screen", 1920, 1080, fullHd, fullHd, titleBar, {1864, 1048}},
        {"a panel takes the top", 1920, 1080, fullHd, fullHdBelowAPanel, titleBar, {1808, 1017}},
        {"larger than the monitor", 2560, 1440, laptop, laptop, none, {1365, 767}},
        {"absurdly wide", 99999, 1080, fullHd, fullHd, none, {1920, 1080}},
        {"absurdly wide on a small screen", 99999, 1080, laptop, laptop, none, {1365, 767}},
        {"zero", 0, 0, laptop, laptop, none, {1365, 767}},
        {"negative", -1280, 720, fullHd, fullHd, none, {1920, 1080}},
        {"a speck", 3, 2, fullHd, fullHd, none, {1920, 1080}},
        {"no work area published: the monitor", 1920, 1080, laptop, {}, none, {1365, 767}},
        {"nothing known: only made sane", -1, 5, {}, {}, none, {1920, 1080}},
    };
    for (const auto& c : cases)
    {
        const ClientSize opened = FitWindowToWorkArea(c.width, c.height, c.monitor, c.workArea, c.frame);
        EXPECT_EQ(opened.width, c.opened.width) << c.what;
        EXPECT_EQ(opened.height, c.opened.height) << c.what;
        if (c.monitor.width > 0)
        {
            EXPECT_LE(opened.width + c.frame.left + c.frame.right, c.monitor.width) << c.what;
            EXPECT_LE(opened.height + c.frame.top + c.frame.bottom, c.monitor.height) << c.what;
        }
    }
}
