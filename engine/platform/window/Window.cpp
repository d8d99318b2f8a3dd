#include "engine/platform/window/Window.h"

#include "engine/core/Assert.h"
#include "engine/platform/window/WindowFit.h"
#include "engine/platform/window/GraphicsDriver.h"
#include "engine/platform/window/PressLatch.h"
#include "engine/platform/window/WindowBackdrop.h"
#include "engine/platform/window/WindowManager.h"
#include "engine/os/memory/AddressSpace.h"
#include "engine/os/messagebox/MessageBox.h"
#include "engine/os/window/WindowState.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <new>
#include <set>
#include <string_view>
#include <thread>
#include <utility>

// Without a window manager nobody gives a new window the focus (GLFW does not even ask for a
// full-screen one), and the game ignores input while it is not in front. On a bare X server the
// focus first follows the pointer, so taking it for good sends the window a focus-out before the
// focus-in; a full-screen window would answer that with an iconify, which only a window manager
// can do. That exchange is therefore handled here with auto-iconify held off. Where a window
// manager runs, it hands the focus over a moment later. A refusal is left for
// RaisePendingGlfwError.
namespace
{
// Under an address-space limit, what making the context takes with the threads the driver will
// start (see DriverContextRoom). The game says memory ran out itself before asking for a context
// it has no room for: the driver would end the program on the spot.
std::size_t ContextRoom()
{
    return DriverContextRoom(DriverThreads());
}

// Whether the error in WindowState::pendingGlfwError is a refusal the window survives (see
// IsRefusal).
bool pendingErrorIsRefusal = false;
// Set while the game asks the window system for something it may refuse without harm: the focus,
// or the window shown again after a box.
bool inRefusableRequest = false;

// Marks the errors GLFW reports while it lives as refusals of a request the window survives.
struct RefusableRequest
{
    const bool outer = !inRefusableRequest;
    RefusableRequest() { inRefusableRequest = true; }
    ~RefusableRequest()
    {
        if (outer)
            inRefusableRequest = false;
    }
    RefusableRequest(const RefusableRequest&) = delete;
    RefusableRequest& operator=(const RefusableRequest&) = delete;
};

// Without a window manager a full-screen window cannot be iconified, as GLFW tries when another
// window takes the focus: the window stays as it was. GLFW's own words are all that tells this
// refusal from a platform error that is not one.
bool IsFullScreenIconifyRefusal(int code, const char* description)
{
    constexpr std::string_view Refusal = "X11: Iconification of full screen windows";
    return code == GLFW_PLATFORM_ERROR && description != nullptr &&
           std::string_view(description).substr(0, Refusal.size()) == Refusal;
}

// The refusals seen in play that leave the window as it was: the bare server's refusal to iconify
// a full-screen window, and any refusal of the focus or of showing the window again after a box.
// Every other error is the game asking wrongly or the window system failing.
bool IsRefusal(int code, const char* description)
{
    return inRefusableRequest || IsFullScreenIconifyRefusal(code, description);
}

// Forgets the pending error when it is a refusal: at start, where the window is still being made,
// a refused focus request is no reason to stop either.
void ForgetRefusal()
{
    if (pendingErrorIsRefusal)
        WindowState::pendingGlfwError.clear();
}
}

static void RequestFocus(GLFWwindow* window)
{
    if (glfwGetWindowAttrib(window, GLFW_FOCUSED) == GLFW_TRUE)
        return;
    const RefusableRequest request;
    const int autoIconify = glfwGetWindowAttrib(window, GLFW_AUTO_ICONIFY);
    glfwSetWindowAttrib(window, GLFW_AUTO_ICONIFY, GLFW_FALSE);
    glfwFocusWindow(window);
    // Asking for the focus state waits for the server, so its focus events are in by now.
    glfwGetWindowAttrib(window, GLFW_FOCUSED);
    glfwPollEvents();
    glfwSetWindowAttrib(window, GLFW_AUTO_ICONIFY, autoIconify);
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

static WindowFrame FrameOf(GLFWwindow* window)
{
    WindowFrame frame;
    glfwGetWindowFrameSize(window, &frame.left, &frame.top, &frame.right, &frame.bottom);
    return frame;
}

static bool HasFrame(const WindowFrame& frame)
{
    return frame.left > 0 || frame.top > 0 || frame.right > 0 || frame.bottom > 0;
}

namespace
{
// The window manager's frame as last seen around the window (none until it was windowed once).
WindowFrame knownFrame;
// Set once the window and its context are made: from then on a refusal that leaves the window
// usable is only told, not raised.
bool windowMade = false;
// Set when memory ran out while an error was being kept: raised as memory running out.
bool pendingOutOfMemory = false;
// A busy X server now and then refuses a connection that the next try gets: the window system
// is tried this many times, this long apart (about a second in all), before the start gives up.
constexpr int StartTries = 5;
constexpr auto StartTryPause = std::chrono::milliseconds(250);
// The client size the game last gave the window, and until when other sizes reported are the
// window manager settling that placement rather than the player resizing.
ClientSize givenSize;
double settlingUntil = 0.0;
constexpr double SettlingSeconds = 1.0;
}

static WindowPlacement WindowedPlacement(const WindowSettings& settings, WindowFrame frame)
{
    GLFWmonitor* primary = glfwGetPrimaryMonitor();
    return PlaceWindow(settings.width, settings.height, MonitorArea(primary), WorkArea(primary), frame, false);
}

static void NoteGivenSize(int width, int height)
{
    givenSize = {width, height};
    settlingUntil = glfwGetTime() + SettlingSeconds;
}

// The window at its windowed place for this frame: the stored size where it fits the work area,
// centred on the monitor, and never made smaller than the minimum by the player.
static void PlaceWindowed(GLFWwindow* window, const WindowSettings& settings, WindowFrame frame)
{
    const WindowPlacement placement = WindowedPlacement(settings, frame);
    NoteGivenSize(placement.width, placement.height);
    glfwSetWindowSizeLimits(window, std::min(MinimumWindowWidth, placement.width),
                            std::min(MinimumWindowHeight, placement.height), GLFW_DONT_CARE, GLFW_DONT_CARE);
    glfwSetWindowSize(window, placement.width, placement.height);
    glfwSetWindowPos(window, placement.x, placement.y);
}

// A window manager frames a window only once it is shown windowed; its frame's size comes a
// moment later. Waits for it (half a second at most) where a window manager runs.
static WindowFrame AwaitFrame(GLFWwindow* window)
{
    WindowFrame frame = FrameOf(window);
    if (HasFrame(frame) || !WindowManagerRunning())
        return frame;
    const double giveUp = glfwGetTime() + 0.5;
    while (!HasFrame(frame) && glfwGetTime() < giveUp)
    {
        glfwWaitEventsTimeout(0.02);
        frame = FrameOf(window);
    }
    return frame;
}

bool CreateWindowContext(WindowSettings& settings, std::string title)
{
    // The stored size stays what the settings said (a damaged one replaced) whatever the window
    // opens at.
    const ClientSize stored = StoredWindowSize(settings.width, settings.height);
    settings.width = stored.width;
    settings.height = stored.height;
    WindowState::title = std::move(title);
    WindowState::pendingGlfwError.clear();
    windowMade = false;
    PressLatch::Clear();

    // Installed first, so that a failed start is told with GLFW's own reason (no display, say).
    glfwSetErrorCallback(GlfwErrorCallback);
    bool started = false;
    for (int attempt = 1; !started; ++attempt)
    {
        // Each try's own reason: the box gives the last one.
        WindowState::pendingGlfwError.clear();
        started = glfwInit() == GLFW_TRUE;
        if (started || attempt == StartTries)
            break;
        std::this_thread::sleep_for(StartTryPause);
    }
    if (!started)
    {
        std::string reason = std::move(WindowState::pendingGlfwError);
        WindowState::pendingGlfwError.clear();
        Assert("GLFW init has failed - abort program!!!", reason);
    }
    WindowState::glfwReady = true;

    // The window's own hints are set here whatever an earlier window of the process asked for (a
    // hidden window would never take the focus). Context hints beyond those set below are left as
    // the process gave them.
    glfwWindowHint(GLFW_VISIBLE, GLFW_TRUE);
    glfwWindowHint(GLFW_DECORATED, GLFW_TRUE);
    glfwWindowHint(GLFW_FOCUSED, GLFW_TRUE);
    glfwWindowHint(GLFW_FOCUS_ON_SHOW, GLFW_TRUE);
    glfwWindowHint(GLFW_FLOATING, GLFW_FALSE);
    glfwWindowHint(GLFW_MAXIMIZED, GLFW_FALSE);
    glfwWindowHint(GLFW_AUTO_ICONIFY, GLFW_TRUE);
    glfwWindowHint(GLFW_CENTER_CURSOR, GLFW_TRUE);
    glfwWindowHint(GLFW_TRANSPARENT_FRAMEBUFFER, GLFW_FALSE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_FALSE);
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

    // Full screen covers the monitor at the mode it already has, so the desktop never switches
    // modes for the game.
    GLFWmonitor* monitor = settings.fullScreen ? glfwGetPrimaryMonitor() : nullptr;
    const WindowPlacement windowed = WindowedPlacement(settings, knownFrame);
    int openWidth = windowed.width;
    int openHeight = windowed.height;
    if (const GLFWvidmode* mode = monitor != nullptr ? glfwGetVideoMode(monitor) : nullptr)
    {
        glfwWindowHint(GLFW_REFRESH_RATE, mode->refreshRate);
        openWidth = mode->width;
        openHeight = mode->height;
    }
    // The driver maps its libraries and its threads' stacks afresh: what the heap holds free is
    // no room for them.
    if (AddressSpaceLeft() < ContextRoom())
        throw std::bad_alloc();
    GLFWwindow* window = glfwCreateWindow(openWidth, openHeight, WindowState::title.c_str(), monitor, nullptr);
    WindowState::window = window;
    // The game's boxes belong to its window from now on: a window manager keeps them above it.
    SetMessageBoxOwnerWindow(GameWindowId());
    // A failure GLFW explains (no OpenGL 4.5 among them) is an assert with its reason.
    RaisePendingGlfwError();
    if (window == nullptr)
    {
        std::fputs("GLFW unable to create OpenGL context - abort program\n", stderr);
        DestroyWindowContext();
        return false;
    }

    // The player's resizing reaches the settings through the window.
    glfwSetWindowUserPointer(window, &settings);
    glfwMakeContextCurrent(window);
    KeepGraphicsDriverLoaded();
    glfwSetFramebufferSizeCallback(window, OnFramebufferResized);
    glfwSetScrollCallback(window, OnScroll);
    glfwSetWindowSizeCallback(window, OnWindowResized);
    glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
    glfwSwapInterval(1);
    glfwSetWindowFocusCallback(window, OnWindowFocus);
    glfwSetKeyCallback(window, PressLatch::OnKey);
    glfwSetMouseButtonCallback(window, PressLatch::OnMouseButton);
    RaisePendingGlfwError();

    if (monitor == nullptr)
    {
        const WindowFrame frame = AwaitFrame(window);
        if (HasFrame(frame))
            knownFrame = frame;
        PlaceWindowed(window, settings, knownFrame);
    }
    RaisePendingGlfwError();
    // The request may be refused at start (some platforms forbid it); that is no reason to stop.
    RequestFocus(window);
    ForgetRefusal();
    RaisePendingGlfwError();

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
    windowMade = true;
    return true;
}

void ToggleFullscreen(WindowSettings& settings)
{
    settings.fullScreen = !settings.fullScreen;
    // The settings menu can ask before any window exists; the flag alone then decides how the
    // window will open.
    if (WindowState::window == nullptr)
        return;
    GLFWmonitor* primary = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = primary != nullptr ? glfwGetVideoMode(primary) : nullptr;
    if (settings.fullScreen && mode != nullptr)
    {
        glfwSetWindowMonitor(WindowState::window, primary, 0, 0, mode->width, mode->height, mode->refreshRate);
    }
    else
    {
        // Placed first with the frame last seen (none after a full-screen start), then again once
        // the window manager has framed it, so that the frame too lies inside the work area.
        const WindowPlacement placement = WindowedPlacement(settings, knownFrame);
        NoteGivenSize(placement.width, placement.height);
        glfwSetWindowMonitor(WindowState::window, nullptr, placement.x, placement.y, placement.width,
                             placement.height, GLFW_DONT_CARE);
        const WindowFrame frame = AwaitFrame(WindowState::window);
        if (HasFrame(frame))
            knownFrame = frame;
        PlaceWindowed(WindowState::window, settings, knownFrame);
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
    SetMessageBoxOwnerWindow(0);
    glfwTerminate();
    // Calls made while GLFW is down (the clock, say) report nothing to raise later.
    glfwSetErrorCallback(nullptr);
    WindowState::glfwReady = false;
    WindowState::window = nullptr;
    windowMade = false;
    PressLatch::Clear();
    // Nothing can be raised once GLFW is gone.
    WindowState::pendingGlfwError.clear();
    pendingOutOfMemory = false;
}

void TakeFocusBack()
{
    GLFWwindow* window = WindowState::window;
    // A window about to close stays as it is.
    if (window == nullptr || WindowState::closeRequested || glfwWindowShouldClose(window) == GLFW_TRUE)
        return;
    // What the window was told while the box had the focus is read with auto-iconify held off: a
    // full-screen window would answer the focus the box took by iconifying itself, after the box
    // has gone and with nobody to bring it back.
    const int autoIconify = glfwGetWindowAttrib(window, GLFW_AUTO_ICONIFY);
    glfwSetWindowAttrib(window, GLFW_AUTO_ICONIFY, GLFW_FALSE);
    glfwPollEvents();
    glfwSetWindowAttrib(window, GLFW_AUTO_ICONIFY, autoIconify);
    // Iconified all the same (by a window manager): shown again as it was, full screen or not.
    const RefusableRequest request;
    if (glfwGetWindowAttrib(window, GLFW_ICONIFIED) == GLFW_TRUE)
        glfwRestoreWindow(window);
    RequestFocus(window);
}

void RaisePendingGlfwError()
{
    if (pendingOutOfMemory)
    {
        pendingOutOfMemory = false;
        throw std::bad_alloc();
    }
    if (WindowState::pendingGlfwError.empty())
        return;
    std::string message = std::move(WindowState::pendingGlfwError);
    WindowState::pendingGlfwError.clear();
    if (windowMade && pendingErrorIsRefusal)
    {
        // Play goes on; a refusal that comes back (at every focus change, say) is told once.
        static std::set<std::string> told;
        if (told.insert(message).second)
        {
            std::fprintf(stderr, "%s (the game goes on)\n", message.c_str());
            std::fflush(stderr);
        }
        return;
    }
    Assert(message);
}

void GlfwErrorCallback(int code, const char* description)
{
    // Keep the first error: later ones are usually its consequences.
    if (!WindowState::pendingGlfwError.empty())
        return;
    pendingErrorIsRefusal = IsRefusal(code, description);
    // Called from GLFW's own C code, which an exception cannot pass through: one would end the
    // program. Memory running out here is raised with the error, as memory running out.
    try
    {
        ComposeMessage(WindowState::pendingGlfwError,
                       {"GLFW error ", std::to_string(code), ": ", description != nullptr ? description : ""});
    }
    catch (const std::bad_alloc&)
    {
        WindowState::pendingGlfwError.clear();
        pendingOutOfMemory = true;
    }
}

void OnFramebufferResized(GLFWwindow*, int, int)
{
    // Called from GLFW's C code (see GlfwErrorCallback); the line only feeds the log console.
    try
    {
        std::string message;
        ComposeMessage(message, {"fbsize_cb getting called for window"});
        Log(message);
    }
    catch (const std::bad_alloc&)
    {
    }
}

void OnScroll(GLFWwindow*, double, double yOffset)
{
    WindowState::wheelOffset = static_cast<std::int32_t>(yOffset);
}

void OnWindowFocus(GLFWwindow*, int focused)
{
    if (focused == GLFW_TRUE)
        PressLatch::Clear();
}

void OnWindowResized(GLFWwindow* window, int width, int height)
{
    if (window == nullptr || width <= 0 || height <= 0 || glfwGetWindowMonitor(window) != nullptr ||
        glfwGetWindowAttrib(window, GLFW_MAXIMIZED) == GLFW_TRUE ||
        glfwGetWindowAttrib(window, GLFW_ICONIFIED) == GLFW_TRUE)
        return;
    if (glfwGetTime() < settlingUntil)
    {
        if (width == givenSize.width && height == givenSize.height)
            settlingUntil = 0.0;
        return;
    }
    // The player's own size for the window: the one the settings file keeps.
    if (auto* settings = static_cast<WindowSettings*>(glfwGetWindowUserPointer(window)))
    {
        settings->width = width;
        settings->height = height;
    }
}
