#include "support/GameOnScreen.h"
#include "support/VirtualScreen.h"

#include <gtest/gtest.h>
// Xlib's macros (None, Bool, Status) would break GoogleTest's headers: it comes after them.
#include <X11/keysym.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

// The real program on screens of other sizes than the reference one, full screen as a first run
// opens it: the main menu fills the screen and New Game takes a click where it is drawn.

using namespace std::chrono_literals;

namespace
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr auto Patience = 300s;
#else
constexpr auto Patience = 90s;
#endif


// The rows and columns of the screen holding anything but black.
struct Extent
{
    int left;
    int top;
    int right;
    int bottom;
};
Extent LitExtent(const std::vector<std::uint32_t>& pixels, int width, int height)
{
    Extent extent{width, height, -1, -1};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((pixels[static_cast<std::size_t>(y) * width + x] & 0xF0F0F0) != 0)
            {
                extent.left = std::min(extent.left, x);
                extent.right = std::max(extent.right, x);
                extent.top = std::min(extent.top, y);
                extent.bottom = std::max(extent.bottom, y);
            }
    return extent;
}

class EntryOnScreen : public testing::TestWithParam<std::pair<int, int>>
{
};
}

TEST_P(EntryOnScreen, TheMainMenuFillsTheScreenAndNewGameTakesAClickWhereItIsDrawn)
{
    const auto [width, height] = GetParam();
    VirtualScreen screen(width, height);
    ASSERT_TRUE(screen.Ready()) << screen.Problem();
    GameOnScreen game(screen, FirstRunSettings, "sizes_" + std::to_string(width));
    ASSERT_TRUE(WaitFor([&] { return screen.SomeWindowFocused() || !game.Running(); }, Patience))
        << "no window; output:\n" << game.Output();
    ASSERT_TRUE(game.Running()) << game.Output();

    // Past the logo with a key (it ignores the first tenth of a second): a software renderer on a
    // large screen may take a while. The menu's picture then reaches every edge of the screen (the
    // bars of a 1366 by 768 screen are under a pixel wide).
    const auto fills = [&](const Extent& lit) {
        return lit.left <= 1 && lit.top <= 1 && lit.right >= width - 2 && lit.bottom >= height - 2;
    };
    Extent lit{};
    const bool menuShown = WaitFor(
        [&] {
            if (!game.Running())
                return true;
            screen.Tap(XK_space);
            std::this_thread::sleep_for(1s);
            lit = LitExtent(screen.Capture(), width, height);
            return fills(lit);
        },
        Patience);
    ASSERT_TRUE(game.Running()) << game.Output();
    // The clicks below would only wait out their own patience on a screen without the menu.
    ASSERT_TRUE(menuShown) << "lit from " << lit.left << "," << lit.top << " to " << lit.right << "," << lit.bottom;
    // A frame or two more, so that the menu takes clicks.
    std::this_thread::sleep_for(2s);

    // New Game, then Yes in its confirmation: a new game's progress is written at once.
    const auto newGameWritten = [&] {
        return game.Settings().find("\"First Cutscene Cleared\": true") != std::string::npos;
    };
    const ShownPixel newGame = WhereShown(screen, 960.0f, 660.0f);
    const ShownPixel yes = WhereShown(screen, 820.0f, 430.0f);
    screen.Click(newGame.x, newGame.y);
    bool written = false;
    for (int attempt = 0; attempt < 3 && !written; ++attempt)
    {
        std::this_thread::sleep_for(2s);
        screen.Click(yes.x, yes.y);
        written = WaitFor(newGameWritten, 20s);
    }
    EXPECT_TRUE(written) << "settings:\n" << game.Settings() << "\noutput:\n" << game.Output();
}

INSTANTIATE_TEST_SUITE_P(Screens, EntryOnScreen, testing::Values(std::make_pair(1366, 768), std::make_pair(2560, 1440)),
                         [](const testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
