#include "support/GameOnScreen.h"
#include "support/GamePatience.h"
#include "support/VirtualScreen.h"

#include <gtest/gtest.h>
// Xlib's macros (None, Bool, Status) would break GoogleTest's headers: it comes after them.
#include <X11/keysym.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

// The real program takes a click whose press and release reach its window together, as a
// touchpad's tap sends them. The game is stopped while both arrive, so no frame can fall between
// them however the frames are timed: a game that reads only whether the button is down when a
// frame starts never sees these clicks.

using namespace std::chrono_literals;

namespace
{
constexpr int ScreenWidth = SmallScreenWidth;
constexpr int ScreenHeight = SmallScreenHeight;

// A box of the reference picture (y up).
struct ReferenceBox
{
    float left;
    float bottom;
    float right;
    float top;
};
// The New Game confirmation's panel, a little inside its edges.
constexpr ReferenceBox ConfirmationPanel = {600.0f, 390.0f, 1320.0f, 690.0f};

// The share of the box's pixels that differ clearly between two pictures of the screen.
double ChangedShare(const VirtualScreen& screen, const std::vector<std::uint32_t>& before,
                    const std::vector<std::uint32_t>& after, const ReferenceBox& box)
{
    if (before.size() != after.size() || after.empty())
        return 0.0;
    const ShownPixel topLeft = WhereShown(screen, box.left, box.top);
    const ShownPixel bottomRight = WhereShown(screen, box.right, box.bottom);
    int changed = 0;
    int all = 0;
    for (int y = topLeft.y; y < bottomRight.y; ++y)
        for (int x = topLeft.x; x < bottomRight.x; ++x)
        {
            const std::size_t i = static_cast<std::size_t>(y) * screen.width + x;
            changed += PixelChanged(before[i], after[i]) ? 1 : 0;
            ++all;
        }
    return all == 0 ? 0.0 : static_cast<double>(changed) / all;
}

// Whether every edge of the screen shows something: the main menu does, the logo does not.
bool FillsTheScreen(const VirtualScreen& screen, const std::vector<std::uint32_t>& picture)
{
    const auto lit = [&](int x, int y) {
        return (picture[static_cast<std::size_t>(y) * screen.width + x] & 0xF0F0F0) != 0;
    };
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
    for (int y = 0; y < screen.height; ++y)
    {
        left = left || lit(0, y);
        right = right || lit(screen.width - 1, y);
    }
    for (int x = 0; x < screen.width; ++x)
    {
        top = top || lit(x, 0);
        bottom = bottom || lit(x, screen.height - 1);
    }
    return !picture.empty() && left && right && top && bottom;
}


// The game is stopped, a left click's press and release are sent together and the server has
// handled both, then the game goes on and finds them both waiting.
void ClickWhileStopped(GameOnScreen& game, XTestInput& hands)
{
    kill(game.Pid(), SIGSTOP);
    int status = 0;
    waitpid(game.Pid(), &status, WUNTRACED);
    hands.ClickAtOnce(1);
    kill(game.Pid(), SIGCONT);
}
}

TEST(EntryQuickClicks, NewGameAndYesTakeClicksSentWhileTheGameIsStoppedTenTimesInARow)
{
    VirtualScreen screen(ScreenWidth, ScreenHeight);
    ASSERT_TRUE(screen.Ready()) << screen.Problem();
    const ShownPixel newGame = WhereShown(screen, 960.0f, 660.0f);
    const ShownPixel yes = WhereShown(screen, 820.0f, 430.0f);
    for (int run = 1; run <= 10; ++run)
    {
        SCOPED_TRACE("run " + std::to_string(run));
        // The last run's window is gone before this one's opens.
        ASSERT_TRUE(WaitFor([&] { return !screen.SomeWindowFocused(); }, Patience));
        GameOnScreen game(screen, FirstRunSettings, "quick_click_" + std::to_string(run));
        ASSERT_TRUE(WaitFor([&] { return screen.SomeWindowFocused() || !game.Running(); }, Patience))
            << "no window; output:\n" << game.Output();
        ASSERT_TRUE(game.Running()) << game.Output();
        // Past the logo with a key held a moment (it ignores the first tenth of a second).
        ASSERT_TRUE(WaitFor(
            [&] {
                screen.Tap(XK_space);
                std::this_thread::sleep_for(300ms);
                return FillsTheScreen(screen, screen.Capture()) || !game.Running();
            },
            Patience));
        ASSERT_TRUE(game.Running()) << game.Output();

        screen.MovePointer(newGame.x, newGame.y);
        std::vector<std::uint32_t> menu;
        ASSERT_TRUE(WaitForStillPicture(screen, menu, Patience)) << "the main menu never stood still";
        ClickWhileStopped(game, screen.Input());
        double share = 0.0;
        ASSERT_TRUE(WaitFor(
            [&] {
                share = ChangedShare(screen, menu, screen.Capture(), ConfirmationPanel);
                return share > 0.5;
            },
            10s))
            << "the confirmation did not open: " << share << " of its panel changed; output:\n" << game.Output();

        screen.MovePointer(yes.x, yes.y);
        ClickWhileStopped(game, screen.Input());
        const bool newStory = WaitFor(
            [&] { return game.Settings().find("\"First Cutscene Cleared\": true") != std::string::npos; }, 10s);
        ASSERT_TRUE(newStory) << "no new story; settings:\n" << game.Settings() << "\noutput:\n" << game.Output();
    }
}
