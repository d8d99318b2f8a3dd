/*
 * Holds the process's one Platform in a function-local static, created as a GlfwPlatform on first
 * use. SetPlatform replaces it and falls back to a GlfwPlatform on null, which ResetPlatform
 * relies on.
 */
#include "engine/os/seam/Platform.h"

#include "engine/platform/window/GlfwPlatform.h"

static std::unique_ptr<Platform>& PlatformSlot()
{
    static std::unique_ptr<Platform> platform = std::make_unique<GlfwPlatform>();
    return platform;
}

Platform& CurrentPlatform()
{
    return *PlatformSlot();
}

void SetPlatform(std::unique_ptr<Platform> platform)
{
    PlatformSlot() = platform ? std::move(platform) : std::make_unique<GlfwPlatform>();
}

void ResetPlatform()
{
    SetPlatform(nullptr);
}

void Platform::ShowMessageBox(const std::string& caption, const std::string& message)
{
    ShowBox(caption, message);
    DropPresses();
}
