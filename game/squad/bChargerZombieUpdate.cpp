// One frame of the charging zombie: timers, the way back into the level, the path to a soldier
// out of sight, the soldiers around it, and what its state makes of its target.
#include "game/squad/bChargerZombie.h"
#include "engine/components/Animation.h"
#include "engine/components/PhysicsMovement.h"
#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/platform/sound/sSoundSystem.h"
#include "engine/collision/GridSpec.h"
#include "engine/collision/ShapeTests.h"
#include "game/squad/LineOfSight.h"
#include "game/squad/VectorHelpers.h"
#include "game/squad/ZombieHelpers.h"
#include "game/squad/GridPaths.h"
#include "game/squad/bPlayerBehaviour.h"
#include "game/squad/bUniqueGrid.h"

#include <cmath>

namespace
{
// Timers grow by this once per physics step, so a frame of StepCount steps adds StepCount / 60
// seconds; for example 3 steps add 0.05 s.
constexpr float FixedStep = 1.0f / 60.0f;
// Stalking and recovering each last this long, and their timers stop growing here.
constexpr float StateSeconds = 1.0f;
constexpr float ChargedPlayerSeconds = 2.0f;
constexpr float CorpseSeconds = 5.0f;
// Force and seconds handed to AddForce on the soldier struck in melee.
constexpr float MeleeKnockback = 3000.0f;
constexpr float MeleeKnockbackSeconds = 1.2f;
// Render layer given to the charger when its death clip starts.
constexpr float CorpseLayer = 0.7f;

// Animation state number and clip name for one ChargerState; StateClips is indexed by
// ChargerState, so its order must follow the State constants.
struct StateClip
{
    int state;
    const char* clip;
};
// By ChargerState: idle, stalking, charging, recovering, blocking, searching, dead, melee.
constexpr StateClip StateClips[] = {{0, "Idle"},  {17, "Aim"},  {5, "Shooting"}, {5, "Shooting"},
                                    {16, "Block"}, {0, "Idle"}, {14, "Death"},   {19, "Melee"}};

// A function-local static, so the tag list is built once and passed by reference to CircleHits
// every frame.
const std::vector<std::string>& SoldierTags()
{
    static const std::vector<std::string> tags = {"PLAYER"};
    return tags;
}
const std::string AlertSound = "ChargerAlert_false_SFX_";
const std::string NearbySound = "ChargerNearby_true_SFX_";
const std::string Knockback = "knockback";

// The soldier's behaviour when it is a bPlayerBehaviour that has died (inactive); else null.
bPlayerBehaviour* DeadSoldier(Coordinator& coordinator, Entity entity)
{
    // A null entity has no behaviour to look up.
    if (entity == NO_ENTITY)
        return nullptr;
    std::shared_ptr<IBehaviour> behaviour;
    if (!coordinator.GetBehaviour(entity, behaviour))
        return nullptr;
    auto* player = dynamic_cast<bPlayerBehaviour*>(behaviour.get());
    // A living soldier or any other kind of behaviour yields null, so callers act only on soldiers
    // that have died.
    return player != nullptr && !player->active ? player : nullptr;
}

// True only for an active bPlayerBehaviour; an entity without a behaviour, or with any other
// behaviour, does not count as a living soldier.
bool IsLivingSoldier(Coordinator& coordinator, Entity entity)
{
    std::shared_ptr<IBehaviour> behaviour;
    if (!coordinator.GetBehaviour(entity, behaviour))
        return false;
    const auto* player = dynamic_cast<const bPlayerBehaviour*>(behaviour.get());
    return player != nullptr && player->active;
}
}

void bChargerZombie::Update(Coordinator& coordinator)
{
    // Timers grow by the state held at the start of the frame, so a state entered later in this
    // frame starts counting in the next one.
    GrowTimers(coordinator.StepCount, ChargerState);
    // Five seconds after death the death clip is shown and the entity is destroyed; the inactive
    // check below then ends the frame.
    if (CorpseTimer >= CorpseSeconds)
    {
        ChargerState = StateDead;
        ShowStateClip(coordinator);
        coordinator.DestroyEntity(entity);
    }
    // An inactive charger only ages its corpse.
    if (!active)
        return;

    // OnDeath can run here and the rest of the frame still follows, which is why ScanSoldiers
    // checks active before starting the nearby loop.
    if (CurrentHealth <= 0.0f)
        OnDeath(coordinator);
    else if (CurrentHealth > MaxHealth)
        CurrentHealth = MaxHealth;

    Transform* transform = coordinator.GetComponent<Transform>(entity);
    PhysicsMovement* movement = coordinator.GetComponent<PhysicsMovement>(entity);
    if (transform == nullptr || movement == nullptr)
        return;
    // Leaving the level puts the charger back at HomePosition with all motion stopped and sets it
    // searching again.
    if (OutsideLevel(coordinator, transform->position))
    {
        ReturnHome(coordinator, entity, HomePosition);
        movement->ClearForces();
        movement->velocity = {0.0f, 0.0f};
        SetState(coordinator, StateSearching);
    }
    // Reaching the last path cell ends the frame with no scan and no movement step; steering or
    // having no path goes on.
    if (FollowPath(coordinator, transform->position))
        return;

    // Runs before the scan, so a dead Target is already replaced when ScanSoldiers checks whether
    // a Target exists.
    const bool blockAllowed = LookAfterSoldiers(coordinator);
    ScanSoldiers(coordinator, transform->position);

    // The Target is dropped when it has no position, is out of sight or is beyond TriggerRange;
    // the squares are compared in double, so with a range of 500 anything past a squared distance
    // of 250000 is dropped.
    if (Target != NO_ENTITY)
    {
        const Vector2* target = PositionOf(coordinator, Target);
        if (target == nullptr || !HasLineOfSight(*this, coordinator, transform->position, Target) ||
            SquaredDistance(transform->position, *target) > static_cast<double>(TriggerRange) * TriggerRange)
            Target = NO_ENTITY;
    }

    // After one second of recovery the charger starts blocking.
    if (ChargerState == StateRecovering && RecoverTimer >= StateSeconds)
        SetState(coordinator, StateBlocking);
    // The line runs through ChargeTarget along ChargePerpendicular; the charge has passed the
    // target once the charger lies on the side opposite ChargeStartSide.
    if (ChargerState == StateCharging && !PassedTarget)
    {
        const Vector2 a = {ChargeTarget.x + ChargePerpendicular.x, ChargeTarget.y + ChargePerpendicular.y};
        const Vector2 b = {ChargeTarget.x - ChargePerpendicular.x, ChargeTarget.y - ChargePerpendicular.y};
        if (SideOfLine(a, b, transform->position) == -ChargeStartSide)
            PassedTarget = true;
    }
    // With nobody left to follow, a search drops its remaining path.
    if (ChargerState == StateSearching && TrackedPlayer == NO_ENTITY)
        Path.clear();

    if (Target != NO_ENTITY)
        ActOnTarget(coordinator, blockAllowed);
    // Not an else: a soldier knocked out of reach this frame is tracked from this frame on, not
    // struck again as the nearest one in the next.
    if (Target == NO_ENTITY)
        SearchForTrackedPlayer(coordinator, transform->position);

    // Set after every other choice of the frame, so a charge keeps ChargeVelocity whatever
    // velocity was set earlier.
    if (ChargerState == StateCharging)
        movement->velocity = ChargeVelocity;
    movement->Step();
    // With no target and no tracked soldier, any state other than idle falls back to idle through
    // SetState, so the old state's exit step runs.
    if (Target == NO_ENTITY && TrackedPlayer == NO_ENTITY && ChargerState != StateIdle)
        SetState(coordinator, StateIdle);
    ShowStateClip(coordinator);
    HitEffectTimer += coordinator.DeltaTime;
}

void bChargerZombie::GrowTimers(int steps, int stateAtStart)
{
    // Computed once for all the steps of this frame.
    const float meleeInterval = IntervalOf(MeleeRate);
    for (int step = 0; step < steps; ++step)
    {
        // The cooldown stops at ChargerChargeCD, and reaching it exactly marks a charge as ready;
        // with 5 s that takes 300 steps.
        if (ChargeCooldownTimer < ChargerChargeCD)
            ChargeCooldownTimer = std::min(ChargeCooldownTimer + FixedStep, ChargerChargeCD);
        // The last charged soldier may be chosen for melee again after 2 s, and the timer is reset
        // for the next charge.
        if (ChargedPlayer != NO_ENTITY)
        {
            ChargedPlayerTimer += FixedStep;
            if (ChargedPlayerTimer >= ChargedPlayerSeconds)
            {
                ChargedPlayerTimer = 0.0f;
                ChargedPlayer = NO_ENTITY;
            }
        }
        // Only the frame-start state's timer grows; the melee timer stops at the blow interval
        // until a blow resets it.
        if (stateAtStart == StateStalking)
            GrowTimer(StalkTimer, StateSeconds, 1);
        else if (stateAtStart == StateRecovering)
            GrowTimer(RecoverTimer, StateSeconds, 1);
        else if (stateAtStart == StateMelee && MeleeTimer < meleeInterval)
            MeleeTimer += FixedStep;
        // The corpse timer grows only once the charger is inactive.
        if (!active)
            GrowTimer(CorpseTimer, CorpseSeconds, 1);
    }
}

bool bChargerZombie::FollowPath(Coordinator& coordinator, const Vector2& position)
{
    // Without a grid no path is followed, and the frame goes on to the scan.
    if (PathGrid == nullptr || !PathGrid->Grid)
        return false;
    Vector2 direction;
    const PathStep step = StepAlongPath(*PathGrid->Grid, Path, GoalCell, position, WaypointReach, GoalReach, direction);
    // Any outcome other than Steer moves nothing here: Reached returns true, the others return
    // false.
    if (step != PathStep::Steer)
        return step == PathStep::Reached;
    // Steering sets the velocity to the path direction at the movement's speed and turns the
    // charger and its children to face that way.
    if (PhysicsMovement* movement = coordinator.GetComponent<PhysicsMovement>(entity))
        movement->velocity = {direction.x * movement->Speed, direction.y * movement->Speed};
    FaceAlongWithChildren(coordinator, entity, direction);
    return false;
}

bool bChargerZombie::LookAfterSoldiers(Coordinator& coordinator)
{
    bool blockAllowed = true;
    // A dead Target is replaced by TrackedPlayer, which may be NO_ENTITY.
    if (const bPlayerBehaviour* dead = DeadSoldier(coordinator, Target))
    {
        // Blocking is for a soldier that was shooting at it.
        blockAllowed = dead->Target == entity;
        Target = TrackedPlayer;
    }
    // A dead tracked soldier is no longer followed.
    if (DeadSoldier(coordinator, TrackedPlayer) != nullptr)
        TrackedPlayer = NO_ENTITY;
    return blockAllowed;
}

void bChargerZombie::ScanSoldiers(Coordinator& coordinator, const Vector2& position)
{
    // Gathers into candidates the entities tagged "PLAYER" within TriggerRange; without a
    // broadphase grid the list is empty.
    if (coordinator.BroadphaseGrid)
        CircleHits(coordinator, *coordinator.BroadphaseGrid, position, TriggerRange, SoldierTags(), candidates);
    else
        candidates.clear();
    sSoundSystem* sound = coordinator.GetSystem<sSoundSystem>();
    if (candidates.empty())
    {
        // With no soldier in range the nearby loop stops and the scan ends.
        StopNearbySound(coordinator);
        return;
    }
    // A charger killed this frame finishes the frame, but its loop stays silent.
    if (!NearbySoundOn && Target == NO_ENTITY && sound != nullptr && active)
    {
        // The loop starts only while soldiers are near and none is targeted; once a Target is set
        // it is stopped below.
        NearbyChannel = sound->RestartSfxWithFade(NearbySound, coordinator);
        NearbySoundOn = true;
    }
    // Nearest and farthest are taken among living soldiers in sight, and the first valid candidate
    // sets both; with squared distances 400 and 90000 the nearest is the first soldier and the
    // farthest the second.
    Entity nearest = NO_ENTITY;
    Entity farthest = NO_ENTITY;
    double nearestDistance = 0.0;
    double farthestDistance = 0.0;
    for (Entity candidate : candidates)
    {
        const Vector2* at = PositionOf(coordinator, candidate);
        if (at == nullptr || !IsLivingSoldier(coordinator, candidate) ||
            !HasLineOfSight(*this, coordinator, position, candidate))
            continue;
        const double distance = SquaredDistance(position, *at);
        if (nearest == NO_ENTITY || distance < nearestDistance)
        {
            nearest = candidate;
            nearestDistance = distance;
        }
        if (farthest == NO_ENTITY || distance > farthestDistance)
        {
            farthest = candidate;
            farthestDistance = distance;
        }
    }
    if (nearest != NO_ENTITY)
    {
        // A new Target is the farthest visible soldier; melee readiness below can replace it with
        // the nearest.
        if (Target == NO_ENTITY)
            Target = farthest;
        if (!AlertPlayed)
        {
            if (sound != nullptr)
                sound->PlaySfx(AlertSound, coordinator);
            AlertPlayed = true;
        }
        // Melee needs the nearest soldier within 100 units, a squared distance of 10000, and not
        // the one just charged; a soldier 90 units away gives 8100 and qualifies.
        MeleeReady = nearestDistance <= MeleeRangeSquared && nearest != ChargedPlayer;
        if (MeleeReady)
            Target = nearest;
        // The first soldier targeted becomes the tracked one and stays so until it dies.
        if (TrackedPlayer == NO_ENTITY)
            TrackedPlayer = Target;
    }
    if (Target != NO_ENTITY)
        StopNearbySound(coordinator);
}

// Dereferences the transform and movement without checks; Update calls this only after finding
// both. The state blocks below run in sequence, so a state entered by one block is acted on by the
// next block within the same frame.
void bChargerZombie::ActOnTarget(Coordinator& coordinator, bool blockAllowed)
{
    Transform& transform = *coordinator.GetComponent<Transform>(entity);
    PhysicsMovement& movement = *coordinator.GetComponent<PhysicsMovement>(entity);
    const Vector2* at = PositionOf(coordinator, Target);
    if (at == nullptr)
    {
        Target = NO_ENTITY;
        return;
    }
    const Vector2 target = *at;
    const Vector2 offset = {target.x - transform.position.x, target.y - transform.position.y};
    const double squared = SquaredDistance(transform.position, target);

    // An idle charger picks melee when the nearest soldier is in reach, and otherwise stalks.
    if (ChargerState == StateIdle)
        SetState(coordinator, MeleeReady ? StateMelee : StateStalking);
    if (ChargerState == StateStalking)
    {
        FaceAlong(transform, offset);
        // While the cooldown runs it blocks, if blocking is allowed; a charge needs one full
        // second of stalking, the target inside AttackRange and a full cooldown.
        if (blockAllowed && ChargeCooldownTimer < ChargerChargeCD)
            SetState(coordinator, StateBlocking);
        else if (StalkTimer >= StateSeconds && squared < AttackRangeSquared && ChargeCooldownTimer >= ChargerChargeCD)
            SetState(coordinator, StateCharging);
    }
    if (ChargerState == StateBlocking)
    {
        // Backs straight away from the target at the movement's speed while still facing it, until
        // an "UNPATHABLE" collider stops it; a full cooldown returns it to stalking.
        if (!BackingStopped)
        {
            const Vector2 away = NormalizeVector2({-offset.x, -offset.y});
            movement.velocity = {away.x * movement.Speed, away.y * movement.Speed};
            FaceAlong(transform, offset);
        }
        if (ChargeCooldownTimer >= ChargerChargeCD)
            SetState(coordinator, StateStalking);
    }
    // Seeing a target ends a search.
    if (ChargerState == StateSearching)
        SetState(coordinator, StateStalking);
    if (ChargerState == StateMelee)
    {
        FaceAlongWithChildren(coordinator, entity, offset);
        // Within melee range the charger stands still; a target with no player behaviour or with
        // health not above zero ends melee.
        if (squared <= MeleeRangeSquared)
        {
            movement.velocity = {0.0f, 0.0f};
            const std::shared_ptr<bPlayerBehaviour> player = coordinator.GetBehaviourAs<bPlayerBehaviour>(Target);
            if (!player || !(player->CurrentHealth > 0.0f))
            {
                Target = NO_ENTITY;
                MeleeReady = false;
                SetState(coordinator, StateIdle);
            }
            else if (MeleeTimer >= IntervalOf(MeleeRate))
            {
                if (sSoundSystem* sound = coordinator.GetSystem<sSoundSystem>())
                    sound->PlaySfx(AlertSound, coordinator);
                player->TakeDamage(coordinator, static_cast<float>(MeleeDamage), entity);
                MeleeTimer = 0.0f;
                player->StopPath(coordinator);
                if (PhysicsMovement* pushed = coordinator.GetComponent<PhysicsMovement>(Target))
                    pushed->AddForce(0, MeleeKnockbackSeconds, 0.0f, offset, MeleeKnockback, Knockback);
            }
        }
        else
        {
            // A target out of melee range ends melee.
            Target = NO_ENTITY;
            MeleeReady = false;
            SetState(coordinator, StateIdle);
        }
    }
}

void bChargerZombie::SearchForTrackedPlayer(Coordinator& coordinator, const Vector2& position)
{
    // Any tracked soldier puts the charger into searching, even one whose path cannot be found.
    if (TrackedPlayer != NO_ENTITY && ChargerState != StateSearching)
        SetState(coordinator, StateSearching);
    // A new path is sought only when the old one is used up, so a path in progress is never
    // replaced here.
    if (ChargerState != StateSearching || !Path.empty() || TrackedPlayer == NO_ENTITY || PathGrid == nullptr ||
        !PathGrid->Grid)
        return;
    const Vector2* tracked = PositionOf(coordinator, TrackedPlayer);
    if (tracked == nullptr)
        return;
    const CellLookup goal = WorldToCell(*PathGrid, *tracked);
    Cell start;
    // The goal must lie on the grid and the charger must have a start cell, or no search is made.
    if (!goal.found || !StartCellOf(*PathGrid->Grid, position, start))
        return;
    GoalCell = {goal.column, goal.row};
    // The memo skips a search that already failed while nothing has changed.
    pathMemo.Find(*PathGrid, Path, start, GoalCell);
}

void bChargerZombie::ShowStateClip(Coordinator& coordinator) const
{
    Animation* animation = coordinator.GetComponent<Animation>(entity);
    // A state outside the table shows nothing.
    if (animation == nullptr || ChargerState < 0 || ChargerState > StateMelee)
        return;
    const StateClip& clip = StateClips[ChargerState];
    // The hold flag and the corpse layer are set only when ShowClip returns true.
    if (ShowClip(*animation, clip.state, clip.clip))
    {
        animation->HoldState = ChargerState == StateStalking;
        if (ChargerState == StateDead)
            if (Renderer* renderer = coordinator.GetComponent<Renderer>(entity))
                renderer->layer = CorpseLayer;
    }
    // The stalk and melee clip speeds are set every frame; other states leave the speed as it is.
    if (ChargerState == StateStalking)
        animation->AnimationSpeed = 0.2f;
    else if (ChargerState == StateMelee)
        animation->AnimationSpeed = 0.25f;
}
