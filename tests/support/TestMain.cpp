#include "engine/core/Assert.h"
#include "engine/core/SanitizerSuppressions.h"
#include "engine/platform/audio/AudioOutputMode.h"
#include "engine/platform/window/GlfwPlatform.h"

#include <gtest/gtest.h>
// After GoogleTest: Xlib's macros (None, Bool, Status) would break its headers.
#include <X11/Xlib.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>

// Read by the sanitizers in sanitizer builds (see SanitizerSuppressions.h).
extern "C" const char* __lsan_default_suppressions()
{
    return LeakSanitizerSuppressions;
}
extern "C" const char* __tsan_default_suppressions()
{
    return ThreadSanitizerSuppressions;
}

namespace
{
// Each skipped test as a line "program Suite.Name: reason", appended to the file named by
// DUSKVANE_SKIPPED_TESTS (the test command lists them at its end): a skip is never counted as a
// pass unseen.
class SkipRecorder : public testing::EmptyTestEventListener
{
public:
    SkipRecorder(std::string program, std::string file) : program(std::move(program)), file(std::move(file)) {}

    void OnTestEnd(const testing::TestInfo& test) override
    {
        const testing::TestResult& result = *test.result();
        if (!result.Skipped())
            return;
        std::string reason;
        for (int i = 0; i < result.total_part_count(); ++i)
            if (result.GetTestPartResult(i).skipped())
                reason += result.GetTestPartResult(i).message();
        for (char& c : reason)
            if (c == '\n')
                c = ' ';
        const std::string line = program + " " + test.test_suite_name() + "." + test.name() + ": " +
                                 (reason.empty() ? "no reason given" : reason) + "\n";
        // One write per line: programs running side by side never interleave within a line.
        const int out = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (out < 0)
            return;
        if (write(out, line.data(), line.size()) < 0)
            std::perror(file.c_str());
        close(out);
    }

private:
    std::string program;
    std::string file;
};
}

// Asserts in tests must not open message boxes: they only throw (and are checked by text).
// Audio never reaches a sound card unless a test asks for one: the mixer is stepped by hand.
int main(int argc, char** argv)
{
    // Tests run on the game's own platform unless they install another.
    InstallGlfwPlatform();
    SetAssertReporter([](const std::string&, const std::string&) {});
    DefaultAudioOutputMode() = AudioOutputMode::Manual;
    // An X server resets when its last client leaves, and a window opened during the reset
    // fails. Tests open and close windows one after another, so the run keeps one connection
    // (waiting out a reset that another test program may have started).
    Display* keepAlive = nullptr;
    for (int attempt = 0; std::getenv("DISPLAY") != nullptr && keepAlive == nullptr && attempt < 40; ++attempt)
    {
        keepAlive = XOpenDisplay(nullptr);
        if (keepAlive == nullptr)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    testing::InitGoogleTest(&argc, argv);
    if (const char* skipped = std::getenv("DUSKVANE_SKIPPED_TESTS"); skipped != nullptr && skipped[0] != '\0')
    {
        const std::string program = argv[0];
        testing::UnitTest::GetInstance()->listeners().Append(
            new SkipRecorder(program.substr(program.rfind('/') + 1), skipped));
    }
    const int result = RUN_ALL_TESTS();
    if (keepAlive != nullptr)
        XCloseDisplay(keepAlive);
    return result;
}
