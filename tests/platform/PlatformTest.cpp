/*
 * Tests the platform seam: which platform object CurrentPlatform returns as
 * ScriptedPlatform::Install, InstallPlatform, InstallGlfwPlatform and ResetPlatform are called,
 * and what each kind answers for clock, keys, cursor, focus, wheel and message boxes. Each test
 * that installs a scripted platform resets it before ending, so later tests get the program's own
 * platform back. The last test ends with a GlfwPlatform installed as the program's own, which is
 * the state the first test finds.
 */
#include "engine/core/Assert.h"
#include "engine/platform/window/GlfwPlatform.h"
#include "engine/os/window/WindowState.h"
#include "support/AssertCapture.h"
#include "support/ScriptedPlatform.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

TEST(Platform, ScriptedPlatformStandsInUntilReset)
{
    ScriptedPlatform& scripted = ScriptedPlatform::Install();
    EXPECT_EQ(&CurrentPlatform(), &scripted);

    // Asserts reach the user through the current platform's message box.
    ResetAssertReporter();
    // The flag is cleared before and after, so whatever the assert does to it, the test leaves it
    // false.
    ErrorFlag() = false;
    EXPECT_EQ(AssertMessageOf([] { Assert("DOUBLE REGISTRATION"); }), "DOUBLE REGISTRATION");
    ReportToUser("ERROR", "DOUBLE REGISTRATION");
    // The assert's box comes first, titled ASSERT ERROR, then the direct report, in call order.
    // Capturing the assert's message does not keep it from reaching the box.
    const std::vector<std::pair<std::string, std::string>> expected = {{"ASSERT ERROR", "DOUBLE REGISTRATION"},
                                                                        {"ERROR", "DOUBLE REGISTRATION"}};
    EXPECT_EQ(scripted.messageBoxes, expected);
    // A reporter that does nothing, so asserts raised later in this process open no box.
    SetAssertReporter([](const std::string&, const std::string&) {});
    ErrorFlag() = false;

    // ResetPlatform drops the scripted platform and brings back the program's own, which is a
    // GlfwPlatform in this test program.
    ResetPlatform();
    EXPECT_NE(dynamic_cast<GlfwPlatform*>(&CurrentPlatform()), nullptr);
}

TEST(Platform, ScriptedClockKeysCursorFocusAndWheel)
{
    ScriptedPlatform& platform = ScriptedPlatform::Install();
    // Each Now call returns the scripted time and then advances it by one frame length: 0 first,
    // then FrameSeconds.
    EXPECT_EQ(platform.Now(), 0.0);
    EXPECT_EQ(platform.Now(), ScriptedPlatform::FrameSeconds);
    platform.SetTime(10.0);
    // With a frame length of zero the clock stands still, so two calls both read 10.
    platform.SetFrameLength(0.0);
    EXPECT_EQ(platform.Now(), 10.0);
    EXPECT_EQ(platform.Now(), 10.0);

    // A fresh scripted platform reports a focused window.
    EXPECT_TRUE(platform.IsWindowFocused());
    platform.SetKeyDown('W', true);
    EXPECT_TRUE(platform.IsKeyDown('W'));
    EXPECT_FALSE(platform.IsKeyDown('S'));

    ClientPoint point;
    // SetCursor sets what CursorPosition writes. After SetCursorAvailable(false) the call returns
    // false.
    platform.SetCursor(12, 34);
    ASSERT_TRUE(platform.CursorPosition(point));
    EXPECT_EQ(point.x, 12);
    EXPECT_EQ(point.y, 34);
    platform.SetCursorAvailable(false);
    EXPECT_FALSE(platform.CursorPosition(point));

    WindowState::wheelOffset = 0;
    // Scroll only queues the wheel step. It reaches the shared WindowState::wheelOffset at the
    // next PollEvents, as -1.
    platform.Scroll(-1.0);
    EXPECT_EQ(WindowState::wheelOffset, 0);
    platform.PollEvents();
    EXPECT_EQ(WindowState::wheelOffset, -1);
    // WindowState is shared static state, so it is cleared before the platform is reset.
    WindowState::Reset();
    ResetPlatform();
}

// The scripted platform holds physical keys and answers every virtual-key poll through the game
// platform's table: virtual keys sharing a key (16 either Shift, 160 left Shift) see it alike.
TEST(Platform, ScriptedKeysArePhysicalAndEveryVirtualKeySharingOneSeesIt)
{
    // One scripted input step, with the virtual keys expected down and latched afterwards. Any
    // polled key not listed must read false for both.
    struct Case
    {
        const char* what;
        std::function<void(ScriptedPlatform&)> script;
        // Virtual keys read down, and latched by the next poll.
        std::vector<int> down;
        std::vector<int> latched;
    };
    // Right Shift, set by its GLFW key, shows only through 16 and not 160. A press between polls
    // latches the key without leaving it down.
    const Case cases[] = {
        {"Shift held", [](ScriptedPlatform& p) { p.SetKeyDown(16, true); }, {16, 160}, {}},
        {"left Shift held", [](ScriptedPlatform& p) { p.SetKeyDown(160, true); }, {16, 160}, {}},
        {"right Shift held", [](ScriptedPlatform& p) { p.SetGlfwKeyDown(GLFW_KEY_RIGHT_SHIFT, true); }, {16}, {}},
        {"Shift tapped between polls", [](ScriptedPlatform& p) { p.PressBetweenPolls(16); }, {}, {16, 160}},
        {"Control tapped", [](ScriptedPlatform& p) { p.PressBetweenPolls(17); }, {}, {17}},
        {"left button held and tapped",
         [](ScriptedPlatform& p) {
             p.SetKeyDown(1, true);
             p.PressBetweenPolls(1);
         },
         {1},
         {1}},
    };
    // Keys polled in every case. Each must match the case's lists exactly, for both down and
    // latched.
    const int polled[] = {1, 2, 16, 17, 18, 160, 'A'};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh scripted platform per case, so no key from an earlier case stays held.
        ScriptedPlatform& platform = ScriptedPlatform::Install();
        c.script(platform);
        // The poll latches keys pressed since the last poll. Without it KeyPressLatched would read
        // false.
        platform.PollEvents();
        for (int key : polled)
        {
            const auto listed = [key](const std::vector<int>& keys) {
                return std::find(keys.begin(), keys.end(), key) != keys.end();
            };
            EXPECT_EQ(platform.IsKeyDown(key), listed(c.down)) << "virtual key " << key;
            EXPECT_EQ(platform.KeyPressLatched(key), listed(c.latched)) << "virtual key " << key;
        }
        ResetPlatform();
    }

    // A key the game never reads (Enter) changes nothing the game reads.
    ScriptedPlatform& platform = ScriptedPlatform::Install();
    // 13 is held and tapped, yet neither it nor any polled key reads down or latched.
    platform.SetKeyDown(13, true);
    platform.PressBetweenPolls(13);
    platform.PollEvents();
    for (int key : polled)
        EXPECT_FALSE(platform.IsKeyDown(key) || platform.KeyPressLatched(key)) << "virtual key " << key;
    EXPECT_FALSE(platform.IsKeyDown(13));
    ResetPlatform();
}

TEST(Platform, GlfwPlatformWithoutAWindowSeesNothing)
{
    WindowState::Reset();
    // Without a window every query answers false. The two hide calls are only checked to return.
    GlfwPlatform platform;
    ClientPoint point;
    EXPECT_FALSE(platform.IsKeyDown(1));
    EXPECT_FALSE(platform.IsKeyDown('A'));
    EXPECT_FALSE(platform.CursorPosition(point));
    EXPECT_FALSE(platform.IsWindowFocused());
    platform.PollEvents();
    EXPECT_FALSE(platform.IsKeyDown(1));
    EXPECT_FALSE(platform.KeyPressLatched(1));
    platform.HideSystemCursor();
    platform.HideConsoleWindow();
}

// The seam knows no platform of its own: until a program installs one, a stand-in with no window
// answers, whose box is its lines on stderr; the program's own comes back at every reset.
TEST(Platform, BeforeAProgramInstallsItsPlatformAStandInWithoutAWindowAnswers)
{
    // Passing null removes the program's own platform, leaving the built-in fallback, which is not
    // a GlfwPlatform.
    InstallPlatform(nullptr);
    Platform& standIn = CurrentPlatform();
    EXPECT_EQ(dynamic_cast<GlfwPlatform*>(&standIn), nullptr);
    standIn.PollEvents();
    ClientPoint point;
    int width = 0;
    int height = 0;
    EXPECT_FALSE(standIn.IsKeyDown(1) || standIn.KeyPressLatched(1) || standIn.IsWindowFocused());
    EXPECT_FALSE(standIn.CursorPosition(point) || standIn.FramebufferSize(width, height));
    // The fallback's clock never goes back between two reads.
    const double before = standIn.Now();
    EXPECT_LE(before, standIn.Now());
    // PressDrops counts up by exactly one for the message box shown below.
    const std::uint64_t drops = standIn.PressDrops();
    // The fallback's box writes the title, a colon, a space and the text as one line on stderr.
    testing::internal::CaptureStderr();
    standIn.ShowMessageBox("ASSERT ERROR", "DOUBLE REGISTRATION");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ASSERT ERROR: DOUBLE REGISTRATION\n");
    EXPECT_EQ(standIn.PressDrops(), drops + 1);

    // A platform set over it goes at a reset, back to the program's own.
    ScriptedPlatform::Install();
    // With no program platform installed, a reset after a scripted install lands on the fallback
    // again.
    ResetPlatform();
    EXPECT_EQ(dynamic_cast<GlfwPlatform*>(&CurrentPlatform()), nullptr);

    // InstallGlfwPlatform makes a GlfwPlatform the program's own, so later resets, here and in the
    // following tests, return to it.
    InstallGlfwPlatform();
    Platform* installed = &CurrentPlatform();
    EXPECT_NE(dynamic_cast<GlfwPlatform*>(installed), nullptr);
    ScriptedPlatform::Install();
    ResetPlatform();
    EXPECT_NE(dynamic_cast<GlfwPlatform*>(&CurrentPlatform()), nullptr);
}
