#include "engine/core/Assert.h"
#include "engine/platform/window/GlfwPlatform.h"
#include "engine/platform/window/Window.h"
#include "engine/os/window/WindowState.h"
#include "support/AssertCapture.h"
#include "support/MachineSkip.h"
#include "support/MemoryLimits.h"
#include "support/SavedVariable.h"

#include <gtest/gtest.h>
#include <GL/glew.h>
#include <new>
#include <string>
#include <GLFW/glfw3.h>
// Xlib's macros (None, Bool, Status) would break GoogleTest's headers: it comes after them.
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#include <X11/Xutil.h>

namespace
{
// Every test starts from the window values of a fresh program and ends with GLFW terminated.
struct WindowTest : testing::Test
{
    // The window's settings, as a game's Coordinator holds them.
    WindowSettings settings;

    void SetUp() override { WindowState::Reset(); }
    void TearDown() override
    {
        DestroyWindowContext();
        WindowState::Reset();
    }
};

std::string X11Title(GLFWwindow* window)
{
    XTextProperty property{};
    if (XGetWMName(glfwGetX11Display(), glfwGetX11Window(window), &property) == 0 || property.value == nullptr)
        return "";
    std::string title(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
    return title;
}
}

TEST_F(WindowTest, OpensAnOpenGL45CoreContextWithTheGamesTitle)
{
    settings = {1280, 720, false};
    ASSERT_TRUE(CreateWindowContext(settings, "Duskvane"));
    GLFWwindow* window = WindowState::window;
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(WindowState::glfwReady);
    EXPECT_EQ(settings.width, 1280);
    EXPECT_EQ(settings.height, 720);
    EXPECT_EQ(WindowState::title, "Duskvane");
    EXPECT_EQ(X11Title(window), "Duskvane");
    EXPECT_EQ(glfwGetCurrentContext(), window);
    EXPECT_EQ(glfwGetWindowMonitor(window), nullptr);
    EXPECT_EQ(glfwGetWindowAttrib(window, GLFW_RESIZABLE), GLFW_TRUE);

    GLint major = 0;
    GLint minor = 0;
    GLint profile = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_EQ(major, 4);
    EXPECT_EQ(minor, 5);
    EXPECT_NE(profile & GL_CONTEXT_CORE_PROFILE_BIT, 0);
    EXPECT_EQ(profile & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT, 0);
    EXPECT_NE(glCreateBuffers, nullptr);

    DestroyWindowContext();
    EXPECT_FALSE(WindowState::glfwReady);
    EXPECT_EQ(WindowState::window, nullptr);
}

TEST_F(WindowTest, AsksForTheFocusSoABareXServerGivesIt)
{
    settings = {640, 480, false};
    ASSERT_TRUE(CreateWindowContext(settings, "Duskvane"));
    GlfwPlatform platform;
    bool focused = false;
    for (int i = 0; i < 200 && !focused; ++i)
    {
        platform.PollEvents();
        focused = platform.IsWindowFocused();
        if (!focused)
            glfwWaitEventsTimeout(0.01);
    }
    EXPECT_TRUE(focused);
}

TEST_F(WindowTest, HintsLeftByAnEarlierWindowOfTheProcessDoNotCarryOver)
{
    // As the tests' own hidden context window leaves them.
    ASSERT_EQ(glfwInit(), GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    settings = {640, 480, false};
    ASSERT_TRUE(CreateWindowContext(settings, "Duskvane"));
    EXPECT_EQ(glfwGetWindowAttrib(WindowState::window, GLFW_VISIBLE), GLFW_TRUE);
}

TEST_F(WindowTest, AStoredSizeThatCannotBeUsedOpensAWindowThatFitsTheScreen)
{
    // The test server's screen is 1920 by 1080, without a window manager (so no frame).
    const struct
    {
        int width;
        int height;
        int openedWidth;
        int openedHeight;
    } cases[] = {{0, 0, 1920, 1080}, {-5, 720, 1920, 1080}, {99999, 1080, 1920, 1080}, {2560, 1440, 1920, 1080}};
    for (const auto& c : cases)
    {
        WindowState::Reset();
        settings = {c.width, c.height, false};
        ASSERT_TRUE(CreateWindowContext(settings, "Duskvane")) << c.width << "x" << c.height;
        int width = 0;
        int height = 0;
        glfwGetWindowSize(WindowState::window, &width, &height);
        EXPECT_EQ(width, c.openedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(height, c.openedHeight) << c.width << "x" << c.height;
        // The settings file keeps the stored size (a damaged one as the default), not the fitted one.
        const bool damaged = c.width <= 0 || c.width > 16384;
        EXPECT_EQ(settings.width, damaged ? 1920 : c.width);
        EXPECT_EQ(settings.height, damaged ? 1080 : c.height);
        DestroyWindowContext();
    }
}

TEST_F(WindowTest, FullScreenCoversTheMonitorAtItsOwnModeAndKeepsTheStoredSize)
{
    ASSERT_TRUE(CreateWindowContext(settings = {1280, 720}, "Duskvane"));
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(glfwGetWindowMonitor(WindowState::window), monitor);
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(WindowState::window, &width, &height);
    EXPECT_EQ(width, mode->width);
    EXPECT_EQ(height, mode->height);
    EXPECT_EQ(settings.width, 1280);
    EXPECT_EQ(settings.height, 720);

    ToggleFullscreen(settings);
    glfwGetWindowSize(WindowState::window, &width, &height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
}

// GLFW reports the cause of a failed window through its error callback, from inside
// glfwCreateWindow: the assert comes once GLFW has returned (an exception must not unwind through
// GLFW's C code), with GLFW's description, and GLFW stays usable for the next try.
TEST_F(WindowTest, AGlfwErrorBecomesAnAssertOnceGlfwHasReturned)
{
    // Started beforehand, GLFW keeps this unsupported hint through CreateWindowContext's own.
    ASSERT_EQ(glfwInit(), GLFW_TRUE);
    glfwWindowHint(GLFW_CONTEXT_ROBUSTNESS, 0x12345);
    const std::string message =
        AssertMessageOf([this] { CreateWindowContext(settings = {640, 480, false}, "Duskvane"); });
    EXPECT_EQ(message.rfind("GLFW error 65539: Invalid context robustness mode", 0), 0u) << message;
    EXPECT_EQ(WindowState::window, nullptr);
    EXPECT_TRUE(WindowState::pendingGlfwError.empty());
    EXPECT_TRUE(WindowState::glfwReady);

    glfwWindowHint(GLFW_CONTEXT_ROBUSTNESS, GLFW_NO_ROBUSTNESS);
    EXPECT_TRUE(CreateWindowContext(settings = {640, 480, false}, "Duskvane"));
}

// A start that fails inside glfwInit says why, in GLFW's words, below the engine's own line.
TEST_F(WindowTest, AFailedStartShowsGlfwsReason)
{
    const SavedVariable display("DISPLAY");
    unsetenv("DISPLAY");
    const std::string shown = BoxTextOf([this] { CreateWindowContext(settings = {640, 480, false}, "Duskvane"); });
    EXPECT_EQ(shown.rfind("GLFW init has failed - abort program!!!\nGLFW error 65544: X11: ", 0), 0u) << shown;
    EXPECT_NE(shown.find("DISPLAY"), std::string::npos) << shown;
    EXPECT_FALSE(WindowState::glfwReady);
}

// GLFW calls the error callback from its own C code, which no exception may cross: where memory
// runs out as the error is kept, the callback returns, and the next check raises memory running
// out.
TEST_F(WindowTest, MemoryRunningOutInTheErrorCallbackIsRaisedAfterGlfwReturns)
{
    if (SanitizerBuild())
        SKIP_FOR_MACHINE(MachineReason::SanitizerBuild, "its runtime maps beyond any address-space limit");
    const ChildReport report = ReportOfChild([] {
        const std::string description(std::size_t{64} << 20, 'x');
        if (!CutAddressSpace(std::size_t{8} << 20))
            return std::string("the address space could not be cut");
        try
        {
            GlfwErrorCallback(GLFW_OUT_OF_MEMORY, description.c_str());
        }
        catch (...)
        {
            return std::string("the callback threw");
        }
        try
        {
            RaisePendingGlfwError();
        }
        catch (const std::bad_alloc&)
        {
            return std::string("memory ran out");
        }
        catch (const std::exception& error)
        {
            return std::string("raised: ") + error.what();
        }
        return std::string("nothing raised");
    });
    ASSERT_TRUE(report.clean) << report.ending;
    EXPECT_EQ(report.text, "memory ran out");
}

TEST_F(WindowTest, LaterErrorsWaitForTheNextCheck)
{
    settings = {640, 480, false};
    ASSERT_TRUE(CreateWindowContext(settings, "Duskvane"));
    glfwWindowHint(0x7FFFFFFF, 0);
    EXPECT_EQ(WindowState::pendingGlfwError.rfind("GLFW error 65539: ", 0), 0u) << WindowState::pendingGlfwError;
    glfwWindowHint(0x7FFFFFFE, 0);
    const std::string message = AssertMessageOf([] { GlfwPlatform().PollEvents(); });
    EXPECT_EQ(message.rfind("GLFW error 65539: Invalid window hint", 0), 0u) << message;
    EXPECT_EQ(AssertMessageOf([] { RaisePendingGlfwError(); }), "");
}

// Without a window manager a full-screen window cannot be iconified (as GLFW tries when another
// window takes the focus): the refusal is told once on the standard error output and the game
// plays on. The same error while the window is being made is an assert.
TEST_F(WindowTest, ARefusalWhileTheGameRunsIsToldOnceAndPlayGoesOn)
{
    ASSERT_TRUE(CreateWindowContext(settings = {1920, 1080}, "Duskvane"));
    ASSERT_EQ(glfwGetWindowMonitor(WindowState::window), glfwGetPrimaryMonitor());
    GlfwPlatform platform;
    testing::internal::CaptureStderr();
    std::string asserted;
    for (int i = 0; i < 3; ++i)
    {
        glfwIconifyWindow(WindowState::window);
        asserted += AssertMessageOf([&] { platform.PollEvents(); });
    }
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(asserted, "");
    const std::string refusal = "GLFW error 65544: X11: Iconification of full screen windows requires a WM that "
                                "supports EWMH full screen";
    ASSERT_NE(told.find(refusal), std::string::npos) << told;
    EXPECT_EQ(told.find(refusal, told.find(refusal) + 1), std::string::npos) << "told more than once:\n" << told;
    EXPECT_NE(WindowState::window, nullptr);
    EXPECT_EQ(glfwGetWindowMonitor(WindowState::window), glfwGetPrimaryMonitor());

    // Still usable: it goes back to a window at its stored size.
    ToggleFullscreen(settings);
    int width = 0;
    int height = 0;
    glfwGetWindowSize(WindowState::window, &width, &height);
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1080);
}

// Once the game runs, only the refusals seen in play are told and let go; any other error GLFW
// reports, of a harmless-looking kind or not, ends the game with its words.
TEST_F(WindowTest, AfterStartEveryOtherErrorIsAnAssert)
{
    ASSERT_TRUE(CreateWindowContext(settings = {640, 480, false}, "Duskvane"));
    constexpr int CursorUnavailable = 0x0001000B;
    constexpr int FeatureUnavailable = 0x0001000C;
    constexpr int FeatureUnimplemented = 0x0001000D;
    const struct
    {
        int code;
        const char* description;
    } errors[] = {
        {GLFW_PLATFORM_ERROR, "X11: Failed to query the window's frame"},
        {GLFW_PLATFORM_ERROR, "X11: Iconification of a window"},
        {GLFW_FORMAT_UNAVAILABLE, "X11: Failed to convert selection to string"},
        {CursorUnavailable, "X11: Standard cursor shape unavailable"},
        {FeatureUnavailable, "X11: Raw mouse motion not supported"},
        {FeatureUnimplemented, "X11: Window attention request not implemented"},
        {GLFW_INVALID_VALUE, "Invalid window size 0x0"},
    };
    for (const auto& error : errors)
    {
        SCOPED_TRACE(error.description);
        GlfwErrorCallback(error.code, error.description);
        EXPECT_EQ(AssertMessageOf([] { RaisePendingGlfwError(); }),
                  "GLFW error " + std::to_string(error.code) + ": " + error.description);
    }
    const std::string refusal = "X11: Iconification of full screen windows requires a WM that supports EWMH full screen";
    testing::internal::CaptureStderr();
    GlfwErrorCallback(GLFW_PLATFORM_ERROR, refusal.c_str());
    EXPECT_EQ(AssertMessageOf([] { RaisePendingGlfwError(); }), "");
    testing::internal::GetCapturedStderr();
}

TEST_F(WindowTest, ToggleFullscreenMovesTheWindowToTheMonitorAndBack)
{
    settings = {1920, 1080, false};
    ASSERT_TRUE(CreateWindowContext(settings, "Duskvane"));
    GLFWwindow* window = WindowState::window;

    ToggleFullscreen(settings);
    EXPECT_TRUE(settings.fullScreen);
    EXPECT_EQ(glfwGetWindowMonitor(window), glfwGetPrimaryMonitor());

    ToggleFullscreen(settings);
    EXPECT_FALSE(settings.fullScreen);
    EXPECT_EQ(glfwGetWindowMonitor(window), nullptr);
    int width = 0;
    int height = 0;
    glfwGetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1080);
    // The settings size is kept through both switches.
    EXPECT_EQ(settings.width, 1920);
    EXPECT_EQ(settings.height, 1080);
}

TEST_F(WindowTest, OpensFullScreenOnThePrimaryMonitorAndKeepsTheFocus)
{
    ASSERT_TRUE(CreateWindowContext(settings = {1920, 1080}, "Duskvane"));
    EXPECT_EQ(glfwGetWindowMonitor(WindowState::window), glfwGetPrimaryMonitor());
    // Taking the focus from the pointer must not make the full-screen window try to iconify,
    // which fails without a window manager.
    GlfwPlatform platform;
    for (int i = 0; i < 20; ++i)
    {
        ASSERT_EQ(AssertMessageOf([&] { platform.PollEvents(); }), "");
        glfwWaitEventsTimeout(0.01);
    }
    EXPECT_TRUE(platform.IsWindowFocused());
    EXPECT_EQ(glfwGetWindowAttrib(WindowState::window, GLFW_ICONIFIED), GLFW_FALSE);
}

TEST(Window, ToggleFullscreenWithoutAWindowOnlyFlipsTheFlag)
{
    WindowState::Reset();
    WindowSettings settings;
    ToggleFullscreen(settings);
    EXPECT_FALSE(settings.fullScreen);
    ToggleFullscreen(settings);
    EXPECT_TRUE(settings.fullScreen);
}

TEST(Window, ScrollKeepsWholeNotchesTruncatedTowardZero)
{
    const struct
    {
        double offset;
        int stored;
    } cases[] = {{1.0, 1}, {-1.0, -1}, {0.4, 0}, {-0.4, 0}, {2.7, 2}, {-2.7, -2}};
    for (const auto& c : cases)
    {
        OnScroll(nullptr, 5.0, c.offset);
        EXPECT_EQ(WindowState::wheelOffset, c.stored) << c.offset;
    }
    WindowState::Reset();
}
