/*
 * Runs the real game for tests. A GameOnScreen writes the given settings into a home folder of its
 * own. It starts the game there as a child process, with HOME and DISPLAY set, and ends it with
 * SIGTERM so its saved settings can be read back. The free functions poll screen captures to tell
 * when the picture stands still and when a new page has replaced an old one. They also map
 * reference-picture points to screen pixels for clicks and read or edit one value of a settings
 * text. IntoTheMainMenu and OntoTheSettingsPage chain these waits and clicks.
 */
#include "support/GameOnScreen.h"

#include "support/GamePatience.h"
#include "support/GeneratedAssets.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
// Xlib's macros come after every other header.
#include <X11/keysym.h>

namespace fs = std::filesystem;

GameOnScreen::GameOnScreen(const VirtualScreen& screen, const std::string& settingsText, const std::string& tag,
                           fs::path programFolder)
    : GameOnScreen(settingsText, tag, std::move(programFolder))
{
    Start(screen);
}

GameOnScreen::GameOnScreen(const std::string& settingsText, const std::string& tag, fs::path programFolder)
    : programFolder(std::move(programFolder))
{
    // The pid in the name keeps test processes using the same tag apart, and remove_all clears
    // whatever an earlier process with this pid left.
    home = fs::temp_directory_path() / ("duskvane_" + tag + "_" + std::to_string(getpid()));
    settings = home / "Documents" / "Duskvane" / "config.json";
    output = home / "output.txt";
    fs::remove_all(home);
    fs::create_directories(settings.parent_path());
    std::ofstream(settings, std::ios::binary) << settingsText;
}

void GameOnScreen::Start(const VirtualScreen& screen)
{
    const std::string display = screen.Name();
    const std::string program = (programFolder / "duskvane").string();
    // The lambda runs in the child. Its codes 126 and 127 set a program folder that cannot be
    // entered and a failed exec apart from the game's own exit codes.
    game = std::make_unique<ChildProcess>(
        [&] {
            setenv("HOME", home.c_str(), 1);
            setenv("DISPLAY", display.c_str(), 1);
            if (chdir(programFolder.c_str()) != 0)
                return 126;
            execl(program.c_str(), "duskvane", static_cast<char*>(nullptr));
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
    // Only an exit the game made by itself within the wait gives a code; a wait that ran out or an
    // end by signal gives -1.
    lastExitCode = ended && status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    // With the child dropped, Start can run again on the same home and Running reports false.
    game.reset();
    return ended;
}

GameOnScreen::~GameOnScreen()
{
    // The child is released first, then its home is removed.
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
    // The condition is checked before the deadline is. With a patience of 250 ms, checks run at
    // about 0, 100, 200 and 300 ms, and a true result at 300 still counts.
    while (!condition())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

bool WaitForStillPicture(const VirtualScreen& screen, std::vector<std::uint32_t>& picture,
                         std::chrono::milliseconds patience)
{
    std::vector<std::uint32_t> last;
    int same = 0;
    return WaitFor(
        [&] {
            picture = screen.Capture();
            // The first capture is compared with an empty picture, so standing still takes three
            // captures in a row with two repeats, at least 200 ms apart.
            same = picture == last ? same + 1 : 0;
            last = picture;
            return same >= 2;
        },
        patience);
}

bool PixelChanged(std::uint32_t before, std::uint32_t after)
{
    int largest = 0;
    // Compares only the low three bytes, blue, green and red; the top byte is ignored.
    for (int shift : {0, 8, 16})
    {
        const int a = static_cast<int>((before >> shift) & 0xFF);
        const int b = static_cast<int>((after >> shift) & 0xFF);
        largest = std::max(largest, std::abs(a - b));
    }
    // For example, 0x102030 against 0x102050 differs by 32 in the low byte and counts as changed;
    // a difference of exactly 24 does not.
    return largest > 24;
}

double ChangedShare(const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& after)
{
    // Both an empty capture and a size mismatch give 1.0, which meets any share, and the division
    // below never sees zero.
    if (before.size() != after.size() || after.empty())
        return 1.0;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < after.size(); ++i)
        changed += PixelChanged(before[i], after[i]) ? 1 : 0;
    return static_cast<double>(changed) / static_cast<double>(after.size());
}

bool WaitForNewPage(const VirtualScreen& screen, const std::vector<std::uint32_t>& before, double share,
                    std::chrono::milliseconds patience)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + patience;
    std::vector<std::uint32_t> picture;
    while (Clock::now() < deadline)
    {
        // Each round waits for a still picture within the time left. A still picture too close to
        // `before`, such as the old page or a hover look, starts another round.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (WaitForStillPicture(screen, picture, left) && ChangedShare(before, picture) >= share)
            return true;
    }
    return false;
}

std::string WithSetting(std::string settings, const std::string& key, const std::string& value)
{
    const std::size_t at = settings.find("\"" + key + "\": ");
    // Skips the two quotes, the colon and the space around the key. For `"Mute": true,` the value
    // `true` runs from `from` up to the comma and is replaced.
    const std::size_t from = at + key.size() + 4;
    settings.replace(from, settings.find_first_of(",\n}", from) - from, value);
    return settings;
}

bool IntoTheMainMenu(VirtualScreen& screen, GameOnScreen& game)
{
    // Waits for a focused window or the game's end; the second Running check tells the two apart.
    if (!WaitFor([&] { return screen.SomeWindowFocused() || !game.Running(); }, Patience) || !game.Running())
        return false;
    // The logo ignores the first tenth of a second; a key held a moment passes it. The main menu
    // opens its doors in about a second and a half.
    const auto menuOpen = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    // Taps space every 300 ms for four seconds, past the logo and through the menu doors opening.
    while (std::chrono::steady_clock::now() < menuOpen && game.Running())
    {
        screen.Tap(XK_space);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return game.Running();
}

// The reference picture fitted into an area of the screen, centred.
static ShownPixel WhereShownIn(int x, int y, int width, int height, float referenceX, float referenceY)
{
    // A 1280 by 720 screen gives scale 2/3 with no margins. A 1920 by 1200 screen gives scale 1
    // with 60 pixels above and below.
    const double scale = std::min(width / 1920.0, height / 1080.0);
    const double left = x + (width - 1920.0 * scale) * 0.5;
    const double top = y + (height - 1080.0 * scale) * 0.5;
    // Reference y counts up from the bottom, so 1080 - y turns it into a top-down offset; the
    // casts truncate.
    return {static_cast<int>(left + referenceX * scale), static_cast<int>(top + (1080.0 - referenceY) * scale)};
}

ShownPixel WhereShown(const VirtualScreen& screen, float referenceX, float referenceY)
{
    return WhereShownIn(0, 0, screen.width, screen.height, referenceX, referenceY);
}

ShownPixel WhereShown(const VirtualScreen::WindowArea& window, float referenceX, float referenceY)
{
    return WhereShownIn(window.x, window.y, window.width, window.height, referenceX, referenceY);
}

void ClickAt(VirtualScreen& screen, ShownPixel pixel)
{
    screen.MovePointer(pixel.x, pixel.y);
    // The pointer rests over the target for 200 ms so that the game shows its hover before the
    // click.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    screen.Click(pixel.x, pixel.y);
}

double StoredVolume(const std::string& settings)
{
    const std::string key = "\"All Vol\": ";
    const std::size_t at = settings.find(key);
    // atof reads the number after the key and stops at the comma, so `"All Vol": 0.75,` gives
    // 0.75.
    return at == std::string::npos ? -1.0 : std::atof(settings.c_str() + at + key.size());
}

bool SameVolume(double a, double b)
{
    return std::abs(a - b) < 1e-4;
}

testing::AssertionResult OntoTheSettingsPage(VirtualScreen& screen, ShownPixel settingsButton)
{
    std::vector<std::uint32_t> menu;
    // The still menu is the picture that the settings page must differ from by at least
    // NewPageShare.
    if (!WaitForStillPicture(screen, menu, Patience))
        return testing::AssertionFailure() << "the main menu never stood still";
    ClickAt(screen, settingsButton);
    if (!WaitForNewPage(screen, menu, NewPageShare, Patience))
        return testing::AssertionFailure() << "no settings page";
    return testing::AssertionSuccess();
}
