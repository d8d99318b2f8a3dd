#include "support/GameOnScreen.h"

#include "support/GeneratedAssets.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

GameOnScreen::GameOnScreen(const VirtualScreen& screen, const std::string& settingsText, const std::string& tag)
{
    home = fs::temp_directory_path() / ("duskvane_" + tag + "_" + std::to_string(getpid()));
    settings = home / "Documents" / "Duskvane" / "config.json";
    output = home / "output.txt";
    fs::remove_all(home);
    fs::create_directories(settings.parent_path());
    std::ofstream(settings, std::ios::binary) << settingsText;
    Start(screen);
}

void GameOnScreen::Start(const VirtualScreen& screen)
{
    const std::string display = screen.Name();
    game = std::make_unique<ChildProcess>(
        [&] {
            setenv("HOME", home.c_str(), 1);
            setenv("DISPLAY", display.c_str(), 1);
            if (chdir(DUSKVANE_BUILD_DIR) != 0)
                return 126;
            execl(DUSKVANE_BUILD_DIR "/duskvane", "duskvane", static_cast<char*>(nullptr));
            return 127;
        },
        output);
}

bool GameOnScreen::End()
{
    if (!game)
        return false;
    game->Signal(SIGTERM);
    const bool ended = game->Wait(std::chrono::seconds(60));
    const std::optional<int>& status = game->ExitStatus();
    lastExitCode = ended && status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    game.reset();
    return ended;
}

GameOnScreen::~GameOnScreen()
{
    game.reset();
    fs::remove_all(home);
}

bool GameOnScreen::Running() const
{
    return game && game->Running();
}

std::string GameOnScreen::Output() const
{
    return ReadWholeFile(output);
}

std::string GameOnScreen::Settings() const
{
    return ReadWholeFile(settings);
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

ShownPixel WhereShown(const VirtualScreen& screen, float referenceX, float referenceY)
{
    const double scale = std::min(screen.width / 1920.0, screen.height / 1080.0);
    const double left = (screen.width - 1920.0 * scale) * 0.5;
    const double top = (screen.height - 1080.0 * scale) * 0.5;
    return {static_cast<int>(left + referenceX * scale), static_cast<int>(top + (1080.0 - referenceY) * scale)};
}
