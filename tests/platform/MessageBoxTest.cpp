#include "engine/os/messagebox/MessageBox.h"
#include "engine/os/seam/CloseSignals.h"
#include "support/ChildProcess.h"
#include "support/MachineSkip.h"
#include "support/MemoryLimits.h"
#include "support/SavedVariable.h"

#include <gtest/gtest.h>
// Xlib's macros (None, Bool, Status) would break GoogleTest's headers: it comes after them.
#include "support/MessageBoxProbe.h"
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <sys/wait.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <locale.h>
#include <optional>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace
{
// A small /proc file's text, empty when it cannot be read. Plain system calls only: the C++
// streams may want the very locale lock the test holds.
template <std::size_t Size>
bool ReadProcFile(const char* path, char (&text)[Size])
{
    text[0] = '\0';
    const int file = open(path, O_RDONLY);
    if (file < 0)
        return false;
    const ssize_t length = read(file, text, Size - 1);
    close(file);
    text[length > 0 ? length : 0] = '\0';
    return length > 0;
}

// A thread caught in the middle of reading a locale, as libraries do while they load (a sound
// plugin, a graphics driver's compiler): while it reads, it holds the C library's locale lock.
// The locale's one file is a pipe that nobody writes, so the reading lasts until Release.
class LocaleReaderHeldMidway
{
public:
    LocaleReaderHeldMidway()
    {
        fs::create_directories(localeFile.parent_path());
        mkfifo(localeFile.c_str(), 0600);
        const SavedVariable localePath("LOCPATH", folder.string());
        reader = std::thread([this] {
            thread = gettid();
            if (locale_t locale = newlocale(LC_CTYPE_MASK, "xx_XX", nullptr))
                freelocale(locale);
        });
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!IsOpeningTheLocaleFile() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
    }
    ~LocaleReaderHeldMidway()
    {
        Release();
        fs::remove_all(folder);
    }

    bool IsOpeningTheLocaleFile() const
    {
        if (thread == 0)
            return false;
        // The thread's system call in progress: openat is number 257.
        char path[64];
        std::snprintf(path, sizeof path, "/proc/self/task/%d/syscall", static_cast<int>(thread));
        char text[8];
        return ReadProcFile(path, text) && std::strncmp(text, "257 ", 4) == 0;
    }

    void Release()
    {
        if (!reader.joinable())
            return;
        // A writer that closes at once: the reader sees an empty file and gives up on the locale.
        const int writer = open(localeFile.c_str(), O_WRONLY);
        close(writer);
        reader.join();
    }

private:
    fs::path folder = fs::temp_directory_path() / ("duskvane_locale_" + std::to_string(getpid()));
    fs::path localeFile = folder / "xx_XX" / "LC_CTYPE";
    std::atomic<pid_t> thread{0};
    std::thread reader;
};

} // namespace

TEST(MessageBox, ComesBackWhileAnotherThreadHoldsTheLocaleLock)
{
    // The case of an assert while the window is made and the sound output opens beside it.
    LocaleReaderHeldMidway reader;
    ASSERT_TRUE(reader.IsOpeningTheLocaleFile());

    // No X server answers here, so the box program ends at once with failure.
    const SavedVariable display("DISPLAY", ":4987");
    std::future<bool> shown = std::async(std::launch::async, [] {
        return ShowMessageBoxWith(DUSKVANE_BUILD_DIR "/duskvane-message-box", "ASSERT ERROR", "held");
    });
    const EveryChildEndsWithScope boxesEnd;
    const bool cameBack = shown.wait_for(30s) == std::future_status::ready;
    if (!cameBack)
        EndEveryChildProcess();
    EXPECT_TRUE(reader.IsOpeningTheLocaleFile()) << "the lock was let go before the box came back";
    reader.Release();
    EXPECT_TRUE(cameBack) << "the box never came back while another thread held the locale lock";
    EXPECT_FALSE(shown.get()) << "without a display the box program reports failure";
}

TEST(MessageBox, AMissingBoxProgramIsReportedAndShowsNothing)
{
    EXPECT_FALSE(ShowMessageBoxWith("/nonexistent/duskvane-message-box", "ERROR", "none"));
}

extern char** environ;

namespace
{
constexpr const char* BoxProgram = DUSKVANE_BUILD_DIR "/duskvane-message-box";

// This process's box once it is shown; nullopt when none appears.
std::optional<ShownMessageBox> WaitForOurBox(Display* display)
{
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline)
    {
        const std::vector<ShownMessageBox> boxes = MessageBoxesShown(display, getpid());
        if (!boxes.empty())
            return boxes.front();
        std::this_thread::sleep_for(20ms);
    }
    return std::nullopt;
}
} // namespace

TEST(MessageBox, ShowsItsTextAndClosesByEachWayAUserHas)
{
    DisplayConnection connection;
    Display* display = connection.display;
    ASSERT_NE(display, nullptr) << "the tests run under an X server (xvfb-run)";
    // A close signal noted earlier in this process would end each box at once.
    ResetCloseSignals();
    struct Case
    {
        const char* way;
        std::function<void(Display*, Window)> close;
    };
    const Case cases[] = {
        {"the window's close request", RequestClose},
        {"Return", [](Display* d, Window w) { PressKey(d, w, XK_Return); }},
        {"Escape", [](Display* d, Window w) { PressKey(d, w, XK_Escape); }},
        {"a click on OK", ClickOk},
    };
    // Long enough to wrap, with a line of its own below the first.
    const std::string text = "JSON ERROR\nResources/Level_1.json: \"xPos\" is missing" + std::string(40, '.') +
                             " and the rest of a long explanation that needs a second line in the box";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.way);
        std::future<bool> closed =
            std::async(std::launch::async, [&] { return ShowMessageBoxWith(BoxProgram, "ASSERT ERROR", text); });
        const EveryChildEndsWithScope boxesEnd;
        const std::optional<ShownMessageBox> box = WaitForOurBox(display);
        if (!box)
            EndEveryChildProcess();
        ASSERT_TRUE(box.has_value()) << "no box appeared";
        EXPECT_EQ(box->caption, "ASSERT ERROR");
        EXPECT_EQ(box->text, text);

        c.close(display, box->window);
        const bool cameBack = closed.wait_for(60s) == std::future_status::ready;
        if (!cameBack)
            EndEveryChildProcess();
        ASSERT_TRUE(cameBack) << "the box stayed open";
        EXPECT_TRUE(closed.get()) << "a box closed by the user reports success";
    }
}

TEST(MessageBox, ABoxWhoseGameIsGoneShowsNothing)
{
    // The game ended between starting the box and the box taking note of it: its parent is
    // then not the game it names.
    const std::string owner = std::string(MessageBoxOwnerVariable) + "=1";
    char* arguments[] = {const_cast<char*>(BoxProgram), const_cast<char*>("ERROR"), const_cast<char*>("late"), nullptr};
    // Everything else as for a box that would show (the display and its authority among it).
    std::vector<char*> environment;
    for (char** variable = environ; *variable != nullptr; ++variable)
        environment.push_back(*variable);
    environment.push_back(const_cast<char*>(owner.c_str()));
    environment.push_back(nullptr);
    ChildProcess box([&] {
        execve(BoxProgram, arguments, environment.data());
        return 127;
    });
    ASSERT_TRUE(box.Wait(60s)) << "the box program waited on a game that is gone";
    const int raw = *box.ExitStatus();
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
}

namespace
{
// Where the window's top-left corner is on the screen.
std::pair<int, int> ScreenPlaceOf(Display* display, Window window)
{
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y};
}

std::vector<ShownMessageBox> WaitForOurBoxes(Display* display, std::size_t count)
{
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    std::vector<ShownMessageBox> boxes;
    while (std::chrono::steady_clock::now() < deadline)
    {
        boxes = MessageBoxesShown(display, getpid());
        if (boxes.size() >= count)
            return boxes;
        std::this_thread::sleep_for(20ms);
    }
    return boxes;
}
} // namespace

// Memory used up to the last byte of the address space: the box that says so still shows, in
// the room the game held back for it at start.
TEST(MessageBox, ABoxShowsWhenTheAddressSpaceIsUsedUp)
{
    if (SanitizerBuild())
        SKIP_FOR_MACHINE(MachineReason::SanitizerBuild, "its runtime maps beyond any address-space limit");
    DisplayConnection connection;
    Display* display = connection.display;
    ASSERT_NE(display, nullptr) << "the tests run under an X server (xvfb-run)";
    ResetCloseSignals();
    ChildProcess game([] {
        HoldRoomForMessageBoxes();
        if (!CutAddressSpace(0))
            return 2;
        return ShowMessageBoxWith(BoxProgram, "ERROR", "OUT OF MEMORY") ? 0 : 1;
    });
    ASSERT_TRUE(game.Started());
    std::vector<ShownMessageBox> boxes;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (boxes.empty() && game.Running() && std::chrono::steady_clock::now() < deadline)
    {
        boxes = MessageBoxesShown(display, game.Pid());
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_EQ(boxes.size(), 1u) << "no box appeared";
    EXPECT_EQ(boxes[0].text, "OUT OF MEMORY");
    PressKey(display, boxes[0].window, XK_Return);
    ASSERT_TRUE(game.Wait(60s)) << "the box stayed open";
    EXPECT_TRUE(game.ExitedWith(0)) << "the box program did not report its box closed";
}

// Over 128 KiB the text no longer fits the box program's command line: the box still shows,
// with what it can hold (the whole text goes to stderr). A word too long to read is shortened so
// the lines below it, which name the file, still show.
TEST(MessageBox, ALongMessageIsCutToWhatABoxCanShowAndStillShown)
{
    DisplayConnection connection;
    Display* display = connection.display;
    ASSERT_NE(display, nullptr) << "the tests run under an X server (xvfb-run)";
    ResetCloseSignals();
    const std::string text = "JSON ERROR\n\"" + std::string(200001, 'x') + "\" is missing\nin Resources/Prefab.json";
    std::future<bool> closed =
        std::async(std::launch::async, [&] { return ShowMessageBoxWith(BoxProgram, "ASSERT ERROR", text); });
    const EveryChildEndsWithScope boxesEnd;
    const std::optional<ShownMessageBox> box = WaitForOurBox(display);
    if (!box)
        EndEveryChildProcess();
    ASSERT_TRUE(box.has_value()) << "no box appeared";
    EXPECT_EQ(box->text, "JSON ERROR\n\"" + std::string(ShortenedWordCharacters - 1, 'x') +
                             "\xE2\x80\xA6 (200003 characters) is missing\nin Resources/Prefab.json");
    RequestClose(display, box->window);
    ASSERT_EQ(closed.wait_for(60s), std::future_status::ready);
    EXPECT_TRUE(closed.get());

    // Many lines: the text is cut as a whole, with a last line saying where the rest is.
    std::string many;
    for (int i = 0; i < 2000; ++i)
        many += std::string(100, 'y') + "\n";
    const std::string cut = TextABoxCanShow(many);
    EXPECT_LE(cut.size(), MostMessageBoxTextBytes);
    EXPECT_EQ(cut.substr(cut.rfind('\n') + 1), "(cut short here: the whole text is on the standard error output)");
}

// Lines reach the box whole, for its own wrapping between words; only a word too long to read
// is shortened, counted in characters, never split inside a letter.
TEST(MessageBox, OnlyAWordTooLongToReadIsShortened)
{
    std::string manyKeys;
    for (int i = 0; i < 40; ++i)
        manyKeys += "\"EnableFullScreen" + std::to_string(i) + "\" must be true or false; ";
    std::string accented = "a";
    for (int i = 0; i < 1000; ++i)
        accented += "\xC3\xA9";
    std::string accentedShown = "a";
    for (std::size_t i = 1; i < ShortenedWordCharacters; ++i)
        accentedShown += "\xC3\xA9";
    struct Case
    {
        const char* name;
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"a short text", "short\ntext\n", "short\ntext\n"},
        {"a line of 1,600 bytes in short words", manyKeys + "\nin config.json", manyKeys + "\nin config.json"},
        {"a word of 200 characters", std::string(200, 'w') + " end", std::string(200, 'w') + " end"},
        {"a word of 201 characters", std::string(201, 'w') + " end",
         std::string(ShortenedWordCharacters, 'w') + "\xE2\x80\xA6 (201 characters) end"},
        {"1,001 letters of two bytes", accented + "\tnext", accentedShown + "\xE2\x80\xA6 (1001 characters)\tnext"},
        {"spaces kept as they are", "  two  spaces \n", "  two  spaces \n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string shown = TextABoxCanShow(c.text);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(shown.find("bytes in all"), std::string::npos);
    }
}

// A second box (of this game or another) opens beside the first rather than over it.
TEST(MessageBox, ASecondBoxOpensBesideTheFirstNotOverIt)
{
    DisplayConnection connection;
    Display* display = connection.display;
    ASSERT_NE(display, nullptr) << "the tests run under an X server (xvfb-run)";
    ResetCloseSignals();
    std::future<bool> first =
        std::async(std::launch::async, [] { return ShowMessageBoxWith(BoxProgram, "ASSERT ERROR", "first"); });
    std::vector<ShownMessageBox> boxes = WaitForOurBoxes(display, 1);
    std::future<bool> second =
        std::async(std::launch::async, [] { return ShowMessageBoxWith(BoxProgram, "ERROR", "second"); });
    const EveryChildEndsWithScope boxesEnd;
    boxes = WaitForOurBoxes(display, 2);
    if (boxes.size() != 2)
        EndEveryChildProcess();
    ASSERT_EQ(boxes.size(), 2u);
    const auto one = ScreenPlaceOf(display, boxes[0].window);
    const auto other = ScreenPlaceOf(display, boxes[1].window);
    XWindowAttributes oneSize{};
    XWindowAttributes otherSize{};
    XGetWindowAttributes(display, boxes[0].window, &oneSize);
    XGetWindowAttributes(display, boxes[1].window, &otherSize);
    const bool apart = one.first + oneSize.width <= other.first || other.first + otherSize.width <= one.first ||
                       one.second + oneSize.height <= other.second || other.second + otherSize.height <= one.second;
    EXPECT_TRUE(apart) << one.first << "," << one.second << " " << oneSize.width << "x" << oneSize.height << " and "
                       << other.first << "," << other.second << " " << otherSize.width << "x" << otherSize.height;
    for (const ShownMessageBox& box : boxes)
        RequestClose(display, box.window);
    for (std::future<bool>* closed : {&first, &second})
    {
        if (closed->wait_for(60s) != std::future_status::ready)
            EndEveryChildProcess();
        EXPECT_TRUE(closed->get());
    }
}

// A box belongs to the game's window it is handed: transient for it and modal, for a window
// manager to keep it above that window and give it the focus in the window's place; and where
// something raises that window over it all the same, the box comes back above it.
TEST(MessageBox, BelongsToTheGamesWindowAndComesBackAboveItWhenItIsRaisedOverIt)
{
    DisplayConnection connection;
    Display* display = connection.display;
    ASSERT_NE(display, nullptr) << "the tests run under an X server (xvfb-run)";
    ResetCloseSignals();
    // The game's window: as large as the screen, so that it covers the box once raised.
    const Window game = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0,
                                            static_cast<unsigned>(DisplayWidth(display, DefaultScreen(display))),
                                            static_cast<unsigned>(DisplayHeight(display, DefaultScreen(display))), 0,
                                            0, 0);
    XMapWindow(display, game);
    XSync(display, False);
    struct OwnerWindowNamed
    {
        explicit OwnerWindowNamed(Window window) { SetMessageBoxOwnerWindow(window); }
        ~OwnerWindowNamed() { SetMessageBoxOwnerWindow(0); }
    } const owner(game);

    std::future<bool> closed =
        std::async(std::launch::async, [] { return ShowMessageBoxWith(BoxProgram, "ERROR", "in front"); });
    const EveryChildEndsWithScope boxesEnd;
    const std::optional<ShownMessageBox> box = WaitForOurBox(display);
    if (!box)
        EndEveryChildProcess();
    ASSERT_TRUE(box.has_value()) << "no box appeared";
    Window transientFor = 0;
    EXPECT_NE(XGetTransientForHint(display, box->window, &transientFor), 0);
    EXPECT_EQ(transientFor, game);
    const std::vector<std::string> states = WindowStates(display, box->window);
    EXPECT_NE(std::find(states.begin(), states.end(), "_NET_WM_STATE_MODAL"), states.end());
    EXPECT_TRUE(StackedAbove(display, box->window, game));

    XRaiseWindow(display, game);
    XSync(display, False);
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!StackedAbove(display, box->window, game) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(StackedAbove(display, box->window, game)) << "the box stayed under the game's window";

    RequestClose(display, box->window);
    if (closed.wait_for(60s) != std::future_status::ready)
        EndEveryChildProcess();
    EXPECT_TRUE(closed.get());
    XDestroyWindow(display, game);
    XSync(display, False);
}
