#include "support/FullFolder.h"
#include "support/GameOnScreen.h"
#include "support/GamePatience.h"
#include "support/MachineSkip.h"
#include "support/VirtualScreen.h"

#include <gtest/gtest.h>
// Xlib's macros (None, Bool, Status) would break GoogleTest's headers: it comes after them.
#include "support/MessageBoxProbe.h"
#include "support/OwnScreenTest.h"
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <optional>
#include <string>

// The real game's box belongs to the game's window: under a window manager a click on the game
// while the box is open leaves the box in front of it and its keys with the box, full screen and
// windowed alike.

namespace
{
// Waits until the window manager has handled every event that reached it so far (the click just
// made among them): it answers a request for a new window's frame extents in its turn.
bool WindowManagerCaughtUp(Display* display)
{
    const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = probe;
    message.xclient.message_type = request;
    message.xclient.format = 32;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &message);
    XFlush(display);
    const bool answered = WaitFor(
        [&] {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            XGetWindowProperty(display, probe, extents, 0, 4, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data);
            if (data != nullptr)
                XFree(data);
            return type == XA_CARDINAL && items == 4;
        },
        Patience);
    XDestroyWindow(display, probe);
    XFlush(display);
    return answered;
}
}

using EntryBoxInFront = OwnScreenTest;

TEST_F(EntryBoxInFront, AClickOnTheGameLeavesItsBoxInFrontAndReturnClosesItFullScreenAndWindowed)
{
    ASSERT_TRUE(screen.StartWindowManager()) << screen.Problem();
    std::string problem;
    if (!OwnMountNamespace(problem))
        SKIP_FOR_MACHINE(MachineReason::NoMountNamespace, problem);
    ASSERT_TRUE(MakeMountsPrivate(problem)) << problem;

    for (const bool fullScreen : {true, false})
    {
        SCOPED_TRACE(fullScreen ? "full screen" : "windowed");
        // On a full settings folder a volume's plus opens a box saying the settings cannot be saved.
        std::string settings = WithSetting(FirstRunSettings, "All Vol", "0.5");
        settings = WithSetting(settings, "EnableFullScreen", fullScreen ? "true" : "false");
        GameOnScreen game(screen, settings, fullScreen ? "box_in_front_full_screen" : "box_in_front_windowed");
        std::optional<FullFolder> folder;
        VirtualScreen::WindowArea area;
        ASSERT_TRUE(InTheMainMenuOnAFullFolder(game, folder, area));
        const Window window = area.id;
        ShownMessageBox box;
        ASSERT_TRUE(PlusOpensABox(game, area, box));
        ASSERT_TRUE(WaitFor([&] { return FocusedWindow(display) == box.window; }, Patience));

        // A click on the game, in its top left corner, far from the box in the middle.
        screen.Click(area.x + 8, area.y + 8);
        ASSERT_TRUE(WindowManagerCaughtUp(display)) << "the window manager did not answer";
        ASSERT_TRUE(WaitFor([&] { return StackedAbove(display, box.window, window); }, Patience))
            << "the game's window stays above its box";
        ASSERT_TRUE(WaitFor([&] { return FocusedWindow(display) == box.window; }, Patience))
            << "window " << FocusedWindow(display) << " holds the focus, the box is " << box.window << ", the game "
            << window;
        screen.Tap(XK_Return);
        ASSERT_TRUE(WaitFor([&] { return MessageBoxesShown(display, game.Pid()).empty(); }, Patience))
            << "Return did not close the box";
        EXPECT_TRUE(game.Running()) << game.Output();
        game.End();
    }
}
