#include "support/VirtualScreen.h"

// Xlib's macros (None, Bool, Status) come after every other header.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace std::chrono_literals;

namespace
{
// The display number Xvfb writes to the descriptor once it listens; empty when it ended first.
std::string ReadDisplayNumber(int descriptor)
{
    std::string number;
    char c = 0;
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
    const std::string descriptor = std::to_string(pipeEnds[1]);
    serverPid = fork();
    if (serverPid == 0)
    {
        close(pipeEnds[0]);
        // Its chatter would only clutter the test's output.
        if (std::freopen("/dev/null", "w", stderr) == nullptr)
            _exit(126);
        execlp("Xvfb", "Xvfb", "-displayfd", descriptor.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    const std::string number = serverPid > 0 ? ReadDisplayNumber(pipeEnds[0]) : "";
    close(pipeEnds[0]);
    if (number.empty())
    {
        problem = "Xvfb did not start";
        return;
    }
    name = ":" + number;
    input = std::make_unique<XTestInput>(name);
}

VirtualScreen::~VirtualScreen()
{
    // The connection goes before the server.
    input.reset();
    if (serverPid > 0)
    {
        kill(serverPid, SIGTERM);
        waitpid(serverPid, nullptr, 0);
    }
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
    input->Button(1, true);
    std::this_thread::sleep_for(600ms);
    input->Button(1, false);
}

void VirtualScreen::Tap(unsigned long keySymbol)
{
    input->Key(keySymbol, true);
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
    return focus != 0 && focus != PointerRoot && focus != DefaultRootWindow(display);
}
