#include "support/AnotherProgram.h"
#include "support/FullFolder.h"
#include "support/GameOnScreen.h"
#include "support/GamePatience.h"
#include "support/MachineSkip.h"
#include "support/VirtualScreen.h"

#include <gtest/gtest.h>
// Xlib's macros (None, Bool, Status) would break GoogleTest's headers: it comes after them.
#include "support/MessageBoxProbe.h"
#include "support/OwnScreenTest.h"
#include <X11/keysym.h>
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// The real game comes back to the front by itself: after a box of its own, which takes the focus
// (under a window manager a full-screen game would be left iconified, the player at the desktop),
// and, on a bare X server where nobody hands the focus out, at a click in its window once the
// window that had the focus has closed.

using namespace std::chrono_literals;

namespace
{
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

using EntryBackInFront = OwnScreenTest;

TEST_F(EntryBackInFront, AFullScreenGameUnderAWindowManagerIsShownAndFocusedOnceItsBoxIsClosedByReturn)
{
    ASSERT_TRUE(screen.StartWindowManager()) << screen.Problem();
    std::string problem;
    if (!OwnMountNamespace(problem))
        SKIP_FOR_MACHINE(MachineReason::NoMountNamespace, problem);
    ASSERT_TRUE(MakeMountsPrivate(problem)) << problem;

    // On a full settings folder a volume's plus opens a box saying the settings cannot be saved.
    GameOnScreen game(screen, WithSetting(FirstRunSettings, "All Vol", "0.5"), "box_full_screen");
    std::optional<FullFolder> folder;
    VirtualScreen::WindowArea area;
    ASSERT_TRUE(InTheMainMenuOnAFullFolder(game, folder, area));
    const Window window = area.id;
    ASSERT_TRUE(Holds(WindowStates(display, window), "_NET_WM_STATE_FULLSCREEN"))
        << Joined(WindowStates(display, window));
    ShownMessageBox box;
    ASSERT_TRUE(PlusOpensABox(game, area, box));
    // The box takes the focus itself; Return closes it.
    ASSERT_TRUE(WaitFor([&] { return FocusedWindow(display) == box.window; }, Patience));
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

TEST_F(EntryBackInFront, OnABareServerAClickInTheWindowTakesTheFocusThatNobodyHoldsAndActs)
{
    GameOnScreen game(screen, WithSetting(FirstRunSettings, "All Vol", "0.5"), "focus_nowhere");
    ASSERT_TRUE(IntoTheMainMenu(screen, game)) << game.Output();

    // Another program takes the focus and closes: the focus goes back to the root window, and
    // nobody hands it on.
    AnotherProgram other(screen, display);
    ASSERT_TRUE(other.Shown()) << "xmessage did not start";
    ASSERT_TRUE(other.TakeTheFocus());
    other.End();
    ASSERT_TRUE(WaitFor([&] { return !screen.SomeWindowFocused(); }, Patience));

    // Two clicks: the first, which gives the game the focus, opens the settings page; the second
    // turns the volume up one step.
    ASSERT_TRUE(OntoTheSettingsPage(screen, WhereShown(screen, SettingsX, SettingsY)));
    EXPECT_TRUE(screen.SomeWindowFocused());
    ClickAt(screen, WhereShown(screen, PlusX, PlusY));
    EXPECT_TRUE(WaitFor([&] { return SameVolume(StoredVolume(game.Settings()), 0.55); }, Patience)) << game.Settings();
    // Once.
    std::this_thread::sleep_for(2s);
    EXPECT_TRUE(SameVolume(StoredVolume(game.Settings()), 0.55)) << game.Settings();
    EXPECT_TRUE(game.Running()) << game.Output();
    game.End();
}
