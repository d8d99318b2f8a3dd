#include "engine/core/Coordinator.h"
#include "engine/platform/window/Window.h"
#include "engine/os/seam/Platform.h"
#include "engine/os/window/WindowState.h"
#include "engine/platform/window/sInputSystem.h"
#include "support/CoreWorld.h"
#include "support/XTestInput.h"

#include <gtest/gtest.h>
#include <GLFW/glfw3.h>
// Xlib's macros (None, Bool, Status) would break GoogleTest's headers: it comes after them.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

// The game window's keys and buttons as a player gives them through the X server, read by the
// GLFW platform into the input system's key states, frame by frame.

namespace
{
constexpr int LeftButton = 1;
constexpr int RightButton = 2;
constexpr int EitherShift = 16;
constexpr int KeyA = 65;
constexpr int LeftShift = 160;

constexpr unsigned int XLeftButton = 1;
constexpr unsigned int XRightButton = 3;

// A real window on the test run's display, in front, under the pointer, with an engine whose only
// system is the input system; every key has been seen up once.
struct WindowInputTest : testing::Test
{
    CoreWorld world;
    Coordinator& coordinator = world.coordinator;
    std::unique_ptr<XTestInput> hands;
    int left = 0;
    int top = 0;
    // The game window as the X server knows it.
    Window gameWindow = 0;

    void SetUp() override
    {
        WindowState::Reset();
        ResetPlatform();
        const char* display = std::getenv("DISPLAY");
        ASSERT_NE(display, nullptr) << "run under xvfb-run";
        hands = std::make_unique<XTestInput>(display);
        ASSERT_TRUE(hands->Ready()) << hands->Problem();
        ASSERT_TRUE(CreateWindowContext(coordinator.Settings.window = {640, 480, false}, "Duskvane"));
        glfwGetWindowPos(WindowState::window, &left, &top);
        coordinator.SystemManager.RegisterSystem<sInputSystem>();
        for (int code : sInputSystem::PolledKeyCodes)
            coordinator.KeyStates.emplace(code, 0);
        hands->MovePointer(left + 320, top + 240);
        for (int frame = 0; frame < 200 && coordinator.Unfocused; ++frame)
        {
            Frame();
            if (coordinator.Unfocused)
                glfwWaitEventsTimeout(0.01);
        }
        ASSERT_FALSE(coordinator.Unfocused) << "the window never came to the front";
        int revert = 0;
        XGetInputFocus(hands->Display(), &gameWindow, &revert);
        Frames(2);
    }

    void TearDown() override
    {
        DestroyWindowContext();
        WindowState::Reset();
    }

    // One frame. The input sent before it has reached the window: the frame begins by asking the
    // server whether the window is in front, and the server answers after it has sent the window
    // every event that came before the question.
    void Frame() { coordinator.Update(); }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    // The key's answers after each of that many frames.
    std::vector<int> Answers(int key, int frames)
    {
        std::vector<int> answers;
        for (int i = 0; i < frames; ++i)
        {
            Frame();
            answers.push_back(coordinator.GetKeyState(key));
        }
        return answers;
    }

    // The focus to a window of another program, then back to the game's.
    void FocusAwayAndBack()
    {
        ::Display* display = hands->Display();
        const Window other = XCreateSimpleWindow(display, DefaultRootWindow(display), 700, 0, 50, 50, 0, 0, 0);
        XMapWindow(display, other);
        XSync(display, False);
        XSetInputFocus(display, other, RevertToParent, CurrentTime);
        XSync(display, False);
        XSetInputFocus(display, gameWindow, RevertToParent, CurrentTime);
        XDestroyWindow(display, other);
        XSync(display, False);
    }
};

struct SentTogether
{
    const char* what;
    std::function<void(XTestInput&)> send;
    std::vector<int> keys;
};
}

TEST_F(WindowInputTest, APressAndReleaseSentTogetherBetweenTwoFramesIsPressedReleasedAndSettled)
{
    const SentTogether cases[] = {
        {"left button", [](XTestInput& hands) { hands.ClickAtOnce(XLeftButton); }, {LeftButton}},
        {"right button", [](XTestInput& hands) { hands.ClickAtOnce(XRightButton); }, {RightButton}},
        {"letter key", [](XTestInput& hands) { hands.TapAtOnce(XK_a); }, {KeyA}},
        {"left Shift", [](XTestInput& hands) { hands.TapAtOnce(XK_Shift_L); }, {EitherShift, LeftShift}},
    };
    for (const SentTogether& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.send(*hands);
        // Every virtual key behind the one GLFW key sees the same press.
        std::vector<std::vector<int>> answers(c.keys.size());
        for (int frame = 0; frame < 4; ++frame)
        {
            Frame();
            for (std::size_t k = 0; k < c.keys.size(); ++k)
                answers[k].push_back(coordinator.GetKeyState(c.keys[k]));
        }
        for (std::size_t k = 0; k < c.keys.size(); ++k)
            EXPECT_EQ(answers[k], (std::vector<int>{1, 3, 4, 0})) << "virtual key " << c.keys[k];
    }
}

TEST_F(WindowInputTest, AHeldPressAndADragRunAsBefore)
{
    hands->Key(XK_a, true);
    std::vector<int> answers = Answers(KeyA, 3);
    hands->Key(XK_a, false);
    const std::vector<int> after = Answers(KeyA, 2);
    answers.insert(answers.end(), after.begin(), after.end());
    EXPECT_EQ(answers, (std::vector<int>{1, 2, 2, 4, 0}));

    // Pressed at one point, moved while held over several frames, let go at another.
    hands->MovePointer(left + 100, top + 100);
    hands->Button(XLeftButton, true);
    answers = Answers(LeftButton, 1);
    for (int step = 1; step <= 4; ++step)
    {
        hands->MovePointer(left + 100 + 50 * step, top + 100 + 25 * step);
        Frame();
        answers.push_back(coordinator.GetKeyState(LeftButton));
    }
    hands->Button(XLeftButton, false);
    Frame();
    answers.push_back(coordinator.GetKeyState(LeftButton));
    EXPECT_EQ(answers, (std::vector<int>{1, 2, 2, 2, 2, 4}));
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(WindowState::window, &width, &height);
    EXPECT_EQ(coordinator.ScreenCursor->x, 300);
    EXPECT_EQ(coordinator.ScreenCursor->y, height - 200);
}

TEST_F(WindowInputTest, ATapBeforeTheWindowLosesAndRegainsTheFocusLeavesNoPress)
{
    hands->TapAtOnce(XK_a);
    hands->ClickAtOnce(XLeftButton);
    FocusAwayAndBack();
    for (int frame = 0; frame < 3; ++frame)
    {
        Frame();
        ASSERT_FALSE(coordinator.Unfocused);
        EXPECT_EQ(coordinator.GetKeyState(KeyA), 0) << "frame " << frame;
        EXPECT_EQ(coordinator.GetKeyState(LeftButton), 0) << "frame " << frame;
    }

    // Taps made in front count again.
    hands->TapAtOnce(XK_a);
    EXPECT_EQ(Answers(KeyA, 4), (std::vector<int>{1, 3, 4, 0}));
}
