#pragma once

struct GLFWwindow;

// Presses of the game window's keys and mouse buttons since the platform last read them, so that a
// press let go again before the next frame's poll is still seen by that poll. GLFW's key and button
// callbacks latch them (the window installs both); the window coming to the front drops them all,
// so nothing pressed while another window was in front is remembered. One latch for the process,
// as there is one game window.
namespace PressLatch
{
// GLFW's key and mouse button callbacks: a press is latched; releases and repeats change nothing,
// and codes GLFW does not name are ignored.
void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
// Whether the GLFW key (mouse button) was pressed since it was last taken; the latch is empty
// afterwards.
bool TakeKey(int key);
bool TakeMouseButton(int button);
// Drops every latched press.
void Clear();
}
