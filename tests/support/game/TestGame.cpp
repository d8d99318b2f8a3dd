/*
 * Builds and drives the whole game for tests. The constructor resets process-wide state and
 * installs a fresh scripted platform. It then writes the settings text into a new temporary
 * folder, registers the engine and starts the game on the shared hidden GL context, undoing all of
 * that if any step throws. Each frame from RunFrames reads the frame clock, updates the
 * coordinator and calls afterFrame, and the input helpers script keys and the cursor on the
 * platform around those frames. The readers map world points and model matrices to window pixels
 * with y down, and the destructor shuts the game down and restores GL state, platform and process
 * values.
 */
#include "support/game/TestGame.h"
#include "support/GlTestContext.h"

#include "engine/core/sIdentifierSystem.h"
#include "engine/platform/datafiles/PrefabFile.h"
#include "engine/platform/settings/SettingsFile.h"
#include "engine/os/window/WindowState.h"
#include "engine/platform/window/sInputSystem.h"
#include "engine/platform/sound/sSoundSystem.h"
#include "engine/startup/GameStartUp.h"
#include "game/flow/GameProcessState.h"

#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "engine/core/ScreenElementPlace.h"
#include "engine/core/ScreenFit.h"
#include "game/flow/GameServices.h"

#include <GL/glew.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// The mouse buttons as key codes, the same numbers as the Windows virtual-key codes for the left
// and right buttons.
constexpr int LeftButton = 1;
constexpr int RightButton = 2;

// Every process-wide value the game keeps, back to a fresh program's.
void ResetProcessState()
{
    ResetGameProcessState();
    ResetPrefabCache();
    WindowState::Reset();
}

// Resets before installing, so neither the new platform nor the game it serves sees a value left
// by an earlier TestGame in this process.
ScriptedPlatform& InstallFreshPlatform()
{
    ResetProcessState();
    return ScriptedPlatform::Install();
}

fs::path NewFolder()
{
    // The process id plus a per-process counter gives each TestGame alive at the same time its own
    // folder, and a leftover folder of the same name is emptied first.
    static std::atomic<int> counter = 0;
    fs::path folder =
        fs::temp_directory_path() / ("duskvane_game_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}
}

std::string TestGame::Fixture(const std::string& name)
{
    // Appends the name after a slash, so Fixture("Prefab.json") is the fixtures folder followed by
    // /Prefab.json.
    return std::string(DUSKVANE_FIXTURES) + "/" + name;
}

std::string TestGame::SettingsFor(const std::string& scene, const std::string& prefabFile)
{
    // The scene and prefab names are spliced into the JSON as they are, without escaping, so they
    // must not hold quotes or backslashes.
    return R"({
    "wWidth": 1920,
    "wHeight": 1080,
    "StartingLevel": ")" +
           scene + R"(",
    "PrefabJSON": ")" +
           prefabFile + R"(",
    "PeformanceOutput": false,
    "EnableFullScreen": false,
    "All Vol": 1.0,
    "BGM Vol": 1.0,
    "SFX Vol": 1.0,
    "Mute": false,
    "Camera Sensitivity": 15.0
})";
}

// The tag keeps this public constructor, which takes a scene name, apart from the private one,
// which takes the whole settings text.
TestGame::TestGame(const std::string& scene, const std::string& prefabFile, const BeforeStart& beforeStart)
    : TestGame(SettingsTextTag{}, SettingsFor(scene, prefabFile), beforeStart)
{
}

std::unique_ptr<TestGame> TestGame::WithSettings(const std::string& settingsText, const BeforeStart& beforeStart)
{
    // Uses new rather than make_unique because the tagged constructor is private.
    return std::unique_ptr<TestGame>(new TestGame(SettingsTextTag{}, settingsText, beforeStart));
}

TestGame::TestGame(SettingsTextTag, const std::string& settingsText, const BeforeStart& beforeStart)
    : coordinator(std::make_unique<Coordinator>()), platform(InstallFreshPlatform())
{
    folder = NewFolder();
    // StartGame is handed this path, so the game reads and writes this file and no other.
    settingsFile = folder / "Duskvane" / "config.json";
    fs::create_directories(settingsFile.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // StartGame reads it.
    std::ofstream(settingsFile) << settingsText;
    try
    {
        // The game draws into the test process's one hidden GL context instead of a window of
        // its own, so textures, fonts and shader programs load exactly as in the game.
        GlTestContext::Get();
        // Order matters: game services, then the engine registrations, then the test's own
        // behaviours, all before StartGame loads the scene that may name them.
        coordinator->UseGame(std::make_unique<GameServices>());
        RegisterEngine(*coordinator);
        if (beforeStart)
            beforeStart(*coordinator);
        StartGame(*coordinator, {settingsFile, false});
    }
    catch (...)
    {
        // A throwing constructor never runs the destructor, so its cleanup is done here before the
        // exception goes on; no framebuffer exists yet to delete.
        coordinator->ShutDown();
        ResetPlatform();
        ResetProcessState();
        fs::remove_all(folder);
        throw;
    }
}

TestGame::~TestGame()
{
    // Shuts the game down first, while the platform and GL objects it used are still in place.
    ShutDown();
    if (offscreenFramebuffer != 0)
    {
        // Rebinds the context's own framebuffer before deleting, so the next game draws into it
        // again.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &offscreenFramebuffer);
        glDeleteRenderbuffers(1, &offscreenColour);
        glDeleteRenderbuffers(1, &offscreenDepth);
    }
    // A game that measured a framebuffer set the viewport to its picture.
    glViewport(0, 0, 1920, 1080);
    ResetPlatform();
    ResetProcessState();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

void TestGame::RasteriseSmall(int width, int height)
{
    // Only the rasterised area shrinks, while the game keeps its coordinates; afterFrame waits for
    // each frame's drawing to finish.
    glViewport(0, 0, width, height);
    afterFrame = [] { glFinish(); };
    rasterisedSmall = true;
}

bool TestGame::ShutDown()
{
    return coordinator->ShutDown();
}

void TestGame::RunFrames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        RunFrame(*coordinator, clock);
        if (afterFrame)
            afterFrame();
    }
}

int TestGame::RunFramesUntil(const std::function<bool()>& done, int limit)
{
    // If done first holds after the third frame, this returns 3; with a limit below 1 no frame
    // runs and -1 comes back.
    for (int frame = 1; frame <= limit; ++frame)
    {
        RunFrames(1);
        if (done())
            return frame;
    }
    return -1;
}

void TestGame::Press(int key)
{
    platform.SetKeyDown(key, true);
    RunFrames(1);
    // The release is seen only by the next frame that runs.
    platform.SetKeyDown(key, false);
}

void TestGame::Click(long x, long y)
{
    platform.SetCursor(x, y);
    Press(LeftButton);
}

void TestGame::Tap(int key)
{
    Press(key);
    // The pressed frame plus two more take the key to its completed state.
    RunFrames(2);
}

void TestGame::QuickTap(int key)
{
    // The platform reports a press and release between two polls, so no frame sees the key held;
    // three frames carry it to its completed state.
    platform.PressBetweenPolls(key);
    RunFrames(3);
}

void TestGame::QuickClick(long x, long y)
{
    platform.SetCursor(x, y);
    QuickTap(LeftButton);
}

void TestGame::ClickAndSettle(long x, long y)
{
    Click(x, y);
    RunFrames(2);
}

void TestGame::RightClick(long x, long y)
{
    platform.SetCursor(x, y);
    Tap(RightButton);
}

void TestGame::Drag(int button, long fromX, long fromY, long toX, long toY, int steps)
{
    platform.SetCursor(fromX, fromY);
    // The button is down for one frame at the start pixel before any movement, so the press lands
    // where the drag begins.
    Hold(button);
    RunFrames(1);
    // A steps value below 1 becomes one jump straight to the end pixel.
    const int count = steps < 1 ? 1 : steps;
    for (int i = 1; i <= count; ++i)
    {
        // Integer division truncates the points in between, but the last step lands exactly on the
        // end. For example, 0 to 100 in 10 steps moves 10 pixels a frame.
        platform.SetCursor(fromX + (toX - fromX) * i / count, fromY + (toY - fromY) * i / count);
        RunFrames(1);
    }
    Release(button);
    RunFrames(2);
}

CursorPoint TestGame::WindowPointOf(float worldX, float worldY) const
{
    const Transform* camera = coordinator->GetComponent<Transform>(coordinator->CameraEntity);
    // Without a camera Transform, the centre of the 1920 by 1080 reference view stands in.
    const Vector2 centre = camera != nullptr ? camera->position : Vector2{960.0f, 540.0f};
    const Vector2 pixel = WorldToPixel(coordinator->Screen, centre, coordinator->ViewHeight, {worldX, worldY});
    const float height = static_cast<float>(coordinator->Screen.framebufferHeight);
    // WorldToPixel counts y up from the framebuffer's bottom; flipping against its height gives
    // window pixels, so y 1000 at height 1080 becomes 80.
    return {std::lround(pixel.x), std::lround(height - pixel.y)};
}

bool TestGame::DrawnBox(const std::string& name, PixelBox& box) const
{
    return DrawnBox(Find(name), box);
}

bool TestGame::DrawnBox(Entity entity, PixelBox& box) const
{
    const Transform* transform = entity == NO_ENTITY ? nullptr : coordinator->GetComponent<Transform>(entity);
    const Renderer* renderer = entity == NO_ENTITY ? nullptr : coordinator->GetComponent<Renderer>(entity);
    if (transform == nullptr || renderer == nullptr)
        return false;
    std::shared_ptr<IBehaviour> behaviour;
    // Only a behaviour bound to the camera goes through the screen layout; every other entity goes
    // through the world view.
    const bool bound = coordinator->GetBehaviour(entity, behaviour) && behaviour->BindToCamera;
    const ScreenFit& screen = coordinator->Screen;
    const Transform* cameraTransform = coordinator->GetComponent<Transform>(coordinator->CameraEntity);
    const Vector2 camera = cameraTransform != nullptr ? cameraTransform->position : Vector2{960.0f, 540.0f};
    const ScreenPlacement placement = bound ? ScreenElementPlacement(*coordinator, *behaviour) : ScreenPlacement{};
    // Read as a 3 by 3 column-major matrix: m[0] and m[1] are the x axis, m[3] and m[4] the y
    // axis, m[6] and m[7] the translation.
    const float* m = transform->modelMatrix.m;
    // Starts inverted so that the first corner sets every edge.
    box = {1e30f, 1e30f, -1e30f, -1e30f};
    const float height = static_cast<float>(screen.framebufferHeight);
    // The mesh's corners at -1 and 1 on each axis, scaled by the Renderer. With an identity
    // matrix, translation (100, 50) and scaleX 20, world x runs from 80 to 120.
    for (const float cx : {-1.0f, 1.0f})
        for (const float cy : {-1.0f, 1.0f})
        {
            const Vector2 world = {m[0] * cx * renderer->scaleX + m[3] * cy * renderer->scaleY + m[6],
                                   m[1] * cx * renderer->scaleX + m[4] * cy * renderer->scaleY + m[7]};
            Vector2 pixel;
            if (bound)
            {
                const float scale = screen.InterfaceScale();
                // A bound element is offset from the camera, placed by the screen layout, scaled
                // by the interface scale and set around the picture's centre.
                const Vector2 shown = placement.Place({world.x - camera.x, world.y - camera.y});
                pixel = {static_cast<float>(screen.picture.x) + screen.picture.width * 0.5f + shown.x * scale,
                         static_cast<float>(screen.picture.y) + screen.picture.height * 0.5f + shown.y * scale};
            }
            else
                pixel = WorldToPixel(screen, camera, coordinator->ViewHeight, world);
            box.left = std::min(box.left, pixel.x);
            box.right = std::max(box.right, pixel.x);
            // Window y grows downward, so top takes the smallest flipped y.
            box.top = std::min(box.top, height - pixel.y);
            box.bottom = std::max(box.bottom, height - pixel.y);
        }
    return true;
}

CursorPoint TestGame::DrawnCentre(const std::string& name) const
{
    return DrawnCentre(Find(name));
}

CursorPoint TestGame::DrawnCentre(Entity entity) const
{
    PixelBox box;
    if (!DrawnBox(entity, box))
        return {-1, -1};
    // Rounds the middle: left 10 and right 21 give 15.5, which becomes 16.
    return {std::lround((box.left + box.right) * 0.5f), std::lround((box.top + box.bottom) * 0.5f)};
}

void TestGame::UseFramebuffer(int width, int height)
{
    UseFramebufferDrawingCorner(width, height, width, height);
}

void TestGame::UseFramebufferDrawingCorner(int width, int height, int drawnWidth, int drawnHeight)
{
    // The objects are made once and reused; later calls only reallocate their storage.
    if (offscreenFramebuffer == 0)
    {
        glCreateFramebuffers(1, &offscreenFramebuffer);
        glCreateRenderbuffers(1, &offscreenColour);
        glCreateRenderbuffers(1, &offscreenDepth);
    }
    // Storage takes the drawn size, while the platform reports width by height, so the game lays
    // out for the full size but keeps only the lower-left corner.
    glNamedRenderbufferStorage(offscreenColour, GL_RGBA8, drawnWidth, drawnHeight);
    glNamedRenderbufferStorage(offscreenDepth, GL_DEPTH24_STENCIL8, drawnWidth, drawnHeight);
    glNamedFramebufferRenderbuffer(offscreenFramebuffer, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, offscreenColour);
    glNamedFramebufferRenderbuffer(offscreenFramebuffer, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, offscreenDepth);
    // Stays bound through the game's frames until the destructor binds 0 again.
    glBindFramebuffer(GL_FRAMEBUFFER, offscreenFramebuffer);
    platform.SetFramebufferSize(width, height);
}

std::uint32_t TestGame::PixelAt(int x, int y) const
{
    // Waits for queued drawing so the read sees the finished frame. The bytes pack as 0xRRGGBBAA,
    // so opaque red is 0xFF0000FF.
    glFinish();
    std::uint8_t rgba[4] = {0, 0, 0, 0};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return static_cast<std::uint32_t>(rgba[0]) << 24 | static_cast<std::uint32_t>(rgba[1]) << 16 |
           static_cast<std::uint32_t>(rgba[2]) << 8 | rgba[3];
}

Entity TestGame::Find(const std::string& name) const
{
    const auto [found, entity] = coordinator->GetSystem<sIdentifierSystem>()->FindEntityByName(*coordinator, name);
    // A name that is not found maps to NO_ENTITY.
    return found ? entity : NO_ENTITY;
}

sInputSystem& TestGame::Input() const
{
    return *coordinator->GetSystem<sInputSystem>();
}

sSoundSystem& TestGame::Sound() const
{
    return *coordinator->GetSystem<sSoundSystem>();
}

std::string TestGame::SettingsText() const
{
    // Binary mode returns the bytes exactly as the game wrote them.
    std::ifstream file(settingsFile, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
