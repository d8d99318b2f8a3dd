#include "support/ChildProcess.h"
#include "support/FullFolder.h"
#include "support/GameOnScreen.h"
#include "support/GamePatience.h"
#include "support/MachineSkip.h"
#include "support/SavedVariable.h"
#include "support/VirtualScreen.h"

#include <gtest/gtest.h>
// Xlib's macros (None, Bool, Status) would break GoogleTest's headers: it comes after them.
#include "support/MessageBoxProbe.h"
#include <X11/keysym.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// The real game comes back to the front by itself: after a box of its own, which takes the focus
// (under a window manager a full-screen game would be left iconified, the player at the desktop),
// and, on a bare X server where nobody hands the focus out, at a click in its window once the
// window that had the focus has closed.

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace
{
constexpr int ScreenWidth = SmallScreenWidth;
constexpr int ScreenHeight = SmallScreenHeight;



bool Holds(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += name + " ";
    return text;
}
}

TEST(EntryBackInFront, AFullScreenGameUnderAWindowManagerIsShownAndFocusedOnceItsBoxIsClosedByReturn)
{
    VirtualScreen screen(ScreenWidth, ScreenHeight);
    ASSERT_TRUE(screen.Ready() && screen.StartWindowManager()) << screen.Problem();
    std::string problem;
    if (!OwnMountNamespace(problem))
        SKIP_FOR_MACHINE(MachineReason::NoMountNamespace, problem);
    ASSERT_TRUE(MakeMountsPrivate(problem)) << problem;
    const SavedVariable displayName("DISPLAY", screen.Name());
    DisplayConnection connection;
    Display* display = connection.display;
    ASSERT_NE(display, nullptr);

    // The first start writes the settings whole at its end; the second runs on a full folder, so
    // that a volume's plus opens a box saying the settings cannot be saved.
    GameOnScreen game(screen, WithSetting(FirstRunSettings, "All Vol", "0.5"), "box_full_screen");
    ASSERT_TRUE(WaitFor([&] { return screen.SomeWindowFocused() || !game.Running(); }, Patience)) << game.Output();
    ASSERT_TRUE(game.End());
    const fs::path file = fs::temp_directory_path() / ("duskvane_box_full_screen_" + std::to_string(getpid())) /
                          "Documents" / "Duskvane" / "config.json";
    ASSERT_TRUE(fs::exists(file));
    FullFolder folder(file.parent_path(), file);
    ASSERT_TRUE(folder.Mounted());
    game.Start(screen);
    ASSERT_TRUE(IntoTheMainMenu(screen, game)) << game.Output();
    Window window = 0;
    ASSERT_TRUE(WaitFor([&] { return (window = WindowOf(display, game.Pid(), "Duskvane")) != 0; }, Patience));
    ASSERT_TRUE(WaitFor([&] { return FocusedWindow(display) == window; }, Patience));
    ASSERT_TRUE(Holds(WindowStates(display, window), "_NET_WM_STATE_FULLSCREEN"))
        << Joined(WindowStates(display, window));

    std::vector<std::uint32_t> menu;
    ASSERT_TRUE(WaitForStillPicture(screen, menu, Patience)) << "the main menu never stood still";
    ClickAt(screen, WhereShown(screen, SettingsX, SettingsY));
    ASSERT_TRUE(WaitForNewPage(screen, menu, NewPageShare, Patience)) << "no settings page";
    ClickAt(screen, WhereShown(screen, PlusX, PlusY));
    std::vector<ShownMessageBox> boxes;
    ASSERT_TRUE(WaitFor([&] { return !(boxes = MessageBoxesShown(display, game.Pid())).empty(); }, Patience))
        << game.Output();
    // The box takes the focus itself; Return closes it.
    ASSERT_TRUE(WaitFor([&] { return FocusedWindow(display) == boxes.front().window; }, Patience));
    screen.Tap(XK_Return);
    ASSERT_TRUE(WaitFor([&] { return MessageBoxesShown(display, game.Pid()).empty(); }, Patience));

    // The game is back in front, full screen as it was, and has the focus.
    const auto backInFront = [&] {
        const std::vector<std::string> states = WindowStates(display, window);
        return !Holds(states, "_NET_WM_STATE_HIDDEN") && Holds(states, "_NET_WM_STATE_FULLSCREEN") &&
               FocusedWindow(display) == window;
    };
    EXPECT_TRUE(WaitFor(backInFront, Patience)) << "states: " << Joined(WindowStates(display, window))
                                            << "; focus on " << FocusedWindow(display) << ", the game is " << window;
    EXPECT_TRUE(game.Running()) << game.Output();
    game.End();
}

TEST(EntryBackInFront, OnABareServerAClickInTheWindowTakesTheFocusThatNobodyHoldsAndActs)
{
    VirtualScreen screen(ScreenWidth, ScreenHeight);
    ASSERT_TRUE(screen.Ready()) << screen.Problem();
    const SavedVariable displayName("DISPLAY", screen.Name());
    DisplayConnection connection;
    Display* display = connection.display;
    ASSERT_NE(display, nullptr);

    GameOnScreen game(screen, WithSetting(FirstRunSettings, "All Vol", "0.5"), "focus_nowhere");
    ASSERT_TRUE(IntoTheMainMenu(screen, game)) << game.Output();

    // Another program takes the focus and closes: the focus goes back to the root window, and
    // nobody hands it on.
    const std::unique_ptr<ChildProcess> other =
        screen.StartProgram({"xmessage", "-geometry", "+0+0", "-title", "Another program", "hello"});
    Window otherWindow = 0;
    ASSERT_TRUE(WaitFor([&] { return (otherWindow = MappedWindowNamed(display, "Another program")) != 0; }, Patience))
        << "xmessage did not start";
    ASSERT_TRUE(screen.RunTool({"xdotool", "windowfocus", "--sync", std::to_string(otherWindow)}));
    other->Kill();
    ASSERT_TRUE(WaitFor([&] { return !screen.SomeWindowFocused(); }, Patience));

    // Two clicks: the first, which gives the game the focus, opens the settings page; the second
    // turns the volume up one step.
    std::vector<std::uint32_t> menu;
    ASSERT_TRUE(WaitForStillPicture(screen, menu, Patience)) << "the main menu never stood still";
    ClickAt(screen, WhereShown(screen, SettingsX, SettingsY));
    ASSERT_TRUE(WaitForNewPage(screen, menu, NewPageShare, Patience)) << "the click was not taken";
    EXPECT_TRUE(screen.SomeWindowFocused());
    ClickAt(screen, WhereShown(screen, PlusX, PlusY));
    EXPECT_TRUE(WaitFor([&] { return SameVolume(StoredVolume(game.Settings()), 0.55); }, Patience)) << game.Settings();
    // Once.
    std::this_thread::sleep_for(2s);
    EXPECT_TRUE(SameVolume(StoredVolume(game.Settings()), 0.55)) << game.Settings();
    EXPECT_TRUE(game.Running()) << game.Output();
    game.End();
}
