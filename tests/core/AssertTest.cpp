/*
 * Tests the engine's error reporting. An assert sends a caption and a text to a reporter that can
 * be swapped out, sets the error flag, throws (AssertMessageOf catches it and returns its
 * message), and stops later log lines. Log lines are kept verbatim and cut to a fixed length. JSON
 * faults name the file in scope. BoxText turns any exception into box text that names the loading
 * places it passed through, and treats a thread refused for want of resources as memory running
 * out. The reporter, the log console and the error flag are process-wide, so the tests put them
 * back when they finish.
 */
#include "engine/core/Assert.h"
#include "engine/core/Json.h"
#include "engine/core/LoadingPlace.h"
#include "engine/core/LogConsole.h"
#include "support/AssertCapture.h"
#include "support/MachineSkip.h"
#include "support/MemoryLimits.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <ios>
#include <new>
#include <system_error>

TEST(Assert, ReportsThrowsAndSilencesTheLog)
{
    LogConsole console;
    LogConsole::Instance() = &console;
    ErrorFlag() = false;
    std::vector<std::pair<std::string, std::string>> shown;
    SetAssertReporter([&](const std::string& caption, const std::string& text) { shown.emplace_back(caption, text); });

    // A false condition reports nothing and does not throw, so "before" is still logged next.
    AssertFail(false, "never");
    Log("before");
    EXPECT_EQ(AssertMessageOf([] { AssertFail(true, "eID is out of range"); }), "eID is out of range");
    // After an assert has fired, logging stays silent: only "before" reaches the console.
    Log("after");

    EXPECT_TRUE(ErrorFlag());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "ASSERT ERROR");
    EXPECT_EQ(shown[0].second, "eID is out of range");
    EXPECT_EQ(console.Lines(), std::vector<std::string>{"before"});

    // Restores the reporter, the console and the error flag so that later tests start clean.
    SetAssertReporter([](const std::string&, const std::string&) {});
    LogConsole::Instance() = nullptr;
    ErrorFlag() = false;
}

TEST(Assert, LogLinesAreVerbatimAndCut)
{
    LogConsole console;
    LogConsole::Instance() = &console;
    // The "%" survives, so the text is not treated as a format string.
    Log("100% sure");
    // 1500 characters come out as 1023.
    Log(std::string(1500, 'x'));
    // With the console disabled the line is dropped, so only two lines remain.
    console.enabled = false;
    Log("hidden");
    LogConsole::Instance() = nullptr;
    ASSERT_EQ(console.Lines().size(), 2u);
    EXPECT_EQ(console.Lines()[0], "100% sure");
    EXPECT_EQ(console.Lines()[1], std::string(1023, 'x'));
}

TEST(Assert, ComposeMessageJoinsPieces)
{
    // The output is replaced rather than appended to: "old" is gone.
    std::string out = "old";
    ComposeMessage(out, {"NO SYSTEM ", "class sX", " EXISTS"});
    EXPECT_EQ(out, "NO SYSTEM class sX EXISTS");
}

TEST(Assert, BoxesShowTheFaultBelowTheEnginesOwnText)
{
    std::vector<std::string> shown;
    SetAssertReporter([&](const std::string&, const std::string& text) { shown.push_back(text); });
    // An empty object, so reading "xPos" hits the missing-key path.
    rapidjson::Document empty;
    empty.Parse("{}");
    struct Case
    {
        const char* what;
        std::function<void()> raise;
        std::string message; // the assert's own text, first line of the box
        std::string box;
    };
    // For JSON faults the thrown message is "JSON ERROR", and the box adds a line naming the file
    // in scope. A plain assert has no detail, so its box is its message.
    const Case cases[] = {
        {"a file that cannot be used",
         [] {
             JsonFileScope scope("Resources/LogoScene.json");
             JsonAssertFail("cannot be opened");
         },
         "JSON ERROR", "JSON ERROR\nResources/LogoScene.json: cannot be opened"},
        {"a missing key",
         [&] {
             JsonFileScope scope("Resources/Level_1.json");
             Json::Int(empty, "xPos");
         },
         "JSON ERROR", "JSON ERROR\nResources/Level_1.json: \"xPos\" is missing"},
        {"no detail to give", [] { Assert("eID is out of range"); }, "eID is out of range", "eID is out of range"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        shown.clear();
        // The reporter must receive exactly one text per raise, the box text, while the thrown
        // message stays the short one.
        EXPECT_EQ(AssertMessageOf(c.raise), c.message);
        // The assert's box, then the entry's box for the same error.
        EXPECT_EQ(shown, std::vector<std::string>{c.box});
        EXPECT_EQ(BoxTextOf(c.raise), c.box);
    }
    // An exception the engine did not throw shows only its what() text.
    EXPECT_EQ(BoxText(std::runtime_error("disk full")), "disk full");
    SetAssertReporter([](const std::string&, const std::string&) {});
    ErrorFlag() = false;
}

// A thread the system would not start (std::thread and std::async say EAGAIN or ENOMEM) is memory
// running out; a system error of another kind keeps its own words, whatever its number.
TEST(Assert, AThreadRefusedForWantOfResourcesIsMemoryRunningOut)
{
    struct Case
    {
        const char* what;
        std::function<void()> raise;
        std::string box;
    };
    // Both places appear because the raise below runs inside two nested LoadingPlace scopes.
    const std::string memory = "OUT OF MEMORY\nThe game ran out of memory while loading the scene S.json, the third stage.";
    // Only EAGAIN or ENOMEM raised as a thread-start system error count as memory running out, in
    // the generic or the system category. The same EAGAIN in a filesystem error or in the iostream
    // category keeps its own words. Those cases get "The error came while loading" instead.
    const Case cases[] = {
        {"no thread (EAGAIN)", [] { throw std::system_error(EAGAIN, std::generic_category()); },
         memory + "\nThe system could not start a thread: Resource temporarily unavailable"},
        {"no memory for a thread (ENOMEM)", [] { throw std::system_error(ENOMEM, std::system_category()); },
         memory + "\nThe system could not start a thread: Cannot allocate memory"},
        {"memory itself", [] { throw std::bad_alloc(); }, memory},
        {"a refusal that is not for want of resources", [] { throw std::system_error(EACCES, std::generic_category()); },
         "Permission denied\nThe error came while loading the scene S.json, the third stage."},
        {"a file's EAGAIN (a lock held elsewhere)",
         [] { throw std::filesystem::filesystem_error("cannot lock", std::error_code(EAGAIN, std::generic_category())); },
         "filesystem error: cannot lock: Resource temporarily unavailable\n"
         "The error came while loading the scene S.json, the third stage."},
        {"the same number in another category (a stream's)",
         [] { throw std::system_error(EAGAIN, std::iostream_category()); },
         std::string(std::system_error(EAGAIN, std::iostream_category()).what()) +
             "\nThe error came while loading the scene S.json, the third stage."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string box;
        try
        {
            // The catch lies outside both scopes, so the box still names places whose objects have
            // already been destroyed during unwinding.
            const LoadingPlace scene("the scene S.json");
            const LoadingPlace stage("the third stage");
            c.raise();
        }
        catch (const std::exception& error)
        {
            box = BoxText(error);
        }
        EXPECT_EQ(box, c.box);
    }
}

// Memory running out while the game ends: the words that name where the loading stopped find no
// room, yet the box still says that memory ran out, and nothing escapes the report (out of the
// entry's last handler it would end the program by a signal).
TEST(Assert, TheEndingBoxSaysMemoryRanOutWhenEvenItsWordsFindNoRoom)
{
    // Cutting the address space is skipped under sanitizers.
    if (SanitizerBuild())
        SKIP_FOR_MACHINE(MachineReason::SanitizerBuild, "its runtime maps beyond any memory limit set here");
    // The lambda's result comes back in report.text; report.clean must hold, and report.ending is
    // printed when it does not.
    const ChildReport report = ReportOfChild([] {
        std::string shown;
        // Reserved before the cut so that appending the caption and text needs no further
        // allocation.
        shown.reserve(4096);
        SetAssertReporter([&shown](const std::string& caption, const std::string& text) {
            shown.append(caption).append(": ").append(text);
        });
        try
        {
            // A place too long to copy once the address space is cut.
            const LoadingPlace scene("the scene " + std::string(std::size_t{64} << 20, 'x') + ".json");
            throw std::bad_alloc();
        }
        catch (const std::bad_alloc& error)
        {
            if (!CutAddressSpace(std::size_t{8} << 20))
                return std::string("the address space could not be cut");
            ReportEndingError(error);
        }
        return shown;
    });
    ASSERT_TRUE(report.clean) << report.ending;
    // The caption comes first, then the memory line, with no line naming where the loading
    // stopped.
    EXPECT_EQ(report.text, "ERROR: OUT OF MEMORY\nThe game ran out of memory.");
}
