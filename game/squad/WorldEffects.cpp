/*
 * Two world actions shared by squad behaviours: spawning a prefab and moving it onto a point, and
 * starting the renderer's camera shake from the camera's position.
 */
#include "game/squad/WorldEffects.h"
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/platform/datafiles/PrefabFile.h"
#include "engine/renderer/sRendererSystem.h"
#include "game/squad/EntityPlacement.h"

Entity SpawnPrefabAt(Coordinator& coordinator, const std::string& prefab, Vector2 point)
{
    const Entity entity = InstantiatePrefab(coordinator, prefab);
    PlaceEntityAt(coordinator, entity, point);
    return entity;
}

void StartScreenShake(Coordinator& coordinator)
{
    auto* renderer = dynamic_cast<sRendererSystem*>(coordinator.SystemManager.FindSystemByName(TypeName<sRendererSystem>()));
    if (renderer == nullptr)
        return;
    const Transform* camera = coordinator.GetComponent<Transform>(coordinator.CameraEntity);
    // Elapsed goes back to 0, so a call during a running shake restarts it at full length.
    renderer->shakeElapsed = 0.0f;
    renderer->shakeDuration = 1.0f;
    renderer->shakeMagnitude = 1.0f;
    renderer->shakeRotation = 1.0f;
    // Without a camera Transform the shake centres on the origin.
    renderer->shakeOrigin = camera != nullptr ? camera->position : Vector2{};
}
