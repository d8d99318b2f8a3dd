#include "support/ChildProcess.h"
#include "support/GameOnScreen.h"
#include "support/GamePatience.h"
#include "support/SavedVariable.h"
#include "support/VirtualScreen.h"

#include <gtest/gtest.h>
// Xlib's macros (None, Bool, Status) would break GoogleTest's headers: it comes after them.
#include "support/MessageBoxProbe.h"
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

// The real game in a window under a window manager (openbox), on its settings page, while
// another program's window has the focus: the click that brings the game's window back to the
// front acts, once, like any other click; a press begun in the game and cut by the focus going
// elsewhere acts not at all.

using namespace std::chrono_literals;

namespace
{
constexpr int ScreenWidth = SmallScreenWidth;
constexpr int ScreenHeight = SmallScreenHeight;


}

TEST(EntryFirstClick, TheClickThatBringsTheWindowBackActsOnceAndAPressCutByAnotherWindowNever)
{
    VirtualScreen screen(ScreenWidth, ScreenHeight);
    ASSERT_TRUE(screen.Ready() && screen.StartWindowManager()) << screen.Problem();
    const SavedVariable displayName("DISPLAY", screen.Name());
    DisplayConnection connection;
    Display* display = connection.display;
    ASSERT_NE(display, nullptr);

    std::string settings = WithSetting(FirstRunSettings, "All Vol", "0.5");
    settings = WithSetting(settings, "EnableFullScreen", "false");
    settings = WithSetting(WithSetting(settings, "wWidth", "640"), "wHeight", "360");
    GameOnScreen game(screen, settings, "first_click");
    ASSERT_TRUE(IntoTheMainMenu(screen, game)) << game.Output();
    Window window = 0;
    ASSERT_TRUE(WaitFor([&] { return (window = WindowOf(display, game.Pid(), "Duskvane")) != 0; }, Patience));
    VirtualScreen::WindowArea area;
    ASSERT_TRUE(WaitFor([&] { return screen.FocusedWindow(area) && area.id == window; }, Patience));
    const ShownPixel plus = WhereShown(area, PlusX, PlusY);
    std::vector<std::uint32_t> menu;
    ASSERT_TRUE(WaitForStillPicture(screen, menu, Patience)) << "the main menu never stood still";
    ClickAt(screen, WhereShown(area, SettingsX, SettingsY));
    ASSERT_TRUE(WaitForNewPage(screen, menu, NewPageShare, Patience)) << "no settings page";

    // Another program's window takes the focus (clear of the plus).
    const std::unique_ptr<ChildProcess> other =
        screen.StartProgram({"xmessage", "-geometry", "+0+0", "-title", "Another program", "hello"});
    Window otherWindow = 0;
    ASSERT_TRUE(WaitFor([&] { return (otherWindow = MappedWindowNamed(display, "Another program")) != 0; }, Patience))
        << "xmessage did not start";
    const std::string otherId = std::to_string(otherWindow);
    ASSERT_TRUE(screen.RunTool({"xdotool", "windowfocus", "--sync", otherId}));
    ASSERT_NE(FocusedWindow(display), window);

    // One click on the plus, which brings the game's window back to the front: one step.
    ClickAt(screen, plus);
    EXPECT_TRUE(WaitFor([&] { return SameVolume(StoredVolume(game.Settings()), 0.55); }, Patience)) << game.Settings();
    EXPECT_TRUE(WaitFor([&] { return FocusedWindow(display) == window; }, Patience));
    std::this_thread::sleep_for(2s);
    EXPECT_TRUE(SameVolume(StoredVolume(game.Settings()), 0.55)) << game.Settings();

    // A press begun on the plus in the game; the other window takes the focus before the release.
    screen.MovePointer(plus.x, plus.y);
    std::this_thread::sleep_for(600ms);
    screen.Input().Button(1, true);
    std::this_thread::sleep_for(600ms);
    ASSERT_TRUE(screen.RunTool({"xdotool", "windowfocus", "--sync", otherId}));
    std::this_thread::sleep_for(600ms);
    screen.Input().Button(1, false);
    std::this_thread::sleep_for(2s);
    EXPECT_TRUE(SameVolume(StoredVolume(game.Settings()), 0.55)) << game.Settings();
    EXPECT_TRUE(game.Running()) << game.Output();
    game.End();
}
