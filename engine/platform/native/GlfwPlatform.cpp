/*
 * Answers the engine's platform queries through GLFW against the one window held in WindowState:
 * clock, event pumping, keys and mouse buttons by virtual key, cursor in framebuffer pixels,
 * framebuffer size and focus. Each window query returns false or does nothing while no window
 * exists, and pumping waits until glfwReady is set.
 */
#include "engine/platform/native/GlfwPlatform.h"

#include "engine/platform/Window.h"
#include "engine/platform/WindowState.h"
#include "engine/platform/native/MessageBox.h"
#include "engine/platform/native/VirtualKeyMap.h"

#include <GLFW/glfw3.h>
#include <cmath>

double GlfwPlatform::Now()
{
    // Seconds from GLFW's timer.
    return glfwGetTime();
}

void GlfwPlatform::PollEvents()
{
    if (!WindowState::glfwReady)
        return;
    glfwPollEvents();
    RaisePendingGlfwError();
}

bool GlfwPlatform::IsKeyDown(int virtualKey)
{
    GLFWwindow* window = WindowState::window;
    if (window == nullptr)
        return false;
    // One virtual key can map to several codes on one device; it is down when any one of them
    // reports GLFW_PRESS.
    const GlfwInput input = GlfwInputForVirtualKey(virtualKey);
    for (int i = 0; i < input.count; ++i)
    {
        const int code = input.codes[i];
        const int state = input.device == GlfwInput::Device::Mouse ? glfwGetMouseButton(window, code)
                                                                   : glfwGetKey(window, code);
        if (state == GLFW_PRESS)
            return true;
    }
    return false;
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
    // A zero size, as a minimised window can report, would divide by zero, so scaling is skipped
    // and screen units kept.
    if (windowWidth > 0 && windowHeight > 0 && pixelWidth > 0 && pixelHeight > 0)
    {
        // E.g. a 1280-wide window with a 2560-pixel framebuffer turns x = 100.5 into 201.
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

void GlfwPlatform::ShowMessageBox(const std::string& caption, const std::string& message)
{
    ::ShowMessageBox(caption, message);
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
