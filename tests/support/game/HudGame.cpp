/*
 * Builds HUD test games. Each starts on the empty fixture scene with the real prefab file and
 * LevelRulesStandIn registered, then loads resource stages 2 and 3 and swaps to a HUD fixture
 * scene over two frames. The windowed variant sets a 16:9 framebuffer first. Name helpers strip
 * trailing digits from entity names.
 */
#include "support/game/HudGame.h"
#include "support/game/LevelRulesStandIn.h"
#include "support/game/SquadGame.h"

#include "engine/core/Identifier.h"
#include "engine/core/sBehaviourSystem.h"
#include "engine/platform/assets/ResourceManager.h"

namespace
{
void RegisterStandIn(Coordinator& coordinator)
{
    // This is called before the next line dereferences BehaviourSystem.
    coordinator.ResolveBehaviourSystem();
    coordinator.BehaviourSystem->RegisterBehaviour<LevelRulesStandIn>();
}

// As a level is entered: its art loaded (by the transition, in the game), then the scene swap at
// the end of a frame, then its first frame.
void EnterLevel(TestGame& game, const std::string& scene)
{
    Coordinator& coordinator = *game.coordinator;
    coordinator.ResourceManager.LoadStage2(coordinator);
    coordinator.ResourceManager.LoadStage3(coordinator);
    coordinator.PendingScene = TestGame::Fixture("scenes/hud/" + scene);
    game.RunFrames(2);
}
}

std::unique_ptr<TestGame> HudGame(const std::string& scene)
{
    auto game = std::make_unique<TestGame>(TestGame::Fixture("scenes/EmptyScene.json"), GamePrefabFile(), RegisterStandIn);
    EnterLevel(*game, scene);
    return game;
}

std::unique_ptr<TestGame> HudGameInWindow(const std::string& scene, int windowWidth)
{
    auto game = std::make_unique<TestGame>(TestGame::Fixture("scenes/EmptyScene.json"), GamePrefabFile(), RegisterStandIn);
    // Integer division gives the height: 1280 gives 720, 1000 gives 562.
    game->UseFramebuffer(windowWidth, windowWidth * 9 / 16);
    EnterLevel(*game, scene);
    return game;
}

std::string BaseName(const std::string& name)
{
    // "Soldier12" gives "Soldier". An all-digit or empty name gives "", because npos + 1 wraps to
    // 0.
    return name.substr(0, name.find_last_not_of("0123456789") + 1);
}

std::vector<std::string> BaseNames(TestGame& game, const std::vector<Entity>& entities)
{
    std::vector<std::string> names;
    for (Entity entity : entities)
    {
        const Identifier* identifier = game.coordinator->GetComponent<Identifier>(entity);
        // An entity without an Identifier is listed as "?", so the result keeps one entry per
        // entity in order.
        names.push_back(identifier != nullptr ? BaseName(identifier->name) : "?");
    }
    return names;
}
