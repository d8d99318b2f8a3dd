#include "support/GameOnScreen.h"
#include "support/GeneratedAssets.h"
#include "support/VirtualScreen.h"

#include <gtest/gtest.h>
// Xlib's macros (None, Bool, Status) would break GoogleTest's headers: it comes after them.
#include <X11/keysym.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <unistd.h>

// The real program on a laptop's 1366 by 768 screen. Under a window manager (openbox), from a
// first run's full screen: the stored window size outlives a full-screen run, F11 opens a window
// whose frame lies wholly on the screen, and the size the player gives that window is kept. On a
// bare X server: a stored size below the smallest window is kept as it was.

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr auto Patience = 300s;
#else
constexpr auto Patience = 90s;
#endif

bool Holds(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}
}

TEST(EntryWindowRules, AFullScreenRunKeepsTheStoredSizeF11OpensAWindowInsideTheWorkAreaAndAResizeIsKept)
{
    constexpr int Width = 1366;
    constexpr int Height = 768;
    VirtualScreen screen(Width, Height);
    ASSERT_TRUE(screen.Ready() && screen.StartWindowManager()) << screen.Problem();

    // A full-screen run, ended as a desktop ends it: the stored windowed size is as it was.
    {
        GameOnScreen game(screen, FirstRunSettings, "window_rules");
        ASSERT_TRUE(WaitFor([&] { return screen.SomeWindowFocused() || !game.Running(); }, Patience))
            << "no window; output:\n" << game.Output();
        ASSERT_TRUE(game.Running()) << game.Output();
        std::this_thread::sleep_for(3s);
        ASSERT_TRUE(game.End()) << game.Output();
        const std::string settings = game.Settings();
        EXPECT_TRUE(Holds(settings, "\"wWidth\": 1920,")) << settings;
        EXPECT_TRUE(Holds(settings, "\"wHeight\": 1080,")) << settings;
        EXPECT_TRUE(Holds(settings, "\"EnableFullScreen\": true")) << settings;

        // F11 back to a window: the window with its frame lies inside the screen (openbox keeps
        // no panel, so the work area is the whole screen).
        game.Start(screen);
        ASSERT_TRUE(WaitFor([&] { return screen.SomeWindowFocused() || !game.Running(); }, Patience))
            << "no window; output:\n" << game.Output();
        std::this_thread::sleep_for(3s);
        VirtualScreen::WindowArea area;
        const auto inWindow = [&] {
            if (!game.Running())
                return true;
            return screen.FocusedWindow(area) && area.width < Width && area.frame[2] > 0;
        };
        bool windowed = false;
        for (int attempt = 0; attempt < 3 && !windowed; ++attempt)
        {
            screen.Tap(XK_F11);
            windowed = WaitFor(inWindow, 20s) && game.Running();
        }
        ASSERT_TRUE(windowed) << "no framed window; output:\n" << game.Output();
        // The window manager may take a moment to settle the frame.
        std::this_thread::sleep_for(2s);
        ASSERT_TRUE(screen.FocusedWindow(area));
        const int left = area.x - area.frame[0];
        const int top = area.y - area.frame[2];
        const int right = area.x + area.width + area.frame[1];
        const int bottom = area.y + area.height + area.frame[3];
        EXPECT_GE(left, 0) << "client " << area.x << "," << area.y << " " << area.width << "x" << area.height;
        EXPECT_GE(top, 0) << "client " << area.x << "," << area.y << " " << area.width << "x" << area.height;
        EXPECT_LE(right, Width) << "client " << area.x << "," << area.y << " " << area.width << "x" << area.height;
        EXPECT_LE(bottom, Height) << "client " << area.x << "," << area.y << " " << area.width << "x" << area.height;
        EXPECT_GE(area.width, 1024);
        EXPECT_GE(area.height, 576);

        // The player resizes the window as a desktop lets them (xdotool stands in for the hand):
        // never below 1024 by 576, and the size they leave it at is what the file keeps.
        const auto resize = [&](int width, int height) {
            const std::string command = "DISPLAY=" + screen.Name() + " xdotool windowsize " + std::to_string(area.id) +
                                        " " + std::to_string(width) + " " + std::to_string(height);
            return std::system(command.c_str()) == 0;
        };
        ASSERT_TRUE(resize(400, 300)) << "xdotool is not installed";
        std::this_thread::sleep_for(2s);
        ASSERT_TRUE(screen.FocusedWindow(area));
        EXPECT_GE(area.width, 1024);
        EXPECT_GE(area.height, 576);
        ASSERT_TRUE(resize(1100, 650));
        std::this_thread::sleep_for(2s);

        ASSERT_TRUE(game.End()) << game.Output();
        const std::string after = game.Settings();
        EXPECT_TRUE(Holds(after, "\"wWidth\": 1100,")) << after;
        EXPECT_TRUE(Holds(after, "\"wHeight\": 650,")) << after;
        EXPECT_TRUE(Holds(after, "\"EnableFullScreen\": false")) << after;
    }
}

// A stored window smaller than the smallest the game opens (800 by 600, kept from an older version
// or written by hand) opens at 1024 by 600 on a bare X server, and the file keeps 800 by 600 when
// the game ends: only the player resizing the window changes the stored size.
TEST(EntryWindowRules, AStoredWindowBelowTheSmallestOpensRaisedAndTheFileKeepsItsOwnSize)
{
    VirtualScreen screen(1366, 768);
    ASSERT_TRUE(screen.Ready()) << screen.Problem();
    std::string settings = FirstRunSettings;
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"\"wWidth\": 1920", "\"wWidth\": 800"},
                                   {"\"wHeight\": 1080", "\"wHeight\": 600"},
                                   {"\"EnableFullScreen\": true", "\"EnableFullScreen\": false"}})
        settings.replace(settings.find(from), from.size(), to);
    GameOnScreen game(screen, settings, "small_window");
    VirtualScreen::WindowArea area;
    ASSERT_TRUE(WaitFor([&] { return screen.FocusedWindow(area) || !game.Running(); }, Patience))
        << "no window; output:\n" << game.Output();
    ASSERT_TRUE(game.Running()) << game.Output();
    // A moment of play, as a player gives it, before the game is closed.
    std::this_thread::sleep_for(2s);
    ASSERT_TRUE(screen.FocusedWindow(area));
    EXPECT_EQ(area.width, 1024);
    EXPECT_EQ(area.height, 600);

    ASSERT_TRUE(game.End()) << game.Output();
    const std::string after = game.Settings();
    EXPECT_TRUE(Holds(after, "\"wWidth\": 800,")) << after;
    EXPECT_TRUE(Holds(after, "\"wHeight\": 600,")) << after;
    EXPECT_TRUE(Holds(after, "\"EnableFullScreen\": false")) << after;
}
