/*
 * Answers questions about the game window's X display through Xlib, each returning false or 0 when
 * WindowState::window is null, so callers need no window check of their own.
 */
#include "engine/platform/window/WindowManager.h"

#include "engine/os/window/WindowState.h"

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <X11/Xatom.h>

// The game window's X display; null without a window.
static Display* GameDisplay()
{
    return WindowState::window != nullptr ? glfwGetX11Display() : nullptr;
}

unsigned long GameWindowId()
{
    return WindowState::window != nullptr ? glfwGetX11Window(WindowState::window) : 0;
}

bool WindowManagerRunning()
{
    Display* display = GameDisplay();
    if (display == nullptr)
        return false;
    // A window manager that follows the desktop conventions names a window of its own on the root.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0)
        return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Reads one XA_WINDOW item of the root's check property without deleting it; only a single
    // window id counts as a running manager, and any returned buffer is freed either way.
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data);
    const bool running = status == Success && type == XA_WINDOW && count == 1 && data != nullptr;
    if (data != nullptr)
        XFree(data);
    return running;
}

bool FocusIsNowhere()
{
    Display* display = GameDisplay();
    if (display == nullptr)
        return false;
    Window focus = 0;
    int revertTo = 0;
    XGetInputFocus(display, &focus, &revertTo);
    // Only the focus window decides the answer; the revert mode is read but not consulted.
    return focus == None || focus == PointerRoot || focus == DefaultRootWindow(display);
}
