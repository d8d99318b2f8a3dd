#include "engine/os/messagebox/MessageBox.h"
#include "support/ChildProcess.h"
#include "support/GamePatience.h"
#include "support/GeneratedAssets.h"
#include "support/game/TestGame.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
// Xlib's macros (None, Bool, Status) would break GoogleTest's headers: it comes after them.
#include "support/MessageBoxProbe.h"
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Two copies of the program on one settings folder, as a player starting the game twice.

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace
{
// build/duskvane started in the build folder with this home folder; its output goes to a file
// named for it. Killed with the object or with the test process.
struct Game
{
    fs::path output;
    ChildProcess process;
    pid_t pid = process.Pid();
    std::optional<int> status;

    Game(const fs::path& home, const std::string& name)
        : output(fs::temp_directory_path() / ("duskvane_" + name + "_" + std::to_string(getpid()) + ".txt")),
          process(
              [&] {
                  setenv("HOME", home.c_str(), 1);
                  if (chdir(DUSKVANE_BUILD_DIR) != 0)
                      return 126;
                  execl(DUSKVANE_BUILD_DIR "/duskvane", "duskvane", static_cast<char*>(nullptr));
                  return 127;
              },
              output)
    {
    }
    ~Game()
    {
        process.Kill();
        fs::remove(output);
    }

    // Whether the process has ended within the time (its status then kept).
    bool Wait(std::chrono::milliseconds patience)
    {
        if (process.Wait(patience))
            status = process.ExitStatus();
        return status.has_value();
    }
    std::string Output() const { return ReadWholeFile(output); }
};

// Waits until the game shows its window; false when it ends or never does.
bool WaitForWindow(Display* display, Game& game)
{
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (std::chrono::steady_clock::now() < deadline && !game.Wait(0ms))
    {
        for (Window window : TopLevelWindows(display))
        {
            if (ProcessOf(display, window) == game.pid && IsMapped(display, window) &&
                NameOf(display, window) == "Duskvane")
                return true;
        }
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

// Ends the game as the desktop asks a program to end; whether it ended cleanly.
bool Close(Game& game)
{
    kill(game.pid, SIGTERM);
    return game.Wait(Patience) && WIFEXITED(*game.status) && WEXITSTATUS(*game.status) == 0;
}

// The settings file of a fresh home folder: the fixture menu first, in a window of that width and
// height (as written in the file).
fs::path FreshSettings(const fs::path& home, const std::string& width, const std::string& height)
{
    const fs::path settings = home / "Documents" / "Duskvane" / "config.json";
    fs::remove_all(home);
    fs::create_directories(settings.parent_path());
    std::string text = TestGame::SettingsFor(TestGame::Fixture("scenes/MenuScene.json"));
    text.replace(text.find("1920"), 4, width);
    text.replace(text.find("1080"), 4, height);
    std::ofstream(settings, std::ios::binary) << text;
    return settings;
}
}

TEST(Entry, ASecondGameOnTheSameSettingsSaysSoOnceAndWritesNothing)
{
    DisplayConnection connection;
    Display* display = connection.display;
    ASSERT_NE(display, nullptr) << "the tests run under an X server (xvfb-run)";
    const fs::path home = fs::temp_directory_path() / ("duskvane_second_home_" + std::to_string(getpid()));
    const fs::path settings = FreshSettings(home, "1280", "720");

    Game first(home, "first");
    ASSERT_TRUE(WaitForWindow(display, first)) << first.Output();
    const std::string before = ReadWholeFile(settings);
    {
        Game second(home, "second");
        const std::vector<ShownMessageBox> boxes = AnswerMessageBoxesUntil(
            display, second.pid, [&second] { return second.Wait(0ms); }, static_cast<int>(Patience.count()));
        ASSERT_TRUE(second.Wait(1s)) << second.Output();
        ASSERT_TRUE(WIFEXITED(*second.status));
        EXPECT_EQ(WEXITSTATUS(*second.status), 1);
        ASSERT_EQ(boxes.size(), 1u) << second.Output();
        EXPECT_EQ(boxes[0].caption, "SETTINGS ERROR");
        EXPECT_EQ(boxes[0].text, "Duskvane is already running.\nAnother game uses the settings in " +
                                     settings.parent_path().string() + "; this one ends without changing them.");
        EXPECT_EQ(second.Output().find("OpenGL"), std::string::npos) << second.Output();
        EXPECT_EQ(ReadWholeFile(settings), before);
    }
    // The games below start only once the first has ended.
    ASSERT_TRUE(Close(first)) << first.Output();
    EXPECT_NE(ReadWholeFile(settings), before) << "the first game saved on its way out";

    // A game killed outright leaves no lock that blocks the next start.
    {
        Game killed(home, "killed");
        ASSERT_TRUE(WaitForWindow(display, killed)) << killed.Output();
        kill(killed.pid, SIGKILL);
        ASSERT_TRUE(killed.Wait(Patience));
    }
    Game next(home, "next");
    ASSERT_TRUE(WaitForWindow(display, next)) << next.Output();
    EXPECT_TRUE(Close(next)) << next.Output();
    rapidjson::Document written;
    written.Parse(ReadWholeFile(settings).c_str());
    ASSERT_TRUE(written.IsObject());
    EXPECT_EQ(written.MemberCount(), 21u);
    fs::remove_all(home);
}

namespace
{
// The boxes the process shows once there are that many; fewer when they never come.
std::vector<ShownMessageBox> WaitForBoxes(Display* display, Game& game, std::size_t count)
{
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    std::vector<ShownMessageBox> boxes;
    while (std::chrono::steady_clock::now() < deadline && !game.Wait(0ms))
    {
        boxes = MessageBoxesShown(display, game.pid);
        if (boxes.size() >= count)
            break;
        std::this_thread::sleep_for(50ms);
    }
    return boxes;
}

// Where the window lies on the screen.
XRectangle ScreenRectangleOf(Display* display, Window window)
{
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    return {static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(attributes.width),
            static_cast<unsigned short>(attributes.height)};
}

bool Overlap(const XRectangle& a, const XRectangle& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
}

// The first game shows a box about its settings while it holds them; the second game's box, saying
// that the first runs, covers neither the first box's text nor its OK button.
TEST(Entry, ASecondGamesBoxLeavesTheFirstGamesBoxReadableAndItsOkFree)
{
    DisplayConnection connection;
    Display* display = connection.display;
    ASSERT_NE(display, nullptr) << "the tests run under an X server (xvfb-run)";
    const fs::path home = fs::temp_directory_path() / ("duskvane_two_boxes_" + std::to_string(getpid()));
    FreshSettings(home, "\"wide\"", "1080");

    Game first(home, "first");
    const std::vector<ShownMessageBox> firstBoxes = WaitForBoxes(display, first, 1);
    ASSERT_EQ(firstBoxes.size(), 1u) << first.Output();
    const XRectangle firstBox = ScreenRectangleOf(display, firstBoxes[0].window);
    {
        Game second(home, "second");
        const std::vector<ShownMessageBox> secondBoxes = WaitForBoxes(display, second, 1);
        ASSERT_EQ(secondBoxes.size(), 1u) << second.Output();
        EXPECT_EQ(secondBoxes[0].caption, "SETTINGS ERROR");
        const XRectangle secondBox = ScreenRectangleOf(display, secondBoxes[0].window);
        // The first box's text lies above its button row; its OK in the bottom right corner.
        const XRectangle firstText{static_cast<short>(firstBox.x + MessageBoxMargin),
                                   static_cast<short>(firstBox.y + MessageBoxMargin),
                                   static_cast<unsigned short>(firstBox.width - 2 * MessageBoxMargin),
                                   static_cast<unsigned short>(firstBox.height - 3 * MessageBoxMargin -
                                                               MessageBoxButtonHeight)};
        const XRectangle firstOk{
            static_cast<short>(firstBox.x + firstBox.width - MessageBoxMargin - MessageBoxButtonWidth),
            static_cast<short>(firstBox.y + firstBox.height - MessageBoxMargin - MessageBoxButtonHeight),
            MessageBoxButtonWidth, MessageBoxButtonHeight};
        EXPECT_FALSE(Overlap(secondBox, firstText)) << secondBox.x << "," << secondBox.y << " over the text at "
                                                    << firstText.x << "," << firstText.y;
        EXPECT_FALSE(Overlap(secondBox, firstOk)) << secondBox.x << "," << secondBox.y << " over OK at " << firstOk.x
                                                  << "," << firstOk.y;
        ClickOk(display, secondBoxes[0].window);
        ASSERT_TRUE(second.Wait(Patience)) << second.Output();
        EXPECT_TRUE(WIFEXITED(*second.status) && WEXITSTATUS(*second.status) == 1) << second.Output();
    }
    ClickOk(display, firstBoxes[0].window);
    ASSERT_TRUE(WaitForWindow(display, first)) << first.Output();
    EXPECT_TRUE(Close(first)) << first.Output();
    fs::remove_all(home);
}
