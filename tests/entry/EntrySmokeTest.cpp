#include "support/ChildProcess.h"
#include "support/GamePatience.h"
#include "support/GeneratedAssets.h"
#include "support/game/TestGame.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
// Xlib's macros (None, Bool, Status) would break GoogleTest's headers: it comes after them.
#include "support/MessageBoxProbe.h"
#include <X11/Xutil.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace
{
// A home folder of its own for one run of the game, holding its settings file.
struct Home
{
    fs::path folder = fs::temp_directory_path() / ("duskvane_home_" + std::to_string(getpid()));
    fs::path settings = folder / "Documents" / "Duskvane" / "config.json";

    explicit Home(const std::string& settingsText)
    {
        fs::remove_all(folder);
        fs::create_directories(settings.parent_path());
        std::ofstream(settings, std::ios::binary) << settingsText;
    }
    ~Home() { fs::remove_all(folder); }
    std::string Settings() const { return ReadWholeFile(settings); }
};

struct Launch
{
    const Home* home = nullptr;
    const char* display = nullptr; // replaces DISPLAY when given
    const char* preload = nullptr; // a library preloaded into the game
    const char* workingDirectory = DUSKVANE_BUILD_DIR;
    const char* refusedDisplayOpens = nullptr; // for the preloaded RefusedDisplay
};

// build/duskvane started (in the build folder unless told otherwise), with its output going to
// a file; killed with the object or with the test process.
struct GameProcess
{
    fs::path output = fs::temp_directory_path() / ("duskvane_entry_" + std::to_string(getpid()) + ".txt");
    ChildProcess process;
    pid_t pid = process.Pid();

    explicit GameProcess(const Launch& launch)
        : process(
              [&] {
                  setenv("HOME", launch.home->folder.c_str(), 1);
                  if (launch.display != nullptr)
                      setenv("DISPLAY", launch.display, 1);
                  if (launch.refusedDisplayOpens != nullptr)
                      setenv("DUSKVANE_REFUSED_DISPLAY_OPENS", launch.refusedDisplayOpens, 1);
                  if (launch.preload != nullptr)
                  {
                      setenv("LD_PRELOAD", launch.preload, 1);
                      // A sanitizer build wants its runtime first; the stand-in library does not care.
                      setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
                  }
                  if (chdir(launch.workingDirectory) != 0)
                      return 126;
                  execl(DUSKVANE_BUILD_DIR "/duskvane", "duskvane", static_cast<char*>(nullptr));
                  return 127;
              },
              output)
    {
    }

    ~GameProcess()
    {
        process.Kill();
        fs::remove(output);
    }

    // The exit status once the process has ended within the time.
    std::optional<int> status;
    bool Wait(std::chrono::milliseconds patience)
    {
        if (process.Wait(patience))
            status = process.ExitStatus();
        return status.has_value();
    }

    std::string Output() const { return ReadWholeFile(output); }
};

// The process's mapped top-level window on the display, found by _NET_WM_PID; 0 when none.
Window WindowOf(Display* display, pid_t pid)
{
    for (Window window : TopLevelWindows(display))
    {
        if (ProcessOf(display, window) == pid && IsMapped(display, window))
            return window;
    }
    return 0;
}

// Waits until the game's window is shown and has the input focus; the window or 0.
Window WaitForFocusedWindow(Display* display, GameProcess& game)
{
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (std::chrono::steady_clock::now() < deadline && !game.Wait(0ms))
    {
        const Window shown = WindowOf(display, game.pid);
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        if (shown != 0 && focus == shown)
            return shown;
        std::this_thread::sleep_for(50ms);
    }
    return 0;
}

// Answers every message box of the game as a user closing it would, until the game ends;
// returns the boxes in the order they appeared.
std::vector<ShownMessageBox> DismissMessageBoxesUntilExit(Display* display, GameProcess& game)
{
    const auto ended = [&game] { return game.Wait(std::chrono::milliseconds(0)); };
    return AnswerMessageBoxesUntil(display, game.pid, ended, static_cast<int>(Patience.count()));
}

// Waits until the game shows a message box; false when it never does.
bool WaitForBox(Display* display, GameProcess& game)
{
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (MessageBoxesShown(display, game.pid).empty())
    {
        if (game.Wait(0ms) || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// Waits until none of the given boxes is shown any more.
bool BoxesGone(Display* display, const std::vector<ShownMessageBox>& boxes)
{
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    for (;;)
    {
        bool anyShown = false;
        for (const ShownMessageBox& box : boxes)
            anyShown = anyShown || (IsMapped(display, box.window) && ProcessOf(display, box.window) == box.program);
        if (!anyShown)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
}

// Settings naming a fixture scene, opening windowed at 1280 by 720.
std::string SettingsFor(const std::string& scene)
{
    std::string text = TestGame::SettingsFor(scene);
    text.replace(text.find("1920"), 4, "1280");
    text.replace(text.find("1080"), 4, "720");
    return text;
}
}

TEST(Entry, RunsTheStartingSceneAndWritesTheSettingsWhenAskedToClose)
{
    DisplayConnection connection;
    Display* display = connection.display;
    ASSERT_NE(display, nullptr) << "the tests run under an X server (xvfb-run)";
    const std::string scene = TestGame::Fixture("scenes/MenuScene.json");
    for (int signal : {SIGTERM, SIGINT})
    {
        Home home(SettingsFor(scene));
        GameProcess game({&home});
        ASSERT_GT(game.pid, 0);
        // The window appears with its title and size and takes the input focus, which nobody
        // else hands out here.
        const Window shown = WaitForFocusedWindow(display, game);
        ASSERT_NE(shown, 0u) << "no focused window; output:\n" << game.Output();
        EXPECT_EQ(NameOf(display, shown), "Duskvane");
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, shown, &attributes);
        EXPECT_EQ(attributes.width, 1280);
        EXPECT_EQ(attributes.height, 720);
        // Let it run frames (a scene that failed to load would have ended it) before asking it
        // to close.
        std::this_thread::sleep_for(300ms);
        ASSERT_FALSE(game.Wait(0ms)) << "ended by itself; output:\n" << game.Output();

        kill(game.pid, signal);
        ASSERT_TRUE(game.Wait(Patience)) << "still running after signal " << signal;
        ASSERT_TRUE(WIFEXITED(*game.status)) << "ended by signal " << WTERMSIG(*game.status);
        EXPECT_EQ(WEXITSTATUS(*game.status), 0) << game.Output();
        EXPECT_EQ(game.Output().find("ERROR"), std::string::npos) << game.Output();

        // The settings were written whole on the way out.
        rapidjson::Document written;
        written.Parse(home.Settings().c_str());
        ASSERT_TRUE(written.IsObject()) << home.Settings();
        EXPECT_EQ(written.MemberCount(), 21u);
        EXPECT_EQ(std::string(written["StartingLevel"].GetString()), scene);
        EXPECT_EQ(written["wWidth"].GetInt(), 1280);
        EXPECT_TRUE(written["EnableFullScreen"].IsFalse());
        EXPECT_FALSE(fs::exists(fs::path(home.settings) += ".tmp"));
    }
}

TEST(Entry, AStartingSceneThatCannotBeLoadedEndsWithAFailureAndKeepsTheSettings)
{
    DisplayConnection connection;
    Display* display = connection.display;
    ASSERT_NE(display, nullptr);
    // The scene exists but is cut short: a missing one would start the default scene instead.
    const std::string settings = SettingsFor(TestGame::Fixture("scenes/DamagedScene.json"));
    Home home(settings);
    GameProcess game({&home});
    // Where the X server can draw a message box, each one is closed as a user would.
    DismissMessageBoxesUntilExit(display, game);
    ASSERT_TRUE(game.Wait(1s)) << "the game did not end; output:\n" << game.Output();
    ASSERT_TRUE(WIFEXITED(*game.status)) << "ended by signal " << WTERMSIG(*game.status);
    EXPECT_NE(WEXITSTATUS(*game.status), 0);
    const std::string output = game.Output();
    EXPECT_NE(output.find("DamagedScene.json: does not parse"), std::string::npos) << output;
    const std::size_t assertLine = output.find("ASSERT ERROR: JSON ERROR\n");
    ASSERT_NE(assertLine, std::string::npos) << output;
    EXPECT_NE(output.find("\nERROR: JSON ERROR\n", assertLine), std::string::npos) << output;
    // The first scene never ran: the settings stay exactly as they were.
    EXPECT_EQ(home.Settings(), settings);
}

TEST(Entry, AWindowThatCannotBeCreatedEndsWithCodeOne)
{
    const std::string settings = SettingsFor(TestGame::Fixture("scenes/MenuScene.json"));
    Home home(settings);
    GameProcess game({&home, nullptr, DUSKVANE_NO_WINDOW_PRELOAD});
    ASSERT_TRUE(game.Wait(Patience)) << "the game did not end; output:\n" << game.Output();
    ASSERT_TRUE(WIFEXITED(*game.status)) << "ended by signal " << WTERMSIG(*game.status);
    EXPECT_EQ(WEXITSTATUS(*game.status), 1);
    const std::string output = game.Output();
    EXPECT_NE(output.find("Unable to create OpenGL context\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("ASSERT ERROR"), std::string::npos) << output;
    EXPECT_EQ(home.Settings(), settings);
}

// A reason GLFW gives while the window and its context are being made (here the X server refusing
// the window) ends the start with an assert and its boxes, also where the same kind of refusal
// after the start would only be told while play goes on.
TEST(Entry, AnErrorWhileTheWindowIsMadeIsAnAssertThatEndsTheStart)
{
    DisplayConnection connection;
    Display* display = connection.display;
    ASSERT_NE(display, nullptr);
    const std::string settings = SettingsFor(TestGame::Fixture("scenes/MenuScene.json"));
    Home home(settings);
    GameProcess game({&home, nullptr, DUSKVANE_REFUSED_WINDOW_PRELOAD});
    const std::vector<ShownMessageBox> boxes = DismissMessageBoxesUntilExit(display, game);
    ASSERT_TRUE(game.Wait(1s)) << "the game did not end; output:\n" << game.Output();
    ASSERT_TRUE(WIFEXITED(*game.status)) << "ended by signal " << WTERMSIG(*game.status);
    EXPECT_NE(WEXITSTATUS(*game.status), 0);
    const std::string output = game.Output();
    const std::string reason = "GLFW error 65544: X11: Failed to create window";
    EXPECT_NE(output.find("ASSERT ERROR: " + reason), std::string::npos) << output;
    EXPECT_EQ(output.find("the game goes on"), std::string::npos) << output;
    ASSERT_EQ(boxes.size(), 2u) << output;
    EXPECT_EQ(boxes[0].caption, "ASSERT ERROR");
    EXPECT_EQ(boxes[0].text.rfind(reason, 0), 0u) << boxes[0].text;
    EXPECT_EQ(boxes[1].caption, "ERROR");
    EXPECT_EQ(home.Settings(), settings);
}

TEST(Entry, AnAssertAtStartUpEndsWithAFailureCode)
{
    // No X server answers on this display, so GLFW cannot start: an assert, which reaches the
    // user (here only stderr, since no box can open either) and ends the program with failure.
    const std::string settings = SettingsFor(TestGame::Fixture("scenes/MenuScene.json"));
    Home home(settings);
    GameProcess game({&home, ":4987"});
    ASSERT_TRUE(game.Wait(Patience)) << "the game did not end; output:\n" << game.Output();
    ASSERT_TRUE(WIFEXITED(*game.status)) << "ended by signal " << WTERMSIG(*game.status);
    EXPECT_NE(WEXITSTATUS(*game.status), 0);
    const std::string output = game.Output();
    EXPECT_NE(output.find("ASSERT ERROR: GLFW init has failed - abort program!!!"), std::string::npos) << output;
    EXPECT_NE(output.find("ERROR: GLFW init has failed - abort program!!!"), std::string::npos) << output;
    EXPECT_NE(output.find("\nGLFW error 65544: X11: Failed to open display :4987\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("Unable to create OpenGL context"), std::string::npos) << output;
    EXPECT_EQ(home.Settings(), settings);
}

// A busy X server now and then refuses a connection that the next one gets.
TEST(Entry, TheDisplayIsTriedAgainForAboutASecondBeforeTheStartGivesUp)
{
    DisplayConnection connection;
    Display* display = connection.display;
    ASSERT_NE(display, nullptr);
    const std::string settings = SettingsFor(TestGame::Fixture("scenes/MenuScene.json"));
    {
        SCOPED_TRACE("two refusals");
        Home home(settings);
        GameProcess game({&home, nullptr, DUSKVANE_REFUSED_DISPLAY_PRELOAD, DUSKVANE_BUILD_DIR, "2"});
        ASSERT_NE(WaitForFocusedWindow(display, game), 0u) << "no focused window; output:\n" << game.Output();
        kill(game.pid, SIGTERM);
        ASSERT_TRUE(game.Wait(Patience));
        ASSERT_TRUE(WIFEXITED(*game.status));
        EXPECT_EQ(WEXITSTATUS(*game.status), 0) << game.Output();
        const std::string output = game.Output();
        EXPECT_NE(output.find("display open refused (2)"), std::string::npos) << output;
        EXPECT_EQ(output.find("ERROR"), std::string::npos) << output;
    }
    {
        SCOPED_TRACE("every open refused");
        Home home(settings);
        const auto started = std::chrono::steady_clock::now();
        GameProcess game({&home, nullptr, DUSKVANE_REFUSED_DISPLAY_PRELOAD, DUSKVANE_BUILD_DIR, "all"});
        ASSERT_TRUE(game.Wait(Patience)) << "the game did not end; output:\n" << game.Output();
        const auto took = std::chrono::steady_clock::now() - started;
        ASSERT_TRUE(WIFEXITED(*game.status)) << "ended by signal " << WTERMSIG(*game.status);
        EXPECT_EQ(WEXITSTATUS(*game.status), 1);
        const std::string output = game.Output();
        // Tried a few times, a pause apart, before giving up with GLFW's reason.
        EXPECT_NE(output.find("display open refused (5)"), std::string::npos) << output;
        EXPECT_EQ(output.find("display open refused (6)"), std::string::npos) << output;
        EXPECT_GE(took, 900ms);
        EXPECT_NE(output.find("ASSERT ERROR: GLFW init has failed - abort program!!!\nGLFW error 65544: X11: "
                              "Failed to open display " +
                              std::string(std::getenv("DISPLAY"))),
                  std::string::npos)
            << output;
        EXPECT_EQ(home.Settings(), settings);
    }
}

TEST(Entry, BothBoxesOfAnAssertNameTheFileAndTheFault)
{
    DisplayConnection connection;
    Display* display = connection.display;
    ASSERT_NE(display, nullptr);
    const std::string scene = TestGame::Fixture("scenes/RendererWithoutShader.json");
    Home home(SettingsFor(scene));
    GameProcess game({&home});
    const std::vector<ShownMessageBox> boxes = DismissMessageBoxesUntilExit(display, game);
    ASSERT_TRUE(game.Wait(1s)) << "the game did not end; output:\n" << game.Output();

    // The engine's own text stays the first line; below it, what a user can act on, and the entity
    // whose data it is.
    const std::string shown =
        "JSON ERROR\n" + scene + ": \"shaderName\" is missing\nIn entity 1 of scene " + scene;
    ASSERT_EQ(boxes.size(), 2u) << game.Output();
    EXPECT_EQ(boxes[0].caption, "ASSERT ERROR");
    EXPECT_EQ(boxes[0].text, shown);
    EXPECT_EQ(boxes[1].caption, "ERROR");
    EXPECT_EQ(boxes[1].text, shown);
    EXPECT_NE(game.Output().find("ASSERT ERROR: " + shown + "\n"), std::string::npos) << game.Output();
}

TEST(Entry, ASignalEndsTheGameWhileABoxIsUpAndTheBoxWithIt)
{
    DisplayConnection connection;
    Display* display = connection.display;
    ASSERT_NE(display, nullptr);
    const std::string settings = SettingsFor(TestGame::Fixture("scenes/RendererWithoutShader.json"));
    struct Case
    {
        int signal;
        bool endsCleanly; // the game's own shut-down runs; SIGKILL leaves nothing to run
    };
    for (const Case& c : {Case{SIGTERM, true}, Case{SIGINT, true}, Case{SIGKILL, false}})
    {
        SCOPED_TRACE(c.signal);
        Home home(settings);
        GameProcess game({&home});
        ASSERT_TRUE(WaitForBox(display, game)) << "no box; output:\n" << game.Output();
        const std::vector<ShownMessageBox> boxes = MessageBoxesShown(display, game.pid);

        kill(game.pid, c.signal);
        ASSERT_TRUE(game.Wait(Patience)) << "still running after the signal; output:\n" << game.Output();
        EXPECT_TRUE(BoxesGone(display, boxes)) << "the box outlived the game";
        if (!c.endsCleanly)
            continue;
        ASSERT_TRUE(WIFEXITED(*game.status)) << "ended by signal " << WTERMSIG(*game.status);
        EXPECT_NE(WEXITSTATUS(*game.status), 0);
        EXPECT_EQ(home.Settings(), settings);
    }
}

namespace
{
// Whether the window shows a picture: more than one colour over a grid of points (a window
// nothing has drawn into yet is one flat colour).
bool ShowsAPicture(Display* display, Window window)
{
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.width < 8 || attributes.height < 8)
        return false;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    const unsigned long first = XGetPixel(image, 0, 0);
    bool varied = false;
    for (int y = 0; y < attributes.height && !varied; y += attributes.height / 16)
        for (int x = 0; x < attributes.width && !varied; x += attributes.width / 16)
            varied = XGetPixel(image, x, y) != first;
    XDestroyImage(image);
    return varied;
}
}

TEST(Entry, StartedFromAnotherFolderTheGameFindsItsDataBesideItself)
{
    DisplayConnection connection;
    Display* display = connection.display;
    ASSERT_NE(display, nullptr);
    // The game's own starting scene and prefab file, named relative as a first run names them.
    std::string settings = TestGame::SettingsFor("Resources/LogoScene.json", "Resources/Prefab.json");
    settings.replace(settings.find("1920"), 4, "1280");
    settings.replace(settings.find("1080"), 4, "720");
    Home home(settings);
    const fs::path elsewhere = home.folder / "elsewhere";
    fs::create_directories(elsewhere);
    GameProcess game({&home, nullptr, nullptr, elsewhere.c_str()});
    const Window shown = WaitForFocusedWindow(display, game);
    ASSERT_NE(shown, 0u) << "no focused window; output:\n" << game.Output();

    const auto deadline = std::chrono::steady_clock::now() + Patience;
    bool drawn = false;
    while (!drawn && !game.Wait(0ms) && std::chrono::steady_clock::now() < deadline)
    {
        drawn = ShowsAPicture(display, shown);
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(drawn) << "the first scene was never drawn; output:\n" << game.Output();
    ASSERT_FALSE(game.Wait(0ms)) << "ended by itself; output:\n" << game.Output();

    kill(game.pid, SIGTERM);
    ASSERT_TRUE(game.Wait(Patience));
    ASSERT_TRUE(WIFEXITED(*game.status));
    EXPECT_EQ(WEXITSTATUS(*game.status), 0) << game.Output();
    EXPECT_EQ(game.Output().find("ERROR"), std::string::npos) << game.Output();
    // The settings stay in the Documents folder; nothing is written where the game was started.
    EXPECT_TRUE(fs::is_empty(elsewhere));
    rapidjson::Document written;
    written.Parse(home.Settings().c_str());
    ASSERT_TRUE(written.IsObject()) << home.Settings();
    EXPECT_EQ(std::string(written["StartingLevel"].GetString()), "Resources/LogoScene.json");
}
