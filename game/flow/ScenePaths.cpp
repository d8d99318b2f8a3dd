/*
 * Routes scene changes through the scene's transition screen when one exists, and otherwise writes
 * the pending scene directly. Both functions find that screen in the same way.
 */
#include "game/flow/ScenePaths.h"

#include "engine/core/Coordinator.h"
#include "engine/core/sIdentifierSystem.h"
#include "game/flow/bTransitionScreen.h"

namespace
{
// The scene's transition screen: the lowest-id "TRANSITION" entity's, or null.
std::shared_ptr<bTransitionScreen> SceneTransition(Coordinator& coordinator)
{
    const std::set<Entity> transitions =
        coordinator.GetSystem<sIdentifierSystem>()->FindEntitiesWithTag(coordinator, "TRANSITION");
    if (transitions.empty())
        return nullptr;
    // std::set keeps ids ascending, so begin() is the lowest.
    return coordinator.GetBehaviourAs<bTransitionScreen>(*transitions.begin());
}
}

void GoToScene(Coordinator& coordinator, const std::string& path)
{
    if (const auto screen = SceneTransition(coordinator))
    {
        screen->Begin(coordinator, bTransitionScreen::DoorsClosing, path);
        return;
    }
    coordinator.PendingScene = path;
}

bool SceneRequestTaken(Coordinator& coordinator)
{
    const auto screen = SceneTransition(coordinator);
    // With no screen, GoToScene writes PendingScene directly, so the request is always taken.
    return screen == nullptr || screen->TakesSceneRequest();
}
