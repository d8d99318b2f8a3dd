#include "support/ChildProcess.h"
#include "support/FullFolder.h"
#include "support/GameOnScreen.h"
#include "support/GamePatience.h"
#include "support/MachineSkip.h"
#include "support/SavedVariable.h"
#include "support/VirtualScreen.h"

#include <gtest/gtest.h>
// Xlib's macros (None, Bool, Status) would break GoogleTest's headers: it comes after them.
#include "support/MessageBoxProbe.h"
#include <X11/keysym.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The real game on a bare X server (no window manager hands the focus out): a box the game opens
// inside a click takes the focus, and another program's window can take it too. Neither makes a
// press act again, and neither ends the game.

namespace fs = std::filesystem;
using namespace std::chrono_literals;


namespace
{
constexpr int ScreenWidth = SmallScreenWidth;
constexpr int ScreenHeight = SmallScreenHeight;

int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Counts the times a file of the folder is replaced by a finished new one (each save).
class Replacements
{
public:
    Replacements(const fs::path& folder, const std::string& name) : name(name)
    {
        watch = inotify_init1(IN_NONBLOCK);
        inotify_add_watch(watch, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~Replacements() { close(watch); }
    Replacements(const Replacements&) = delete;
    Replacements& operator=(const Replacements&) = delete;

    int Count()
    {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got = read(watch, buffer, sizeof buffer); got > 0; got = read(watch, buffer, sizeof buffer))
            for (char* at = buffer; at < buffer + got;)
            {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0 && name == event->name)
                    ++count;
                at += sizeof(inotify_event) + event->len;
            }
        return count;
    }

private:
    std::string name;
    int watch = -1;
    int count = 0;
};

void ClickReference(VirtualScreen& screen, float x, float y)
{
    const ShownPixel pixel = WhereShown(screen, x, y);
    screen.MovePointer(pixel.x, pixel.y);
    std::this_thread::sleep_for(200ms);
    screen.Click(pixel.x, pixel.y);
}

}

TEST(EntryFocus, OnAFullSettingsFolderEachClickOnAVolumePlusTriesOneSave)
{
    // The full folder is a small file system mounted where only this test and its game see it.
    std::string refused;
    if (!OwnMountNamespace(refused))
        SKIP_FOR_MACHINE(MachineReason::NoMountNamespace, refused);
    // Mounts made from here on stay in this namespace.
    std::string problem;
    ASSERT_TRUE(MakeMountsPrivate(problem)) << problem;
    VirtualScreen screen(ScreenWidth, ScreenHeight);
    ASSERT_TRUE(screen.Ready()) << screen.Problem();
    const SavedVariable displayName("DISPLAY");
    setenv("DISPLAY", screen.Name().c_str(), 1);
    DisplayConnection connection;
    Display* display = connection.display;
    ASSERT_NE(display, nullptr);

    // Windowed, so that the box stands beside the game rather than over a full-screen window.
    std::string settings = WithSetting(FirstRunSettings, "All Vol", "0.5");
    settings = WithSetting(settings, "EnableFullScreen", "false");
    settings = WithSetting(WithSetting(settings, "wWidth", "640"), "wHeight", "360");
    GameOnScreen game(screen, settings, "full_folder");
    // The first start writes the settings whole at its end; the second runs on a full folder.
    ASSERT_TRUE(WaitFor([&] { return screen.SomeWindowFocused() || !game.Running(); }, Patience)) << game.Output();
    ASSERT_TRUE(game.End());
    const fs::path file = fs::temp_directory_path() / ("duskvane_full_folder_" + std::to_string(getpid())) /
                          "Documents" / "Duskvane" / "config.json";
    ASSERT_TRUE(fs::exists(file));
    FullFolder folder(file.parent_path(), file);
    ASSERT_TRUE(folder.Mounted()) << std::strerror(errno);
    Replacements saves(file.parent_path(), "config.json");
    game.Start(screen);
    ASSERT_TRUE(IntoTheMainMenu(screen, game)) << game.Output();
    ClickReference(screen, SettingsX, SettingsY);
    std::this_thread::sleep_for(1s);
    ASSERT_EQ(CountOf(game.Output(), "cannot be saved"), 0) << game.Output();

    // The first click's save fails: one box.
    ClickReference(screen, PlusX, PlusY);
    std::vector<ShownMessageBox> boxes;
    ASSERT_TRUE(WaitFor([&] { return !(boxes = MessageBoxesShown(display, game.Pid())).empty(); }, Patience))
        << game.Output();
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(MessageBoxesShown(display, game.Pid()).size(), 1u);
    ClickOk(display, boxes.front().window);
    // Without a window manager nobody else hands the focus back: the game takes it. The clicks
    // below reach only a game that has it, so each check that waits on a click stops the test.
    ASSERT_TRUE(WaitFor([&] { return MessageBoxesShown(display, game.Pid()).empty(); }, Patience));
    VirtualScreen::WindowArea focused;
    ASSERT_TRUE(WaitFor([&] { return screen.FocusedWindow(focused) && focused.width == ScreenWidth; }, 10s))
        << "the game did not take the focus back after its box";
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(CountOf(game.Output(), "cannot be saved"), 1) << game.Output();

    // The second click: one more failed save, told on stderr only, not one a frame.
    ClickReference(screen, PlusX, PlusY);
    ASSERT_TRUE(WaitFor([&] { return CountOf(game.Output(), "cannot be saved") >= 2; }, Patience)) << game.Output();
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(CountOf(game.Output(), "cannot be saved"), 2) << game.Output();
    EXPECT_TRUE(MessageBoxesShown(display, game.Pid()).empty());
    EXPECT_EQ(saves.Count(), 0);

    // Space returns: one click, one save, with the three steps the player took.
    folder.Free();
    ClickReference(screen, PlusX, PlusY);
    EXPECT_TRUE(WaitFor([&] { return saves.Count() >= 1; }, Patience)) << game.Output();
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(saves.Count(), 1);
    // 0.65 as the float the game keeps it in.
    EXPECT_NE(game.Settings().find("\"All Vol\": 0.6499999"), std::string::npos) << game.Settings();
    EXPECT_EQ(CountOf(game.Output(), "cannot be saved"), 2) << game.Output();
    EXPECT_TRUE(game.Running()) << game.Output();
    game.End();
}

TEST(EntryFocus, FullScreenPlaysOnWhenAnotherWindowTakesTheFocusAndComesBack)
{
    VirtualScreen screen(ScreenWidth, ScreenHeight);
    ASSERT_TRUE(screen.Ready()) << screen.Problem();
    const SavedVariable displayName("DISPLAY");
    setenv("DISPLAY", screen.Name().c_str(), 1);
    DisplayConnection connection;
    Display* display = connection.display;
    ASSERT_NE(display, nullptr);

    GameOnScreen game(screen, FirstRunSettings, "focus_away");
    ASSERT_TRUE(IntoTheMainMenu(screen, game)) << game.Output();
    VirtualScreen::WindowArea gameWindow;
    ASSERT_TRUE(screen.FocusedWindow(gameWindow));

    const std::unique_ptr<ChildProcess> other =
        screen.StartProgram({"xmessage", "-name", "duskvane-other", "-title", "Another program", "hello"});
    ASSERT_TRUE(other->Started());
    Window otherWindow = 0;
    ASSERT_TRUE(WaitFor([&] { return (otherWindow = MappedWindowNamed(display, "Another program")) != 0; }, Patience));
    ASSERT_TRUE(screen.RunTool({"xdotool", "windowfocus", "--sync", std::to_string(otherWindow)}));
    std::this_thread::sleep_for(2s);
    EXPECT_TRUE(game.Running()) << game.Output();

    // The focus back: the game plays on and takes a click (the settings page opens).
    ASSERT_TRUE(screen.RunTool({"xdotool", "windowfocus", "--sync", std::to_string(gameWindow.id)}));
    other->Kill();
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(game.Running()) << game.Output();
    const std::vector<std::uint32_t> menu = screen.Capture();
    ClickReference(screen, SettingsX, SettingsY);
    EXPECT_TRUE(WaitFor([&] { return screen.Capture() != menu; }, 10s)) << "the game took no click";
    EXPECT_EQ(game.Output().find("ERROR"), std::string::npos) << game.Output();
    // The window system refused to iconify the full-screen window: told once, and no more.
    EXPECT_EQ(CountOf(game.Output(), "GLFW error 65544: X11: Iconification of full screen windows"), 1)
        << game.Output();

    const std::string output = game.Output();
    ASSERT_TRUE(game.End()) << output;
    EXPECT_EQ(game.LastExitCode(), 0) << output;
}
