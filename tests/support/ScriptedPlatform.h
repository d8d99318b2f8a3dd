#pragma once
#include "engine/platform/window/GlfwPlatform.h"
#include "engine/os/seam/Platform.h"

#include <bitset>
#include <optional>

#include <string>
#include <utility>
#include <vector>

// The platform for tests: a clock that moves one fixed frame per reading (or sits where it is
// set), keys and cursor as the test scripts them (physical keys and buttons, each virtual-key poll
// answered from them through the game platform's own table, engine/platform/window/VirtualKeyMap.h), the window focused unless told otherwise, and
// message boxes recorded instead of shown.
class ScriptedPlatform : public Platform
{
public:
    // One frame of the game at 60 frames per second, exactly the engine's fixed step.
    static constexpr double FrameSeconds = static_cast<double>(1.0f / 60.0f);

    // Installs a new scripted platform as the current one and returns it; ResetPlatform()
    // removes it.
    static ScriptedPlatform& Install();

    // Returns the scripted time, then moves it on by the frame length.
    double Now() override;
    // Delivers a scripted wheel movement as the window's scroll handler would, and reports the
    // presses scripted since the last poll.
    void PollEvents() override;
    bool IsKeyDown(int virtualKey) override;
    bool KeyPressLatched(int virtualKey) override;
    bool CursorPosition(ClientPoint& out) override;
    // The scripted size; false until a test sets one (the game then keeps the test context's
    // own viewport).
    bool FramebufferSize(int& width, int& height) override;
    bool IsWindowFocused() override;
    void HideConsoleWindow() override {}
    void HideSystemCursor() override { cursorHidden = true; }

    // --- Script ---------------------------------------------------------------------------
    void SetTime(double seconds) { time = seconds; }
    // The scripted time now: the frames run so far, in seconds.
    double Time() const { return time; }
    // 0 freezes the clock.
    void SetFrameLength(double seconds) { frameLength = seconds; }
    // The physical key or button a player presses for the virtual key: the first the table names
    // (left Shift for 16, either Shift), so every virtual key sharing it (160) sees it too. A key
    // the table does not name (13 Enter, 9 Tab) is pressed as on the real platform: the game reads
    // nothing of it.
    void SetKeyDown(int virtualKey, bool down);
    // The key pressed and let go again before the next poll (a touchpad's tap): the next poll
    // reports the press, the key itself stays as it is.
    void PressBetweenPolls(int virtualKey);
    // A keyboard key by its GLFW code (GLFW_KEY_RIGHT_SHIFT), for keys no virtual key names first.
    void SetGlfwKeyDown(int glfwKey, bool down);
    void SetCursor(long x, long y);
    // Without a cursor, CursorPosition fails.
    void SetCursorAvailable(bool available) { cursorAvailable = available; }
    // Coming to the front drops the presses scripted since the last poll, as the game window does.
    void SetFocused(bool focused);
    // The focus changes as the next poll reads the window's events, as it does when a click
    // brings the window to the front: script that click as a button held down (a press latched
    // before the focus comes is dropped with it).
    void FocusWithNextPoll(bool focused) { focusAtNextPoll = focused; }
    // The framebuffer the game is told it draws into (as a resized window would report it).
    void SetFramebufferSize(int width, int height)
    {
        framebufferWidth = width;
        framebufferHeight = height;
    }
    // A wheel movement of this vertical offset arrives with the next PollEvents.
    void Scroll(double yOffset);

    // --- Records --------------------------------------------------------------------------
    std::vector<std::pair<std::string, std::string>> messageBoxes;
    bool cursorHidden = false;
    // A box takes the focus and, when closed, leaves it nowhere (a desktop that does not hand it
    // back): the window is unfocused after every box until SetFocused(true).
    bool boxesKeepTheFocus = false;

private:
    double time = 0.0;
    double frameLength = FrameSeconds;
    // One device's physical keys by GLFW code: down now, pressed since the last poll, and pressed
    // before that poll (what the game reads as latched).
    template <int Count>
    struct Keys
    {
        std::bitset<Count> down;
        std::bitset<Count> pressedSincePoll;
        std::bitset<Count> pressedAtPoll;
    };
    Keys<GlfwPlatform::KeyCount> keyboard;
    Keys<GlfwPlatform::MouseButtonCount> mouse;
    // The physical key behind the virtual key, as SetKeyDown takes it.
    template <class Action>
    void ForPhysicalKey(int virtualKey, Action action);
    ClientPoint cursor;
    bool cursorAvailable = true;
    bool windowFocused = true;
    std::optional<bool> focusAtNextPoll;
    int framebufferWidth = 0;
    int framebufferHeight = 0;
    std::vector<double> pendingScrolls;

protected:
    // Recorded in messageBoxes; the window keeps or loses the focus as scripted.
    void ShowBox(const std::string& caption, const std::string& message) override;
};
