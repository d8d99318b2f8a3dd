// The four levels at their busiest, in a real 1920 by 1080 window on the software renderer:
// every soldier made invulnerable with endless ammunition and explosives, every zombie made
// invulnerable, roused and sent after the nearest soldier, and a grenade or molotov thrown every
// 45 frames, so the squad shoots without pause while zombies claw at it and fire burns. After the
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
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/core/FrameClock.h"
#include "engine/core/GameStartUp.h"
#include "engine/core/sBehaviourSystem.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowState.h"
#include "engine/platform/audio/AudioOutputMode.h"
#include "engine/renderer/sRendererSystem.h"
#include "engine/systems/sIdentifierSystem.h"
#include "game/flow/GameServices.h"
#include "game/flow/PublishedInstances.h"
#include "game/flow/bGameLogic.h"
#include "game/squad/bAOEdamage.h"
#include "game/squad/bExplosives.h"
#include "game/squad/bPlayerBehaviour.h"
#include "game/squad/bZombieBehaviour.h"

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
        WindowState::fullScreen = false;
        if (!CreateWindowContext(1920, 1080, "LevelBench"))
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

// The game started as the entry starts it, on a scene of the settings, with a clock that moves
// one fixed step per frame so every frame simulates exactly once.
class Game
{
public:
    explicit Game(const std::string& startingScene) : coordinator(std::make_unique<Coordinator>())
    {
        Stage::OpenWindow();
        const fs::path settings = TheStage().folder / "settings.json";
        std::ofstream(settings) << R"({ "wWidth": 1920, "wHeight": 1080, "StartingLevel": ")" << startingScene
                                << R"(", "PrefabJSON": "Resources/Prefab.json", "PeformanceOutput": false,
                                      "EnableFullScreen": false, "Mute": true })";
        coordinator->UseGame(std::make_unique<GameServices>());
        RegisterEngine(*coordinator);
        // The window is the benchmark's: the game draws into it.
        StartGame(*coordinator, {settings, false});
    }
    ~Game() { coordinator->ShutDown(); }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void Frame()
    {
        clock.Tick(now, *coordinator);
        now += FrameClock::FixedStep;
        coordinator->Update();
    }

    // The milliseconds of one frame's updates without the drawing: on the clock, and on the main
    // thread's own processor time (what the updates cost, whatever else the machine runs).
    struct UpdateTimes
    {
        double wall = 0.0;
        double thread = 0.0;
    };

    // One frame as Coordinator::Update runs it (the window is in front; no scene swap comes),
    // with the systems' updates timed apart from the drawing.
    UpdateTimes TimedFrameWithoutDrawing()
    {
        // The software renderer may still be shading the last frame on its own threads: let it
        // finish first, so that the updates do not share the processors with it.
        glFinish();
        clock.Tick(now, *coordinator);
        now += FrameClock::FixedStep;
        Coordinator& c = *coordinator;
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

    std::unique_ptr<Coordinator> coordinator;

private:
    FrameClock clock;
    double now = 1.0;
};

std::vector<Entity> Tagged(Coordinator& c, const std::string& tag)
{
    const std::set<Entity> found = c.GetSystem<sIdentifierSystem>()->FindEntitiesWithTag(c, tag);
    return {found.begin(), found.end()};
}

Vector2 PositionOf(Coordinator& c, Entity entity)
{
    const Transform* place = c.GetComponent<Transform>(entity);
    return place != nullptr ? place->position : Vector2{};
}

float Distance(Vector2 a, Vector2 b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// What a busy frame holds.
struct Crowd
{
    int hunting = 0;
    int shooting = 0;
    int explosives = 0;
    int areas = 0;
    int entities = 0;
};

// The level at its busiest, and kept there.
class Battle
{
public:
    explicit Battle(Game& game) : game(game) {}

    // Everyone made tireless and every zombie sent at the nearest soldier.
    void Rouse()
    {
        Coordinator& c = *game.coordinator;
        for (Entity soldier : Tagged(c, "PLAYER"))
            if (const auto behaviour = c.GetBehaviourAs<bPlayerBehaviour>(soldier))
            {
                behaviour->Invulnerable = true;
                behaviour->WeaponStats.InfiniteAmmo = true;
                behaviour->InfiniteExplosives = true;
                soldiers.push_back(soldier);
            }
        for (Entity zombie : Tagged(c, "ENEMY"))
            if (const auto behaviour = c.GetBehaviourAs<bCharacterBehaviour>(zombie))
            {
                behaviour->Invulnerable = true;
                behaviour->TriggerRange = 100000.0f;
                if (const auto plain = std::dynamic_pointer_cast<bZombieBehaviour>(behaviour))
                {
                    plain->Target = Nearest(soldiers, PositionOf(c, zombie));
                    plain->ZombieState = bZombieBehaviour::StateChasing;
                }
            }
    }

    // Every 45 frames the next soldier throws, grenades and molotovs in turn, at the zombie
    // nearest to it (at most 600 units away along its way).
    void Frame()
    {
        Coordinator& c = *game.coordinator;
        if (++frame % 45 == 0 && !soldiers.empty())
        {
            const Entity thrower = soldiers[throws % soldiers.size()];
            const auto behaviour = c.GetBehaviourAs<bPlayerBehaviour>(thrower);
            const Vector2 from = PositionOf(c, thrower);
            const Entity aim = Nearest(Tagged(c, "ENEMY"), from);
            if (behaviour != nullptr && behaviour->active && aim != NO_ENTITY)
            {
                Vector2 to = PositionOf(c, aim);
                const float distance = Distance(from, to);
                if (distance > 600.0f)
                    to = {from.x + (to.x - from.x) / distance * 600.0f, from.y + (to.y - from.y) / distance * 600.0f};
                behaviour->Throw(c, throws % 2 == 0 ? "Grenade" : "Molotov", std::min(distance, 600.0f), {to}, {});
            }
            ++throws;
        }
        game.Frame();
    }

    Crowd Count() const
    {
        Coordinator& c = *game.coordinator;
        Crowd crowd;
        crowd.entities = c.EntityManager.LivingCount();
        for (Entity zombie : Tagged(c, "ENEMY"))
            if (const auto plain = c.GetBehaviourAs<bZombieBehaviour>(zombie))
                crowd.hunting += plain->ZombieState == bZombieBehaviour::StateChasing ||
                                 plain->ZombieState == bZombieBehaviour::StateAttacking;
            else if (c.GetBehaviourAs<bCharacterBehaviour>(zombie) != nullptr)
                ++crowd.hunting;
        for (Entity soldier : soldiers)
            if (const auto behaviour = c.GetBehaviourAs<bPlayerBehaviour>(soldier))
                crowd.shooting += behaviour->ActionState == bPlayerBehaviour::ActionShooting;
        for (std::size_t id = 0; id < MAX_ENTITIES; ++id)
        {
            const Entity entity = static_cast<Entity>(id);
            if (!c.IsAlive(entity))
                continue;
            crowd.explosives += c.GetBehaviourAs<bExplosives>(entity) != nullptr;
            crowd.areas += c.GetBehaviourAs<bAOEdamage>(entity) != nullptr;
        }
        return crowd;
    }

private:
    Entity Nearest(const std::vector<Entity>& among, Vector2 point) const
    {
        Entity nearest = NO_ENTITY;
        float best = std::numeric_limits<float>::max();
        for (Entity entity : among)
            if (const float distance = Distance(PositionOf(*game.coordinator, entity), point); distance < best)
            {
                best = distance;
                nearest = entity;
            }
        return nearest;
    }

    Game& game;
    std::vector<Entity> soldiers;
    int frame = 0;
    std::size_t throws = 0;
};

// A game on the logo with every stage loaded, swapped into the level.
// The level as the player reaches it: through the level select (the second stage loaded on the
// way there), which asks for the third stage as it leaves for the level.
std::unique_ptr<Game> LevelGame(const std::string& level)
{
    auto game = std::make_unique<Game>("Resources/LogoScene.json");
    Coordinator& c = *game->coordinator;
    c.ResourceManager.LoadStage2(c);
    c.PendingScene = "Resources/LevelSelect.json";
    game->Frame();
    game->Frame();
    c.ResourceManager.LoadStage3(c);
    c.PendingScene = level;
    game->Frame();
    return game;
}

// The opening plays out (the intro pan and titles), then the crowd is roused and given four
// seconds to close in.
void CloseIn(Game& game, Battle& battle)
{
    for (int i = 0; i < 1200; ++i)
    {
        game.Frame();
        if (GameLogicInstance() != nullptr && GameLogicInstance()->CurrentState == GameState::Playing)
            break;
    }
    if (GameLogicInstance() != nullptr && GameLogicInstance()->CurrentState == GameState::Deploy)
        GameLogicInstance()->SetState(GameState::Playing);
    battle.Rouse();
    for (int i = 0; i < 240; ++i)
        battle.Frame();
}

void Busiest(benchmark::State& state, const std::string& level)
{
    Stage& stage = TheStage();
    if (!stage.problem.empty())
    {
        state.SkipWithError(stage.problem.c_str());
        return;
    }
    if (!fs::exists(level))
    {
        state.SkipWithError((level + " is not authored yet").c_str());
        return;
    }
    const int frames = FromEnvironment("DUSKVANE_BUSY_FRAMES", 240);
    std::vector<double> updates;
    std::vector<double> updatesOnThread;
    std::vector<double> wholeFrames;
    Crowd crowd;
    double resident = 0.0;
    for (auto _ : state)
    {
        auto game = LevelGame(level);
        Battle battle(*game);
        CloseIn(*game, battle);
        for (int i = 0; i < frames; ++i)
        {
            const Game::UpdateTimes spent = game->TimedFrameWithoutDrawing();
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
// opaque rectangles cover (sRendererSystem::cutCoveredParts): the whole frame from swap to swap,
// and the fragments the frame's draws write (the light cache's pass included) over the window's
// pixels, counted by an occlusion query around one more frame of each turn. The counters give the
// medians of the turns.
void Overdraw(benchmark::State& state, const std::string& level)
{
    Stage& stage = TheStage();
    if (!stage.problem.empty())
    {
        state.SkipWithError(stage.problem.c_str());
        return;
    }
    if (!fs::exists(level))
    {
        state.SkipWithError((level + " is not authored yet").c_str());
        return;
    }
    const int turns = FromEnvironment("DUSKVANE_OVERDRAW_TURNS", 8);
    std::vector<double> frameMs[2];
    std::vector<double> fragments[2];
    for (auto _ : state)
    {
        auto game = LevelGame(level);
        Battle battle(*game);
        CloseIn(*game, battle);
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
            renderer->cutCoveredParts = cut == 1;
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
            renderer->cutCoveredParts = true;
    }
    state.counters["frame_ms_cut"] = Median(frameMs[1]);
    state.counters["frame_ms_whole"] = Median(frameMs[0]);
    state.counters["fragments_per_pixel_cut"] = Median(fragments[1]);
    state.counters["fragments_per_pixel_whole"] = Median(fragments[0]);
}

void EnterLevel(benchmark::State& state, const std::string& level)
{
    Stage& stage = TheStage();
    if (!stage.problem.empty())
    {
        state.SkipWithError(stage.problem.c_str());
        return;
    }
    if (!fs::exists(level))
    {
        state.SkipWithError((level + " is not authored yet").c_str());
        return;
    }
    std::vector<double> entries;
    for (auto _ : state)
    {
        // The level select, as the player reaches it, with the second stage loaded.
        Game game("Resources/LevelSelect.json");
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
