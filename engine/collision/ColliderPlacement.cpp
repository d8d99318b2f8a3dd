/*
 * Derives each collider's shape from its Transform, inserts the resulting box into a grid and
 * keeps the Coordinator's broadphase reach entries in step. InsertColliderIntoGrid looks up the
 * parts and the camera binding, and PlaceCollider sets the centre, the rotation and the lower
 * corner before inserting. TellBroadphase then records or drops the reach that ColliderReach
 * computes for each shape kind.
 */
#include "engine/collision/ColliderPlacement.h"
#include "engine/collision/GridSpec.h"
#include "engine/collision/ShapeTests.h"
#include "engine/components/PhysicsCollision.h"
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
// The two quarter turns at which width and height are exchanged, once.
constexpr float QuarterTurn = 1.5707964f;
constexpr float ThreeQuarterTurn = 4.712389f;

// At zero rotation, the shape's stored angle and rotation matrix are left as they were.
void ApplyRotation(float rotation, PhysicsCollision& collision)
{
    if (rotation == 0.0f)
        return;
    CollisionShape& shape = *collision.shape;
    shape.angle = rotation;
    const float c = std::cos(rotation);
    const float s = std::sin(rotation);
    // The columns are the images of the x and y axes under the turn.
    shape.rotation.columns[0] = {c, s};
    shape.rotation.columns[1] = {-s, c};
    // The comparison is exact, so only these two stored values swap. Because extentsSwapped stays
    // on the collision, placing the same collider every frame swaps only the first time.
    if ((rotation == QuarterTurn || rotation == ThreeQuarterTurn) && !collision.extentsSwapped)
    {
        std::swap(shape.size.x, shape.size.y);
        collision.extentsSwapped = true;
    }
}

void SetCorner(CollisionShape& shape)
{
    // The lower corner is the centre minus half the size: centre (100, 50) with size (40, 20)
    // gives (80, 40).
    shape.position = {shape.center.x - shape.size.x * 0.5f, shape.center.y - shape.size.y * 0.5f};
}

void Widen(GridSpec::Box& box, float x, float y)
{
    box.minX = std::min(box.minX, x);
    box.minY = std::min(box.minY, y);
    box.maxX = std::max(box.maxX, x);
    box.maxY = std::max(box.maxY, y);
}

// Far more than the rounding of the shape tests, far less than a unit.
float RoundingRoom(float value)
{
    // At 10000 units the margin is 0.01 + 0.1 = 0.11.
    return 0.01f + 1.0e-5f * std::abs(value);
}

// The broadphase learns what was just inserted into it; any other placement leaves it with a shape
// that has moved on.
void TellBroadphase(Coordinator& coordinator, Entity entity, const GridSpec* inserted, const PhysicsCollision& collision)
{
    // Without a broadphase grid there is no reach entry to keep.
    GridSpec* broadphase = coordinator.BroadphaseGrid.get();
    if (broadphase == nullptr)
        return;
    GridSpec::Box reach;
    // Reach is recorded only when this very grid is the broadphase and the shape kind is known;
    // otherwise the entity's entry is dropped, so an outdated box is not used.
    if (inserted != broadphase || !ColliderReach(collision, reach))
    {
        broadphase->ForgetReach(entity);
        return;
    }
    if (collision.colliderType != ColliderLineSegment)
    {
        broadphase->KnowReach(entity, reach);
        return;
    }
    Segment segment;
    SegmentFromCollider(segment, *collision.shape);
    // Line segments also pass their direction, p1 minus p0.
    broadphase->KnowLineReach(entity, reach, {segment.p1.x - segment.p0.x, segment.p1.y - segment.p0.y});
}
}

bool ColliderReach(const PhysicsCollision& collision, GridSpec::Box& reach)
{
    const CollisionShape& shape = *collision.shape;
    switch (collision.colliderType)
    {
    case ColliderCircle:
    {
        // Taking the absolute value makes a negative radius reach as far as a positive one.
        const float r = std::abs(shape.radius);
        reach = {shape.center.x - r, shape.center.y - r, shape.center.x + r, shape.center.y + r};
        break;
    }
    case ColliderRectangle:
    {
        const float hw = std::abs(shape.size.x * 0.5f);
        const float hh = std::abs(shape.size.y * 0.5f);
        reach = {shape.center.x - hw, shape.center.y - hh, shape.center.x + hw, shape.center.y + hh};
        // Also covers the span from the stored corner, so the reach holds the shape whether it is
        // read from its centre or from its corner, including with a negative size.
        Widen(reach, shape.position.x, shape.position.y);
        Widen(reach, shape.position.x + shape.size.x, shape.position.y + shape.size.y);
        break;
    }
    case ColliderLineSegment:
    {
        Segment segment;
        SegmentFromCollider(segment, shape);
        reach = {segment.p0.x, segment.p0.y, segment.p0.x, segment.p0.y};
        Widen(reach, segment.p1.x, segment.p1.y);
        break;
    }
    default:
        return false;
    }
    // Each side moves outwards by a margin based on its own coordinate.
    reach.minX -= RoundingRoom(reach.minX);
    reach.minY -= RoundingRoom(reach.minY);
    reach.maxX += RoundingRoom(reach.maxX);
    reach.maxY += RoundingRoom(reach.maxY);
    return true;
}

void PlaceCollider(Coordinator& coordinator, Entity entity, GridSpec& grid, const Transform& transform,
                   PhysicsCollision& collision, bool bindToCamera)
{
    CollisionShape& shape = *collision.shape;
    if (bindToCamera)
    {
        // After the first placement, the stored screen box is inserted unchanged, with no new
        // camera or Transform reading.
        if (collision.screenPlaced)
        {
            grid.Insert(entity, shape.position, shape.size);
            TellBroadphase(coordinator, entity, &grid, collision);
            return;
        }
        collision.screenPlaced = true;
        Vector2 camera;
        if (const Transform* view = coordinator.GetComponent<Transform>(coordinator.CameraEntity))
            camera = view->position;
        // A camera at (500, 200) and an entity at (600, 300) with no offset put the centre at
        // (1060, 640).
        shape.center = {960.0f - camera.x + transform.position.x + collision.offset.x,
                        540.0f - camera.y + transform.position.y + collision.offset.y};
        ApplyRotation(transform.rotation, collision);
        SetCorner(shape);
        // Passing nullptr makes the broadphase forget this entity's reach, since nothing was
        // inserted.
        TellBroadphase(coordinator, entity, nullptr, collision);
        return;
    }
    shape.center = {transform.position.x + collision.offset.x, transform.position.y + collision.offset.y};
    ApplyRotation(transform.rotation, collision);
    SetCorner(shape);
    grid.Insert(entity, shape.position, shape.size);
    TellBroadphase(coordinator, entity, &grid, collision);
}

void InsertColliderIntoGrid(Coordinator& coordinator, Entity entity, GridSpec& grid)
{
    const Transform* transform = coordinator.GetComponent<Transform>(entity);
    PhysicsCollision* collision = coordinator.GetComponent<PhysicsCollision>(entity);
    if (transform == nullptr || collision == nullptr)
        return;
    std::shared_ptr<IBehaviour> behaviour;
    // BindToCamera is read only when the entity has a behaviour; otherwise the collider is placed
    // in world units.
    const bool bound = coordinator.GetBehaviour(entity, behaviour) && behaviour->BindToCamera;
    PlaceCollider(coordinator, entity, grid, *transform, *collision, bound);
}
