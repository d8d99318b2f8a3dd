/*
 * Stands in for the engine's platform so that tests set the clock, the physical keys and buttons,
 * the cursor, the framebuffer size and the focus, and the engine's polls read them back. Key state
 * is kept per device as three bitsets indexed by GLFW code. A virtual key reaches them through the
 * first physical code the platform table gives it. PollEvents moves scripted input into what the
 * engine sees: a pending focus change, queued scrolls, and the presses made since the last poll,
 * which stay latched until the next poll.
 */
#include "support/ScriptedPlatform.h"

#include "engine/platform/window/Window.h"
#include "engine/platform/window/VirtualKeyMap.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

ScriptedPlatform& ScriptedPlatform::Install()
{
    auto platform = std::make_unique<ScriptedPlatform>();
    // The reference is taken before the move, because the unique_ptr is empty once SetPlatform has
    // taken it.
    ScriptedPlatform& installed = *platform;
    SetPlatform(std::move(platform));
    return installed;
}

double ScriptedPlatform::Now()
{
    // The reading comes before the step. From time 0 with frame length 1/60, the first call gives
    // 0 and the second about 0.0167.
    const double reading = time;
    time += frameLength;
    return reading;
}

void ScriptedPlatform::PollEvents()
{
    // The focus is applied before the presses are copied, so gaining focus here clears
    // pressedSincePoll through SetFocused and those presses are never latched.
    if (focusAtNextPoll)
    {
        SetFocused(*focusAtNextPoll);
        focusAtNextPoll.reset();
    }
    // Each queued offset becomes its own handler call, in scripted order: two Scroll(1) calls give
    // two calls, not one of 2.
    for (double yOffset : pendingScrolls)
        OnScroll(nullptr, 0.0, yOffset);
    pendingScrolls.clear();
    // The latched set is replaced, not merged, so a press reported at one poll is gone at the next
    // unless it is pressed again.
    keyboard.pressedAtPoll = keyboard.pressedSincePoll;
    keyboard.pressedSincePoll.reset();
    mouse.pressedAtPoll = mouse.pressedSincePoll;
    mouse.pressedSincePoll.reset();
}

bool ScriptedPlatform::IsKeyDown(int virtualKey)
{
    return AnyInputSet(virtualKey, keyboard.down, mouse.down);
}

bool ScriptedPlatform::KeyPressLatched(int virtualKey)
{
    return AnyInputSet(virtualKey, keyboard.pressedAtPoll, mouse.pressedAtPoll);
}

bool ScriptedPlatform::CursorPosition(ClientPoint& out)
{
    if (!cursorAvailable)
        return false;
    out = cursor;
    return true;
}

bool ScriptedPlatform::FramebufferSize(int& width, int& height)
{
    // Only a size that is zero in both dimensions counts as unset; 0x100 is reported as it stands.
    if (framebufferWidth == 0 && framebufferHeight == 0)
        return false;
    width = framebufferWidth;
    height = framebufferHeight;
    return true;
}

bool ScriptedPlatform::IsWindowFocused()
{
    return windowFocused;
}

void ScriptedPlatform::SetFocused(bool focused)
{
    // Only the step from unfocused to focused clears presses; setting true while already focused
    // keeps them.
    if (focused && !windowFocused)
    {
        keyboard.pressedSincePoll.reset();
        mouse.pressedSincePoll.reset();
    }
    windowFocused = focused;
}

void ScriptedPlatform::ShowBox(const std::string& caption, const std::string& message)
{
    messageBoxes.emplace_back(caption, message);
    // The box is recorded whether or not the focus is lost.
    if (boxesKeepTheFocus)
        windowFocused = false;
}

template <class Action>
void ScriptedPlatform::ForPhysicalKey(int virtualKey, Action action)
{
    const GlfwInput input = GlfwInputForVirtualKey(virtualKey);
    // Only the first code of the table entry is used. A device that is neither keyboard nor mouse
    // leaves every bit untouched.
    const auto code = static_cast<std::size_t>(input.codes[0]);
    if (input.device == GlfwInput::Device::Keyboard)
        action(keyboard, code);
    else if (input.device == GlfwInput::Device::Mouse)
        action(mouse, code);
}

void ScriptedPlatform::SetKeyDown(int virtualKey, bool down)
{
    // This sets only the held state, so holding a key latches no press; PressBetweenPolls does
    // that.
    ForPhysicalKey(virtualKey, [down](auto& keys, std::size_t code) { keys.down[code] = down; });
}

void ScriptedPlatform::PressBetweenPolls(int virtualKey)
{
    ForPhysicalKey(virtualKey, [](auto& keys, std::size_t code) { keys.pressedSincePoll[code] = true; });
}

void ScriptedPlatform::SetGlfwKeyDown(int glfwKey, bool down)
{
    // The check keeps the index within the KeyCount bits of the keyboard bitset.
    if (glfwKey < 0 || glfwKey >= GlfwPlatform::KeyCount)
        throw std::invalid_argument("no GLFW key has the code " + std::to_string(glfwKey));
    keyboard.down[static_cast<std::size_t>(glfwKey)] = down;
}

void ScriptedPlatform::SetCursor(long x, long y)
{
    cursor.x = x;
    cursor.y = y;
}

void ScriptedPlatform::Scroll(double yOffset)
{
    // The offset is queued and delivered only by the next PollEvents.
    pendingScrolls.push_back(yOffset);
}
