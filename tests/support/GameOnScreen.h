#pragma once
#include "support/ChildProcess.h"
#include "support/VirtualScreen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

// The settings of a first run: full screen at the reference size, starting with the logo (whose
// main menu opens without doors), muted, with the game's own paths.
inline constexpr const char* FirstRunSettings = R"({
    "wWidth": 1920,
    "wHeight": 1080,
    "StartingLevel": "Resources/LogoScene.json",
    "PrefabJSON": "Resources/Prefab.json",
    "PeformanceOutput": false,
    "EnableFullScreen": true,
    "All Vol": 1.0,
    "BGM Vol": 1.0,
    "SFX Vol": 1.0,
    "Mute": true,
    "Camera Sensitivity": 15.0
})";

// build/duskvane started on a virtual screen as a player starts it, in the build folder, with a
// home folder of its own holding the settings text given; what it prints goes to a file there.
// Killed if still running, and its home removed, with the object; it dies with the test process.
class GameOnScreen
{
public:
    // The tag names the home folder, so that games started one after another never share one. The
    // game is the `duskvane` of the program folder, started there.
    GameOnScreen(const VirtualScreen& screen, const std::string& settingsText, const std::string& tag,
                 std::filesystem::path programFolder = DUSKVANE_BUILD_DIR);
    // The home folder alone, for a test that arranges the settings folder before the first Start.
    GameOnScreen(const std::string& settingsText, const std::string& tag,
                 std::filesystem::path programFolder = DUSKVANE_BUILD_DIR);
    ~GameOnScreen();
    GameOnScreen(const GameOnScreen&) = delete;
    GameOnScreen& operator=(const GameOnScreen&) = delete;

    // Starts the game again on the same home folder (after End).
    void Start(const VirtualScreen& screen);
    // Ends the game as a desktop does (SIGTERM: it saves and closes), killed if it outlives a
    // minute; true when it ended by itself.
    bool End();
    // The exit code of the game the last End ended by itself; -1 when it was killed or crashed.
    int LastExitCode() const { return lastExitCode; }
    bool Running() const;
    pid_t Pid() const { return game ? game->Pid() : -1; }
    std::string Output() const;
    // The settings file as the game last wrote it.
    std::string Settings() const;
    const std::filesystem::path& Home() const { return home; }
    const std::filesystem::path& SettingsFile() const { return settings; }

private:
    std::filesystem::path programFolder;
    std::filesystem::path home;
    std::filesystem::path settings;
    std::filesystem::path output;
    std::unique_ptr<ChildProcess> game;
    int lastExitCode = -1;
};

// Checks the condition every tenth of a second until it holds (true) or the time is up (false).
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds patience);

// Waits until the screen stands still (three looks a tenth of a second apart show the same
// picture), and gives that picture; false when it never did within the patience.
bool WaitForStillPicture(const VirtualScreen& screen, std::vector<std::uint32_t>& picture,
                         std::chrono::milliseconds patience);
// Whether a pixel (0xRRGGBB) differs clearly from what it was: by more than a step of the
// lettering's smoothing in one of its colours.
bool PixelChanged(std::uint32_t before, std::uint32_t after);
// The share of pixels that differ clearly between two pictures of the screen (1 when their sizes
// differ).
double ChangedShare(const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& after);
// Waits until the screen stands still on a picture that differs from `before` in at least that
// share of its pixels: a new page rather than a button's hover look or a door still moving.
bool WaitForNewPage(const VirtualScreen& screen, const std::vector<std::uint32_t>& before, double share,
                    std::chrono::milliseconds patience);

// The settings text with the value of the key (which it holds) replaced.
std::string WithSetting(std::string settings, const std::string& key, const std::string& value);

// The main menu's Settings button and the settings page's master volume plus, in the reference
// view (y up).
inline constexpr float SettingsX = 960.0f;
inline constexpr float SettingsY = 440.0f;
inline constexpr float PlusX = 1440.0f;
inline constexpr float PlusY = 763.0f;
// The least share of the screen a new page changes (a button's hover look changes a few
// hundredths).
inline constexpr double NewPageShare = 0.1;

// The master volume a settings text holds; -1 when it holds none.
double StoredVolume(const std::string& settings);
// Whether two stored volumes are the same step (they are floats written out in full).
bool SameVolume(double a, double b);

// Once the game's window has the focus, past the logo into the main menu (its doors open); false
// when the game ended or never showed a window.
bool IntoTheMainMenu(VirtualScreen& screen, GameOnScreen& game);

// Where a pixel of the 1920 by 1080 reference picture (y up) shows on a screen of this size, in
// screen pixels (y down): the picture scaled to fit, centred, as the menus show it.
struct ShownPixel
{
    int x;
    int y;
};
ShownPixel WhereShown(const VirtualScreen& screen, float referenceX, float referenceY);
// The same in a window's client area (a window that does not cover the screen).
ShownPixel WhereShown(const VirtualScreen::WindowArea& window, float referenceX, float referenceY);
// A left click there, with the pointer brought over it a moment before (the game's hover).
void ClickAt(VirtualScreen& screen, ShownPixel pixel);

// Once the main menu stands still, a click on its Settings button where it shows, and the
// settings page standing still; says what never came.
testing::AssertionResult OntoTheSettingsPage(VirtualScreen& screen, ShownPixel settingsButton);
