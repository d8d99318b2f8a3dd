#include "engine/platform/Window.h"

#include "engine/core/Assert.h"
#include "engine/platform/WindowFit.h"
#include "engine/platform/WindowState.h"
#include "engine/platform/native/GraphicsDriver.h"
#include "engine/platform/native/WindowBackdrop.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <cstdio>
#include <utility>

// Without a window manager nobody gives a new window the focus (GLFW does not even ask for a
// full-screen one), and the game ignores input while it is not in front. On a bare X server the
// focus first follows the pointer, so taking it for good sends the window a focus-out before the
// focus-in; a full-screen window would answer that with an iconify, which only a window manager
// can do. That exchange is therefore handled here with auto-iconify held off. The request may be
// refused (some platforms forbid it); that is no reason to stop.
static void RequestFocus(GLFWwindow* window)
{
    if (glfwGetWindowAttrib(window, GLFW_FOCUSED) == GLFW_TRUE)
        return;
    const int autoIconify = glfwGetWindowAttrib(window, GLFW_AUTO_ICONIFY);
    glfwSetWindowAttrib(window, GLFW_AUTO_ICONIFY, GLFW_FALSE);
    glfwFocusWindow(window);
    // Asking for the focus state waits for the server, so its focus events are in by now.
    glfwGetWindowAttrib(window, GLFW_FOCUSED);
    glfwPollEvents();
    glfwSetWindowAttrib(window, GLFW_AUTO_ICONIFY, autoIconify);
    WindowState::pendingGlfwError.clear();
}

static DesktopArea MonitorArea(GLFWmonitor* monitor)
{
    DesktopArea area;
    if (monitor == nullptr)
        return area;
    glfwGetMonitorPos(monitor, &area.x, &area.y);
    if (const GLFWvidmode* mode = glfwGetVideoMode(monitor))
    {
        area.width = mode->width;
        area.height = mode->height;
    }
    return area;
}

static DesktopArea WorkArea(GLFWmonitor* monitor)
{
    DesktopArea area;
    if (monitor != nullptr)
        glfwGetMonitorWorkarea(monitor, &area.x, &area.y, &area.width, &area.height);
    return area;
}

// The stored windowed size made to fit the primary monitor's work area with this frame around
// it; WindowState keeps the size used, so the settings file does too.
static void FitStoredSize(WindowFrame frame)
{
    GLFWmonitor* primary = glfwGetPrimaryMonitor();
    const ClientSize fitted =
        FitWindowToWorkArea(WindowState::width, WindowState::height, MonitorArea(primary), WorkArea(primary), frame);
    WindowState::width = fitted.width;
    WindowState::height = fitted.height;
}

static WindowFrame FrameOf(GLFWwindow* window)
{
    WindowFrame frame;
    glfwGetWindowFrameSize(window, &frame.left, &frame.top, &frame.right, &frame.bottom);
    return frame;
}

// A windowed window shrinks once its frame is known, when the frame pushes it past the work area.
static void FitWindowWithFrame(GLFWwindow* window)
{
    if (glfwGetWindowMonitor(window) != nullptr)
        return;
    const int width = WindowState::width;
    const int height = WindowState::height;
    FitStoredSize(FrameOf(window));
    if (WindowState::width != width || WindowState::height != height)
        glfwSetWindowSize(window, WindowState::width, WindowState::height);
}

bool CreateWindowContext(int width, int height, std::string title)
{
    WindowState::width = width;
    WindowState::height = height;
    WindowState::title = std::move(title);
    WindowState::pendingGlfwError.clear();

    // Installed first, so that a failed start is told with GLFW's own reason (no display, say).
    glfwSetErrorCallback(GlfwErrorCallback);
    if (glfwInit() == GLFW_FALSE)
    {
        std::string reason = std::move(WindowState::pendingGlfwError);
        WindowState::pendingGlfwError.clear();
        Assert("GLFW init has failed - abort program!!!", reason);
    }
    WindowState::glfwReady = true;

    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 5);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_DOUBLEBUFFER, GLFW_TRUE);
    glfwWindowHint(GLFW_RED_BITS, 8);
    glfwWindowHint(GLFW_GREEN_BITS, 8);
    glfwWindowHint(GLFW_BLUE_BITS, 8);
    glfwWindowHint(GLFW_ALPHA_BITS, 8);
    // The desktop may resize the window: every frame draws at the framebuffer's size.
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    RaisePendingGlfwError();

    FitStoredSize(WindowFrame{});
    // Full screen covers the monitor at the mode it already has, so the desktop never switches
    // modes for the game.
    GLFWmonitor* monitor = WindowState::fullScreen ? glfwGetPrimaryMonitor() : nullptr;
    int openWidth = WindowState::width;
    int openHeight = WindowState::height;
    if (const GLFWvidmode* mode = monitor != nullptr ? glfwGetVideoMode(monitor) : nullptr)
    {
        glfwWindowHint(GLFW_REFRESH_RATE, mode->refreshRate);
        openWidth = mode->width;
        openHeight = mode->height;
    }
    GLFWwindow* window = glfwCreateWindow(openWidth, openHeight, WindowState::title.c_str(), monitor, nullptr);
    WindowState::window = window;
    // A failure GLFW explains (no OpenGL 4.5 among them) is an assert with its reason.
    RaisePendingGlfwError();
    if (window == nullptr)
    {
        std::fputs("GLFW unable to create OpenGL context - abort program\n", stderr);
        DestroyWindowContext();
        return false;
    }

    glfwMakeContextCurrent(window);
    KeepGraphicsDriverLoaded();
    glfwSetFramebufferSizeCallback(window, OnFramebufferResized);
    glfwSetScrollCallback(window, OnScroll);
    glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
    glfwSwapInterval(1);
    glfwSetWindowFocusCallback(window, OnWindowFocus);
    RaisePendingGlfwError();

    FitWindowWithFrame(window);
    RequestFocus(window);

    const GLenum glewStatus = glewInit();
    if (glewStatus != GLEW_OK)
    {
        std::string message;
        ComposeMessage(message, {"Unable to initialize GLEW - error: ",
                                 reinterpret_cast<const char*>(glewGetErrorString(glewStatus)), " abort program"});
        Assert(message);
    }
    if (!GLEW_VERSION_4_5)
        Assert("Driver doesn't support OpenGL 4.5 - abort program");

    std::string message;
    ComposeMessage(message, {"Using glew version: ", reinterpret_cast<const char*>(glewGetString(GLEW_VERSION))});
    Log(message);
    Log("Driver supports OpenGL 4.5\n");
    // After the last exchange with the server that waits for an answer (GLEW asks for the GLX
    // version): the painting then runs while the first stage loads.
    PaintWindowBackdrop(window);
    return true;
}

void ToggleFullscreen()
{
    WindowState::fullScreen = !WindowState::fullScreen;
    // The settings menu can ask before any window exists; the flag alone then decides how the
    // window will open.
    if (WindowState::window == nullptr)
        return;
    GLFWmonitor* primary = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = primary != nullptr ? glfwGetVideoMode(primary) : nullptr;
    if (WindowState::fullScreen && mode != nullptr)
    {
        glfwSetWindowMonitor(WindowState::window, primary, 0, 0, mode->width, mode->height, mode->refreshRate);
    }
    else
    {
        FitStoredSize(WindowFrame{});
        const DesktopArea area = WorkArea(primary);
        glfwSetWindowMonitor(WindowState::window, nullptr, area.x + 1, area.y + 25, WindowState::width,
                             WindowState::height, GLFW_DONT_CARE);
        FitWindowWithFrame(WindowState::window);
    }
    RaisePendingGlfwError();
}

void RequestWindowClose()
{
    WindowState::closeRequested = true;
    if (WindowState::window != nullptr)
        glfwSetWindowShouldClose(WindowState::window, GLFW_TRUE);
}

void DestroyWindowContext()
{
    if (!WindowState::glfwReady)
        return;
    glfwTerminate();
    // Calls made while GLFW is down (the clock, say) report nothing to raise later.
    glfwSetErrorCallback(nullptr);
    WindowState::glfwReady = false;
    WindowState::window = nullptr;
    // Nothing can be raised once GLFW is gone.
    WindowState::pendingGlfwError.clear();
}

void RaisePendingGlfwError()
{
    if (WindowState::pendingGlfwError.empty())
        return;
    std::string message = std::move(WindowState::pendingGlfwError);
    WindowState::pendingGlfwError.clear();
    Assert(message);
}

void GlfwErrorCallback(int code, const char* description)
{
    // Keep the first error: later ones are usually its consequences.
    if (!WindowState::pendingGlfwError.empty())
        return;
    ComposeMessage(WindowState::pendingGlfwError,
                   {"GLFW error id ", std::to_string(code), description != nullptr ? description : ""});
}

void OnFramebufferResized(GLFWwindow*, int, int)
{
    std::string message;
    ComposeMessage(message, {"fbsize_cb getting called for window"});
    Log(message);
}

void OnScroll(GLFWwindow*, double, double yOffset)
{
    WindowState::wheelOffset = static_cast<std::int32_t>(yOffset);
}

void OnWindowFocus(GLFWwindow*, int)
{
}
