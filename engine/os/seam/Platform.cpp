#include "engine/os/seam/Platform.h"

#include <chrono>
#include <cstdio>

namespace
{
// What the engine is told before a program has installed its platform: there is no window.
class WindowlessPlatform : public Platform
{
public:
    double Now() override
    {
        // Counts from the steady clock's epoch, so only differences between two readings carry
        // meaning.
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void PollEvents() override {}
    bool IsKeyDown(int) override { return false; }
    bool KeyPressLatched(int) override { return false; }
    bool CursorPosition(ClientPoint&) override { return false; }
    bool FramebufferSize(int&, int&) override { return false; }
    bool IsWindowFocused() override { return false; }
    void HideConsoleWindow() override {}
    void HideSystemCursor() override {}

protected:
    void ShowBox(const std::string& caption, const std::string& message) override
    {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), message.c_str());
        std::fflush(stderr);
    }
};

std::unique_ptr<Platform> MakeWindowless()
{
    return std::make_unique<WindowlessPlatform>();
}

PlatformMaker& ProgramsPlatform()
{
    static PlatformMaker maker = MakeWindowless;
    return maker;
}

// The program's own platform, newly made; the stand-in where its maker made none.
std::unique_ptr<Platform> MakeProgramsPlatform()
{
    std::unique_ptr<Platform> platform = ProgramsPlatform()();
    // A maker that returns null still leaves a working platform, so the slot never holds null.
    return platform ? std::move(platform) : MakeWindowless();
}

std::unique_ptr<Platform>& PlatformSlot()
{
    static std::unique_ptr<Platform> platform = MakeProgramsPlatform();
    return platform;
}
}

Platform& CurrentPlatform()
{
    return *PlatformSlot();
}

void SetPlatform(std::unique_ptr<Platform> platform)
{
    PlatformSlot() = platform ? std::move(platform) : MakeProgramsPlatform();
}

void ResetPlatform()
{
    SetPlatform(nullptr);
}

void InstallPlatform(PlatformMaker maker)
{
    ProgramsPlatform() = maker != nullptr ? maker : MakeWindowless;
    ResetPlatform();
}

void Platform::ShowMessageBox(const std::string& caption, const std::string& message)
{
    ShowBox(caption, message);
    // Dropped only after the box has returned, so presses made while it was open are discarded
    // too.
    DropPresses();
}
