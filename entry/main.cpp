#include "engine/core/Assert.h"
#include "engine/core/Coordinator.h"
#include "engine/core/FrameClock.h"
#include "engine/core/SanitizerSuppressions.h"
#include "engine/platform/settings/SettingsFile.h"
#include "engine/platform/window/GlfwPlatform.h"
#include "engine/platform/window/Window.h"
#include "engine/os/seam/CloseSignals.h"
#include "engine/os/files/GameFolder.h"
#include "engine/os/memory/AddressSpace.h"
#include "engine/os/messagebox/MessageBox.h"
#include "engine/os/messagebox/MessageBoxProgram.h"
#include "engine/os/seam/Platform.h"
#include "engine/os/seam/SessionBus.h"
#include "engine/os/window/WindowState.h"
#include "engine/startup/GameStartUp.h"
#include "game/flow/GameServices.h"

#include <GLFW/glfw3.h>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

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
// Runs until the window is asked to close (its close button, a behaviour, or SIGTERM/SIGINT).
// Pacing comes from the buffer swap, which the renderer makes just before it draws each frame.
void RunFrameLoop(Coordinator& coordinator)
{
    FrameClock clock;
    WindowState::showLastFrame = glfwSwapBuffers;
    while (!glfwWindowShouldClose(WindowState::window))
    {
        RunFrame(coordinator, clock);
        RaisePendingGlfwError();
        if (TakeCloseSignal())
            glfwSetWindowShouldClose(WindowState::window, GLFW_TRUE);
    }
}
}

int main(int argc, char** argv)
{
    // Started by the game itself to draw one box, where the box program cannot be started.
    if (argc > 0 && StartedAsMessageBoxProgram(argv[0]))
        return RunMessageBoxProgram(argc, argv);
    // The game runs on GLFW: everything from here on that asks the operating system (an assert's
    // box among them) asks it through the GLFW platform.
    InstallGlfwPlatform();
    // Both change the environment, so they come before any thread starts.
    DeclineSessionBusAutoLaunch();
    FitDriverThreadsToAddressSpace();
    // The game's data lies beside the program, wherever it was started from.
    UseProgramFolderAsGameFolder();
    InstallCloseSignalHandlers();
    // The box that says memory ran out must still find room to show.
    HoldRoomForMessageBoxes();
    // A box shows even where the box program beside the game is missing.
    DrawMessageBoxesItselfWhenNeeded();
    CurrentPlatform().HideConsoleWindow();
    auto coordinator = std::make_unique<Coordinator>();
    coordinator->UseGame(std::make_unique<GameServices>());

    int exitCode = EXIT_SUCCESS;
    try
    {
        RegisterEngine(*coordinator);
        if (!StartGame(*coordinator, {}))
        {
            // Nothing was started that needs undoing, and the settings stay as they were. A game
            // already running on the same settings has said so in its box.
            if (!coordinator->Settings.heldByAnotherGame)
                std::printf("Unable to create OpenGL context\n");
            return EXIT_FAILURE;
        }
        RunFrameLoop(*coordinator);
    }
    catch (const std::exception& error)
    {
        // The assert has shown its own message; this one says the game ends because of it.
        ReportEndingError(error);
        exitCode = EXIT_FAILURE;
    }
    // Also after an assert: the settings are written (once the first scene ran), then
    // everything is released.
    if (!coordinator->ShutDown())
        exitCode = EXIT_FAILURE;
    return exitCode;
}
