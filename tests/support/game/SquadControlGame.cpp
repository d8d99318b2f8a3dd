/*
 * Builds a squad-controller test game. Its start hook registers TestCharacter, HeldStateRules and
 * HeldStepTutorial before the fixture scene loads. It then loads stage 3 and fills in the level's
 * limits when the scene left all four bounds at zero. Finally it runs one frame before handing the
 * game back.
 */
#include "support/game/SquadControlGame.h"
#include "support/game/HeldStateRules.h"
#include "support/game/HeldStepTutorial.h"
#include "support/game/SquadGame.h"
#include "support/game/TestCharacter.h"

#include "engine/core/sBehaviourSystem.h"
#include "engine/platform/assets/ResourceManager.h"

std::unique_ptr<TestGame> SquadControlGame(const std::string& scene)
{
    auto game = std::make_unique<TestGame>(TestGame::Fixture("scenes/squad/" + scene), GamePrefabFile(),
                                           [](Coordinator& coordinator) {
                                               // The behaviour system is resolved first so that the
                                               // registrations have a system to go into.
                                               coordinator.ResolveBehaviourSystem();
                                               coordinator.BehaviourSystem->RegisterBehaviour<TestCharacter>();
                                               coordinator.BehaviourSystem->RegisterBehaviour<HeldStateRules>();
                                               coordinator.BehaviourSystem->RegisterBehaviour<HeldStepTutorial>();
                                           });
    Coordinator& coordinator = *game->coordinator;
    coordinator.ResourceManager.LoadStage3(coordinator);
    // Without a camera that sets them, the level's limits are the world frame: soldiers are
    // never outside the level and sent home.
    float* bounds = coordinator.CameraBounds;
    // Only an all-zero bounds array is replaced; if the scene set any bound, all four stay as they
    // are.
    if (bounds[0] == 0.0f && bounds[1] == 0.0f && bounds[2] == 0.0f && bounds[3] == 0.0f)
    {
        bounds[0] = -630.0f;
        bounds[1] = -700.0f;
        bounds[2] = 3250.0f;
        bounds[3] = 1440.0f;
    }
    // The frame runs after the bounds are set, so it already sees them.
    game->RunFrames(1);
    return game;
}
