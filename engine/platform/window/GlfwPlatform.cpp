#include "engine/platform/window/GlfwPlatform.h"

#include "engine/platform/window/Window.h"
#include "engine/os/messagebox/MessageBox.h"
#include "engine/os/window/WindowState.h"
#include "engine/platform/window/PressLatch.h"
#include "engine/platform/window/VirtualKeyMap.h"
#include "engine/platform/window/WindowManager.h"

#include <GLFW/glfw3.h>
#include <cmath>
#include <memory>

static_assert(GlfwPlatform::KeyCount == GLFW_KEY_LAST + 1);
static_assert(GlfwPlatform::MouseButtonCount == GLFW_MOUSE_BUTTON_LAST + 1);

void InstallGlfwPlatform()
{
    InstallPlatform([]() -> std::unique_ptr<Platform> { return std::make_unique<GlfwPlatform>(); });
}

double GlfwPlatform::Now()
{
    return glfwGetTime();
}

void GlfwPlatform::PollEvents()
{
    if (WindowState::glfwReady)
        glfwPollEvents();
    // Without a window every key reads up.
    TakeSnapshot();
    // A click in the window where no window has the focus (the one that had it closed, and no
    // window manager hands it on) brings the window to the front, as a window manager would. The
    // click itself was taken above, so it counts.
    if (mouseButtons.pressed.any() && !IsWindowFocused() && FocusIsNowhere())
        TakeFocusBack();
    RaisePendingGlfwError();
}

void GlfwPlatform::TakeSnapshot()
{
    GLFWwindow* window = WindowState::window;
    keys = {};
    mouseButtons = {};
    if (window == nullptr)
        return;
    // GLFW names no key below Space, and asking for one is an error.
    for (int key = GLFW_KEY_SPACE; key < KeyCount; ++key)
    {
        keys.down[static_cast<std::size_t>(key)] = glfwGetKey(window, key) == GLFW_PRESS;
        keys.pressed[static_cast<std::size_t>(key)] = PressLatch::TakeKey(key);
    }
    for (int button = 0; button < MouseButtonCount; ++button)
    {
        mouseButtons.down[static_cast<std::size_t>(button)] = glfwGetMouseButton(window, button) == GLFW_PRESS;
        mouseButtons.pressed[static_cast<std::size_t>(button)] = PressLatch::TakeMouseButton(button);
    }
}

bool GlfwPlatform::IsKeyDown(int virtualKey)
{
    return AnyInputSet(virtualKey, keys.down, mouseButtons.down);
}

bool GlfwPlatform::KeyPressLatched(int virtualKey)
{
    return AnyInputSet(virtualKey, keys.pressed, mouseButtons.pressed);
}

bool GlfwPlatform::CursorPosition(ClientPoint& out)
{
    if (WindowState::window == nullptr)
        return false;
    double x = 0.0;
    double y = 0.0;
    glfwGetCursorPos(WindowState::window, &x, &y);
    // A desktop that scales windows reports the cursor in its own units; the game maps pixels.
    int windowWidth = 0;
    int windowHeight = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    glfwGetWindowSize(WindowState::window, &windowWidth, &windowHeight);
    glfwGetFramebufferSize(WindowState::window, &pixelWidth, &pixelHeight);
    if (windowWidth > 0 && windowHeight > 0 && pixelWidth > 0 && pixelHeight > 0)
    {
        x = x * pixelWidth / windowWidth;
        y = y * pixelHeight / windowHeight;
    }
    // Whole pixels, as a Windows cursor point: the pixel the cursor is in, also left of or
    // above the window.
    out.x = static_cast<long>(std::floor(x));
    out.y = static_cast<long>(std::floor(y));
    return true;
}

bool GlfwPlatform::FramebufferSize(int& width, int& height)
{
    if (WindowState::window == nullptr)
        return false;
    glfwGetFramebufferSize(WindowState::window, &width, &height);
    return true;
}

bool GlfwPlatform::IsWindowFocused()
{
    return WindowState::window != nullptr && glfwGetWindowAttrib(WindowState::window, GLFW_FOCUSED) == GLFW_TRUE;
}

void GlfwPlatform::ShowBox(const std::string& caption, const std::string& message)
{
    ::ShowMessageBox(caption, message);
    TakeFocusBack();
}

void GlfwPlatform::HideConsoleWindow()
{
    // A Linux program owns no console window of its own.
}

void GlfwPlatform::HideSystemCursor()
{
    if (WindowState::window != nullptr)
        glfwSetInputMode(WindowState::window, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
}
