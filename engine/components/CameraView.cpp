/*
 * Looks up the camera entity's Transform; CameraPosition falls back to the middle of the reference
 * view when that lookup gives null.
 */
#include "engine/components/CameraView.h"
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"

Transform* CameraTransform(Coordinator& coordinator)
{
    return coordinator.GetComponent<Transform>(coordinator.CameraEntity);
}

Vector2 CameraPosition(Coordinator& coordinator)
{
    if (const Transform* camera = CameraTransform(coordinator))
        return camera->position;
    return {ReferenceViewWidth * 0.5f, ReferenceViewHeight * 0.5f};
}
