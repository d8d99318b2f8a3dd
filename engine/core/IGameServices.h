#pragma once
#include "engine/core/EngineTypes.h"

#include <set>
#include <string>
#include <vector>

class Coordinator;
class IBehaviour;
class sBehaviourSystem;

// What a behaviour is to the screen. Images, buttons and texts may live in screen space (their
// BindToCamera counts for drawing); every other behaviour is drawn in the world whatever its
// BindToCamera says. Picking skips inactive buttons and tests bound ones at the screen cursor;
// only a text's lettering follows the camera.
enum class ScreenElementKind
{
    None,
    Image,
    Button,
    Text
};

// How the camera entity moves on the game's own account.
enum class CameraMotion
{
    // The camera entity carries no camera behaviour: the player cannot drag or pan it.
    NoCameraBehaviour,
    Still,
    // A scripted move runs or waits: the player's drag and edge pan hold off.
    Moving
};

// What the engine asks of the game that runs on it. The game installs its answers once, before
// RegisterEngine (Coordinator::UseGame); until then the engine runs as an engine with no game.
// Every answer is about the scene now running and must hold when the game's behaviours are absent.
class IGameServices
{
public:
    virtual ~IGameServices() = default;

    // Registers the game's behaviour classes with their factories, in the order scenes rely on.
    virtual void RegisterBehaviours(sBehaviourSystem& behaviours) = 0;
    // Loads the resource stages the scene draws from, before the scene itself is loaded.
    virtual void LoadStagesFor(Coordinator& coordinator, const std::string& scene) = 0;
    // The ids of every sound the game plays, by its code or its data files. A loading tells the
    // player of those that no audio file provides (they stay silent).
    virtual const std::vector<std::string>& SoundsPlayed() const = 0;

    // System keys ("class " + name) an entity leaves when it is frozen.
    virtual const std::set<std::string>& FrozenSystems() const = 0;
    // System keys an entity keeps when it is deactivated.
    virtual const std::set<std::string>& SystemsKeptActive() const = 0;

    // A level scene is loaded: it fills the window and draws with the level's textures.
    virtual bool LevelLoaded() const = 0;
    // The loaded level is being played (not deploying, paused or over).
    virtual bool LevelPlaying() const = 0;
    // A transition screen is present and its doors stand still.
    virtual bool TransitionIdle() const = 0;
    virtual CameraMotion CameraMotionOf(Coordinator& coordinator, Entity camera) const = 0;
    // The squad used this frame's mouse, so screen elements are not picked.
    virtual bool MouseTakenBySquad() const = 0;
    virtual ScreenElementKind ScreenElementOf(const IBehaviour& behaviour) const = 0;
};
