/*
 * Chooses the resource stage from the scene path, comparing in upper case after the path's letter
 * case is resolved. A LoadingPlace describing each load is kept alive while it runs.
 */
#include "game/flow/SceneStages.h"

#include "engine/core/Coordinator.h"
#include "engine/core/LoadingPlace.h"
#include "engine/os/files/CaseInsensitivePath.h"
#include "engine/platform/assets/ResourceManager.h"
#include "game/flow/ScenePaths.h"

#include <algorithm>
#include <cctype>

namespace
{
std::string UpperCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string FileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}

void LoadStagesFor(Coordinator& coordinator, const std::string& scene)
{
    // The scene loader takes a path in any letter case; so does the choice of its stages.
    const std::string resolved = ResolvePathIgnoringCase(scene);
    const std::string upper = UpperCase(resolved);
    // This test must come first. "Resources/LevelSelect.json" contains "Level" and would otherwise
    // fall into the stage-3 branch.
    if (upper == UpperCase(LevelSelectScene) || upper == UpperCase(FirstCutsceneScene))
    {
        const LoadingPlace place("the second stage of pictures and sounds, for the scene " + resolved);
        coordinator.ResourceManager.LoadStage2(coordinator);
    }
    else if (resolved.find("Level") != std::string::npos || UpperCase(FileNameOf(resolved)).find("LEVEL") != std::string::npos)
    {
        const LoadingPlace place("the third stage of pictures and sounds, for the scene " + resolved);
        coordinator.ResourceManager.LoadStage3(coordinator);
    }
}
