#include "engine/os/messagebox/MessageBoxProgram.h"
#include "engine/os/messagebox/MessageBox.h"
#include "engine/os/messagebox/MessageBoxFallback.h"
#include "engine/os/messagebox/MessageBoxLettering.h"
#include "engine/os/messagebox/MessageBoxWindow.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
constexpr int LetteringHeight = 15;

// Ends this program with the game that started it, so a box never stays behind on the screen.
// Returns false when the game is gone already.
bool FollowOwner()
{
    const char* owner = std::getenv(MessageBoxOwnerVariable);
    if (owner == nullptr)
        return true;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The game may have ended before the line above: this program then has another parent.
    return getppid() == static_cast<pid_t>(std::atol(owner));
}

// The game window the box belongs to; 0 when the game named none (or named it wrongly).
unsigned long OwnerWindow()
{
    const char* named = std::getenv(MessageBoxOwnerWindowVariable);
    if (named == nullptr || *named == '\0')
        return 0;
    char* end = nullptr;
    errno = 0;
    const unsigned long window = std::strtoul(named, &end, 10);
    return errno == 0 && *end == '\0' ? window : 0;
}

// The game's own lettering, beside this program, else the system's copy of the same font.
std::string FontFile()
{
    std::error_code error;
    const fs::path folder = fs::read_symlink("/proc/self/exe", error).parent_path();
    const fs::path besideProgram = folder / "Resources" / "fonts" / "DejaVuSans.ttf";
    if (!error && fs::exists(besideProgram, error))
        return besideProgram.string();
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}
}

int RunMessageBoxProgram(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s CAPTION MESSAGE\n", MessageBoxProgramName);
        return 2;
    }
    if (!FollowOwner())
        return 1;
    MessageBoxLettering lettering(FontFile(), LetteringHeight);
    if (!lettering.Ready())
        return ShowFallbackBox(argv[1], argv[2]) ? 0 : 1;
    MessageBoxWindow box(argv[1], argv[2], lettering, OwnerWindow());
    return box.Run() ? 0 : 1;
}
