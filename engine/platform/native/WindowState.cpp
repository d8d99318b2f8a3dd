/*
 * Restores the shared window state to start values: 1920 by 1080, full screen, no window, GLFW not
 * ready.
 */
#include "engine/platform/native/WindowState.h"

void WindowState::Reset()
{
    width = 1920;
    height = 1080;
    title.clear();
    window = nullptr;
    fullScreen = true;
    wheelOffset = 0;
    closeRequested = false;
    showLastFrame = nullptr;
    glfwReady = false;
    pendingGlfwError.clear();
}
