#include "engine/core/Coordinator.h"
#include "engine/os/seam/Platform.h"
#include "engine/os/window/WindowState.h"
#include "engine/platform/window/GlfwPlatform.h"
#include "engine/platform/window/Window.h"
#include "engine/platform/window/sInputSystem.h"
#include "support/AnotherProgram.h"
#include "support/CoreWorld.h"
#include "support/GameOnScreen.h"
#include "support/GamePatience.h"
#include "support/VirtualScreen.h"

#include <gtest/gtest.h>
// Xlib's macros (None, Bool, Status) would break GoogleTest's headers: it comes after them.
#include "support/MessageBoxProbe.h"
#include "support/OwnScreenTest.h"
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

// The real game in a window under a window manager (openbox), on its settings page, while
// another program's window has the focus: the click that brings the game's window back to the
// front acts, once, like any other click; a press begun in the game and cut by the focus going
// elsewhere acts not at all.

using namespace std::chrono_literals;

namespace
{
constexpr int LeftButton = 1;

// The game's GLFW platform, which can be told to do something once, just before its next poll
// reads the window's events.
class PlatformActingBeforeItsPoll : public GlfwPlatform
{
public:
    std::function<void()> beforeNextPoll;

    void PollEvents() override
    {
        if (beforeNextPoll)
        {
            const std::function<void()> act = std::move(beforeNextPoll);
            beforeNextPoll = nullptr;
            act();
        }
        GlfwPlatform::PollEvents();
    }
};

// Whether the events the game's connection has received hold a press of a mouse button; the
// events stay for the game's poll.
bool PressWaitingForTheGame()
{
    Display* display = glfwGetX11Display();
    bool pressed = false;
    XEvent event;
    XCheckIfEvent(
        display, &event,
        [](Display*, XEvent* waiting, XPointer found) -> Bool {
            if (waiting->type == ButtonPress)
                *reinterpret_cast<bool*>(found) = true;
            return False;
        },
        reinterpret_cast<XPointer>(&pressed));
    return pressed;
}
}

using EntryFirstClick = OwnScreenTest;

TEST_F(EntryFirstClick, TheClickThatBringsTheWindowBackActsOnceAndAPressCutByAnotherWindowNever)
{
    ASSERT_TRUE(screen.StartWindowManager()) << screen.Problem();
    std::string settings = WithSetting(FirstRunSettings, "All Vol", "0.5");
    settings = WithSetting(settings, "EnableFullScreen", "false");
    settings = WithSetting(WithSetting(settings, "wWidth", "640"), "wHeight", "360");
    GameOnScreen game(screen, settings, "first_click");
    ASSERT_TRUE(IntoTheMainMenu(screen, game)) << game.Output();
    VirtualScreen::WindowArea area;
    ASSERT_TRUE(GameWindowFocused(game, area));
    const Window window = area.id;
    const ShownPixel plus = WhereShown(area, PlusX, PlusY);
    ASSERT_TRUE(OntoTheSettingsPage(screen, WhereShown(area, SettingsX, SettingsY)));

    // Another program's window takes the focus (clear of the plus).
    AnotherProgram other(screen, display);
    ASSERT_TRUE(other.Shown()) << "xmessage did not start";
    ASSERT_TRUE(other.TakeTheFocus());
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
    ASSERT_TRUE(other.TakeTheFocus());
    std::this_thread::sleep_for(600ms);
    screen.Input().Button(1, false);
    std::this_thread::sleep_for(2s);
    EXPECT_TRUE(SameVolume(StoredVolume(game.Settings()), 0.55)) << game.Settings();
    EXPECT_TRUE(game.Running()) << game.Output();
    game.End();
}

// The same click on the engine's own frame, in this process, where the test can choose the moment
// it arrives: the real game's frames cannot be timed from outside. The click comes just before a
// frame's poll, and that poll reads the press and the focus the window manager gave for it
// together. The frame reads the focus after its poll, so the press counts in that frame; a frame
// that read the focus first would see the window behind another still, drop the press and leave
// the button to be let go and pressed again.
TEST_F(EntryFirstClick, TheClickArrivingInOnePollWithTheFocusItBringsIsAPressOfThatFrame)
{
    ASSERT_TRUE(screen.StartWindowManager()) << screen.Problem();

    WindowState::Reset();
    auto owned = std::make_unique<PlatformActingBeforeItsPoll>();
    PlatformActingBeforeItsPoll& platform = *owned;
    SetPlatform(std::move(owned));
    CoreWorld world;
    Coordinator& coordinator = world.coordinator;
    // The window goes before the engine that played in it, as at the game's end.
    struct Ending
    {
        ~Ending()
        {
            DestroyWindowContext();
            WindowState::Reset();
            ResetPlatform();
        }
    } ending;
    ASSERT_TRUE(CreateWindowContext(coordinator.Settings.window = {480, 270, false}, "Duskvane"));
    coordinator.SystemManager.RegisterSystem<sInputSystem>();
    for (int code : sInputSystem::PolledKeyCodes)
        coordinator.KeyStates.emplace(code, 0);
    const Window window = glfwGetX11Window(WindowState::window);
    const auto frameUntil = [&](const std::function<bool()>& condition) {
        return WaitFor(
            [&] {
                coordinator.Update();
                return condition();
            },
            Patience);
    };
    ASSERT_TRUE(frameUntil([&] { return !coordinator.Unfocused; })) << "the window never came to the front";

    // Another program's window takes the focus (clear of the window's lower right).
    AnotherProgram other(screen, display);
    ASSERT_TRUE(other.Shown()) << "xmessage did not start";
    ASSERT_TRUE(other.TakeTheFocus());
    ASSERT_TRUE(frameUntil([&] { return coordinator.Unfocused; })) << "the window never went behind";
    int left = 0;
    int top = 0;
    glfwGetWindowPos(WindowState::window, &left, &top);
    screen.MovePointer(left + 360, top + 200);
    for (int frame = 0; frame < 3; ++frame)
        coordinator.Update();
    ASSERT_TRUE(coordinator.Unfocused);

    // The click, held: the window manager brings the window to the front and hands it the press.
    bool arrivedTogether = false;
    platform.beforeNextPoll = [&] {
        screen.Input().Button(1, true);
        arrivedTogether =
            WaitFor([&] { return FocusedWindow(display) == window && PressWaitingForTheGame(); }, Patience);
    };
    coordinator.Update();
    ASSERT_TRUE(arrivedTogether) << "the focus on " << FocusedWindow(display) << ", the game is " << window;
    EXPECT_FALSE(coordinator.Unfocused);
    EXPECT_EQ(coordinator.GetKeyState(LeftButton), 1) << "pressed in the frame whose poll brought it";
    coordinator.Update();
    EXPECT_EQ(coordinator.GetKeyState(LeftButton), 2) << "held";

    // Once: let go, it settles without being pressed again.
    screen.Input().Button(1, false);
    int pressedAgain = 0;
    EXPECT_TRUE(frameUntil([&] {
        pressedAgain += coordinator.GetKeyState(LeftButton) == 1 ? 1 : 0;
        return coordinator.GetKeyState(LeftButton) == 0;
    }));
    EXPECT_EQ(pressedAgain, 0);
}
