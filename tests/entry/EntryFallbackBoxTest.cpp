#include "engine/os/messagebox/MessageBox.h"
#include "engine/os/seam/CloseSignals.h"
#include "support/ChildProcess.h"
#include "support/GameOnScreen.h"
#include "support/GamePatience.h"
#include "support/VirtualScreen.h"

#include <gtest/gtest.h>
// Xlib's macros (None, Bool, Status) would break GoogleTest's headers: it comes after them.
#include "support/MessageBoxProbe.h"
#include "support/OwnScreenTest.h"
#include <X11/keysym.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

// The box program where it cannot letter a box of its own (a damaged font beside it), so that
// SDL's plain box stands in: that box too takes the focus when it opens, closes by Return and by
// Escape with no tool focusing it, with or without a window manager, and goes with the game.

namespace fs = std::filesystem;

namespace
{
// The box program in a folder of its own, with a damaged font where it looks for its lettering;
// removed with the object.
class BoxProgramWithoutItsFont
{
public:
    BoxProgramWithoutItsFont()
    {
        fs::remove_all(folder);
        fs::create_directories(folder / "Resources" / "fonts");
        fs::copy_file(DUSKVANE_BUILD_DIR "/duskvane-message-box", Program());
        std::ofstream(folder / "Resources" / "fonts" / "DejaVuSans.ttf") << "not a font";
    }
    ~BoxProgramWithoutItsFont() { fs::remove_all(folder); }
    BoxProgramWithoutItsFont(const BoxProgramWithoutItsFont&) = delete;
    BoxProgramWithoutItsFont& operator=(const BoxProgramWithoutItsFont&) = delete;

    fs::path Program() const { return folder / MessageBoxProgramName; }

private:
    fs::path folder = fs::temp_directory_path() / ("duskvane_box_without_font_" + std::to_string(getpid()));
};
}

using EntryFallbackBox = OwnScreenTest;

TEST_F(EntryFallbackBox, TakesTheFocusAndClosesByReturnAndByEscapeWithAndWithoutAWindowManager)
{
    // A close signal noted earlier in this process would end each box at once.
    ResetCloseSignals();
    const BoxProgramWithoutItsFont boxProgram;
    const std::string text = "JSON ERROR\nResources/Level_1.json: \"xPos\" is missing";
    const std::pair<const char*, unsigned long> keys[] = {{"Return", XK_Return}, {"Escape", XK_Escape}};
    for (const bool managed : {false, true})
    {
        SCOPED_TRACE(managed ? "under openbox" : "on a bare X server");
        if (managed)
        {
            ASSERT_TRUE(screen.StartWindowManager()) << screen.Problem();
        }
        for (const auto& [name, key] : keys)
        {
            SCOPED_TRACE(name);
            // The pointer away from where the box opens: no focus that follows it.
            screen.MovePointer(0, 0);
            // The game that shows the box, ended (and its box with it) on every way out.
            ChildProcess game([&] { return ShowMessageBoxWith(boxProgram.Program(), "ASSERT ERROR", text) ? 0 : 1; });
            ASSERT_TRUE(game.Started());
            std::vector<ShownMessageBox> boxes;
            // Looked at again while the box is still given its caption.
            ASSERT_TRUE(WaitFor(
                [&] {
                    boxes = MessageBoxesShown(display, game.Pid());
                    return !boxes.empty() && !boxes.front().caption.empty();
                },
                Patience))
                << "no box appeared";
            EXPECT_EQ(boxes.front().caption, "ASSERT ERROR");
            EXPECT_EQ(boxes.front().text, text);

            EXPECT_TRUE(WaitFor([&] { return FocusedWindow(display) == boxes.front().window; }, Patience))
                << "the box did not take the focus: window " << FocusedWindow(display) << " holds it, the box is "
                << boxes.front().window;
            screen.Tap(key);
            ASSERT_TRUE(game.Wait(Patience)) << "the box stayed open after " << name << ": window "
                                             << FocusedWindow(display) << " holds the focus, the box is "
                                             << boxes.front().window << " ("
                                             << MessageBoxesShown(display, game.Pid()).size() << " shown)";
            EXPECT_TRUE(game.ExitedWith(0)) << "a box closed by the user reports success";
        }
    }
}

TEST_F(EntryFallbackBox, GoesWithTheGameThatShowedIt)
{
    ResetCloseSignals();
    const BoxProgramWithoutItsFont boxProgram;

    // A game that shows the box and is killed while it is up.
    ChildProcess game([&] { return ShowMessageBoxWith(boxProgram.Program(), "ERROR", "the game is killed") ? 0 : 1; });
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(WaitFor([&] { return !MessageBoxesShown(display, game.Pid()).empty(); }, Patience))
        << "no box appeared";
    game.Kill();
    EXPECT_TRUE(WaitFor([&] { return MappedWindowNamed(display, "ERROR") == 0; }, Patience))
        << "the box outlived its game";
}
