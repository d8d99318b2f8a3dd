#pragma once
#include "support/ChildProcess.h"
#include "support/XTestInput.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// An X server of its own for one test (Xvfb, with no window manager unless one is started) with a
// screen of the given size, ended with the object (and with the test process, however it ends). The test drives it as a player would: the pointer moves, buttons and keys
// are pressed through the XTEST extension, and the screen is read back as it is shown.
class VirtualScreen
{
public:
    VirtualScreen(int width, int height);
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    // False when the server did not start or XTEST is missing; Problem() then says why.
    bool Ready() const { return input != nullptr && input->Ready(); }
    const std::string& Problem() const { return input != nullptr && !input->Ready() ? input->Problem() : problem; }
    // ":N", for the DISPLAY of a program started on this screen.
    const std::string& Name() const { return name; }

    // The pointer to the screen pixel (y down), a left click there (pressed, held a moment).
    void MovePointer(int x, int y);
    void Click(int x, int y);
    // A key press and release, by X key symbol.
    void Tap(unsigned long keySymbol);
    // The pointer, buttons and keys of this screen, moment by moment.
    XTestInput& Input() { return *input; }
    // The whole screen as shown, top row first, 0xRRGGBB per pixel.
    std::vector<std::uint32_t> Capture() const;
    // Whether a window of this screen has the input focus.
    bool SomeWindowFocused() const;

    // Starts openbox on this screen and waits until it manages windows; false (Problem() says
    // why) when it is not installed or did not start. It ends with the screen.
    bool StartWindowManager();
    // Starts a program on this screen (arguments[0] found on the PATH); it ends with the object.
    std::unique_ptr<ChildProcess> StartProgram(std::vector<std::string> arguments) const;
    // Runs a tool on this screen (xdotool, say) to its end; whether it ended with code 0 within
    // half a minute.
    bool RunTool(std::vector<std::string> arguments) const;
    // The focused window's client area in screen pixels, and the window manager's frame around it
    // (left, right, top, bottom, as the window manager lists them; zero without one). False when
    // no window has the focus.
    struct WindowArea
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        int frame[4] = {0, 0, 0, 0};
        // The X window's id.
        unsigned long id = 0;
    };
    bool FocusedWindow(WindowArea& area) const;

    const int width;
    const int height;

private:
    std::unique_ptr<ChildProcess> server;
    std::unique_ptr<ChildProcess> manager;
    std::string name;
    std::string problem;
    std::unique_ptr<XTestInput> input;
};
