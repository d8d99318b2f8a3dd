#pragma once
#include "engine/core/ComponentManager.h"
#include "engine/core/CursorPoint.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/EntityManager.h"
#include "engine/core/GameSettings.h"
#include "engine/core/IBehaviour.h"
#include "engine/core/IGameServices.h"
#include "engine/core/Matrix2.h"
#include "engine/core/Matrix3.h"
#include "engine/core/PauseQueue.h"
#include "engine/core/ScreenFit.h"
#include "engine/core/SystemManager.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class GridSpec;
class IInspector;
class ResourceManager;
class sBehaviourSystem;
struct IconImage;

// The one engine object, handed to every system and behaviour. It owns the managers, the
// per-entity signatures, the frame timing, the camera values, the destroy queue, the scene paths
// and the player's progress records.
class Coordinator
{
public:
    // The resource manager, the window icons and the broadphase grid belong to the folders above
    // core: the Coordinator is made and ended with them by start-up
    // (engine/startup/CoordinatorLifeCycle.cpp), as are its frame and scene swaps.
    Coordinator();
    ~Coordinator();
    Coordinator(const Coordinator&) = delete;
    Coordinator& operator=(const Coordinator&) = delete;

    // --- Life cycle -------------------------------------------------------------------------
    // Once, after the first scene has loaded: window icons, every system's Init (registry
    // order), the first scene's lights and walls, the framebuffer size and the key states
    // (every polled code at 0).
    void StartUp();
    // Once per frame after the frame clock: the window's events, the focus they leave, every
    // system, hot reload, pause commands, destruction, the requested scene swap, and F11.
    void Update();
    // Reads the framebuffer's size through the platform and fits this frame's picture into it
    // (Screen, WindowWidth, WindowHeight): filling it in a level, the 16:9 reference picture with
    // bars elsewhere. Without a size to read (or a minimised window) the last fit stays. Also run
    // in a scene load between the behaviours' Awake and Start, so a new scene starts on its own fit.
    void MeasureScreen();
    // After every scene load: every system's OnSceneLoaded (behaviours: Awake, then Start), the
    // pause commands, and the entity named "Camera" (kept from before when there is none).
    void OnSceneLoaded();
    // The end of the program, in explicit steps each guarded on its own so one failure does not
    // leave the rest undone: the settings file (only when SaveSettingsOnShutDown), the icons and
    // resources, every system's Exit, the window. Failures are reported to the user; returns
    // false when a step failed. A second call does nothing.
    bool ShutDown();

    // --- Entities -------------------------------------------------------------------------
    // A new entity. Past MAX_ENTITIES it asserts "eID is out of range", naming the limit and what
    // was being made (the scene or prefab loading, the scene in play).
    Entity CreateEntity();
    // Queues the entity for destruction at the next safe point. Ids that are not alive, none
    // (0xFFFF) or already queued are ignored.
    void DestroyEntity(Entity entity);
    // Destroys every queued id (and any id queued while doing so): behaviour, memberships,
    // components, signature; the id goes to the back of the free queue.
    void ProcessDestroyedEntities();
    bool IsAlive(Entity entity) const { return entity < MAX_ENTITIES && alive.test(entity); }

    // --- Components -----------------------------------------------------------------------
    // Sets the type's signature bit and adds a default component (or returns the existing one).
    ISerializable* AddComponentByName(const std::string& typeName, Entity entity);

    // The entity's component of type T, or null when it has none.
    template <class T>
    T* GetComponent(Entity entity)
    {
        return ComponentManager.GetContainer<T>().Find(entity);
    }

    // Adds a component of type T (with its signature bit) and returns it.
    template <class T>
    T* AddComponent(Entity entity, const T& value = T{})
    {
        Signatures[entity].set(ComponentManager.GetComponentType<T>());
        return ComponentManager.GetContainer<T>().InsertData(entity, value);
    }

    // --- Systems --------------------------------------------------------------------------
    template <class T>
    T* GetSystem() const { return SystemManager.GetSystem<T>(); }

    template <class T>
    bool AddEntityToSystem(Entity entity) { return SystemManager.AddEntityToSystem<T>(entity, Signatures[entity]); }

    template <class T>
    void RemoveEntityFromSystem(Entity entity) { SystemManager.RemoveEntityFromSystem<T>(entity); }

    // Joins the system when the entity has its components; otherwise logs
    // "Failed registration for <name> by <id>".
    void AddEntityToSystemByName(Entity entity, const std::string& typeName);
    // Names of every system whose entity set holds the entity.
    std::vector<std::string> GetSystemsOfEntity(Entity entity) const;
    // Inspectors of the entity's components, then of its behaviour when it has one.
    std::vector<IInspector*> GetInspectables(Entity entity);

    // --- Behaviours -------------------------------------------------------------------------
    // Finds sBehaviourSystem and caches it in BehaviourSystem; asserts
    // "BEHAVIOUR SYSTEM NOT REGISTERED" when there is none.
    void ResolveBehaviourSystem();
    // False (out untouched) when the entity has no behaviour; resolves the system first.
    bool GetBehaviour(Entity entity, std::shared_ptr<IBehaviour>& out);
    // The entity's behaviour when it is a T (run-time cast), else null.
    template <class T>
    std::shared_ptr<T> GetBehaviourAs(Entity entity)
    {
        std::shared_ptr<IBehaviour> behaviour;
        if (!GetBehaviour(entity, behaviour))
            return nullptr;
        return std::dynamic_pointer_cast<T>(behaviour);
    }

    // --- The game ---------------------------------------------------------------------------
    // Installs the game's answers (null: run as an engine with no game). Done once, before
    // RegisterEngine, since registration asks the game for its behaviour classes.
    void UseGame(std::unique_ptr<IGameServices> services);
    // The installed game's answers; an engine with no game's until one is installed.
    IGameServices& Game() const;

    // --- Notifications ----------------------------------------------------------------------
    // Called after a behaviour may have changed how entities look between frames (a hover changes
    // textures): whatever draws rebuilds the lists it drew from. The Coordinator is made pointing
    // it at the renderer system (when one is registered); empty calls nothing.
    std::function<void(Coordinator&)> LooksChanged;

    // --- Input ----------------------------------------------------------------------------
    // 0 none, 1 pressed, 2 held, 3 released, 4 settled; 0 for a code that was never polled, and
    // for every code once the platform has dropped the presses (a box, the focus lost) until the
    // input system's next update.
    int GetKeyState(int keyCode) const;
    // How many times the platform has dropped every press and hold in progress: whoever keeps a
    // press or drag of its own gives it up, without acting on it, when this has changed.
    std::uint64_t PressDrops() const;

    // --- Members ----------------------------------------------------------------------------
    // A state for each code in sInputSystem::PolledKeyCodes, made at start-up.
    std::map<int, int> KeyStates;
    // The platform's PressDrops when the input system last made KeyStates.
    std::uint64_t KeyStatesDrops = 0;
    CursorPoint worldCursorPoint;
    CursorPoint screenCursorPoint;
    CursorPoint* WorldCursor = &worldCursorPoint;
    CursorPoint* ScreenCursor = &screenCursorPoint;

    ::ComponentManager ComponentManager;
    ::SystemManager SystemManager;
    ::EntityManager EntityManager;
    std::array<Signature, MAX_ENTITIES> Signatures{};
    // Where each entity came from, for errors that name it: "scene <file>" or "prefab "<name>"
    // in <file>"; empty for an entity the game made in code. Set by the scene and prefab
    // loaders, emptied when the id is handed out again.
    std::array<std::string, MAX_ENTITIES> EntityOrigins{};

    float DeltaTime = 1.0f / 60.0f;
    Matrix2 CameraRotation;
    Matrix3 ViewMatrix;
    float CameraBounds[4] = {0, 0, 0, 0};
    // World units shown across the picture's height (1080 or the camera's zoom), whatever the
    // window's pixels.
    float ViewHeight = 1080.0f;
    // The framebuffer's size in pixels, as measured this frame.
    int WindowHeight = 1080;
    int WindowWidth = 1920;
    ScreenFit Screen;
    float AspectRatio = 0.0f;
    Matrix3 WorldProjection;
    Matrix3 WorldViewProjection;
    Matrix3 ScreenViewProjection;
    float ZoomMin = 900.0f;
    float ZoomMax = 2000.0f;
    float ZoomReference = 3555.0f;
    float ZoomStep = 50.0f;
    Entity CursorEntity = 0;
    double StepAccumulator = 0.0;
    int StepCount = 0;
    // The collision broadphase; null until the entry builds it.
    std::unique_ptr<GridSpec> BroadphaseGrid;
    std::vector<Entity> PendingDestroy;
    ::PauseQueue PauseQueue;
    Entity CameraEntity = 0;
    std::string CurrentScene;
    // A scene path to enter at the end of this frame. During the swap it names the scene being
    // entered until that scene's Awake and Start have run; then CurrentScene takes it.
    std::string PendingScene;
    // The settings file this game reads and saves, and the settings values the window and the
    // input use; the rest of the values are the members here and the sound system's.
    GameSettings Settings;
    std::string PrefabPath = "Resources/Prefab.json";
    std::string StartingLevel = "Resources/LogoScene.json";
    bool FocusMuted = false;
    bool Unfocused = true;
    // Whether the focus loss itself silenced the sound (it was not muted already), and the master
    // volume it silenced: the focus return and the settings file restore that volume.
    bool FocusMuteSilenced = false;
    float MasterVolumeBeforeFocusMute = 1.0f;
    // Set once the settings were read and the first scene has started: only then does the
    // shut-down write the settings file (also after an assert).
    bool SaveSettingsOnShutDown = false;
    bool PeformanceOutput = false;
    // The two window icons: loaded by StartUp, freed at shut-down.
    std::unique_ptr<IconImage[]> WindowIcons;

private:
    std::unique_ptr<::ResourceManager> ownedResources;

public:
    // Every loaded asset; made with the Coordinator and ended with it.
    ::ResourceManager& ResourceManager;
    sBehaviourSystem* BehaviourSystem = nullptr;

    std::map<int, bool> LevelUnlocked = {{0, true}, {1, false}, {2, false}, {3, false}};
    int HighestUnlockedLevel = 0;
    std::map<std::string, bool> CutsceneCleared = {
        {"First Cutscene", false}, {"Second Cutscene", false}, {"Third Cutscene", false}, {"Fourth Cutscene", false}};
    bool AllowCheats = false;
    bool LevelsChanged = false;
    std::map<int, bool> TutorialCleared = {{1, false}, {2, false}};

private:
    void HandleFocus();
    void ReloadAssetsIfRequested();
    void SwapScene();
    void DestroyNow(Entity entity);
    // The behaviour system when one is registered (cached on the way), else null; never asserts.
    sBehaviourSystem* FindBehaviourSystem();

    std::bitset<MAX_ENTITIES> alive;
    std::bitset<MAX_ENTITIES> queued;
    bool shutDown = false;
    std::unique_ptr<IGameServices> game;
};
