#pragma once
#include "engine/core/GameSettings.h"

#include <string>

struct GLFWwindow;

// Opens the game window with an OpenGL 4.5 core context (full screen over the primary monitor at
// its current mode when settings.fullScreen is set, else a window whose client area is the
// stored size fitted to the monitor's work area, centred; see PlaceWindow). The stored size
// becomes the settings' size made usable (StoredWindowSize); the settings stay the window's until
// it is destroyed, and the player's resizing changes them. It installs its callbacks (the key and
// mouse button callbacks latch presses, engine/platform/window/PressLatch.h), asks for the input focus once and loads the OpenGL entry points. GLFW's start (the display's
// connection) is tried a few times over about a second before it counts as failed. Returns false
// when the window could not be created and GLFW gave no reason; every reported failure (a GLFW
// error, GLEW, a driver without OpenGL 4.5) is an assert.
bool CreateWindowContext(WindowSettings& settings, std::string title);

// Switches settings.fullScreen, and moves the window over the primary monitor at its current
// mode, or back to a window at the stored size where it fits the work area with its frame,
// centred on the monitor (PlaceWindow). Neither changes the stored size. Without a window the
// flag alone decides how the window will open.
void ToggleFullscreen(WindowSettings& settings);

// Asks the window to close, as its close button does: the frame loop ends after the current
// frame and the program shuts down normally. Recorded in WindowState::closeRequested.
void RequestWindowClose();

// Terminates GLFW, when it was initialised; the window goes with it.
void DestroyWindowContext();

// Brings the game window back to the front after a box of the game's own (or a click in it
// where no window has the focus): the events that came meanwhile are read without iconifying a
// full-screen window, an iconified window is restored as it was (full screen or not), and the
// window asks for the input focus where it lacks it. A window about to close is left alone. A
// GLFW refusal is left for RaisePendingGlfwError.
void TakeFocusBack();

// Raises the GLFW error recorded by GlfwErrorCallback, if any, as an assert. Once the window and
// context are made, the refusals seen in play that leave the window as it was (a bare server's
// refusal to iconify a full-screen window, a refused request for the focus or to show the window
// again after a box) are written to standard error instead, each distinct one once; every other
// error is an assert.
void RaisePendingGlfwError();

// GLFW callbacks.
// Records the first error as "GLFW error <code>: <description>" for RaisePendingGlfwError.
void GlfwErrorCallback(int code, const char* description);
// Only logs: every frame reads the framebuffer's size itself.
void OnFramebufferResized(GLFWwindow* window, int width, int height);
// Stores the vertical offset truncated toward zero in WindowState::wheelOffset.
void OnScroll(GLFWwindow* window, double xOffset, double yOffset);
// Coming to the front drops every latched press (engine/platform/window/PressLatch.h); the focus
// itself is polled every frame.
void OnWindowFocus(GLFWwindow* window, int focused);
// A windowed window resized by the player (not maximised, and not the game's own placement still
// settling) gives the stored size (the window's settings) that the settings file keeps.
void OnWindowResized(GLFWwindow* window, int width, int height);
