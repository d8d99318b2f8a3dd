/*
 * Table tests for FitWindowToWorkArea and PlaceWindow. A stored size that fits with its frame is
 * kept, whatever its shape. One that does not fit shrinks to the largest 16:9 that fits the work
 * area, or the monitor when no work area is given. Zero, negative or oversized sides first become
 * 1920×1080, and a tiny size is raised to at least 1024×576. PlaceWindow centres the framed window
 * inside the work area, or covers the monitor in full screen, and reports the size left to be
 * saved.
 */
#include "engine/platform/window/WindowFit.h"

#include <gtest/gtest.h>

// The client size a stored window size opens at, given the monitor, its work area (the desktop
// without its panels) and the window manager's frame.

TEST(WindowFit, AStoredSizeThatDoesNotFitShrinksToTheLargestSixteenByNineThatDoes)
{
    const DesktopArea fullHd{0, 0, 1920, 1080};
    const DesktopArea fullHdBelowAPanel{0, 32, 1920, 1048};
    const DesktopArea laptop{0, 0, 1366, 768};
    // This frame takes 2 across and 31 down, as the fitted sizes below show.
    const WindowFrame titleBar{1, 30, 1, 1};
    const WindowFrame none{};
    // In the panel case, the work area is 1048 high; less 31 of frame that leaves 1017. 1017 × 16
    // / 9 rounds down to 1808, which fits across. On the laptop, 768 × 16 / 9 rounds down to 1365,
    // and 1365 × 9 / 16 rounds down to 767.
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
        {"a speck opens at the least window", 3, 2, fullHd, fullHd, none, {1024, 576}},
        {"a side past the largest", 16385, 720, fullHd, fullHd, none, {1920, 1080}},
        {"no work area published: the monitor", 1920, 1080, laptop, {}, none, {1365, 767}},
        {"nothing known: only made sane", -1, 5, {}, {}, none, {1920, 1080}},
    };
    for (const auto& c : cases)
    {
        const ClientSize opened = FitWindowToWorkArea(c.width, c.height, c.monitor, c.workArea, c.frame);
        EXPECT_EQ(opened.width, c.opened.width) << c.what;
        EXPECT_EQ(opened.height, c.opened.height) << c.what;
        // The monitor bound is checked only when a monitor is known; the last row has none, and
        // its size is only made sane.
        if (c.monitor.width > 0)
        {
            EXPECT_LE(opened.width + c.frame.left + c.frame.right, c.monitor.width) << c.what;
            EXPECT_LE(opened.height + c.frame.top + c.frame.bottom, c.monitor.height) << c.what;
        }
    }
}

// Where the window goes, windowed or full screen, and the stored size it leaves to be saved.
TEST(WindowFit, AWindowIsCentredInsideTheWorkAreaAndNeverChangesTheStoredSize)
{
    const DesktopArea laptop{0, 0, 1366, 768};
    const DesktopArea laptopBelowAPanel{0, 24, 1366, 744};
    const DesktopArea fullHd{0, 0, 1920, 1080};
    const DesktopArea rightOfTheFirst{1920, 0, 2560, 1440};
    // This frame takes 2 across and 23 down.
    const WindowFrame openbox{1, 22, 1, 1};
    const WindowFrame none{};
    // Centring halves the spare room around the framed window, rounding down, then adds the
    // frame's left and top. On full HD the framed 1282×743 window leaves 638 and 337, giving x 319
    // + 1 = 320 and y 168 + 22 = 190. The damaged row shows that an unreadable size also replaces
    // the stored one with the default.
    const struct
    {
        const char* what;
        int width;
        int height;
        DesktopArea monitor;
        DesktopArea workArea;
        WindowFrame frame;
        bool fullScreen;
        WindowPlacement placed;
    } cases[] = {
        {"full screen covers the monitor", 1920, 1080, laptop, laptop, openbox, true,
         {0, 0, 1366, 768, {1920, 1080}}},
        {"full screen on a second monitor", 1280, 720, rightOfTheFirst, rightOfTheFirst, none, true,
         {1920, 0, 2560, 1440, {1280, 720}}},
        {"a stored size that fits, centred with its frame", 1280, 720, fullHd, fullHd, openbox, false,
         {320, 190, 1280, 720, {1280, 720}}},
        {"the screen's size shrinks to fit the frame", 1366, 768, laptop, laptop, openbox, false,
         {21, 22, 1324, 744, {1366, 768}}},
        {"a panel above: kept inside the work area", 1920, 1080, laptop, laptopBelowAPanel, openbox, false,
         {42, 46, 1281, 720, {1920, 1080}}},
        {"on a second monitor", 1280, 720, rightOfTheFirst, rightOfTheFirst, none, false,
         {2560, 360, 1280, 720, {1280, 720}}},
        {"smaller than the least window: raised, and stored as it was", 800, 600, fullHd, fullHd, none, false,
         {448, 240, 1024, 600, {800, 600}}},
        {"a damaged size reads as the default", -5, 720, fullHd, fullHd, none, false, {0, 0, 1920, 1080, {1920, 1080}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const WindowPlacement placed = PlaceWindow(c.width, c.height, c.monitor, c.workArea, c.frame, c.fullScreen);
        EXPECT_EQ(placed.x, c.placed.x);
        EXPECT_EQ(placed.y, c.placed.y);
        EXPECT_EQ(placed.width, c.placed.width);
        EXPECT_EQ(placed.height, c.placed.height);
        EXPECT_EQ(placed.stored.width, c.placed.stored.width);
        EXPECT_EQ(placed.stored.height, c.placed.stored.height);
        // Full screen covers the whole monitor regardless of frame and work area, so only windowed
        // placements are held to the work area.
        if (!c.fullScreen)
        {
            // The frame too lies inside the work area.
            EXPECT_GE(placed.x - c.frame.left, c.workArea.x);
            EXPECT_GE(placed.y - c.frame.top, c.workArea.y);
            EXPECT_LE(placed.x + placed.width + c.frame.right, c.workArea.x + c.workArea.width);
            EXPECT_LE(placed.y + placed.height + c.frame.bottom, c.workArea.y + c.workArea.height);
        }
    }
}
