#pragma once
#include "engine/os/seam/Platform.h"

#include <bitset>

// The platform of the game: GLFW for the clock, events, keys, cursor and focus, the native
// message box, and nothing where Linux has no counterpart (console, cursor confinement).
// Everything that needs the game window answers "no" or does nothing until it exists.
//
// Each poll reads every GLFW key and mouse button once, with the presses latched since the last
// poll (engine/platform/window/PressLatch.h), and every virtual key reads that snapshot: virtual
// keys that share a GLFW key (16 and 160, left Shift) all see the same press.
class GlfwPlatform : public Platform
{
public:
    double Now() override;
    // Pumps GLFW's events, takes the snapshot of keys and buttons, and raises any GLFW error the
    // events reported. A mouse press in the window while no window has the focus (a bare X server
    // whose focused window closed) takes the focus for the window (TakeFocusBack).
    void PollEvents() override;
    bool IsKeyDown(int virtualKey) override;
    bool KeyPressLatched(int virtualKey) override;
    // Screen coordinates scaled to framebuffer pixels where the desktop scales windows.
    bool CursorPosition(ClientPoint& out) override;
    bool FramebufferSize(int& width, int& height) override;
    bool IsWindowFocused() override;
    void HideConsoleWindow() override;
    void HideSystemCursor() override;

    // GLFW_KEY_LAST + 1 and GLFW_MOUSE_BUTTON_LAST + 1.
    static constexpr int KeyCount = 349;
    static constexpr int MouseButtonCount = 8;

protected:
    // The native box; once it is closed, the game window comes back to the front as it was
    // (TakeFocusBack), with or without a window manager.
    void ShowBox(const std::string& caption, const std::string& message) override;

private:
    // One device's keys at the last poll, by GLFW code: down then, and pressed since the poll
    // before (perhaps let go again already).
    template <int Count>
    struct Snapshot
    {
        std::bitset<Count> down;
        std::bitset<Count> pressed;
    };
    void TakeSnapshot();

    Snapshot<KeyCount> keys;
    Snapshot<MouseButtonCount> mouseButtons;
};

// Hands the seam the GLFW platform as the program's own (InstallPlatform): the game's entry does
// it first thing, as do the programs that run the game in a window of their own.
void InstallGlfwPlatform();
