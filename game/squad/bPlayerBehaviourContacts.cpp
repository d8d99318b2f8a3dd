// The soldier and the world around it: the off-screen marker, pickups seen and taken, doors in
// reach and breached, other soldiers bumped into, and the selection marker.
#include "engine/components/PhysicsMovement.h"
#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/core/Identifier.h"
#include "engine/core/sIdentifierSystem.h"
#include "engine/platform/datafiles/PrefabFile.h"
#include "engine/platform/sound/sSoundSystem.h"
#include "game/flow/DoorButtonPool.h"
#include "game/flow/PublishedInstances.h"
#include "game/flow/bDoorBehaviour.h"
#include "game/flow/bGameLogic.h"
#include "game/flow/bHUD.h"
#include "game/flow/bTutorialLogic.h"
#include "game/squad/SoldierSharedState.h"
#include "game/squad/VectorHelpers.h"
#include "game/squad/bPlayerBehaviour.h"

namespace
{
// The bottom of the screen, in screen pixels, that the HUD bar covers.
constexpr float HudBarHeight = 185.0f;
// A soldier pushing another aside on a long path, or giving way to it.
constexpr std::size_t LongPathWaypoints = 3;
// The push TouchSoldier gives an idle soldier, passed to AddForce as its duration and strength.
constexpr float NudgeDuration = 0.2f;
constexpr float NudgeStrength = 20.0f;
// Health a HEALTH pickup restores at once when at least this much is missing; otherwise it becomes
// a health pack.
constexpr float HealthPickup = 50.0f;
// Lighting factors of pickups a soldier sees and of those nobody sees.
constexpr float PickupSeenLight = 1.0f;
constexpr float PickupUnseenLight = 0.2f;
// Tutorial steps that the door and the hint marker "TUTOR9" teach.
constexpr int DoorTutorialStep = 6;
// Touching "TUTOR9" sets the tutorial straight to this step instead of advancing it one step.
constexpr int ReloadTutorialStep = 10;

const std::string PickupTag = "PICKUP";
const std::string DoorTag = "DOOR";
const std::string PickupSound = "Click1_false_SFX_";

// False for an entity without an Identifier.
bool Carries(Coordinator& coordinator, Entity entity, const std::string& tag)
{
    const Identifier* identifier = coordinator.GetComponent<Identifier>(entity);
    return identifier != nullptr && identifier->HasTag(tag);
}

// False when the scene has no tutorial.
bool TutorialAt(int step)
{
    return TutorialLogicInstance() != nullptr && TutorialLogicInstance()->TutorialStep == step;
}

// Stops a soldier that a door (or a soldier stopped by one) holds up, for the rest of the frame.
void HoldUpAtDoor(Coordinator& coordinator, bPlayerBehaviour& soldier)
{
    // With BlockArmed cleared, further door contacts this frame are ignored; FinishContactFrame
    // re-arms the soldier on a later frame once DoorBlocked has been cleared.
    soldier.DoorBlocked = true;
    soldier.BlockArmed = false;
    soldier.StopPath(coordinator);
}
}

void bPlayerBehaviour::OnCollision(Coordinator& coordinator, Entity other)
{
    // Contacts with entities that have no Identifier are ignored.
    const Identifier* identifier = coordinator.GetComponent<Identifier>(other);
    if (identifier == nullptr)
        return;
    // One pickup may carry several kinds: tags PICKUP, AMMO and GRENADE give both the rounds and a
    // grenade, but the pickup sound plays once.
    bool taken = false;
    bool tutorMarker = false;
    // The tags are copied: the rules below may change the other's tag list.
    const std::vector<std::string> tags = identifier->tags;
    for (const std::string& tag : tags)
    {
        if (tag == PickupTag)
        {
            for (const std::string& kind : tags)
            {
                // Two magazines' worth: a ClipSize of 30 adds 60 spare rounds; a sum past 65535
                // wraps to its low 16 bits.
                if (kind == "AMMO")
                    AmmoTotal = static_cast<std::uint16_t>(AmmoTotal + WeaponStats.ClipSize * 2);
                else if (kind == "HEALTH")
                {
                    // Example with MaxHealth 100: at 40 health, 60 is missing, so the soldier
                    // heals to 90; at 60 health only 40 is missing, so HealthPacks goes up by one
                    // instead.
                    if (MaxHealth - CurrentHealth > HealthPickup)
                    {
                        CurrentHealth += HealthPickup;
                        const Entity icon = InstantiatePrefab(coordinator, "Plus_Icon");
                        std::shared_ptr<IBehaviour> iconBehaviour;
                        // The "+" icon is bound to this soldier.
                        if (coordinator.GetBehaviour(icon, iconBehaviour))
                            iconBehaviour->boundEntity = entity;
                    }
                    else
                        ++HealthPacks;
                }
                else if (kind == "GRENADE")
                    ++Grenades;
                else if (kind == "MOLOTOV")
                    ++Molotovs;
                else
                    continue;
                // Only the four known kinds mark the pickup as taken; other tags reach the
                // continue above.
                taken = true;
            }
        }
        else if (tag == "WALL")
        {
            // A wall ends a charger's knock-back.
            if (PhysicsMovement* movement = coordinator.GetComponent<PhysicsMovement>(entity))
                movement->RemoveForce("knockback");
        }
        else if (tag == "PLAYER")
            TouchSoldier(coordinator, other);
        else if (tag == DoorTag)
        {
            // A soldier already held up this frame ignores further door contacts.
            if (!BlockArmed)
                continue;
            // Soldiers that touched this one earlier in this frame's collision pass are held up
            // too; soldiers whose contact comes later are caught by the cascade in TouchSoldier.
            for (Entity soldier : PlayerList())
                if (auto follower = coordinator.GetBehaviourAs<bPlayerBehaviour>(soldier);
                    follower && follower->TouchingPlayer == entity)
                    HoldUpAtDoor(coordinator, *follower);
            // The soldier itself stops on the spot: waypoints dropped and velocity zeroed.
            DoorBlocked = true;
            BlockArmed = false;
            Waypoints.clear();
            if (PhysicsMovement* movement = coordinator.GetComponent<PhysicsMovement>(entity))
                movement->velocity = {0.0f, 0.0f};
        }
        else if (tag == "TUTOR9")
        {
            tutorMarker = true;
            if (bTutorialLogic* tutorial = TutorialLogicInstance())
            {
                tutorial->TutorialStep = ReloadTutorialStep;
                tutorial->ClearHintMarkers(coordinator);
                // The old hint markers are cleared before the new step's markers are placed.
                tutorial->PlaceHintMarkers(coordinator);
            }
        }
    }
    if (tutorMarker)
    {
        // Like a taken pickup, the marker loses its tag before it is destroyed, so later contacts
        // in this frame no longer find "TUTOR9" on it.
        if (Identifier* marker = coordinator.GetComponent<Identifier>(other))
            marker->RemoveTag("TUTOR9");
        coordinator.DestroyEntity(other);
    }
    if (taken)
    {
        coordinator.GetSystem<sSoundSystem>()->PlaySfx(PickupSound, coordinator);
        // Removed from the sight map so FinishContactFrame does not relight an entity that is
        // being destroyed.
        PickupSightMap().erase(other);
        // The tag goes at once, so later contacts of this frame no longer count the pickup.
        if (Identifier* pickup = coordinator.GetComponent<Identifier>(other))
            pickup->RemoveTag(PickupTag);
        coordinator.DestroyEntity(other);
    }
}

void bPlayerBehaviour::TouchSoldier(Coordinator& coordinator, Entity other)
{
    // Read by the door branch of OnCollision to hold up followers; the last soldier's
    // FinishContactFrame resets it.
    TouchingPlayer = other;
    PhysicsMovement* otherMovement = coordinator.GetComponent<PhysicsMovement>(other);
    if (otherMovement != nullptr)
        otherMovement->Step();
    auto soldier = coordinator.GetBehaviourAs<bPlayerBehaviour>(other);
    // An entity tagged "PLAYER" without a soldier behaviour gets no more than the step above.
    if (!soldier)
        return;
    if (!soldier->IsMoving(coordinator))
    {
        // On a long path (or a straight run) the soldier nudges the idle one aside; on a short
        // one it gives up its own move instead.
        if (std::distance(Waypoints.begin(), Waypoints.end()) > static_cast<std::ptrdiff_t>(LongPathWaypoints) ||
            StraightMove)
        {
            const Transform* own = coordinator.GetComponent<Transform>(entity);
            const Transform* theirs = coordinator.GetComponent<Transform>(other);
            if (otherMovement != nullptr && own != nullptr && theirs != nullptr)
            {
                // Two soldiers on one point have no direction between them: no push.
                const Vector2 away =
                    NormalizeVector2({theirs->position.x - own->position.x, theirs->position.y - own->position.y});
                if (away.x != 0.0f || away.y != 0.0f)
                    otherMovement->AddForce(0, NudgeDuration, 0.0f, away, NudgeStrength, "unnamed");
            }
        }
        else
        {
            // Giving way clears every force, not only "Move".
            Waypoints.clear();
            if (PhysicsMovement* movement = coordinator.GetComponent<PhysicsMovement>(entity))
                movement->ClearForces();
        }
    }
    // A soldier held up at a door holds up the one behind it.
    if (soldier->DoorBlocked && BlockArmed)
    {
        DoorBlocked = true;
        BlockArmed = false;
        if (PhysicsMovement* movement = coordinator.GetComponent<PhysicsMovement>(entity))
            movement->velocity = {0.0f, 0.0f};
        soldier->StopPath(coordinator);
    }
}

void bPlayerBehaviour::Breach(Coordinator& coordinator)
{
    // Only the doors that UpdateDoorsInReach last found in this soldier's reach.
    for (Entity door : DoorsInReach)
        if (auto behaviour = coordinator.GetBehaviourAs<bDoorBehaviour>(door))
            behaviour->active = false;
}

void bPlayerBehaviour::Select(Coordinator& coordinator)
{
    std::shared_ptr<IBehaviour> marker;
    if (coordinator.GetBehaviour(SelectionMarker, marker))
        marker->active = true;
}

void bPlayerBehaviour::Deselect(Coordinator& coordinator)
{
    std::shared_ptr<IBehaviour> marker;
    if (coordinator.GetBehaviour(SelectionMarker, marker))
        marker->active = false;
}

void bPlayerBehaviour::TrackOffscreenMarker(Coordinator& coordinator)
{
    const Transform* transform = coordinator.GetComponent<Transform>(entity);
    const Transform* camera = coordinator.GetComponent<Transform>(coordinator.CameraEntity);
    const ScreenFit& screen = coordinator.Screen;
    // A zero picture height would divide by zero in the scale below.
    if (transform == nullptr || camera == nullptr || screen.picture.height <= 0)
        return;
    // World units per unit of the HUD's layout, and the view region in which the soldier counts
    // as seen (above the HUD bar).
    const float scale = coordinator.ViewHeight * screen.InterfaceScale() / static_cast<float>(screen.picture.height);
    const float halfWidth = coordinator.ViewHeight * screen.Aspect() * 0.5f;
    const float halfHeight = coordinator.ViewHeight * 0.5f;
    const float left = camera->position.x - halfWidth;
    const float right = camera->position.x + halfWidth;
    // The bottom edge is raised by the HUD bar, so a soldier behind the bar counts as off screen.
    const float bottom = camera->position.y - halfHeight + HudBarHeight * scale;
    const float top = camera->position.y + halfHeight;
    const Vector2 position = transform->position;
    const bool offScreen = position.x < left || position.x > right || position.y < bottom || position.y > top;
    bHUD* hud = HUDInstance();
    if (hud == nullptr)
        return;
    // Signed: soldier number 0 has no markers, and must not read before the list.
    const long long number = PlayerNumber;
    if (offScreen)
    {
        if (!OffscreenMarkerShown)
        {
            // Each soldier owns two entries in OffscreenMarkers: soldier 1 owns 0 and 1, soldier 2
            // owns 2 and 3. With 0xFFFF the marker index is past the list and nothing is shown.
            const long long icon = 2 * number - 2;
            const long long marker = 2 * number - 1;
            const bGameLogic* logic = GameLogicInstance();
            // In these states the markers are not reactivated, yet OffscreenMarkerShown is still
            // set, so they stay hidden until the soldier comes back into view.
            const bool quiet = logic != nullptr &&
                               (logic->CurrentState == GameState::Deploy || logic->CurrentState == GameState::Paused ||
                                logic->CurrentState == GameState::Win || logic->CurrentState == GameState::Lose);
            if (icon >= 0 && marker < static_cast<long long>(hud->OffscreenMarkers.size()) && !quiet)
            {
                coordinator.PauseQueue.Reactivate(hud->OffscreenMarkers[static_cast<std::size_t>(icon)]);
                coordinator.PauseQueue.Reactivate(hud->OffscreenMarkers[static_cast<std::size_t>(marker)]);
            }
            OffscreenMarkerShown = true;
        }
        // Placed again on every frame the soldier stays off screen.
        bHUD::UpdateOffscreenMarker(coordinator, position, static_cast<int>(number), right, left, top, bottom, scale);
    }
    else if (OffscreenMarkerShown)
    {
        bHUD::HideOffscreenMarker(coordinator, static_cast<int>(number));
        OffscreenMarkerShown = false;
    }
}

void bPlayerBehaviour::MarkSeenPickups(Coordinator& coordinator, const std::vector<Entity>& sight)
{
    // The first soldier of PlayerList starts the frame: it empties the doors-in-reach set and adds
    // every pickup as unseen. Other soldiers only mark pickups seen; the last soldier applies the
    // lighting in FinishContactFrame.
    if (!PlayerList().empty() && PlayerList().front() == entity)
    {
        DoorsInReachOfAny().clear();
        for (Entity pickup : coordinator.GetSystem<sIdentifierSystem>()->FindEntitiesWithTag(coordinator, PickupTag))
            PickupSightMap().emplace(pickup, false);
    }
    for (Entity seen : sight)
        if (Carries(coordinator, seen, PickupTag))
            PickupSightMap()[seen] = true;
}

void bPlayerBehaviour::UpdateDoorsInReach(Coordinator& coordinator, const std::vector<Entity>& sight)
{
    // Rebuilt every frame from the sight list, so a door counts only when the scan found it and it
    // is within the door's own TriggerRange.
    DoorsInReach.clear();
    const Transform* transform = coordinator.GetComponent<Transform>(entity);
    if (transform == nullptr)
        return;
    for (Entity door : sight)
    {
        if (!Carries(coordinator, door, DoorTag))
            continue;
        auto behaviour = coordinator.GetBehaviourAs<bDoorBehaviour>(door);
        const Transform* doorTransform = coordinator.GetComponent<Transform>(door);
        if (!behaviour || doorTransform == nullptr)
            continue;
        const double dx = static_cast<double>(doorTransform->position.x) - transform->position.x;
        const double dy = static_cast<double>(doorTransform->position.y) - transform->position.y;
        const double reach = behaviour->TriggerRange;
        // Squared distances, compared inclusively: dx 30 and dy 40 give 2500, which a reach of 50
        // (2500) still counts as in reach.
        if (dx * dx + dy * dy <= reach * reach)
        {
            // The first button not yet lent goes to the door; when every button is lent, the door
            // stays in reach without a button.
            if (behaviour->Button == NO_ENTITY)
                for (auto& [button, lent] : DoorButtonPool())
                {
                    if (lent)
                        continue;
                    behaviour->Button = button;
                    std::shared_ptr<IBehaviour> buttonBehaviour;
                    if (coordinator.GetBehaviour(button, buttonBehaviour))
                    {
                        buttonBehaviour->active = true;
                        buttonBehaviour->boundEntity = door;
                    }
                    lent = true;
                    break;
                }
            // Shared by all soldiers this frame, so a door that an earlier soldier has in reach
            // keeps its button when a later soldier is out of reach.
            DoorsInReachOfAny().insert(door);
            DoorsInReach.insert(door);
            // Advancing moves the tutorial off step 6, so this happens once.
            if (TutorialAt(DoorTutorialStep))
                TutorialLogicInstance()->Advance(coordinator);
        }
        else if (DoorsInReachOfAny().count(door) == 0)
            behaviour->ReleaseButton(coordinator);
    }
}

void bPlayerBehaviour::FinishContactFrame(Coordinator& coordinator)
{
    // A soldier that was not held up this frame may be stopped by a door again.
    if (!DoorBlocked)
        BlockArmed = true;
    // Only the last soldier of PlayerList closes the frame.
    if (PlayerList().empty() || PlayerList().back() != entity)
        return;
    for (const auto& [pickup, seen] : PickupSightMap())
        if (Renderer* renderer = coordinator.GetComponent<Renderer>(pickup))
            renderer->lightingFactor = seen ? PickupSeenLight : PickupUnseenLight;
    for (Entity soldier : PlayerList())
        if (auto behaviour = coordinator.GetBehaviourAs<bPlayerBehaviour>(soldier))
        {
            behaviour->DoorBlocked = false;
            behaviour->TouchingPlayer = NO_ENTITY;
        }
    // Emptied so the next frame's first soldier fills it afresh.
    PickupSightMap().clear();
}
