// A picture of the real game: starts it as the entry does in a window of the given size (1920 by
// 1080 unless told; read from the
// build folder it was built into), enters the scene as the level select's transition does (the
// later resource stages, then the swap), plays it on a steady 60 frames a second until its
// opening has played and the given seconds more have passed, and writes the last frame drawn as
// a PNG. Nothing is scripted inside the level: the squad stands where the level puts it and the
// zombies do what they do. In a level, a last word opens the pause menu ("pause", by the Escape
// key) or the settings page from it ("settings", a click where its button is drawn), as a player
// would, before the picture is taken.
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/tools/screenshot/screenshot <scene> <out.png> [seconds]
//       [width height] [pause|settings]
// The virtual screen must hold the window: a larger window is fitted to the screen.
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Identifier.h"
#include "engine/core/ScreenElementPlace.h"
#include "engine/core/sIdentifierSystem.h"
#include "engine/platform/window/GlfwPlatform.h"
#include "engine/platform/assets/ResourceManager.h"
#include "engine/platform/audio/AudioOutputMode.h"
#include "engine/os/window/WindowState.h"
#include "engine/startup/GameStartUp.h"
#include "game/flow/GameServices.h"
#include "game/flow/PublishedInstances.h"
#include "game/flow/bGameLogic.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
constexpr int EscapeKey = 27;
constexpr int LeftButton = 1;

// The window's own platform, with the keys and the pointer the picture needs played over it.
class PlayedInput : public GlfwPlatform
{
public:
    bool IsKeyDown(int virtualKey) override
    {
        if (virtualKey == heldKey)
            return true;
        return virtualKey == EscapeKey || virtualKey == LeftButton ? false : GlfwPlatform::IsKeyDown(virtualKey);
    }
    bool CursorPosition(ClientPoint& out) override
    {
        if (!pointerPlaced)
            return GlfwPlatform::CursorPosition(out);
        out = pointer;
        return true;
    }
    int heldKey = -1;
    bool pointerPlaced = false;
    ClientPoint pointer;
};

// Where the named screen element is drawn, in window pixels (y down); false when it is not there.
bool DrawnCentre(Coordinator& coordinator, const std::string& name, ClientPoint& out)
{
    const auto [found, entity] = coordinator.GetSystem<sIdentifierSystem>()->FindEntityByName(coordinator, name);
    std::shared_ptr<IBehaviour> behaviour;
    const Transform* transform = found ? coordinator.GetComponent<Transform>(entity) : nullptr;
    const Transform* camera = coordinator.GetComponent<Transform>(coordinator.CameraEntity);
    if (transform == nullptr || camera == nullptr || !coordinator.GetBehaviour(entity, behaviour))
        return false;
    const ScreenFit& screen = coordinator.Screen;
    const Vector2 shown = ScreenElementPlacement(coordinator, *behaviour)
                              .Place({transform->position.x - camera->position.x, transform->position.y - camera->position.y});
    const float scale = screen.InterfaceScale();
    const float x = static_cast<float>(screen.picture.x) + screen.picture.width * 0.5f + shown.x * scale;
    const float y = static_cast<float>(screen.picture.y) + screen.picture.height * 0.5f + shown.y * scale;
    out = {static_cast<long>(x), static_cast<long>(static_cast<float>(screen.framebufferHeight) - y)};
    return true;
}

// The frame just drawn, before the swap, top row first, at the framebuffer's own size.
bool SaveFrame(const fs::path& file)
{
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(WindowState::window, &width, &height);
    if (width <= 0 || height <= 0)
        return false;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(file.string().c_str(), width, height, 3, pixels.data(), width * 3) != 0;
}
}

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: %s <scene> <out.png> [seconds after the opening] [width height]\n", argv[0]);
        return 2;
    }
    const std::string scene = argv[1];
    const fs::path out = fs::absolute(argv[2]);
    const double seconds = argc > 3 ? std::atof(argv[3]) : 3.0;
    const int width = argc > 5 ? std::atoi(argv[4]) : 1920;
    const int height = argc > 5 ? std::atoi(argv[5]) : 1080;
    const std::string screen = argc > 6 ? argv[6] : "";
    if (!screen.empty() && screen != "pause" && screen != "settings")
    {
        std::fprintf(stderr, "the screen is \"pause\" or \"settings\", not \"%s\"\n", screen.c_str());
        return 2;
    }

    // The game reads its data beside the build's executables.
    const fs::path self = fs::read_symlink("/proc/self/exe");
    fs::current_path(self.parent_path().parent_path().parent_path());
    if (!fs::exists(scene))
    {
        std::fprintf(stderr, "no scene %s in %s\n", scene.c_str(), fs::current_path().c_str());
        return 2;
    }
    const fs::path settings = fs::temp_directory_path() / ("duskvane-screenshot-" + std::to_string(::getpid()) + ".json");
    std::ofstream(settings) << R"({ "wWidth": )" << width << R"(, "wHeight": )" << height
                            << R"(, "StartingLevel": "Resources/LogoScene.json",
                                  "PrefabJSON": "Resources/Prefab.json", "EnableFullScreen": false, "Mute": true })";
    DefaultAudioOutputMode() = AudioOutputMode::Silent;

    int status = 1;
    try
    {
        auto played = std::make_unique<PlayedInput>();
        PlayedInput& input = *played;
        SetPlatform(std::move(played));
        auto coordinator = std::make_unique<Coordinator>();
        coordinator->UseGame(std::make_unique<GameServices>());
        RegisterEngine(*coordinator);
        if (!StartGame(*coordinator, {settings, true}))
        {
            std::fprintf(stderr, "no window (run under Xvfb)\n");
            fs::remove(settings);
            return 1;
        }
        // As fast as frames come; the renderer swaps as in the game, and the last frame drawn is
        // still in the back buffer when it is saved.
        glfwSwapInterval(0);
        WindowState::showLastFrame = glfwSwapBuffers;
        coordinator->ResourceManager.LoadStage2(*coordinator);
        coordinator->ResourceManager.LoadStage3(*coordinator);
        coordinator->PendingScene = scene;

        FrameClock clock;
        double now = 1.0;
        const auto frame = [&] {
            clock.Tick(now, *coordinator);
            now += FrameClock::FixedStep;
            coordinator->Update();
        };
        frame();
        // The opening (doors, pan, titles) at most a minute, then the seconds asked for.
        for (int i = 0; i < 3600; ++i)
        {
            const bGameLogic* logic = GameLogicInstance();
            if (logic == nullptr || logic->CurrentState != GameState::Deploy)
                break;
            frame();
        }
        const int after = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < after; ++i)
        {
            frame();
        }
        if (!screen.empty() && GameLogicInstance() != nullptr)
        {
            // Escape, held for two frames and let go; the menu then comes up.
            input.heldKey = EscapeKey;
            frame();
            frame();
            input.heldKey = -1;
            for (int i = 0; i < 30; ++i)
                frame();
        }
        if (screen == "settings")
        {
            ClientPoint button;
            if (!DrawnCentre(*coordinator, "Settings_Button", button))
                std::fprintf(stderr, "no settings button is drawn\n");
            input.pointerPlaced = true;
            input.pointer = button;
            frame();
            input.heldKey = LeftButton;
            frame();
            frame();
            input.heldKey = -1;
            for (int i = 0; i < 30; ++i)
                frame();
        }
        frame();
        glFinish();
        if (SaveFrame(out))
        {
            std::printf("%s\n", out.c_str());
            status = 0;
        }
        else
            std::fprintf(stderr, "could not write %s\n", out.c_str());
        coordinator->ShutDown();
        ResetPlatform();
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "the game stopped: %s\n", error.what());
    }
    fs::remove(settings);
    return status;
}
