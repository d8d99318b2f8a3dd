#include "engine/core/Coordinator.h"
#include "engine/collision/GridSpec.h"
#include "engine/components/Renderer.h"
#include "engine/core/Assert.h"
#include "engine/core/sBehaviourSystem.h"
#include "engine/core/sIdentifierSystem.h"
#include "engine/platform/assets/AssetScan.h"
#include "engine/platform/assets/ImageLoading.h"
#include "engine/platform/assets/ResourceManager.h"
#include "engine/platform/datafiles/SceneFile.h"
#include "engine/platform/settings/SettingsFile.h"
#include "engine/platform/window/Window.h"
#include "engine/platform/window/sInputSystem.h"
#include "engine/os/seam/Platform.h"
#include "engine/os/window/WindowState.h"
#include "engine/platform/sound/sSoundSystem.h"
#include "engine/renderer/sLightingSystem.h"
#include "engine/renderer/sRendererSystem.h"

#include <GLFW/glfw3.h>
#include <cstdio>
#include <exception>
#include <utility>

// The parts of the Coordinator that drive the folders above core: its making and ending (it owns
// the resource manager, the window icons and the broadphase grid), start-up, the frame, scene
// swaps, shut-down and the destruction of entities (the grid and the lights follow).

namespace
{
constexpr int FullScreenKey = 122; // F11

template <class T>
T* FindSystem(const SystemManager& systems)
{
    return dynamic_cast<T*>(systems.FindSystemByName(TypeName<T>()));
}

// Lights, walls and drawing lists follow the entities that exist now (after a scene load or a
// destruction pass).
void RebuildSceneLighting(Coordinator& coordinator)
{
    sLightingSystem* lighting = FindSystem<sLightingSystem>(coordinator.SystemManager);
    if (lighting != nullptr)
        lighting->RebuildOccluders(true, coordinator);
    if (sRendererSystem* renderer = FindSystem<sRendererSystem>(coordinator.SystemManager))
        renderer->RefreshLightsAndBatches(coordinator);
    if (lighting != nullptr)
        lighting->RefreshLightLists(coordinator);
}

// The images the scene being left did not draw give their memory back, but for those that the
// scene just loaded names: giving those back would only have them read again at once (and into
// fresh memory, where the driver samples them more slowly). Its hidden pages and dialogs name
// theirs too (out of the renderer's list until shown), so that showing one reads no file.
void GiveBackUnusedPictures(Coordinator& coordinator)
{
    for (Entity entity = 0; entity < MAX_ENTITIES; ++entity)
        if (const Renderer* picture = coordinator.IsAlive(entity) ? coordinator.GetComponent<Renderer>(entity) : nullptr)
            coordinator.ResourceManager.KeepImage(picture->textureName);
    coordinator.ResourceManager.SceneLeft();
}
}

Coordinator::Coordinator()
    : WindowIcons(std::make_unique<IconImage[]>(2)), ownedResources(std::make_unique<::ResourceManager>()),
      ResourceManager(*ownedResources)
{
    // A hover may change textures: the renderer, when there is one, rebuilds its lists at once.
    LooksChanged = [](Coordinator& coordinator) {
        if (sRendererSystem* renderer = FindSystem<sRendererSystem>(coordinator.SystemManager))
            renderer->RefreshLightsAndBatches(coordinator);
    };
}

Coordinator::~Coordinator() = default;

void Coordinator::StartUp()
{
    WindowIcons[0] = LoadIconImage("Resources/images/First_Load/Logos/dvico.png");
    WindowIcons[1] = LoadIconImage("Resources/images/First_Load/Logos/dvico2.png");
    if (WindowState::window != nullptr && WindowIcons[0].pixels != nullptr && WindowIcons[1].pixels != nullptr)
    {
        GLFWimage icons[2];
        for (int i = 0; i < 2; ++i)
            icons[i] = GLFWimage{WindowIcons[i].width, WindowIcons[i].height, WindowIcons[i].pixels};
        glfwSetWindowIcon(WindowState::window, 2, icons);
    }

    // The cursor points exist from construction, so the first scene's Awake and Start could
    // read them already.
    SystemManager.ForEachSystem([this](const std::string&, sSystemBase& system) { system.Init(*this); });
    // The first scene was loaded without a swap: its lights and walls are gathered here.
    RebuildSceneLighting(*this);
    MeasureScreen();
    for (int code : sInputSystem::PolledKeyCodes)
        KeyStates.emplace(code, 0);
    // Presses dropped before the game started are none of its own.
    KeyStatesDrops = PressDrops();
}

void Coordinator::Update()
{
    // The window's events first, and the focus as they leave it: the click that brings the window
    // to the front arrives in the same poll as the focus, and counts in this frame.
    CurrentPlatform().PollEvents();
    HandleFocus();
    MeasureScreen();
    SystemManager.UpdateSystems(*this, PeformanceOutput);
    // What start-up left of the first resource stage, a little each frame once the first
    // frame's picture is shown.
    ResourceManager.ContinueStage1();
    ReloadAssetsIfRequested();
    PauseQueue.Apply(*this);
    ProcessDestroyedEntities();
    if (!PendingScene.empty())
        SwapScene();
    if (GetKeyState(FullScreenKey) == 1)
        ToggleFullscreen(Settings.window);
}

void Coordinator::HandleFocus()
{
    Platform& platform = CurrentPlatform();
    sSoundSystem* sound = FindSystem<sSoundSystem>(SystemManager);
    if (platform.IsWindowFocused())
    {
        Unfocused = false;
        if (FocusMuted)
        {
            FocusMuted = false;
            // The user's own mute outlasts any focus change.
            if (sound != nullptr && FocusMuteSilenced && !sound->MutedByUser)
            {
                sound->Unmute(false);
                // Unmute brings back the last non-zero master; a master the user had set to 0
                // must stay 0.
                sound->SetMasterVolume(MasterVolumeBeforeFocusMute);
            }
            FocusMuteSilenced = false;
        }
        return;
    }
    // Whatever was pressed or held when the window lost the focus is given up.
    if (!Unfocused)
        platform.DropPresses();
    Unfocused = true;
    if (FocusMuted)
        return;
    FocusMuted = true;
    if (sound != nullptr)
    {
        FocusMuteSilenced = !sound->Muted;
        MasterVolumeBeforeFocusMute = sound->MasterVolume;
        sound->Mute(false);
    }
}

void Coordinator::ReloadAssetsIfRequested()
{
    if (!ResourceManager.ReloadRequested)
        return;
    ScanAssets(ResourceManager);
    ResourceManager.ReloadAll(*this);
    ResourceManager.ReloadRequested = false;
    Log("update");
}

void Coordinator::SwapScene()
{
    // PendingScene keeps naming the scene being entered until its Awake and Start have run:
    // the game reads it there (scene music, the level number, the transition's opening rule).
    const std::string next = PendingScene;
    // Every scene after the first finds the whole first stage loaded.
    ResourceManager.FinishStage1();

    if (BehaviourSystem == nullptr)
        ResolveBehaviourSystem();
    BehaviourSystem->UnloadScene(*this, !CurrentScene.empty());
    Log("SWAPPING SCENE \n\n\n");
    SystemManager.ForEachSystem([](const std::string&, sSystemBase& system) { system.ClearEntities(); });

    EntityManager.Reset();
    Signatures.fill(Signature{});
    alive.reset();
    // Requests made by the old scene while it unloaded would hit the new scene's reused ids.
    queued.reset();
    PendingDestroy.clear();
    ComponentManager.ForEachContainer([](const std::string&, cComponentContainerBase& container) { container.Clear(); });
    PauseQueue.Clear();
    if (BroadphaseGrid)
        BroadphaseGrid->Clear();
    // The new scene starts at the reference zoom, whatever the window's size.
    ViewHeight = 1080.0f;

    // A scene that cannot be read names the scene that asked for it.
    LoadScene(next, *this, CurrentScene);

    RebuildSceneLighting(*this);
    // What start-up loaded counts as the first scene's.
    if (!CurrentScene.empty())
        GiveBackUnusedPictures(*this);
    CurrentScene = next;
    // A request written while the scene loaded (in its Awake or Start) is for the scene after
    // it and stays for the next frame's swap.
    if (PendingScene == next)
        PendingScene.clear();
}

void Coordinator::OnSceneLoaded()
{
    SystemManager.ForEachSystem([this](const std::string&, sSystemBase& system) { system.OnSceneLoaded(*this); });
    PauseQueue.Apply(*this);
    if (sIdentifierSystem* names = FindSystem<sIdentifierSystem>(SystemManager))
    {
        const auto [found, camera] = names->FindEntityByName(*this, "Camera");
        if (found)
            CameraEntity = camera;
    }
}

bool Coordinator::ShutDown()
{
    if (shutDown)
        return true;
    shutDown = true;
    bool clean = true;
    auto step = [&clean](auto&& work) {
        try
        {
            work();
        }
        catch (const std::exception& error)
        {
            // The system's own first line, and below it what the assert knows (the file, the key).
            ReportEndingError(error);
            clean = false;
        }
    };
    step([this] {
        if (SaveSettingsOnShutDown)
            SaveConfigAtQuit(*this);
    });
    step([this] {
        FreeIconImage(WindowIcons[0]);
        FreeIconImage(WindowIcons[1]);
    });
    // Sounds are released before the systems' Exit, while the sound system's audio still exists.
    step([this] { ResourceManager.ReleaseAll(); });
    step([this] { SystemManager.ShutDownSystems(); });
    step([] { DestroyWindowContext(); });
    return clean;
}

void Coordinator::ProcessDestroyedEntities()
{
    if (PendingDestroy.empty())
        return;
    // Destroying one entity may queue another (a behaviour's destructor); take the queue
    // into a local list and repeat until nothing is left.
    while (!PendingDestroy.empty())
    {
        std::vector<Entity> batch;
        batch.swap(PendingDestroy);
        for (Entity entity : batch)
            DestroyNow(entity);
    }
    RebuildSceneLighting(*this);
}

void Coordinator::DestroyNow(Entity entity)
{
    // The behaviour goes first; its destructor may queue more entities, which the caller's
    // loop picks up.
    if (sBehaviourSystem* behaviours = FindBehaviourSystem())
        behaviours->RemoveBehaviour(entity);
    SystemManager.ForEachSystem([&](const std::string&, sSystemBase& system) { system.entities.erase(entity); });
    ComponentManager.ForEachContainer(
        [&](const std::string&, cComponentContainerBase& container) { container.EntityDestroyed(entity); });
    PauseQueue.Forget(entity);
    EntityManager.Free(entity);
    Signatures[entity].reset();
    alive.reset(entity);
    queued.reset(entity);
    if (BroadphaseGrid)
        BroadphaseGrid->Remove(entity);
    if (!GetInspectables(entity).empty())
        std::printf("extremely bad\n");
}
