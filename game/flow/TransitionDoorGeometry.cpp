#include "game/flow/TransitionDoorGeometry.h"

#include <algorithm>

namespace
{
// At view height 1080 a door is half the 1920-wide view and slides 1060 units, 100 past the
// view's edge, so nothing of it shows while the doors stand open.
constexpr float ReferenceHeight = 1080.0f;
constexpr float ClosedHalfWidth = 480.0f;
constexpr float Travel = 1060.0f;
}

DoorGeometry& TransitionDoorGeometry()
{
    static DoorGeometry geometry;
    return geometry;
}

DoorGeometry DoorGeometryFor(Vector2 camera, float viewHeight, float aspect)
{
    DoorGeometry doors;
    doors.scale = viewHeight / ReferenceHeight;
    doors.widthScale = std::max(1.0f, aspect * 9.0f / 16.0f);
    const float across = doors.scale * doors.widthScale;
    doors.centreY = camera.y;
    doors.closedLeftX = camera.x - ClosedHalfWidth * across;
    doors.closedRightX = camera.x + ClosedHalfWidth * across;
    doors.travel = Travel * across;
    doors.openLeftX = doors.closedLeftX - doors.travel;
    doors.openRightX = doors.closedRightX + doors.travel;
    return doors;
}

void ResetTransitionDoorGeometry()
{
    TransitionDoorGeometry() = DoorGeometry{};
}
