/*
 * Implements the engine's game-services interface. Registration, stage loading and the fixed name
 * lists are forwarded to free functions. State queries are answered from the published behaviour
 * instances and the coordinator. A query whose instance is absent answers false, None or
 * NoCameraBehaviour, so the engine can ask at any time, even between scenes.
 */
#include "game/flow/GameServices.h"

#include "engine/core/Coordinator.h"
#include "game/definitions/GameDefinitions.h"
#include "game/definitions/GameSounds.h"
#include "game/flow/BehaviourRegistration.h"
#include "game/flow/PublishedInstances.h"
#include "game/flow/SceneStages.h"
#include "game/flow/bCameraBehaviour.h"
#include "game/flow/bFontBehaviour.h"
#include "game/flow/bGameLogic.h"
#include "game/flow/bImageBehaviour.h"
#include "game/flow/bTransitionScreen.h"
#include "game/flow/bUIButtonBehaviour.h"
#include "game/squad/bGameController.h"

// The leading :: selects the free function of the same name. An unqualified call would find this
// member first and recurse.
void GameServices::RegisterBehaviours(sBehaviourSystem& behaviours)
{
    ::RegisterBehaviours(behaviours);
}

void GameServices::LoadStagesFor(Coordinator& coordinator, const std::string& scene)
{
    ::LoadStagesFor(coordinator, scene);
}

const std::vector<std::string>& GameServices::SoundsPlayed() const
{
    return GameSoundIds();
}

const std::set<std::string>& GameServices::FrozenSystems() const
{
    return FreezeSystemSet();
}

const std::set<std::string>& GameServices::SystemsKeptActive() const
{
    return KeepActiveSystemSet();
}

bool GameServices::LevelLoaded() const
{
    return GameLogicInstance() != nullptr;
}

bool GameServices::LevelPlaying() const
{
    const bGameLogic* logic = GameLogicInstance();
    return logic != nullptr && logic->CurrentState == GameState::Playing;
}

// Idle needs a transition screen to exist, so a scene without one answers false.
bool GameServices::TransitionIdle() const
{
    const bTransitionScreen* transition = TransitionScreenInstance();
    return transition != nullptr && !transition->DoorsMoving;
}

// The camera is Moving while its current move has time left or another move waits in its queue.
// Only a camera behaviour with neither is Still.
CameraMotion GameServices::CameraMotionOf(Coordinator& coordinator, Entity camera) const
{
    const auto behaviour = coordinator.GetBehaviourAs<bCameraBehaviour>(camera);
    if (behaviour == nullptr)
        return CameraMotion::NoCameraBehaviour;
    if (behaviour->MoveTimeLeft() > 0.0f || behaviour->QueuedMoveCount() != 0)
        return CameraMotion::Moving;
    return CameraMotion::Still;
}

bool GameServices::MouseTakenBySquad() const
{
    const bGameController* controller = GameControllerInstance();
    return controller != nullptr && controller->MouseConsumed;
}

// Image is tested before button, and button before text. A behaviour deriving from more than one
// of these takes the first kind that matches.
ScreenElementKind GameServices::ScreenElementOf(const IBehaviour& behaviour) const
{
    if (dynamic_cast<const bImageBehaviour*>(&behaviour) != nullptr)
        return ScreenElementKind::Image;
    if (dynamic_cast<const bUIButtonBehaviour*>(&behaviour) != nullptr)
        return ScreenElementKind::Button;
    if (dynamic_cast<const bFontBehaviour*>(&behaviour) != nullptr)
        return ScreenElementKind::Text;
    return ScreenElementKind::None;
}
