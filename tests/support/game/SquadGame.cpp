/*
 * Builds the squad's fixture games on the prefab file the build copies. TestCharacter is
 * registered before the scene loads, and the same all-zero bounds fallback is used as in the squad
 * controller's games. Unlike those, no frame is run.
 */
#include "support/game/SquadGame.h"
#include "support/game/TestCharacter.h"

#include "engine/core/sBehaviourSystem.h"
#include "engine/platform/assets/ResourceManager.h"

std::string GamePrefabFile()
{
    // The path rests on DUSKVANE_BUILD_DIR, which the build defines.
    return std::string(DUSKVANE_BUILD_DIR) + "/Resources/Prefab.json";
}

std::unique_ptr<TestGame> SquadGame(const std::string& scene, bool spritesheets)
{
    auto game = std::make_unique<TestGame>(TestGame::Fixture("scenes/squad/" + scene), GamePrefabFile(),
                                           [](Coordinator& coordinator) {
                                               coordinator.ResolveBehaviourSystem();
                                               coordinator.BehaviourSystem->RegisterBehaviour<TestCharacter>();
                                           });
    Coordinator& coordinator = *game->coordinator;
    // spritesheets picks stage 3, otherwise stage 2; only one of the two is loaded here.
    if (spritesheets)
        coordinator.ResourceManager.LoadStage3(coordinator);
    else
        coordinator.ResourceManager.LoadStage2(coordinator);
    float* bounds = coordinator.CameraBounds;
    if (bounds[0] == 0.0f && bounds[1] == 0.0f && bounds[2] == 0.0f && bounds[3] == 0.0f)
    {
        bounds[0] = -630.0f;
        bounds[1] = -700.0f;
        bounds[2] = 3250.0f;
        bounds[3] = 1440.0f;
    }
    return game;
}
