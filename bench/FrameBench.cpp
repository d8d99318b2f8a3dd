// Whole frames, swap to swap, in a real 1920 by 1080 window: the game's logo scene and a fixture
// level (a lit tiled floor, 400 props, 100 animated characters, 50 walls of 200 segments and 20
// lights), each run by the game exactly as the entry runs it (the frame update, whose renderer
// swaps the buffers just before it draws), beside the floor of what the machine can draw: one
// full-screen textured quad, cleared and swapped by the same program. Rounds take turns over the
// kinds of frame; each gives the median of its frames, and the counters give the median of the
// rounds in milliseconds and the logo scene's and the fixture's frames over the floor's. The fixture is timed three
// ways: standing still, with the camera panning, which brings new ground into view, and with a
// lamp flickering, which has every frame light again what that lamp lights (the counters
// "*_cached" give the share of the fixture's frames whose lit draws read the light cache).
// TownHall times the real Town Hall at its busiest beside the floor at three window sizes.
// Run under Xvfb, on a screen as large as the largest size, from a Release build folder (the
// game's assets are read from it):
//   xvfb-run -a -s "-screen 0 3840x2160x24" ./bench/bench_FrameBench
#include "engine/components/Lighting.h"
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/core/FrameClock.h"
#include "engine/platform/window/GlfwPlatform.h"
#include "engine/platform/window/Window.h"
#include "engine/platform/audio/AudioOutputMode.h"
#include "engine/os/window/WindowState.h"
#include "engine/renderer/sRendererSystem.h"
#include "engine/startup/GameStartUp.h"
#include "game/flow/GameServices.h"

#include "bench/BusiestLevel.h"
#include "engine/platform/assets/ResourceManager.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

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

// One full-screen textured quad: the least a frame of this size can cost here.
class Floor
{
public:
    Floor()
    {
        const char* vertex = R"(#version 450 core
            const vec2 corners[4] = vec2[](vec2(-1, -1), vec2(1, -1), vec2(-1, 1), vec2(1, 1));
            out vec2 uv;
            void main()
            {
                uv = corners[gl_VertexID] * 0.5 + 0.5;
                gl_Position = vec4(corners[gl_VertexID], 0.0, 1.0);
            })";
        const char* fragment = R"(#version 450 core
            layout(binding = 0) uniform sampler2D picture;
            in vec2 uv;
            out vec4 colour;
            void main() { colour = texture(picture, uv); })";
        program = glCreateProgram();
        for (const auto& [stage, source] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}})
        {
            const GLuint shader = glCreateShader(stage);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            glAttachShader(program, shader);
            glDeleteShader(shader);
        }
        glLinkProgram(program);
        glCreateVertexArrays(1, &vertexArray);
        // A 1024 by 1024 picture of soft stripes.
        std::vector<unsigned char> pixels(1024 * 1024 * 4);
        for (std::size_t i = 0; i < 1024 * 1024; ++i)
        {
            pixels[i * 4 + 0] = static_cast<unsigned char>(i % 1024 / 4);
            pixels[i * 4 + 1] = static_cast<unsigned char>(i / 1024 / 4);
            pixels[i * 4 + 2] = 128;
            pixels[i * 4 + 3] = 255;
        }
        glCreateTextures(GL_TEXTURE_2D, 1, &texture);
        glTextureStorage2D(texture, 1, GL_RGBA8, 1024, 1024);
        glTextureSubImage2D(texture, 0, 0, 0, 1024, 1024, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glTextureParameteri(texture, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTextureParameteri(texture, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }

    void Draw() const
    {
        int width = 0;
        int height = 0;
        glfwGetFramebufferSize(WindowState::window, &width, &height);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        glBindVertexArray(vertexArray);
        glBindTextureUnit(0, texture);
        glBindSampler(0, 0);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }

    // The least a frame whose world is drawn through the world target pays on top of the world:
    // a 1920 by 1080 picture scaled onto the whole window, as the renderer scales its target.
    void Scale()
    {
        if (scaledFramebuffer == 0)
        {
            glCreateTextures(GL_TEXTURE_2D, 1, &scaledPicture);
            glTextureStorage2D(scaledPicture, 1, GL_RGBA8, 1920, 1080);
            glCreateFramebuffers(1, &scaledFramebuffer);
            glNamedFramebufferTexture(scaledFramebuffer, GL_COLOR_ATTACHMENT0, scaledPicture, 0);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scaledFramebuffer);
            glViewport(0, 0, 1920, 1080);
            glUseProgram(program);
            glBindVertexArray(vertexArray);
            glBindTextureUnit(0, texture);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        }
        int width = 0;
        int height = 0;
        glfwGetFramebufferSize(WindowState::window, &width, &height);
        glBlitNamedFramebuffer(scaledFramebuffer, 0, 0, 0, 1920, 1080, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }

private:
    GLuint program = 0;
    GLuint vertexArray = 0;
    GLuint texture = 0;
    GLuint scaledPicture = 0;
    GLuint scaledFramebuffer = 0;
};

// The game, started on the logo scene as the entry starts it, drawing into the benchmark's
// window; another scene is swapped in once every asset stage is loaded.
class Game
{
public:
    Game(const fs::path& folder, const std::string& name, const std::string& scene = {})
        : coordinator(std::make_unique<Coordinator>())
    {
        // Each game locks the folder of its settings: the two games live side by side.
        const fs::path settings = folder / name / "config.json";
        fs::create_directories(settings.parent_path());
        std::ofstream(settings) << R"({ "wWidth": 1920, "wHeight": 1080, "StartingLevel": "Resources/LogoScene.json",
                                      "PrefabJSON": "Resources/Prefab.json", "PeformanceOutput": false,
                                      "EnableFullScreen": false, "Mute": true })";
        // On the GLFW platform, as the entry installs it.
        InstallGlfwPlatform();
        coordinator->UseGame(std::make_unique<GameServices>());
        RegisterEngine(*coordinator);
        if (!StartGame(*coordinator, {settings, false}))
            throw std::runtime_error("the " + name + " game did not start");
        if (scene.empty())
            return;
        coordinator->ResourceManager.LoadStage2(*coordinator);
        coordinator->ResourceManager.LoadStage3(*coordinator);
        coordinator->PendingScene = scene;
        Frame();
    }
    ~Game() { coordinator->ShutDown(); }

    void Frame() { RunFrame(*coordinator, clock); }

    bool ReadLightCache() const
    {
        const sRendererSystem* renderer = coordinator->GetSystem<sRendererSystem>();
        return renderer != nullptr && renderer->LightCacheUse() != LightCache::Use::None;
    }

    // Pans the camera sideways at 240 units a second, turning every second, so no two frames in a
    // row see the same view and new ground keeps coming into view (the fixture sets no camera
    // bounds, which would hold it still).
    void Pan()
    {
        const float bounds[4] = {-4000.0f, -4000.0f, 6000.0f, 6000.0f};
        std::copy(std::begin(bounds), std::end(bounds), coordinator->CameraBounds);
        if (Transform* camera = coordinator->GetComponent<Transform>(coordinator->CameraEntity))
            camera->position.x += (++panned / 60) % 2 == 0 ? 4.0f : -4.0f;
    }

    // Brightens the first lamp a little every frame, so that every frame lights again what it
    // lights, as when a lamp moves or a torch turns.
    void Flicker()
    {
        for (Entity entity = 0; entity < MAX_ENTITIES && lamp == NO_ENTITY; ++entity)
            if (coordinator->GetComponent<Lighting>(entity) != nullptr)
                lamp = entity;
        if (Lighting* light = coordinator->GetComponent<Lighting>(lamp))
            for (int i = 0; i < 3; ++i)
                light->intensity[i] = light->baseIntensity[i] = 1.2f + 0.0001f * static_cast<float>(++flickered % 1000);
    }

private:
    std::unique_ptr<Coordinator> coordinator;
    FrameClock clock;
    int panned = 0;
    Entity lamp = NO_ENTITY;
    int flickered = 0;
};

struct Stage
{
    fs::path folder;
    std::unique_ptr<Floor> floor;
    std::unique_ptr<Game> logo;
    std::unique_ptr<Game> level;
    std::string problem;

    Stage()
    {
        const fs::path self = fs::read_symlink("/proc/self/exe");
        fs::current_path(self.parent_path().parent_path());
        if (!fs::exists("Resources/images"))
        {
            problem = "no generated assets in the build folder";
            return;
        }
        folder = fs::temp_directory_path() / ("duskvane-frames-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        DefaultAudioOutputMode() = AudioOutputMode::Silent;
        // The window outlives the games drawn in it, so it keeps settings of its own.
        static WindowSettings windowed{1920, 1080, false};
        if (!CreateWindowContext(windowed, "FrameBench"))
        {
            problem = "no window (run under Xvfb)";
            return;
        }
        // Frames are timed as fast as they come, not paced by the display.
        glfwSwapInterval(0);
        WindowState::showLastFrame = glfwSwapBuffers;
        floor = std::make_unique<Floor>();
        logo = std::make_unique<Game>(folder, "logo");
        // DUSKVANE_FRAME_SCENE names another scene to time in the fixture's place.
        const char* scene = std::getenv("DUSKVANE_FRAME_SCENE");
        level = std::make_unique<Game>(folder, "level",
                                       scene != nullptr ? std::string(scene)
                                                        : std::string(DUSKVANE_SOURCE_DIR) + "/tests/fixtures/scenes/FrameLevel.json");
    }

    ~Stage()
    {
        level.reset();
        logo.reset();
        if (!folder.empty())
            fs::remove_all(folder);
    }
};

Stage& TheStage()
{
    static Stage stage;
    return stage;
}

// Frames of one kind, swap to swap, after a few to settle; the median in milliseconds. Each
// frame ends with, or (a game's) starts its drawing with, a buffer swap.
template <class Draw>
double MedianFrame(Draw&& draw, int frames)
{
    for (int i = 0; i < 3; ++i)
        draw();
    std::vector<double> times;
    Clock::time_point last = Clock::now();
    for (int i = 0; i < frames; ++i)
    {
        draw();
        const Clock::time_point now = Clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    return Median(times);
}

// Rounds and frames per round: 9 and 15, or what DUSKVANE_FRAME_ROUNDS and DUSKVANE_FRAMES say.
int FromEnvironment(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

int FrameRounds()
{
    return FromEnvironment("DUSKVANE_FRAME_ROUNDS", 9);
}

void Frames(benchmark::State& state)
{
    Stage& stage = TheStage();
    if (!stage.problem.empty())
    {
        state.SkipWithError(stage.problem.c_str());
        return;
    }
    const int frames = FromEnvironment("DUSKVANE_FRAMES", 15);
    // Each kind of frame, with the medians of its rounds and, for the fixture, how many of its
    // frames read the light cache.
    struct Kind
    {
        Kind(const char* kindName, std::function<void()> kindFrame, bool ofFixture = false)
            : name(kindName), frame(std::move(kindFrame)), fixture(ofFixture)
        {
        }
        const char* name;
        std::function<void()> frame;
        bool fixture;
        std::vector<double> medians;
        int counted = 0;
        int cached = 0;
    };
    Kind kinds[] = {
        {"floor", [&] {
             stage.floor->Draw();
             glfwSwapBuffers(WindowState::window);
         }},
        {"logo", [&] { stage.logo->Frame(); }},
        {"level", [&] { stage.level->Frame(); }, true},
        {"panning", [&] {
             stage.level->Pan();
             stage.level->Frame();
         }, true},
        {"flickering", [&] {
             stage.level->Flicker();
             stage.level->Frame();
         }, true},
    };
    constexpr int KindCount = static_cast<int>(std::size(kinds));
    std::vector<double> ratios;
    std::vector<double> levelRatios;
    // DUSKVANE_FRAME_ONLY (a kind's name) runs one alone, for profiling.
    const char* only = std::getenv("DUSKVANE_FRAME_ONLY");
    int round = 0;
    for (auto _ : state)
    {
        // The kinds take turns at going first.
        for (int turn = 0; turn < KindCount; ++turn)
        {
            Kind& kind = kinds[(round + turn) % KindCount];
            if (only != nullptr && std::string(only) != kind.name)
                continue;
            kind.medians.push_back(MedianFrame(
                [&] {
                    kind.frame();
                    if (!kind.fixture)
                        return;
                    kind.cached += stage.level->ReadLightCache() ? 1 : 0;
                    ++kind.counted;
                },
                frames));
        }
        ++round;
        if (!kinds[0].medians.empty() && !kinds[1].medians.empty())
            ratios.push_back(kinds[1].medians.back() / kinds[0].medians.back());
        if (!kinds[0].medians.empty() && !kinds[2].medians.empty())
            levelRatios.push_back(kinds[2].medians.back() / kinds[0].medians.back());
    }
    for (const Kind& kind : kinds)
    {
        state.counters[std::string(kind.name) + "_ms"] = Median(kind.medians);
        if (kind.fixture)
            state.counters[std::string(kind.name) + "_cached"] =
                kind.counted > 0 ? static_cast<double>(kind.cached) / kind.counted : 0.0;
    }
    state.counters["logo_over_floor"] = Median(ratios);
    state.counters["level_over_floor"] = Median(levelRatios);
}
BENCHMARK(Frames)->Iterations(FrameRounds())->Unit(benchmark::kMillisecond);

// The window's framebuffer at a size, once the X server has resized it (two seconds at most).
bool ResizeWindow(int width, int height)
{
    glfwSetWindowSize(WindowState::window, width, height);
    for (int tries = 0; tries < 200; ++tries)
    {
        glfwPollEvents();
        int shownWidth = 0;
        int shownHeight = 0;
        glfwGetFramebufferSize(WindowState::window, &shownWidth, &shownHeight);
        if (shownWidth == width && shownHeight == height)
            return true;
        usleep(10000);
    }
    return false;
}

// The Town Hall at its busiest (bench/BusiestLevel.h: LevelBench's battle, played on as it is
// timed) beside the floor, at three window sizes. Rounds take turns over the sizes and kinds of
// frame, the window resized before each; the counters give per size the medians of the rounds in
// milliseconds, what the level costs over the floor (level - floor), that as a multiple of the
// same at 1920 by 1080 ("_growth"), and the median of the rounds' level over floor. Where the
// world is drawn through the world target (see WorldTarget), the level is also timed with the
// target switched off ("direct_"), its world drawn straight into the window, and the scaling alone
// ("scale_": a 1920 by 1080 picture scaled onto the window and swapped). The world costs the same
// in the target as at 1920 by 1080, so the least the level's growth can be there, were what it
// draws over the world free, is (level_1080 + scale - floor) / (level_1080 - floor_1080)
// ("least_*_growth").
void TownHall(benchmark::State& state)
{
    Stage& stage = TheStage();
    if (!stage.problem.empty())
    {
        state.SkipWithError(stage.problem.c_str());
        return;
    }
    const std::string level = "Resources/Level_TownHall.json";
    if (!fs::exists(level))
    {
        state.SkipWithError("no Town Hall in the build folder");
        return;
    }
    // Made and ended here: its behaviours' ends touch the game's statics, which are gone by the
    // time the stage is.
    const std::unique_ptr<busiest::Game> townHall = busiest::LevelGame(stage.folder, level);
    busiest::Battle battle(*townHall);
    busiest::PlayToBusiest(*townHall, battle);
    sRendererSystem* renderer = townHall->coordinator->GetSystem<sRendererSystem>();
    struct Size
    {
        int width;
        int height;
        const char* name;
    };
    const Size sizes[] = {{1920, 1080, "1080"}, {2560, 1440, "1440"}, {3840, 2160, "2160"}};
    constexpr std::size_t SizeCount = std::size(sizes);
    // Per size: the floor, the level, and on the larger sizes the level with its world drawn
    // straight into the window as at 1920 by 1080 (no world target).
    enum class What
    {
        Floor,
        Level,
        Direct,
        Scale
    };
    struct Kind
    {
        std::size_t size;
        What what;
        std::vector<double> medians;
    };
    std::vector<Kind> kinds;
    for (std::size_t s = 0; s < SizeCount; ++s)
    {
        kinds.push_back({s, What::Floor, {}});
        kinds.push_back({s, What::Level, {}});
        if (WorldTarget::For(sizes[s].width, sizes[s].height).width > 0)
        {
            kinds.push_back({s, What::Direct, {}});
            kinds.push_back({s, What::Scale, {}});
        }
    }
    auto kindOf = [&](std::size_t size, What what) -> Kind* {
        for (Kind& kind : kinds)
            if (kind.size == size && kind.what == what)
                return &kind;
        return nullptr;
    };
    const int frames = FromEnvironment("DUSKVANE_FRAMES", 15);
    std::vector<double> ratios[SizeCount];
    int round = 0;
    for (auto _ : state)
    {
        for (std::size_t turn = 0; turn < kinds.size(); ++turn)
        {
            Kind& kind = kinds[(static_cast<std::size_t>(round) + turn) % kinds.size()];
            const Size& size = sizes[kind.size];
            if (!ResizeWindow(size.width, size.height))
            {
                state.SkipWithError("the window cannot take the size (run under Xvfb at 3840x2160)");
                return;
            }
            if (renderer != nullptr)
                renderer->options.useWorldTarget = kind.what != What::Direct;
            // A few more frames than the settling: the level's light cache is drawn again after a
            // resize once the view has stayed the same for eight frames.
            for (int i = 0; i < LightCache::StillFramesBeforeDrawing; ++i)
                battle.Frame();
            kind.medians.push_back(MedianFrame(
                [&] {
                    if (kind.what == What::Floor || kind.what == What::Scale)
                    {
                        if (kind.what == What::Floor)
                            stage.floor->Draw();
                        else
                            stage.floor->Scale();
                        glfwSwapBuffers(WindowState::window);
                    }
                    else
                        battle.Frame();
                },
                frames));
        }
        for (std::size_t s = 0; s < SizeCount; ++s)
            ratios[s].push_back(kindOf(s, What::Level)->medians.back() / kindOf(s, What::Floor)->medians.back());
        ++round;
    }
    if (renderer != nullptr)
        renderer->options.useWorldTarget = true;
    ResizeWindow(1920, 1080);
    double baseOver = 0.0;
    double baseLevel = 0.0;
    for (std::size_t s = 0; s < SizeCount; ++s)
    {
        const std::string name = sizes[s].name;
        const double floor = Median(kindOf(s, What::Floor)->medians);
        const double levelFrame = Median(kindOf(s, What::Level)->medians);
        const double over = levelFrame - floor;
        if (s == 0)
        {
            baseOver = over;
            baseLevel = levelFrame;
        }
        state.counters["floor_" + name + "_ms"] = floor;
        state.counters["level_" + name + "_ms"] = levelFrame;
        state.counters["over_" + name + "_ms"] = over;
        state.counters["over_" + name + "_growth"] = baseOver > 0.0 ? over / baseOver : 0.0;
        state.counters["level_over_floor_" + name] = Median(ratios[s]);
        if (const Kind* direct = kindOf(s, What::Direct))
        {
            const double directFrame = Median(direct->medians);
            state.counters["direct_" + name + "_ms"] = directFrame;
            state.counters["over_direct_" + name + "_growth"] = baseOver > 0.0 ? (directFrame - floor) / baseOver : 0.0;
        }
        if (const Kind* scale = kindOf(s, What::Scale))
        {
            const double scaleFrame = Median(scale->medians);
            state.counters["scale_" + name + "_ms"] = scaleFrame;
            state.counters["least_" + name + "_growth"] = baseOver > 0.0 ? (baseLevel + scaleFrame - floor) / baseOver : 0.0;
        }
    }
}
BENCHMARK(TownHall)->Iterations(FrameRounds())->Unit(benchmark::kMillisecond);
}
