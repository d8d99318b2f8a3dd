/*
 * Runs a private Xvfb X server for tests and drives it. The constructor starts the server, learns
 * its display number through a pipe, and opens an XTestInput connection to it. That connection
 * sends pointer, button and key events and reads back the screen and the focus. StartWindowManager
 * launches openbox on the display and waits until it both claims the screen and frames a test
 * window. StartProgram and RunTool launch other programs with DISPLAY pointing at the server.
 * Methods that use input depend on the constructor having reached its end.
 */
#include "support/VirtualScreen.h"

// Xlib's macros (None, Bool, Status) come after every other header.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xatom.h>

using namespace std::chrono_literals;

namespace
{
// The display number Xvfb writes to the descriptor once it listens; empty when it ended first.
std::string ReadDisplayNumber(int descriptor)
{
    std::string number;
    char c = 0;
    // Reads byte by byte until a newline, end of file or a read error; Xvfb writing "99\n" yields
    // "99".
    while (read(descriptor, &c, 1) == 1 && c != '\n')
        number += c;
    return number;
}
}

VirtualScreen::VirtualScreen(int width, int height) : width(width), height(height)
{
    int pipeEnds[2] = {-1, -1};
    if (pipe(pipeEnds) != 0)
    {
        problem = "no pipe for Xvfb";
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The child inherits the write end, and its descriptor number is what -displayfd is told to
    // write to.
    const std::string descriptor = std::to_string(pipeEnds[1]);
    const int readEnd = pipeEnds[0];
    // Its chatter would only clutter the test's output: it goes nowhere.
    server = std::make_unique<ChildProcess>([&] {
        close(readEnd);
        execlp("Xvfb", "Xvfb", "-displayfd", descriptor.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        // This is reached only when execlp fails, such as when Xvfb is not installed; 127 is the
        // usual not-found exit status.
        return 127;
    });
    // The parent closes its own write end so that, if Xvfb exits without writing, the read sees
    // end of file instead of blocking.
    close(pipeEnds[1]);
    const std::string number = server->Started() ? ReadDisplayNumber(pipeEnds[0]) : "";
    close(pipeEnds[0]);
    if (number.empty())
    {
        problem = "Xvfb did not start";
        return;
    }
    // A display number "99" becomes the display name ":99".
    name = ":" + number;
    input = std::make_unique<XTestInput>(name);
}

// Each ends as asked (SIGTERM), and is killed if it has not within ten seconds.
static void EndChild(std::unique_ptr<ChildProcess>& child)
{
    if (!child)
        return;
    child->Signal(SIGTERM);
    child->Wait(10s);
    child.reset();
}

VirtualScreen::~VirtualScreen()
{
    // The window manager ends first, while its server still runs.
    EndChild(manager);
    // The connection goes before the server.
    input.reset();
    EndChild(server);
}

void VirtualScreen::MovePointer(int x, int y)
{
    input->MovePointer(x, y);
}

void VirtualScreen::Click(int x, int y)
{
    MovePointer(x, y);
    // A frame of the game must see the pointer over the button, another the button down (frames
    // of a software renderer on a large screen take a while).
    std::this_thread::sleep_for(600ms);
    // Button 1 is the X server's left button.
    input->Button(1, true);
    std::this_thread::sleep_for(600ms);
    input->Button(1, false);
}

void VirtualScreen::Tap(unsigned long keySymbol)
{
    input->Key(keySymbol, true);
    // The key is held for 300 ms so that at least one game frame sees it down.
    std::this_thread::sleep_for(300ms);
    input->Key(keySymbol, false);
}

std::vector<std::uint32_t> VirtualScreen::Capture() const
{
    std::vector<std::uint32_t> pixels;
    Display* display = input->Display();
    XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned int>(width),
                              static_cast<unsigned int>(height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return pixels;
}

bool VirtualScreen::SomeWindowFocused() const
{
    Display* display = input->Display();
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // None, PointerRoot and the root window all mean that no application window holds the focus.
    return focus != 0 && focus != PointerRoot && focus != DefaultRootWindow(display);
}

// The window the running window manager names on the root; 0 when none runs.
static Window ManagerCheckWindow(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Window found = 0;
    // The result counts only when the property holds exactly one item of type WINDOW.
    if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        type == XA_WINDOW && count == 1 && data != nullptr)
        found = *reinterpret_cast<Window*>(data);
    // The property data is freed whenever Xlib returned some, even when the checks above rejected
    // it.
    if (data != nullptr)
        XFree(data);
    return found;
}

// Whether the window manager frames a window mapped now: it has taken the screen's check window
// early in its start, and a window mapped before it reads its requests may never be shown.
static bool ManagerFramesAWindow(Display* display)
{
    XSetWindowAttributes attributes{};
    const Window probe = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 16, 16, 0, CopyFromParent,
                                       InputOutput, CopyFromParent, 0, &attributes);
    bool framed = false;
    // Up to 200 checks 50 ms apart give about ten seconds, with the map request re-sent every 20
    // checks.
    for (int i = 0; i < 200 && !framed; ++i)
    {
        // Asked again each second: a request read while the manager still started may be lost.
        if (i % 20 == 0)
        {
            XMapWindow(display, probe);
            XSync(display, False);
        }
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, probe, &root, &parent, &children, &count) != 0)
            framed = parent != root;
        if (children != nullptr)
            XFree(children);
        if (!framed)
            std::this_thread::sleep_for(50ms);
    }
    // The probe is destroyed whether or not it was framed.
    XDestroyWindow(display, probe);
    XSync(display, False);
    return framed;
}

bool VirtualScreen::StartWindowManager()
{
    if (!Ready())
        return false;
    manager = std::make_unique<ChildProcess>([&] {
        // DISPLAY is set in the child before exec, so openbox connects to this server rather than
        // the test's own display.
        setenv("DISPLAY", name.c_str(), 1);
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        return 127;
    });
    Display* display = input->Display();
    // The same ten-second budget as above. The check window appearing means openbox has started;
    // the process exiting first means it could not run.
    for (int i = 0; i < 200; ++i)
    {
        if (ManagerCheckWindow(display) != 0)
        {
            if (ManagerFramesAWindow(display))
                return true;
            problem = "openbox took the screen but framed no window within ten seconds";
            return false;
        }
        if (!manager->Running())
        {
            manager.reset();
            problem = "openbox is not installed or did not start";
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    problem = "openbox did not take the screen within ten seconds";
    return false;
}

std::unique_ptr<ChildProcess> VirtualScreen::StartProgram(std::vector<std::string> arguments) const
{
    const std::string display = name;
    // The lambda owns copies of the arguments and the display name, and is mutable so that data()
    // gives the non-const char* that execvp takes.
    return std::make_unique<ChildProcess>([arguments, display]() mutable {
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        setenv("DISPLAY", display.c_str(), 1);
        execvp(argv[0], argv.data());
        return 127;
    });
}

bool VirtualScreen::RunTool(std::vector<std::string> arguments) const
{
    const std::unique_ptr<ChildProcess> tool = StartProgram(std::move(arguments));
    // True only when the tool ends within 30 s with exit status 0.
    return tool->Wait(30s) && tool->ExitedWith(0);
}

bool VirtualScreen::FocusedWindow(WindowArea& area) const
{
    Display* display = input->Display();
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus == 0 || focus == PointerRoot || focus == DefaultRootWindow(display))
        return false;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, focus, &attributes) == 0)
        return false;
    Window child = 0;
    // area.x and area.y become the window's top-left corner in root coordinates.
    XTranslateCoordinates(display, focus, DefaultRootWindow(display), 0, 0, &area.x, &area.y, &child);
    area.width = attributes.width;
    area.id = focus;
    area.height = attributes.height;
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, focus, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_CARDINAL && count == 4 && data != nullptr)
    {
        // _NET_FRAME_EXTENTS holds four cardinals: left, right, top and bottom. Xlib returns
        // format-32 property data as an array of long.
        const long* values = reinterpret_cast<const long*>(data);
        for (int i = 0; i < 4; ++i)
            area.frame[i] = static_cast<int>(values[i]);
    }
    if (data != nullptr)
        XFree(data);
    return true;
}
