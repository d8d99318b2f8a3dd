// The soldier's orders and movement: straight runs and grid paths, following a path cell by
// cell, stopping, and the return of a soldier that left the level.
#include "engine/collision/GridSpec.h"
#include "engine/components/PhysicsCollision.h"
#include "engine/components/PhysicsMovement.h"
#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/core/Identifier.h"
#include "game/flow/PublishedInstances.h"
#include "game/flow/bHUD.h"
#include "game/flow/bTutorialLogic.h"
#include "game/squad/EntityPlacement.h"
#include "game/squad/GridPaths.h"
#include "game/squad/LineOfSight.h"
#include "game/squad/VectorHelpers.h"
#include "game/squad/bPlayerBehaviour.h"
#include "game/squad/bUniqueGrid.h"

#include <algorithm>
#include <cmath>

namespace
{
// The straight-run force is looked up by this name: IsMoving counts it, StopPath removes it, and
// RunWeapon removes the same literal name when a shot halts the soldier.
const char* const MoveForce = "Move";
// Path pushes use their own name, so IsMoving never counts them; a path run counts as moving
// through its waypoints instead.
const char* const PathForce = "pathfind";
// The push of one path step: renewed every frame, it takes a soldier to its speed limit within
// a frame or two.
constexpr float PathPush = 10000.0f;
// The tutorial step that teaches move orders.
constexpr int MoveTutorialStep = 3;

// The path grid of the scene, when there is one with its grid built.
const GridSpec* GridOf(const bUniqueGrid* owner)
{
    return owner == nullptr ? nullptr : owner->Grid.get();
}

// Squares are taken in double, so large offsets keep their precision before any comparison.
double SquaredDistance(const Vector2& a, const Vector2& b)
{
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    return dx * dx + dy * dy;
}

bool TutorialAt(int step)
{
    return TutorialLogicInstance() != nullptr && TutorialLogicInstance()->TutorialStep == step;
}

// A move order at the move lesson is taken only inside the first hint marker's circle. Without
// markers there is nothing to aim at, so nothing is refused.
bool OutsideMoveLesson(Coordinator& coordinator, const Vector2& target)
{
    // Refusal applies only at the move lesson with at least one marker; every other case lets the
    // order through.
    if (!TutorialAt(MoveTutorialStep) || TutorialLogicInstance()->HintMarkers.empty())
        return false;
    const Entity marker = TutorialLogicInstance()->HintMarkers.front();
    const Transform* transform = coordinator.GetComponent<Transform>(marker);
    const Renderer* renderer = coordinator.GetComponent<Renderer>(marker);
    // A marker without a transform or renderer makes every order refused until the lesson moves
    // on.
    if (transform == nullptr || renderer == nullptr)
        return true;
    // The marker's scaleX is the radius, and the edge counts as outside. With scaleX 2, a target
    // 1.5 away gives 2.25 < 4 and is taken; one exactly 2 away gives 4 < 4, which is false, so it
    // is refused.
    return !(SquaredDistance(target, transform->position) <
             static_cast<double>(renderer->scaleX) * static_cast<double>(renderer->scaleX));
}

void AdvanceMoveLesson(Coordinator& coordinator)
{
    if (TutorialAt(MoveTutorialStep))
        TutorialLogicInstance()->Advance(coordinator);
}
}

void bPlayerBehaviour::MoveTo(Coordinator& coordinator, Vector2 target)
{
    if (OutsideMoveLesson(coordinator, target))
        return;
    // The target is stored even when a missing grid or component ends the order below.
    MoveTarget = target;
    const GridSpec* grid = GridOf(PathGrid);
    Transform* transform = coordinator.GetComponent<Transform>(entity);
    PhysicsMovement* movement = coordinator.GetComponent<PhysicsMovement>(entity);
    const PhysicsCollision* collision = coordinator.GetComponent<PhysicsCollision>(entity);
    // Without a path grid there is no way to tell walls from open floor.
    if (grid == nullptr || transform == nullptr || movement == nullptr || collision == nullptr)
        return;

    // The collider's centre as the collision pass places it, and its four edge midpoints.
    const Vector2 centre = {transform->position.x + collision->offset.x, transform->position.y + collision->offset.y};
    const float halfWidth = collision->shape->size.x * 0.5f;
    const float halfHeight = collision->shape->size.y * 0.5f;
    const Vector2 starts[] = {centre,
                              {centre.x, centre.y + halfHeight},
                              {centre.x, centre.y - halfHeight},
                              {centre.x + halfWidth, centre.y},
                              {centre.x - halfWidth, centre.y}};
    // All five probes must reach the target unblocked, so the collider's whole width fits along
    // the run, not just its centre line. The first blocked probe ends the test.
    const bool clear = std::all_of(std::begin(starts), std::end(starts), [&](const Vector2& start) {
        return IsSegmentClear(coordinator, *grid, start, target);
    });

    if (clear)
    {
        // A straight run drops any grid path still in progress.
        Waypoints.clear();
        const Vector2 offset = {target.x - transform->position.x, target.y - transform->position.y};
        const double length =
            std::sqrt(static_cast<double>(offset.x) * offset.x + static_cast<double>(offset.y) * offset.y);
        // An order onto the soldier's own point has no direction: no push and no turn.
        const Vector2 unit = NormalizeVector2(offset);
        movement->velocity = {unit.x * movement->Speed, unit.y * movement->Speed};
        if (length > 0.0)
        {
            // The second argument is how long the force lasts, as Throw also uses it: distance
            // over speed. For example, 300 units at Speed 150 gives 2 seconds.
            movement->AddForce(0, static_cast<float>(length) / movement->Speed, 0.0f, unit, 1.0f, MoveForce);
            if (!FacingLocked)
                transform->SetRotationFromDirectionRecursive(unit, coordinator);
        }
        // Reloading and aiming carry on in their moving forms; any other state is left unchanged.
        if (ActionState == ActionReloading || ActionState == ActionReloadingMoving)
            ActionState = ActionReloadingMoving;
        else if (ActionState == ActionAiming || ActionState == ActionAimingMoving)
            ActionState = ActionAimingMoving;
        AdvanceMoveLesson(coordinator);
        // FollowPath clears this flag once the velocity falls to zero.
        StraightMove = true;
        return;
    }

    // PathGrid is not null here, because GridOf returned a grid from it.
    const CellLookup destination = WorldToCell(*PathGrid, target);
    Cell start;
    // If the target is off the grid or no start cell is found, no path is searched and the
    // existing waypoints stay.
    if (destination.found && StartCellOf(*grid, transform->position, start))
    {
        DestinationCell = {destination.column, destination.row};
        FindPath(*PathGrid, Waypoints, start, DestinationCell);
    }
    // The lesson advances whenever the order was accepted, even when no path was found.
    AdvanceMoveLesson(coordinator);
}

// Only trigger colliders let the segment pass; a hit with no collision component blocks it.
bool bPlayerBehaviour::IsSegmentClear(Coordinator& coordinator, const GridSpec& grid, Vector2 from, Vector2 to)
{
    for (Entity hit : SegmentHits(coordinator, grid, from, to, entity, NO_ENTITY))
    {
        const PhysicsCollision* collision = coordinator.GetComponent<PhysicsCollision>(hit);
        if (collision == nullptr || !collision->isTrigger)
            return false;
    }
    return true;
}

// A path in progress counts as moving; a straight run counts only while its named force remains.
bool bPlayerBehaviour::IsMoving(Coordinator& coordinator)
{
    if (!Waypoints.empty())
        return true;
    const PhysicsMovement* movement = coordinator.GetComponent<PhysicsMovement>(entity);
    if (movement == nullptr)
        return false;
    return std::any_of(movement->forces.begin(), movement->forces.end(),
                       [](const Force& force) { return force.name == MoveForce; });
}

// Only the straight-run force is removed here; the velocity is left as it is.
void bPlayerBehaviour::StopPath(Coordinator& coordinator)
{
    if (PhysicsMovement* movement = coordinator.GetComponent<PhysicsMovement>(entity))
        movement->RemoveForce(MoveForce);
    Waypoints.clear();
}

void bPlayerBehaviour::ReturnToLevel(Coordinator& coordinator)
{
    Transform* transform = coordinator.GetComponent<Transform>(entity);
    if (transform == nullptr)
        return;
    const Vector2 position = transform->position;
    // The comparisons read the bounds as min x, min y, max x, max y.
    const float* bounds = coordinator.CameraBounds;
    // NaN is checked separately because every comparison with NaN is false.
    const bool outside = position.x > bounds[2] || position.x < bounds[0] || position.y > bounds[3] ||
                         position.y < bounds[1] || std::isnan(position.x) || std::isnan(position.y);
    if (!outside)
        return;
    PlaceEntityAt(coordinator, entity, HomePosition);
    Waypoints.clear();
    if (PhysicsMovement* movement = coordinator.GetComponent<PhysicsMovement>(entity))
        movement->velocity = {0.0f, 0.0f};
    if (HUDInstance() != nullptr)
    {
        const Identifier* identifier = coordinator.GetComponent<Identifier>(entity);
        const std::string name = identifier == nullptr ? std::string() : identifier->name;
        // The last character of the name is used, so "Player2" gives "2". An empty name gives an
        // empty string rather than taking a substring at size minus one.
        const std::string last = name.empty() ? std::string() : name.substr(name.size() - 1);
        bHUD::PushPopUpText("Player " + last + " has been respawned.");
    }
}

// Returns true only on the frame the destination cell is reached; every other path returns false.
bool bPlayerBehaviour::FollowPath(Coordinator& coordinator)
{
    Transform* transform = coordinator.GetComponent<Transform>(entity);
    PhysicsMovement* movement = coordinator.GetComponent<PhysicsMovement>(entity);
    if (transform == nullptr || movement == nullptr)
        return false;
    // A straight run is over once physics has brought the velocity to zero.
    if (StraightMove && movement->velocity.x == 0.0f && movement->velocity.y == 0.0f)
        StraightMove = false;

    const GridSpec* grid = GridOf(PathGrid);
    if (!Waypoints.empty() && grid != nullptr)
    {
        StraightMove = false;
        Vector2 aim = CellCentre(*grid, Waypoints.front());
        const double distanceSq = SquaredDistance(transform->position, aim);
        // The destination cell uses its own arrival radius; intermediate cells use
        // WaypointArrivalSq.
        if (Waypoints.front() == DestinationCell)
        {
            if (distanceSq < DestinationArrivalSq)
            {
                // Returning here skips the movement step and the facing release for this frame.
                Waypoints.pop_front();
                return true;
            }
        }
        else if (distanceSq < WaypointArrivalSq)
        {
            // Aiming at the next cell at once keeps this frame's push from pulling back toward the
            // cell just passed.
            Waypoints.pop_front();
            if (!Waypoints.empty())
                aim = CellCentre(*grid, Waypoints.front());
        }
        // Standing on the aim gives no direction: no push and no turn this frame.
        const Vector2 direction = NormalizeVector2({aim.x - transform->position.x, aim.y - transform->position.y});
        if (!Waypoints.empty())
        {
            // A zero duration means the push lasts one frame; each call renews it, so the push
            // stops as soon as the waypoints run out.
            movement->AddForce(0, 0.0f, 0.0f, direction, PathPush, PathForce);
            if (!FacingLocked)
                transform->SetRotationFromDirectionRecursive(direction, coordinator);
        }
        if (ActionState == ActionReloading || ActionState == ActionReloadingMoving)
            ActionState = ActionReloadingMoving;
        else if (ActionState == ActionAiming || ActionState == ActionAimingMoving)
            ActionState = ActionAimingMoving;
    }
    // Facing is released only once neither a path nor a straight-run force remains.
    if (!IsMoving(coordinator))
        FacingLocked = false;
    // The movement is stepped every frame this method runs, except on the arrival frame.
    movement->Step();
    return false;
}
