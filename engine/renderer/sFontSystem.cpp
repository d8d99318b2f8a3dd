/*
 * Builds the two text projections each frame. Update projects the interface size first and the
 * world view second, so right, left, top and bottom are left holding the world's bounds.
 */
#include "engine/renderer/sFontSystem.h"
#include "engine/components/CameraView.h"
#include "engine/core/Coordinator.h"

void sFontSystem::Update(Coordinator& coordinator)
{
    const Vector2 camera = CameraPosition(coordinator);
    // The picture's proportions, as measured at the start of this frame.
    const ScreenFit& screen = coordinator.Screen;
    Project(screenProjection, screen.InterfaceHeight(), camera, screen.InterfaceWidth() / screen.InterfaceHeight());
    Project(worldProjection, coordinator.ViewHeight, camera, screen.Aspect());
}

void sFontSystem::Project(float (&matrix)[16], float viewHeight, Vector2 camera, float aspect)
{
    right = camera.x + viewHeight * aspect * 0.5f;
    left = camera.x - viewHeight * aspect * 0.5f;
    top = camera.y + viewHeight * 0.5f;
    bottom = camera.y - viewHeight * 0.5f;
    // The shake offset widens the span and moves its centre. Camera (0, 0), height 10, aspect 1.6
    // and offset (2, 0) give width 18, matrix[0] 2/18 and matrix[12] -2/18.
    const float width = right - left + textOffset.x;
    const float height = top - bottom + textOffset.y;
    matrix[0] = 2.0f / width;
    matrix[5] = 2.0f / height;
    matrix[10] = -1.0f;
    matrix[12] = -(left + right + textOffset.x) / width;
    matrix[13] = -(bottom + top + textOffset.y) / height;
    matrix[15] = 1.0f;
}
