#include "support/ScriptedPlatform.h"

#include "engine/platform/Window.h"

#include <memory>
#include <utility>

ScriptedPlatform& ScriptedPlatform::Install()
{
    auto platform = std::make_unique<ScriptedPlatform>();
    ScriptedPlatform& installed = *platform;
    SetPlatform(std::move(platform));
    return installed;
}

double ScriptedPlatform::Now()
{
    const double reading = time;
    time += frameLength;
    return reading;
}

void ScriptedPlatform::PollEvents()
{
    for (double yOffset : pendingScrolls)
        OnScroll(nullptr, 0.0, yOffset);
    pendingScrolls.clear();
    pressesAtPoll = std::move(pressesSincePoll);
    pressesSincePoll.clear();
}

bool ScriptedPlatform::IsKeyDown(int virtualKey)
{
    return keysDown.count(virtualKey) != 0;
}

bool ScriptedPlatform::KeyPressLatched(int virtualKey)
{
    return pressesAtPoll.count(virtualKey) != 0;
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
    if (focused && !windowFocused)
        pressesSincePoll.clear();
    windowFocused = focused;
}

void ScriptedPlatform::ShowBox(const std::string& caption, const std::string& message)
{
    messageBoxes.emplace_back(caption, message);
    if (boxesKeepTheFocus)
        windowFocused = false;
}

void ScriptedPlatform::SetKeyDown(int virtualKey, bool down)
{
    if (down)
        keysDown.insert(virtualKey);
    else
        keysDown.erase(virtualKey);
}

void ScriptedPlatform::SetCursor(long x, long y)
{
    cursor.x = x;
    cursor.y = y;
}

void ScriptedPlatform::Scroll(double yOffset)
{
    pendingScrolls.push_back(yOffset);
}
