#pragma once
#include "engine/core/IGameServices.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// A game whose answers a test sets: by default it answers as an engine with no game. It records
// what the engine asked of it that changes something (registrations, stages).
class StandInGame : public IGameServices
{
public:
    // Run at registration, in place of the game's behaviour classes.
    std::function<void(sBehaviourSystem&)> registerBehaviours;
    std::vector<std::string> stagesAskedFor;
    std::vector<std::string> soundsPlayed;
    std::set<std::string> frozenSystems;
    std::set<std::string> keptSystems;
    bool levelLoaded = false;
    bool levelPlaying = false;
    bool transitionIdle = false;
    CameraMotion cameraMotion = CameraMotion::NoCameraBehaviour;
    bool mouseTakenBySquad = false;
    // The screen element each behaviour is (by address); any other is none.
    std::map<const IBehaviour*, ScreenElementKind> screenElements;

    void RegisterBehaviours(sBehaviourSystem& behaviours) override
    {
        if (registerBehaviours)
            registerBehaviours(behaviours);
    }
    void LoadStagesFor(Coordinator&, const std::string& scene) override { stagesAskedFor.push_back(scene); }
    const std::vector<std::string>& SoundsPlayed() const override { return soundsPlayed; }
    const std::set<std::string>& FrozenSystems() const override { return frozenSystems; }
    const std::set<std::string>& SystemsKeptActive() const override { return keptSystems; }
    bool LevelLoaded() const override { return levelLoaded; }
    bool LevelPlaying() const override { return levelPlaying; }
    bool TransitionIdle() const override { return transitionIdle; }
    CameraMotion CameraMotionOf(Coordinator&, Entity) const override { return cameraMotion; }
    bool MouseTakenBySquad() const override { return mouseTakenBySquad; }
    ScreenElementKind ScreenElementOf(const IBehaviour& behaviour) const override
    {
        const auto found = screenElements.find(&behaviour);
        return found == screenElements.end() ? ScreenElementKind::None : found->second;
    }
};
