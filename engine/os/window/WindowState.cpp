/*
 * Restores every process-wide window value to its program-start default, for tests.
 */
#include "engine/os/window/WindowState.h"

void WindowState::Reset()
{
    title.clear();
    window = nullptr;
    wheelOffset = 0;
    closeRequested = false;
    showLastFrame = nullptr;
    glfwReady = false;
    pendingGlfwError.clear();
}
