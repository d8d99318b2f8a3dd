#include "support/GameOnScreen.h"
#include "support/GamePatience.h"
#include "support/VirtualScreen.h"

#include "engine/core/Json.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
// Xlib's macros (None, Bool, Status) would break GoogleTest's headers: it comes after them.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

// The real program killed while it saves its settings at the end: the file on the disk is always
// one that reads, and what the dead game left beside it is gone once the next game has started.

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace
{
constexpr int ScreenWidth = SmallScreenWidth;
constexpr int ScreenHeight = SmallScreenHeight;

// The temporary files in a folder.
std::vector<std::string> Temporaries(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().filename().string().find(".tmp.") != std::string::npos)
            names.push_back(entry.path().filename().string());
    return names;
}

// Asks the game to end (it saves on the way out) and kills it the moment a temporary file
// appears in the folder; true when its save made one (the kill may still come after the save).
bool KillWhenATemporaryFileAppears(GameOnScreen& game, const fs::path& folder)
{
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    EXPECT_GE(watch, 0);
    inotify_add_watch(watch, folder.c_str(), IN_CREATE);
    kill(game.Pid(), SIGTERM);
    bool caught = false;
    bool ended = false;
    const auto giveUp = std::chrono::steady_clock::now() + Patience;
    // Events queued before the game ended are still read once it has.
    while (!caught && std::chrono::steady_clock::now() < giveUp)
    {
        pollfd ready{watch, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0)
        {
            if (ended)
                break;
            ended = !game.Running();
            continue;
        }
        alignas(inotify_event) char events[4096];
        const ssize_t size = read(watch, events, sizeof events);
        for (ssize_t at = 0; at < size;)
        {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            if (event->len > 0 && std::string(event->name).find(".tmp.") != std::string::npos)
                caught = true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
        if (caught)
            kill(game.Pid(), SIGKILL);
    }
    close(watch);
    // A game killed goes at once; one still running here has outlived its patience, and the
    // caller stops.
    if (caught)
        WaitFor([&] { return !game.Running(); }, Patience);
    return caught;
}

std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}

TEST(EntrySaveKills, AGameKilledWhileSavingLeavesReadableSettingsAndTheNextStartClearsWhatItLeft)
{
    VirtualScreen screen(ScreenWidth, ScreenHeight);
    ASSERT_TRUE(screen.Ready()) << screen.Problem();
    for (const bool linked : {false, true})
    {
        SCOPED_TRACE(linked ? "a linked settings file" : "a plain settings file");
        const std::string tag = linked ? "save_kill_linked" : "save_kill";
        const fs::path home = fs::temp_directory_path() / ("duskvane_" + tag + "_" + std::to_string(getpid()));
        const fs::path settings = home / "Documents" / "Duskvane" / "config.json";
        ASSERT_TRUE(WaitFor([&] { return !screen.SomeWindowFocused(); }, Patience));
        GameOnScreen game(screen, FirstRunSettings, tag);
        fs::path target = settings;
        if (linked)
        {
            // The first game's settings become a dotfiles folder's, reached through a link.
            ASSERT_TRUE(WaitFor([&] { return screen.SomeWindowFocused() || !game.Running(); }, Patience));
            ASSERT_TRUE(game.End()) << game.Output();
            target = home / "dotfiles" / "settings.json";
            fs::create_directories(target.parent_path());
            fs::rename(settings, target);
            fs::create_symlink("../../dotfiles/settings.json", settings);
            game.Start(screen);
        }
        const std::vector<fs::path> folders = {settings.parent_path(), target.parent_path()};
        int caught = 0;
        for (int round = 1; round <= 11; ++round)
        {
            SCOPED_TRACE("round " + std::to_string(round));
            if (round > 1)
            {
                ASSERT_TRUE(WaitFor([&] { return !screen.SomeWindowFocused(); }, Patience));
                game.Start(screen);
            }
            // Once its window is up, the game has read its settings: nothing a dead game left
            // beside them remains.
            ASSERT_TRUE(WaitFor([&] { return screen.SomeWindowFocused() || !game.Running(); }, Patience));
            ASSERT_TRUE(game.Running()) << game.Output();
            for (const fs::path& folder : folders)
                EXPECT_EQ(Temporaries(folder), std::vector<std::string>{}) << folder;
            if (round == 11)
                break;

            const pid_t dead = game.Pid();
            caught += KillWhenATemporaryFileAppears(game, target.parent_path()) ? 1 : 0;
            ASSERT_FALSE(game.Running()) << "the game did not end; output:\n" << game.Output();
            rapidjson::Document read;
            const std::string text = ReadWhole(settings);
            EXPECT_EQ(Json::ParseText(text, read), "") << text;
            EXPECT_TRUE(read.IsObject()) << text;
            EXPECT_TRUE(fs::is_symlink(settings) == linked);
            // Whether or not the kill came in time, the dead game's half-written file is there.
            std::ofstream(target.string() + ".tmp." + std::to_string(dead) + ".0") << text.substr(0, 20);
        }
        EXPECT_GT(caught, 0) << "no kill came while a temporary file was there";
        EXPECT_TRUE(game.End()) << game.Output();
    }
}
