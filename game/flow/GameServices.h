#pragma once
#include "engine/core/IGameServices.h"

// The game's answers to the engine, read through the published instances: a behaviour missing
// from the scene answers as "not in this scene".
class GameServices : public IGameServices
{
public:
    void RegisterBehaviours(sBehaviourSystem& behaviours) override;
    void LoadStagesFor(Coordinator& coordinator, const std::string& scene) override;
    const std::vector<std::string>& SoundsPlayed() const override;
    const std::set<std::string>& FrozenSystems() const override;
    const std::set<std::string>& SystemsKeptActive() const override;
    bool LevelLoaded() const override;
    bool LevelPlaying() const override;
    bool TransitionIdle() const override;
    CameraMotion CameraMotionOf(Coordinator& coordinator, Entity camera) const override;
    bool MouseTakenBySquad() const override;
    ScreenElementKind ScreenElementOf(const IBehaviour& behaviour) const override;
};
