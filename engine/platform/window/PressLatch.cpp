/*
 * Keeps one process-wide bitset per device, indexed by GLFW code, which GLFW's callbacks set on a
 * press and the platform's poll reads and clears code by code. Codes outside a bitset are ignored
 * on both sides.
 */
#include "engine/platform/window/PressLatch.h"

#include <GLFW/glfw3.h>
#include <bitset>

namespace
{
std::bitset<GLFW_KEY_LAST + 1>& LatchedKeys()
{
    static std::bitset<GLFW_KEY_LAST + 1> keys;
    return keys;
}

std::bitset<GLFW_MOUSE_BUTTON_LAST + 1>& LatchedButtons()
{
    static std::bitset<GLFW_MOUSE_BUTTON_LAST + 1> buttons;
    return buttons;
}

// Reads and empties one latch; a code outside it was never latched.
template <std::size_t Count>
bool Take(std::bitset<Count>& latch, int code)
{
    // For example, GLFW_KEY_UNKNOWN (-1) is never latched and reads as false.
    if (code < 0 || static_cast<std::size_t>(code) >= Count)
        return false;
    const bool pressed = latch.test(static_cast<std::size_t>(code));
    latch.reset(static_cast<std::size_t>(code));
    return pressed;
}

template <std::size_t Count>
void Latch(std::bitset<Count>& latch, int code, int action)
{
    // Repeat and release actions are ignored, so a key held across many repeats latches once and
    // stays latched until taken.
    if (action == GLFW_PRESS && code >= 0 && static_cast<std::size_t>(code) < Count)
        latch.set(static_cast<std::size_t>(code));
}
}

void PressLatch::OnKey(GLFWwindow*, int key, int, int action, int)
{
    Latch(LatchedKeys(), key, action);
}

void PressLatch::OnMouseButton(GLFWwindow*, int button, int action, int)
{
    Latch(LatchedButtons(), button, action);
}

bool PressLatch::TakeKey(int key)
{
    return Take(LatchedKeys(), key);
}

bool PressLatch::TakeMouseButton(int button)
{
    return Take(LatchedButtons(), button);
}

void PressLatch::Clear()
{
    // Both devices are emptied together.
    LatchedKeys().reset();
    LatchedButtons().reset();
}
