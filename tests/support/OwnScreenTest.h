#pragma once
#include "support/FullFolder.h"
#include "support/GameOnScreen.h"
#include "support/GamePatience.h"
#include "support/SavedVariable.h"
#include "support/VirtualScreen.h"

#include <gtest/gtest.h>
// Xlib's macros (None, Bool, Status) would break GoogleTest's headers: it comes after them.
#include "support/MessageBoxProbe.h"
#include <optional>

// A test on a small virtual screen of its own, which the programs it starts show on: DISPLAY
// names the screen while the test runs, and `display` is the test's own connection to it. No
// window manager runs there until the test starts one.
class OwnScreenTest : public testing::Test
{
protected:
    void SetUp() override;

    // The real game's window ("Duskvane", of its process) once it has the focus, and where it
    // shows; says what never came.
    testing::AssertionResult GameWindowFocused(const GameOnScreen& game, VirtualScreen::WindowArea& area);
    // The running game let write its settings whole (it is ended as a desktop ends it, once a
    // window has the focus), its settings folder then made full (`folder`, kept to the test by its
    // private mounts) and the game started again there, into its main menu with its window focused:
    // a setting the player changes from then on cannot be saved. Says what failed.
    testing::AssertionResult InTheMainMenuOnAFullFolder(GameOnScreen& game, std::optional<FullFolder>& folder,
                                                        VirtualScreen::WindowArea& area);
    // From the main menu shown in the area, the settings page and a click on its master volume's
    // plus: the first box the game shows then. Says what never came.
    testing::AssertionResult PlusOpensABox(const GameOnScreen& game, const VirtualScreen::WindowArea& area,
                                           ShownMessageBox& box);

    VirtualScreen screen{SmallScreenWidth, SmallScreenHeight};
    const SavedVariable displayName{"DISPLAY", screen.Name()};
    DisplayConnection connection;
    Display* const display = connection.display;
};
