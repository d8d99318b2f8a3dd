// The four levels at their busiest (bench/BusiestLevel.h), in a real 1920 by 1080 window on the
// software renderer: every soldier made invulnerable with endless ammunition and explosives, every
// zombie made invulnerable, roused and sent after the nearest soldier, and a grenade or molotov
// thrown every 45 frames, so the squad shoots without pause while zombies claw at it and fire
// burns. After the
// crowd has closed in, each frame is measured twice over: the systems' updates without the
// drawing (input to fonts, then the frame's pause and destroy queues; targets 2 ms; on the clock
// and as the main thread's processor time, after the last frame's drawing has ended), and the whole
// frame from swap to swap (target 16.7 ms). Counters give the medians in milliseconds with what
// the frames held (zombies chasing or attacking, soldiers shooting, explosives and damage areas
// alive, entities) and the resident memory with the level running (target 256 MB).
// The busiest frames are also drawn in turns with and without the renderer's cut of what later
// opaque rectangles cover, with the fragments each frame writes per pixel of the window.
// Entering a level is measured from a game on the level select, as the transition does it: the
// third resource stage, then the scene swap at the end of one frame (target 300 ms).
// Run under Xvfb from a Release build folder (the game's assets are read from it):
//   xvfb-run -a -s "-screen 0 1920x1080x24" ./bench/bench_LevelBench
// DUSKVANE_BUSY_FRAMES sets the measured frames per level (default 240).
#include "bench/BusiestLevel.h"
#include "engine/core/Coordinator.h"
#include "engine/platform/assets/ResourceManager.h"
#include "engine/platform/window/Window.h"
#include "engine/platform/audio/AudioOutputMode.h"
#include "engine/os/window/WindowState.h"
#include "engine/renderer/sRendererSystem.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>
// Last: Xlib's macros would break the headers above.
#include <X11/Xlib.h>

namespace
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

double Milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The processor time the calling thread has used, in milliseconds.
double ThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1.0e3 + static_cast<double>(now.tv_nsec) * 1.0e-6;
}

int FromEnvironment(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

// A "VmRSS:" or "VmHWM:" line of /proc/self/status in megabytes.
double StatusMegabytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return static_cast<double>(std::stol(line.substr(field.size()))) / 1024.0;
    return 0.0;
}

// The window, the build folder and a folder for settings files, once per run.
struct Stage
{
    fs::path folder;
    std::string problem;
    Display* keepAlive = nullptr;

    Stage()
    {
        const fs::path self = fs::read_symlink("/proc/self/exe");
        fs::current_path(self.parent_path().parent_path());
        if (!fs::exists("Resources/images"))
        {
            problem = "no generated assets in the build folder";
            return;
        }
        folder = fs::temp_directory_path() / ("duskvane-levels-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        DefaultAudioOutputMode() = AudioOutputMode::Silent;
        // An X server resets when its last client leaves, and each game's shut-down closes GLFW's
        // connection: one connection of our own keeps the server up between games.
        keepAlive = XOpenDisplay(nullptr);
        if (!OpenWindow())
            problem = "no window (run under Xvfb)";
    }

    // A game's shut-down closes the window with GLFW: the next game gets a new one.
    static bool OpenWindow()
    {
        if (WindowState::window != nullptr)
            return true;
        // Opened before the game that plays in it, so it keeps settings of its own.
        static WindowSettings windowed{1920, 1080, false};
        if (!CreateWindowContext(windowed, "LevelBench"))
            return false;
        // Frames are timed as fast as they come, not paced by the display; the renderer swaps as
        // in the entry.
        glfwSwapInterval(0);
        WindowState::showLastFrame = glfwSwapBuffers;
        return true;
    }
    ~Stage()
    {
        if (keepAlive != nullptr)
            XCloseDisplay(keepAlive);
        if (!folder.empty())
            fs::remove_all(folder);
    }
};

Stage& TheStage()
{
    static Stage stage;
    return stage;
}

using busiest::Battle;
using busiest::Crowd;
using busiest::Game;

// The milliseconds of one frame's updates without the drawing: on the clock, and on the main
// thread's own processor time (what the updates cost, whatever else the machine runs).
struct UpdateTimes
{
    double wall = 0.0;
    double thread = 0.0;
};

// One frame as Coordinator::Update runs it (the window is in front; no scene swap comes), with the
// systems' updates timed apart from the drawing.
UpdateTimes TimedFrameWithoutDrawing(Game& game)
{
    // The software renderer may still be shading the last frame on its own threads: let it finish
    // first, so that the updates do not share the processors with it.
    glFinish();
    game.Tick();
    Coordinator& c = *game.coordinator;
    const Clock::time_point started = Clock::now();
    const double threadStarted = ThreadMilliseconds();
    Clock::time_point drawStart = started;
    Clock::time_point drawEnd = started;
    double threadDrawStart = threadStarted;
    double threadDrawEnd = threadStarted;
    c.SystemManager.ForEachSystem([&](const std::string& name, sSystemBase& system) {
        const bool drawing = name.find("sRendererSystem") != std::string::npos;
        if (drawing)
        {
            drawStart = Clock::now();
            threadDrawStart = ThreadMilliseconds();
        }
        system.Update(c);
        if (drawing)
        {
            threadDrawEnd = ThreadMilliseconds();
            drawEnd = Clock::now();
        }
    });
    c.PauseQueue.Apply(c);
    c.ProcessDestroyedEntities();
    UpdateTimes spent;
    spent.thread = ThreadMilliseconds() - threadStarted - (threadDrawEnd - threadDrawStart);
    spent.wall = Milliseconds(started, Clock::now()) - Milliseconds(drawStart, drawEnd);
    // The drawing goes on on the renderer's threads; let it end outside the timing.
    glFinish();
    return spent;
}

// Whether the stage opened and the level is authored; else the case is skipped, saying which.
bool Ready(benchmark::State& state, const Stage& stage, const std::string& level)
{
    if (!stage.problem.empty())
    {
        state.SkipWithError(stage.problem.c_str());
        return false;
    }
    if (!fs::exists(level))
    {
        state.SkipWithError((level + " is not authored yet").c_str());
        return false;
    }
    return true;
}

void Busiest(benchmark::State& state, const std::string& level)
{
    Stage& stage = TheStage();
    if (!Ready(state, stage, level))
        return;
    const int frames = FromEnvironment("DUSKVANE_BUSY_FRAMES", 240);
    std::vector<double> updates;
    std::vector<double> updatesOnThread;
    std::vector<double> wholeFrames;
    Crowd crowd;
    double resident = 0.0;
    for (auto _ : state)
    {
        Stage::OpenWindow();
        auto game = busiest::LevelGame(stage.folder, level);
        Battle battle(*game);
        busiest::PlayToBusiest(*game, battle);
        for (int i = 0; i < frames; ++i)
        {
            const UpdateTimes spent = TimedFrameWithoutDrawing(*game);
            updates.push_back(spent.wall);
            updatesOnThread.push_back(spent.thread);
            battle.Frame();
        }
        Clock::time_point last = Clock::now();
        for (int i = 0; i < frames; ++i)
        {
            battle.Frame();
            const Clock::time_point now = Clock::now();
            wholeFrames.push_back(Milliseconds(last, now));
            last = now;
        }
        crowd = battle.Count();
        resident = StatusMegabytes("VmRSS:");
    }
    state.counters["update_ms"] = Median(updates);
    state.counters["update_cpu_ms"] = Median(updatesOnThread);
    state.counters["frame_ms"] = Median(wholeFrames);
    state.counters["resident_MB"] = resident;
    state.counters["hunting"] = crowd.hunting;
    state.counters["shooting"] = crowd.shooting;
    state.counters["explosives"] = crowd.explosives;
    state.counters["areas"] = crowd.areas;
    state.counters["entities"] = crowd.entities;
}

// The level at its busiest, drawn in turns with and without the renderer's cut of what later
// opaque rectangles cover (RendererOptions::cutCoveredParts): the whole frame from swap to swap,
// and the fragments the frame's draws write (the light cache's pass included) over the window's
// pixels, counted by an occlusion query around one more frame of each turn. The counters give the
// medians of the turns.
void Overdraw(benchmark::State& state, const std::string& level)
{
    Stage& stage = TheStage();
    if (!Ready(state, stage, level))
        return;
    const int turns = FromEnvironment("DUSKVANE_OVERDRAW_TURNS", 8);
    std::vector<double> frameMs[2];
    std::vector<double> fragments[2];
    for (auto _ : state)
    {
        Stage::OpenWindow();
        auto game = busiest::LevelGame(stage.folder, level);
        Battle battle(*game);
        busiest::PlayToBusiest(*game, battle);
        sRendererSystem* renderer = game->coordinator->GetSystem<sRendererSystem>();
        int width = 0;
        int height = 0;
        glfwGetFramebufferSize(WindowState::window, &width, &height);
        GLuint query = 0;
        glCreateQueries(GL_SAMPLES_PASSED, 1, &query);
        for (int turn = 0; turn < 2 * turns && renderer != nullptr; ++turn)
        {
            // Cut first in one round, whole first in the next.
            const int cut = (turn + turn / 2) % 2;
            renderer->options.cutCoveredParts = cut == 1;
            for (int i = 0; i < 3; ++i)
                battle.Frame();
            std::vector<double> times;
            Clock::time_point last = Clock::now();
            for (int i = 0; i < 15; ++i)
            {
                battle.Frame();
                const Clock::time_point now = Clock::now();
                times.push_back(Milliseconds(last, now));
                last = now;
            }
            frameMs[cut].push_back(Median(times));
            glBeginQuery(GL_SAMPLES_PASSED, query);
            battle.Frame();
            glEndQuery(GL_SAMPLES_PASSED);
            GLuint64 written = 0;
            glGetQueryObjectui64v(query, GL_QUERY_RESULT, &written);
            fragments[cut].push_back(static_cast<double>(written) / std::max(1.0, static_cast<double>(width) * height));
        }
        glDeleteQueries(1, &query);
        if (renderer != nullptr)
            renderer->options.cutCoveredParts = true;
    }
    state.counters["frame_ms_cut"] = Median(frameMs[1]);
    state.counters["frame_ms_whole"] = Median(frameMs[0]);
    state.counters["fragments_per_pixel_cut"] = Median(fragments[1]);
    state.counters["fragments_per_pixel_whole"] = Median(fragments[0]);
}

void EnterLevel(benchmark::State& state, const std::string& level)
{
    Stage& stage = TheStage();
    if (!Ready(state, stage, level))
        return;
    std::vector<double> entries;
    for (auto _ : state)
    {
        // The level select, as the player reaches it, with the second stage loaded.
        Stage::OpenWindow();
        Game game(stage.folder, "Resources/LevelSelect.json");
        Coordinator& c = *game.coordinator;
        c.ResourceManager.LoadStage2(c);
        game.Frame();
        glFinish();
        const Clock::time_point started = Clock::now();
        c.ResourceManager.LoadStage3(c);
        c.PendingScene = level;
        game.Frame();
        glFinish();
        entries.push_back(Milliseconds(started, Clock::now()));
    }
    state.counters["enter_ms"] = Median(entries);
}

const char* const Levels[] = {"Resources/Level_AbandonedHouse.json", "Resources/Level_Farmhouse.json",
                              "Resources/Level_Warehouse.json", "Resources/Level_TownHall.json"};

void RegisterAll()
{
    for (const char* level : Levels)
    {
        const std::string name = fs::path(level).stem().string();
        benchmark::RegisterBenchmark(("Busiest/" + name).c_str(), Busiest, std::string(level))
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    for (const char* level : Levels)
    {
        const std::string name = fs::path(level).stem().string();
        benchmark::RegisterBenchmark(("Overdraw/" + name).c_str(), Overdraw, std::string(level))
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    for (const char* level : Levels)
    {
        const std::string name = fs::path(level).stem().string();
        benchmark::RegisterBenchmark(("EnterLevel/" + name).c_str(), EnterLevel, std::string(level))
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    }
}

const bool Registered = (RegisterAll(), true);
}
