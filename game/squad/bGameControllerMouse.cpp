/*
 * Turns the mouse into squad control once per frame. First it abandons any hold that was
 * interrupted. Then the left button drags a world-space selection box, and the right button either
 * drags a facing arrow in window pixels or releases to give a move order. Finally the arrow is
 * kept in front of the selected soldiers. The steps share the drag points, ArrowShown,
 * FacingDirection and MouseConsumed. HandleOrders must run before FollowArrow, because FollowArrow
 * reads the FacingDirection it writes. FacingOrderGiven stops a move order on the same release
 * that completed a facing order.
 */
#include "game/squad/bGameController.h"
#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/collision/sPhysicsCollision.h"
#include "game/squad/EntityPlacement.h"
#include "game/squad/SquadControlHelpers.h"
#include "game/squad/bPlayerBehaviour.h"

#include <algorithm>
#include <cmath>

// Mouse ownership: every selection and order sets MouseConsumed, so the buttons under the cursor
// do not also take the click in this frame. A click that became neither is left to them.

namespace
{
// A left drag must be longer than 40 world units to select; a right drag longer than 100 window
// pixels to turn the squad instead of moving it.
constexpr float SelectionDragSq = 1600.0f;
// 10000 is 100 squared, compared against the squared drag so no square root is taken.
constexpr float FacingDragSq = 10000.0f;
// The arrow body's scaleX is half the drag length, so this caps the drawn body once a drag passes
// 200 pixels.
constexpr float ArrowMaxHalfLength = 100.0f;

// A coordinate of exactly 0 marks a point that was never taken.
bool IsSet(const Vector2& point)
{
    // Both coordinates must be nonzero for the point to count.
    return point.x != 0.0f && point.y != 0.0f;
}
} // namespace

void bGameController::HandleMouse(Coordinator& coordinator, int tutorialStep)
{
    // A change in the press-drop counter since the last frame means presses went elsewhere, so any
    // drag in progress cannot be trusted.
    if (SeenPressDrops != coordinator.PressDrops())
        GiveUpMouseHolds(coordinator);
    HandleSelectionBox(coordinator, tutorialStep);
    HandleOrders(coordinator, tutorialStep);
    FollowArrow(coordinator);
}

// A box or the focus lost took the presses: a drag in progress ends unfinished, with no selection,
// facing or move order.
void bGameController::GiveUpMouseHolds(Coordinator& coordinator)
{
    // Recording the counter first makes the reset run once per change rather than every frame.
    SeenPressDrops = coordinator.PressDrops();
    // The box is deactivated only if it could have been shown, that is while the left button was
    // held.
    if (LeftHeld && SelectionArea != 0)
        coordinator.PauseQueue.Deactivate(SelectionArea, coordinator);
    LeftHeld = false;
    DragReleased = false;
    DragStart = {0.0f, 0.0f};
    DragEnd = {0.0f, 0.0f};
    ArrowShown = false;
    OrderPressed = false;
    OrderStart = {0.0f, 0.0f};
    OrderCurrent = {0.0f, 0.0f};
}

// --- Left button: selection box -----------------------------------------------------------------

void bGameController::HandleSelectionBox(Coordinator& coordinator, int tutorialStep)
{
    const int left = coordinator.GetKeyState(SquadKeys::LeftButton);
    const Vector2 cursor = CursorWorldPoint(coordinator);
    if (left == SquadKeys::Pressed)
    {
        // Clearing DragEnd on a new press stops the previous release point from pairing with the
        // new start.
        DragStart = cursor;
        DragEnd = {0.0f, 0.0f};
    }
    if (left == SquadKeys::Held)
    {
        LeftHeld = true;
        if (SelectionArea != 0 && IsSet(DragStart))
        {
            // The box is reactivated on every held frame, because GiveUpMouseHolds or a release
            // may have deactivated it.
            coordinator.PauseQueue.Reactivate(SelectionArea);
            // The box is centred midway and scaled by half-extents. For example, start (10,10) and
            // cursor (50,30) place it at (30,20) with scale (20,10).
            PlaceEntityAt(coordinator, SelectionArea,
                          {(DragStart.x + cursor.x) * 0.5f, (DragStart.y + cursor.y) * 0.5f});
            if (Renderer* area = coordinator.GetComponent<Renderer>(SelectionArea))
            {
                area->scaleX = std::fabs(cursor.x - DragStart.x) * 0.5f;
                area->scaleY = std::fabs(cursor.y - DragStart.y) * 0.5f;
            }
        }
    }
    else if (LeftHeld)
    {
        // The release point is taken on the first frame the button is no longer Held after a hold.
        DragEnd = cursor;
        LeftHeld = false;
        DragReleased = true;
        if (SelectionArea != 0)
            coordinator.PauseQueue.Deactivate(SelectionArea, coordinator);
    }
    if (DragReleased)
    {
        const float dx = DragEnd.x - DragStart.x;
        const float dy = DragEnd.y - DragStart.y;
        // For example, a drag of (30,30) gives 1800 > 1600 and selects, while (20,20) gives 800
        // and is ignored.
        if (dx * dx + dy * dy > SelectionDragSq && IsSet(DragStart) && IsSet(DragEnd))
            SelectInBox(coordinator, tutorialStep);
    }
    // A shorter drag, or a click that never was held, is left to the buttons.
    DragReleased = false;
}

void bGameController::SelectInBox(Coordinator& coordinator, int tutorialStep)
{
    // Every soldier is deselected first, so a box replaces the selection instead of adding to it,
    // and a box catching nobody leaves nobody selected.
    for (auto& [soldier, selected] : Players)
    {
        selected = false;
        if (const auto behaviour = coordinator.GetBehaviourAs<bPlayerBehaviour>(soldier))
            behaviour->Deselect(coordinator);
    }
    const Vector2 centre = {DragStart.x + (DragEnd.x - DragStart.x) * 0.5f,
                            DragStart.y + (DragEnd.y - DragStart.y) * 0.5f};
    const Vector2 size = {std::fabs(DragEnd.x - DragStart.x), std::fabs(DragEnd.y - DragStart.y)};
    // The box is passed as its full width and height around the centre, filtered to the PLAYER
    // tag.
    const std::set<Entity> inBox =
        coordinator.GetSystem<sPhysicsCollision>()->OverlapBox(coordinator, centre, size, {"PLAYER"});
    if (!inBox.empty())
    {
        PlaySound(coordinator, "BrushStroke_false_SFX_");
        for (Entity soldier : inBox)
        {
            const auto found = Players.find(soldier);
            // Tagged entities that are not in Players are ignored.
            if (found == Players.end())
                continue;
            // A dead soldier caught in the box is dropped again by this frame's marker step.
            found->second = true;
            if (const auto behaviour = coordinator.GetBehaviourAs<bPlayerBehaviour>(soldier))
                behaviour->Select(coordinator);
        }
        // The tutorial advances at step 1 only when the box caught someone.
        if (tutorialStep == 1)
            AdvanceTutorial(coordinator);
    }
    // Even an empty box consumes the click.
    MouseConsumed = true;
}

// --- Right button: facing and move orders -------------------------------------------------------

void bGameController::HandleOrders(Coordinator& coordinator, int tutorialStep)
{
    const int right = coordinator.GetKeyState(SquadKeys::RightButton);
    const bool anySelected = AnySelected(Players);
    // OrderCurrent is cleared every frame and set again only while the button is held with a
    // selection, so a released button never leaves a stale drag.
    OrderCurrent = {0.0f, 0.0f};
    if (right == SquadKeys::Pressed && anySelected)
    {
        OrderStart = CursorWindowPoint(coordinator);
        OrderPressed = true;
    }
    if (right == SquadKeys::Held && anySelected)
        OrderCurrent = CursorWindowPoint(coordinator);
    const Vector2 drag = {OrderCurrent.x - OrderStart.x, OrderCurrent.y - OrderStart.y};
    // FacingOrderGiven is true only on the frame a facing order completes.
    FacingOrderGiven = false;

    // Facing is allowed outside the tutorial, or from tutorial step 5 onward.
    if (tutorialStep == 0 || tutorialStep >= 5)
    {
        const float dragSq = drag.x * drag.x + drag.y * drag.y;
        // The drag is in window pixels. For example, a drag of (80,70) gives 11300 > 10000 and
        // shows the arrow.
        if (right == SquadKeys::Held && anySelected && IsSet(OrderStart) && IsSet(OrderCurrent) &&
            dragSq > FacingDragSq)
        {
            SetBehaviourActive(coordinator, ArrowBody, true);
            SetBehaviourActive(coordinator, ArrowHead, true);
            FacingDirection = drag;
            for (Entity arrow : {ArrowBody, ArrowHead})
                if (Transform* transform = coordinator.GetComponent<Transform>(arrow))
                    transform->SetRotationFromDirection(drag);
            if (Renderer* body = coordinator.GetComponent<Renderer>(ArrowBody))
                body->scaleX = std::min(std::sqrt(dragSq) * 0.5f, ArrowMaxHalfLength);
            ArrowShown = true;
        }
        else if (right == SquadKeys::Completed && ArrowShown)
        {
            // Only soldiers that are selected, active and have a transform turn, and each is
            // locked to the new facing.
            for (const auto& [soldier, selected] : Players)
            {
                const auto behaviour = coordinator.GetBehaviourAs<bPlayerBehaviour>(soldier);
                Transform* transform = coordinator.GetComponent<Transform>(soldier);
                if (!selected || behaviour == nullptr || !behaviour->active || transform == nullptr)
                    continue;
                transform->SetRotationFromDirectionRecursive(FacingDirection, coordinator);
                behaviour->FacingLocked = true;
            }
            if (tutorialStep == 5)
                AdvanceTutorial(coordinator);
            MouseConsumed = true;
            ArrowShown = false;
            // Setting this blocks the move order below, since the same Completed release would
            // otherwise also move the squad.
            FacingOrderGiven = true;
        }
    }

    // Moves are blocked in tutorial steps 1, 2, 4 and 5.
    const bool moveAllowed = tutorialStep == 0 || tutorialStep == 3 || tutorialStep >= 6;
    // Completed counts only if the press began with someone selected (OrderPressed); ReleasedShort
    // counts without that check.
    const bool released =
        (right == SquadKeys::Completed && OrderPressed) || right == SquadKeys::ReleasedShort;
    if (moveAllowed && !FacingOrderGiven && released)
        GiveMoveOrder(coordinator);
}

void bGameController::GiveMoveOrder(Coordinator& coordinator)
{
    const Vector2 target = CursorWorldPoint(coordinator);
    PlaySound(coordinator, "Click9_false_SFX_");
    // The marker takes the lowest free slot. When every slot is in use, the order is still given
    // but no marker is shown.
    if (!MoveMarkersInUse.all())
    {
        std::size_t free = 0;
        while (MoveMarkersInUse.test(free))
            ++free;
        SetBehaviourActive(coordinator, MoveMarkers[free], true);
        PlaceEntityAt(coordinator, MoveMarkers[free], target);
        MoveMarkersInUse.set(free);
    }
    for (const auto& [soldier, selected] : Players)
    {
        if (!selected)
            continue;
        const auto behaviour = coordinator.GetBehaviourAs<bPlayerBehaviour>(soldier);
        // Selected soldiers whose behaviour is inactive keep their current orders.
        if (behaviour != nullptr && behaviour->active)
            behaviour->MoveTo(coordinator, target);
    }
    // Clearing OrderPressed stops a later Completed state from reissuing this order.
    OrderPressed = false;
    MouseConsumed = true;
}

void bGameController::FollowArrow(Coordinator& coordinator)
{
    if (!IsBehaviourActive(coordinator, ArrowBody))
        return;
    Vector2 centre;
    int count = 0;
    for (const auto& [soldier, selected] : Players)
        if (selected)
            if (const Transform* transform = coordinator.GetComponent<Transform>(soldier))
            {
                centre.x += transform->position.x;
                centre.y += transform->position.y;
                ++count;
            }
    const double length = std::hypot(static_cast<double>(FacingDirection.x), static_cast<double>(FacingDirection.y));
    // With nobody selected the arrow has no squad to stand in front of: it stays where it is.
    if (count == 0 || !(length > 0.0) || !std::isfinite(length))
        return;
    // The anchor is the average position of the selected soldiers that have a transform.
    centre = {centre.x / static_cast<float>(count), centre.y / static_cast<float>(count)};
    const Vector2 unit = {static_cast<float>(FacingDirection.x / length), static_cast<float>(FacingDirection.y / length)};
    const Renderer* bodyLook = coordinator.GetComponent<Renderer>(ArrowBody);
    const float reach = bodyLook != nullptr ? bodyLook->scaleX : 0.0f;
    // The body sits one half-length (its scaleX) ahead of the centre and the head sits further
    // out. For example, centre (0,0), unit (1,0), body scale 50 and head scale 20 give body (50,0)
    // and head (110,0).
    const Vector2 body = {centre.x + unit.x * reach, centre.y + unit.y * reach};
    PlaceEntityAt(coordinator, ArrowBody, body);
    if (!IsBehaviourActive(coordinator, ArrowHead))
        return;
    const Renderer* headLook = coordinator.GetComponent<Renderer>(ArrowHead);
    const float ahead = reach + 0.5f * (headLook != nullptr ? headLook->scaleX : 0.0f);
    PlaceEntityAt(coordinator, ArrowHead, {body.x + unit.x * ahead, body.y + unit.y * ahead});
}
