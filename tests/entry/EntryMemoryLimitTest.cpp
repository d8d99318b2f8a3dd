#include "support/ChildProcess.h"
#include "support/GameOnScreen.h"
#include "support/GamePatience.h"
#include "support/GeneratedAssets.h"
#include "support/MachineSkip.h"
#include "support/VirtualScreen.h"

#include <gtest/gtest.h>
// Xlib's macros (None, Bool, Status) would break GoogleTest's headers: it comes after them.
#include "support/MessageBoxProbe.h"
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace
{
const std::string TownHall = "Resources/Level_TownHall.json";
// A start that loaded is watched this long for a fault in its first frames before it is ended.
constexpr auto PlayFor = 3s;
// Games started side by side, each on a screen of its own.
constexpr int SideBySide = 4;

int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The line of that number (from 0) in the text; "" past its end.
std::string LineOf(const std::string& text, int number)
{
    std::size_t begin = 0;
    for (int i = 0; i < number && begin != std::string::npos; ++i)
    {
        begin = text.find('\n', begin);
        if (begin != std::string::npos)
            ++begin;
    }
    if (begin == std::string::npos)
        return "";
    return text.substr(begin, text.find('\n', begin) - begin);
}

// The first-run settings, starting in the Town Hall and saying when the start is done
// ("Initialization took").
std::string TownHallSettings()
{
    std::string settings = FirstRunSettings;
    const std::string logo = "\"Resources/LogoScene.json\"";
    settings.replace(settings.find(logo), logo.size(), "\"" + TownHall + "\"");
    const std::string quiet = "\"PeformanceOutput\": false";
    settings.replace(settings.find(quiet), quiet.size(), "\"PeformanceOutput\": true");
    return settings;
}

// One start: the address-space limit, the graphics driver's thread count (LP_NUM_THREADS) set for
// the game, or none to leave the count to the game, and whether the start must play.
struct LimitCase
{
    int megabytes = 0;
    std::optional<int> driverThreads;
    bool mustPlay = false;
};

// The game, full screen on a screen of its own, started with its address space cut to the
// limit (as `prlimit --as` does), and watched as a player would: a box saying pictures were left
// out is answered with OK; a start that loads is let play a moment; any other box ends the watch.
class LimitedStart
{
public:
    explicit LimitedStart(const LimitCase& startCase)
        : limitCase(startCase), screen(std::make_unique<VirtualScreen>(1920, 1080))
    {
        const std::string threadsText = limitCase.driverThreads ? std::to_string(*limitCase.driverThreads) : "";
        home = fs::temp_directory_path() / ("duskvane_limit_" + std::to_string(limitCase.megabytes) + "_" +
                                            (threadsText.empty() ? "own" : threadsText) + "_" + std::to_string(getpid()));
        output = home / "output.txt";
        fs::remove_all(home);
        fs::create_directories(home / "Documents" / "Duskvane");
        std::ofstream(home / "Documents" / "Duskvane" / "config.json", std::ios::binary) << TownHallSettings();
        if (!screen->Ready())
        {
            problem = "no screen: " + screen->Problem();
            return;
        }
        display = XOpenDisplay(screen->Name().c_str());
        const std::string homeText = home.string();
        const std::string displayName = screen->Name();
        const rlim_t bytes = static_cast<rlim_t>(limitCase.megabytes) << 20;
        game = std::make_unique<ChildProcess>(
            [&] {
                setenv("HOME", homeText.c_str(), 1);
                setenv("DISPLAY", displayName.c_str(), 1);
                if (threadsText.empty())
                    unsetenv("LP_NUM_THREADS");
                else
                    setenv("LP_NUM_THREADS", threadsText.c_str(), 1);
                const rlimit limit{bytes, bytes};
                if (chdir(DUSKVANE_BUILD_DIR) != 0 || setrlimit(RLIMIT_AS, &limit) != 0)
                    return 126;
                execl(DUSKVANE_BUILD_DIR "/duskvane", "duskvane", static_cast<char*>(nullptr));
                return 127;
            },
            output);
        started = std::chrono::steady_clock::now();
    }

    ~LimitedStart()
    {
        game.reset();
        if (display != nullptr)
            XCloseDisplay(display);
        fs::remove_all(home);
    }

    bool Watching() const { return problem.empty() && outcome == Outcome::Watching; }

    // One look at the game.
    void Look()
    {
        if (!Watching())
            return;
        const auto now = std::chrono::steady_clock::now();
        if (!game->Running())
        {
            outcome = Outcome::EndedByItself;
            return;
        }
        for (const ShownMessageBox& box : MessageBoxesShown(display, game->Pid()))
        {
            if (box.caption == "ASSET ERROR")
            {
                ClickOk(display, box.window);
                continue;
            }
            endingBox = box;
            outcome = Outcome::Box;
            return;
        }
        if (!loaded && ReadWholeFile(output).find("Initialization took") != std::string::npos)
            loaded = now;
        if (loaded && now - *loaded >= PlayFor)
            outcome = Outcome::Played;
        else if (now - started >= 2 * Patience)
            outcome = Outcome::NoAnswer;
    }

    // Ends the game as a desktop does (SIGTERM) and says what was wrong with the start; "" when
    // it played or ended with the box it should. `summary` gets one line on what it did.
    std::string Judge(std::string& summary)
    {
        if (!problem.empty())
            return problem;
        const std::string limit = std::to_string(limitCase.megabytes) + " MB, " +
                                  (limitCase.driverThreads ? std::to_string(*limitCase.driverThreads) : "the game's") +
                                  " driver threads: ";
        std::optional<int> status = game->ExitStatus();
        if (outcome != Outcome::EndedByItself)
        {
            // A game that gave no answer is likely stuck where no signal is seen.
            game->Signal(SIGTERM);
            if (game->Wait(outcome == Outcome::NoAnswer ? std::chrono::seconds(10) : std::chrono::seconds(60)))
                status = game->ExitStatus();
        }
        const std::string said = ReadWholeFile(output);
        const std::string skipped = std::to_string(CountOf(said, "; it is skipped")) + " pictures left out";
        std::string ending = "still running after SIGTERM";
        bool cleanEnd = false;
        if (status && WIFSIGNALED(*status))
            ending = "ended by signal " + std::to_string(WTERMSIG(*status)) + " (" + strsignal(WTERMSIG(*status)) + ")";
        else if (status && WIFEXITED(*status))
        {
            ending = "exit code " + std::to_string(WEXITSTATUS(*status));
            cleanEnd = true;
        }
        const std::string told = "\n--- what it said ---\n" + said.substr(said.size() > 3000 ? said.size() - 3000 : 0);
        // Pictures left out are said once, in one box for the whole start.
        if (CountOf(said, "ASSET ERROR: ") > 1)
            return limit + "the pictures left out were told in more than one box" + told;
        switch (outcome)
        {
        case Outcome::Played:
            summary = limit + "played (" + skipped + "), " + ending;
            if (!cleanEnd || WEXITSTATUS(*status) != 0)
                return limit + "played, then SIGTERM gave " + ending + told;
            return "";
        case Outcome::Box:
        {
            const std::string text = endingBox.text;
            summary = limit + "box \"" + LineOf(text, 0) + "\": " + LineOf(text, 1) + " (" + skipped + "), " + ending;
            const bool saysMemory = text.rfind("OUT OF MEMORY\nThe game ran out of memory while loading ", 0) == 0;
            const bool namesPlace = text.find("for the scene " + TownHall) != std::string::npos &&
                                    text.find(" stage ") != std::string::npos;
            const bool onStderr = said.find(endingBox.caption + ": " + text) != std::string::npos;
            if (!saysMemory || !namesPlace || !onStderr)
                return limit + "the box does not say that memory ran out while loading a stage of the scene " +
                       TownHall + " (also on stderr): " + endingBox.caption + ": " + text + told;
            if (!cleanEnd)
                return limit + "after its box, SIGTERM gave " + ending + told;
            if (limitCase.mustPlay)
                return limit + "the game said memory ran out where the driver's context fits (with fewer threads, where the count is the game's)" + told;
            return "";
        }
        case Outcome::EndedByItself:
            summary = limit + ending + " by itself";
            return limit + "the game ended by itself (" + ending + ") with no box" + told;
        default:
            summary = limit + "no answer";
            return limit + "after " + std::to_string(2 * Patience.count()) +
                   " s the game had neither played nor shown a box; then " + ending + told;
        }
    }

private:
    enum class Outcome
    {
        Watching,
        Played,
        Box,
        EndedByItself,
        NoAnswer,
    };

    LimitCase limitCase;
    std::unique_ptr<VirtualScreen> screen;
    Display* display = nullptr;
    fs::path home;
    fs::path output;
    std::unique_ptr<ChildProcess> game;
    std::chrono::steady_clock::time_point started;
    std::optional<std::chrono::steady_clock::time_point> loaded;
    Outcome outcome = Outcome::Watching;
    ShownMessageBox endingBox;
    std::string problem;
};
}

// Memory running short never ends the game by a signal, and the game refuses no start that the
// graphics driver has room for. The driver's thread count is set for the game (so the answer is
// the same whatever cores the machine has): with two threads, the Town Hall plays where the
// driver's context fits well (700 MB), and from 300 to 600 MB it either plays (pictures that do
// not fit left out, said once) and ends cleanly when the desktop asks, or shows the box that says
// memory ran out while loading a stage of the scene; with 24 threads it does the same up to
// 680 MB, where the driver's 49 threads would not fit; with 32 threads it plays at 2 GB. With the
// count left to the game, it draws with fewer threads where all of them would not fit, and plays
// at 460 MB.
// The bands are sampled: below 400 MB the check refuses two threads; around 420 MB it starts to
// let them through; 560 to 680 MB is where 24 threads would end the game by a signal were they
// let through (counted as fewer, as by a cap of 16).
TEST(EntryMemoryLimit, TheTownHallPlaysWhereTheDriverFitsAndElseSaysMemoryRanOut)
{
    if (SanitizerBuild())
        SKIP_FOR_MACHINE(MachineReason::SanitizerBuild, "its runtime maps far beyond any address-space limit set here");
    // The longest first: starts that must play, then the bands.
    std::vector<LimitCase> cases = {{2048, 32, true}, {700, 2, true}, {460, std::nullopt, true}};
    for (const int megabytes : {300, 400, 500, 560, 600, 650, 680})
        cases.push_back({megabytes, 24, false});
    for (const int megabytes : {300, 350, 400, 420, 450, 500, 550, 600})
        cases.push_back({megabytes, 2, false});

    std::vector<std::string> summaries;
    std::vector<std::unique_ptr<LimitedStart>> running;
    for (std::size_t next = 0; next < cases.size() || !running.empty();)
    {
        while (running.size() < SideBySide && next < cases.size())
            running.push_back(std::make_unique<LimitedStart>(cases[next++]));
        for (const auto& start : running)
            start->Look();
        for (auto start = running.begin(); start != running.end();)
        {
            if ((*start)->Watching())
            {
                ++start;
                continue;
            }
            std::string summary;
            EXPECT_EQ((*start)->Judge(summary), "");
            summaries.push_back(summary);
            start = running.erase(start);
        }
        std::this_thread::sleep_for(100ms);
    }
    for (const std::string& summary : summaries)
        std::printf("%s\n", summary.c_str());
}
