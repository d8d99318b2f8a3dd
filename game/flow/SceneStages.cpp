#include "game/flow/SceneStages.h"

#include "engine/core/Coordinator.h"
#include "game/flow/ScenePaths.h"

void LoadStagesFor(Coordinator& coordinator, const std::string& scene)
{
    if (scene == LevelSelectScene || scene == FirstCutsceneScene)
        coordinator.ResourceManager.LoadStage2(coordinator);
    else if (scene.find("Level") != std::string::npos)
        coordinator.ResourceManager.LoadStage3(coordinator);
}
