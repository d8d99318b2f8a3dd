#pragma once
#include <cstdint>
#include <memory>
#include <string>

// A cursor position in the game window's client area, in pixels with y pointing down.
struct ClientPoint
{
    long x = 0;
    long y = 0;
};

// Everything the running engine asks of the operating system: the clock, key and mouse state,
// the cursor, the foreground window, message boxes, the console and the system cursor. The
// pointer is never held inside the window: the desktop keeps it. Keys are named by their Windows
// virtual-key codes, which the game's data and code use throughout. The game runs on
// GlfwPlatform; tests substitute a scripted platform.
class Platform
{
public:
    virtual ~Platform() = default;

    // Seconds on a monotonic clock.
    virtual double Now() = 0;
    // Delivers pending window events (close requests, wheel, focus, errors) to their handlers and
    // reads the keys and mouse buttons that IsKeyDown and KeyPressLatched report until the next
    // poll.
    virtual void PollEvents() = 0;
    // Whether the key or mouse button with this virtual-key code was down at the last poll. Codes
    // the engine does not poll are never down.
    virtual bool IsKeyDown(int virtualKey) = 0;
    // Whether the key or mouse button was pressed between the poll before the last and the last,
    // even when it was let go again before the last (a click or tap shorter than a frame): each
    // press is reported by one poll. A press made before the window last came to the front is
    // never reported.
    virtual bool KeyPressLatched(int virtualKey) = 0;
    // The cursor relative to the game window, in framebuffer pixels; false when there is nothing
    // to measure against.
    virtual bool CursorPosition(ClientPoint& out) = 0;
    // The size in pixels of the framebuffer the game draws into now; false when there is no
    // window to measure.
    virtual bool FramebufferSize(int& width, int& height) = 0;
    // Whether the game window is the foreground window.
    virtual bool IsWindowFocused() = 0;
    // Shows a modal message to the user (ShowBox) and then drops every press and hold in
    // progress: the box took the input, so nothing the player began before it acts after it.
    void ShowMessageBox(const std::string& caption, const std::string& message);
    virtual void HideConsoleWindow() = 0;
    // Hides the system cursor over the game window (the game draws its own).
    virtual void HideSystemCursor() = 0;

    // Gives up every press and hold in progress (a box was shown, the window lost the focus):
    // the key states made before it read as untouched, and a key still down must be let go and
    // pressed again before it counts. Counted, so that whoever keeps a press in progress can see
    // that it was dropped.
    void DropPresses() { ++pressDrops; }
    std::uint64_t PressDrops() const { return pressDrops; }

protected:
    // The box itself, returning once the user has closed it.
    virtual void ShowBox(const std::string& caption, const std::string& message) = 0;

private:
    std::uint64_t pressDrops = 0;
};

// Makes the platform a program runs on.
using PlatformMaker = std::unique_ptr<Platform> (*)();

// The platform the engine runs on: the one set last, else the program's own (InstallPlatform).
// Before a program has installed its own, a stand-in without a window answers: the clock runs,
// nothing is down, pressed or in front, nothing can be measured, and a box is its lines on
// stderr ("caption: message").
Platform& CurrentPlatform();
// Replaces the current platform; a null platform restores the program's own.
void SetPlatform(std::unique_ptr<Platform> platform);
// Restores the program's own platform, made anew.
void ResetPlatform();
// Hands the seam the platform the program runs on and makes it the current one; a reset makes
// it again. Programs install theirs first thing (the game its GLFW platform, see
// InstallGlfwPlatform), as this folder knows no platform of its own. A null maker leaves the
// stand-in.
void InstallPlatform(PlatformMaker maker);
