/*
 * Builds a game on a fixture scene from the levelrules folder, with the game's prefab file and
 * `TestCharacter` registered before the scene loads. The level's third-stage resources are
 * optionally loaded on top. `RulesOf` returns the level logic behaviour of the entity named
 * "Rules" in that scene.
 */
#include "support/game/LevelRulesGame.h"
#include "support/game/SquadGame.h"
#include "support/game/TestCharacter.h"

#include "engine/core/sBehaviourSystem.h"
#include "engine/platform/assets/ResourceManager.h"
#include "game/flow/bGameLogic.h"

std::unique_ptr<TestGame> LevelRulesGame(const std::string& scene, bool levelResources)
{
    auto game = std::make_unique<TestGame>(TestGame::Fixture("scenes/levelrules/" + scene), GamePrefabFile(),
                                           [](Coordinator& coordinator) {
                                               // The behaviour system is resolved first, so
                                               // `TestCharacter` can be registered on it.
                                               coordinator.ResolveBehaviourSystem();
                                               coordinator.BehaviourSystem->RegisterBehaviour<TestCharacter>();
                                           });
    if (levelResources)
        game->coordinator->ResourceManager.LoadStage3(*game->coordinator);
    return game;
}

bGameLogic& RulesOf(TestGame& game)
{
    // The behaviour is dereferenced without a check, so the scene must have an entity named Rules
    // carrying `bGameLogic`.
    return *game.Behaviour<bGameLogic>("Rules");
}
