/*
 * Drives one spitting zombie each frame: Update advances its timers by the frame's fixed steps and
 * handles the corpse and death. It then runs the hide-and-return cycle, walks any path and picks
 * the nearest soldier in sight, and then either winds up and spits or, with a soldier close for
 * long enough, bursts. All spitters share the wall corners and living soldiers through
 * SpitterSharedState; the first spitter's Start fills them and the last destructor empties them.
 * Start must run before Update, since it finds the path grid and creates the single projectile
 * that every Spit reuses, while each spit instantiates a fresh puddle.
 */
#include "game/squad/bSpitterZombie.h"
#include "engine/components/Animation.h"
#include "engine/components/PhysicsMovement.h"
#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/core/Json.h"
#include "engine/platform/datafiles/PrefabFile.h"
#include "engine/platform/sound/sSoundSystem.h"
#include "engine/systems/OneShotEffects.h"
#include "engine/collision/sPhysicsCollision.h"
#include "engine/movement/sPhysicsMovement.h"
#include "game/flow/PublishedInstances.h"
#include "game/flow/bGameLogic.h"
#include "game/flow/bImageBehaviour.h"
#include "game/squad/EntityPlacement.h"
#include "game/squad/LineOfSight.h"
#include "game/squad/SpitterSharedState.h"
#include "game/squad/VectorHelpers.h"
#include "game/squad/ZombieHelpers.h"
#include "game/squad/GridPaths.h"
#include "game/squad/bPlayerBehaviour.h"
#include "game/squad/bUniqueGrid.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
// The shortest flight Spit gives the projectile: one step at 60 steps a second.
constexpr float FixedStep = 1.0f / 60.0f;
// These are caps for GrowTimers and thresholds tested in Update and Retreat: the wait after
// arriving back, the time a soldier must stay in burst range, the wind-up before a spit, and how
// long a corpse stays.
constexpr float WaitSeconds = 1.8f;
constexpr float BurstSeconds = 2.0f;
constexpr float WindUpSeconds = 2.1f;
constexpr float CorpseSeconds = 5.0f;
// HitEffectTimer must reach this before TakeDamage spawns another bleed effect, so a stream of
// hits bleeds at most twice a second.
constexpr float BleedInterval = 0.5f;
constexpr int BleedEffect = 12;
constexpr int DeathClip = 14;
constexpr float CorpseLayer = 0.7f;
// Strength of the steering force FollowPath adds in each frame where a path step asks to steer.
constexpr float PathForce = 10000.0f;
// Strength and seconds of the pushes OnCollision gives a standing soldier and another zombie in
// the spitter's way; zombies are pushed ten times harder and for longer.
constexpr float SoldierPush = 10.0f;
constexpr float SoldierPushSeconds = 0.2f;
constexpr float ZombiePush = 100.0f;
constexpr float ZombiePushSeconds = 0.5f;
// With this many cells left or fewer, a standing soldier in the way ends the walk.
constexpr long CellsToGiveWay = 3;

// Built once and returned by reference, so the per-frame CircleHits call in ScanSoldiers builds no
// tag list.
const std::vector<std::string>& SoldierTags()
{
    static const std::vector<std::string> tags = {"PLAYER"};
    return tags;
}
const std::string NearbySound = "SpitterNearby_true_SFX_";
const std::string AlertSound = "SpitterAlert_false_SFX_";
const std::string ScreamSound = "SpitterScream_false_SFX_";
const std::string SplatSound = "ZombieSplat_false_SFX_";
const std::string PathForceName = "pathfind";
const std::string PushName = "unnamed";
const std::string SoldierTag = "PLAYER";
const std::string DoorTag = "DOOR";
const std::string EnemyTag = "ENEMY";

// True only for an entity whose behaviour exists, is a bPlayerBehaviour and is active; an entity
// without a behaviour, or with another kind, counts as not living.
bool IsLivingSoldier(Coordinator& coordinator, Entity entity)
{
    std::shared_ptr<IBehaviour> behaviour;
    if (!coordinator.GetBehaviour(entity, behaviour))
        return false;
    const auto* player = dynamic_cast<const bPlayerBehaviour*>(behaviour.get());
    return player != nullptr && player->active;
}
}

// --- Life cycle ------------------------------------------------------------------------------

bSpitterZombie::bSpitterZombie()
{
    // Each constructed spitter raises the shared count that the destructor lowers.
    ++LiveSpitterCount();
}

bSpitterZombie::~bSpitterZombie()
{
    // When the count reaches zero (set back to zero so it cannot stay negative), the shared
    // corners and soldiers are emptied, so the next scene's first Start rebuilds them instead of
    // reusing old entities.
    if (--LiveSpitterCount() <= 0)
    {
        LiveSpitterCount() = 0;
        WallCorners().clear();
        LivingPlayers().clear();
    }
}

void bSpitterZombie::Awake(Coordinator&)
{
}

void bSpitterZombie::Start(Coordinator& coordinator)
{
    // HomePosition is where ReturnHome sends the spitter when Update finds it outside the level.
    if (const Vector2* position = PositionOf(coordinator, entity))
        HomePosition = *position;
    PathGrid = FindPathGrid(coordinator);
    // Only the first spitter of a scene builds the corners; later ones find the vector filled and
    // reuse it.
    if (WallCorners().empty())
        BuildWallCorners(coordinator);
    // The set is filled from the game logic's census only while empty; ForgetDeadSoldiers later
    // removes the dead from it for every spitter at once.
    if (GameLogicInstance() != nullptr && LivingPlayers().empty())
        for (const auto& [name, soldier] : GameLogicInstance()->PlayerCensus)
            LivingPlayers().insert(soldier);
    // AimAtTarget needs ShotCooldownTimer at least SpitterShotCD, so filling it here lets the
    // first wind-up start as soon as a soldier is in range.
    ShotCooldownTimer = SpitterShotCD;
    SpitProjectile = InstantiatePrefab(coordinator, "Spit_Projectile");
}

void bSpitterZombie::OnSceneUnload(Coordinator&)
{
    // The walls and soldiers of this scene mean nothing in the next.
    ResetSpitterSharedState();
}

// --- Update ------------------------------------------------------------------------------------

void bSpitterZombie::Update(Coordinator& coordinator)
{
    // Timers advance once per fixed step of this frame, so a frame of three steps grows each
    // running timer three times.
    GrowTimers(coordinator.StepCount);
    // CorpseTimer grows only while inactive, so only a dead spitter is removed here, after five
    // seconds.
    if (CorpseTimer >= CorpseSeconds)
        coordinator.DestroyEntity(entity);
    // A dead spitter only keeps its death clip; when ShowClip returns true, the clip stops holding
    // and the renderer moves to the corpse layer.
    if (!active)
    {
        SpitterState = StateDead;
        Animation* animation = coordinator.GetComponent<Animation>(entity);
        if (animation != nullptr && ShowClip(*animation, DeathClip, "Death"))
        {
            animation->HoldState = false;
            if (Renderer* renderer = coordinator.GetComponent<Renderer>(entity))
                renderer->layer = CorpseLayer;
        }
        return;
    }

    // Death is checked first; OnDeath sets active false, but the rest of this frame still runs.
    // Health above MaxHealth, as from a negative damage amount, is cut back to MaxHealth.
    if (CurrentHealth <= 0.0f)
        OnDeath(coordinator);
    else if (CurrentHealth > MaxHealth)
        CurrentHealth = MaxHealth;

    Transform* transform = coordinator.GetComponent<Transform>(entity);
    PhysicsMovement* movement = coordinator.GetComponent<PhysicsMovement>(entity);
    // Without both components nothing below can move or aim the spitter, and AimAtTarget relies on
    // the Transform having been checked here.
    if (transform == nullptr || movement == nullptr)
        return;
    if (OutsideLevel(coordinator, transform->position))
        ReturnHome(coordinator, entity, HomePosition);

    // Dead soldiers are dropped first, so Retreat and the scan never act on a soldier who just
    // died.
    ForgetDeadSoldiers(coordinator);
    Retreat(coordinator);
    // A path whose last cell was reached this frame ends the frame: no scan, aim or spit until the
    // next one.
    if (FollowPath(coordinator, transform->position))
        return;
    movement->Step();
    // The scan rebuilds BurstArmed every frame; when no soldier is within burst range, the burst
    // timer and the state fall back to zero and idle, so the two seconds must be unbroken. A
    // soldier in range for 1.5 s who steps out for one frame starts the count again.
    BurstArmed = false;

    ScanSoldiers(coordinator, transform->position);
    // Once a soldier in sight is chosen, the nearby loop is stopped.
    if (NearbySoundOn && Target != NO_ENTITY)
        StopNearbySound(coordinator);
    if (!BurstArmed)
    {
        BurstTimer = 0.0f;
        SpitterState = StateIdle;
    }
    // AimAtTarget may turn the state just set into a wind-up, which then takes the place of a
    // burst for this frame.
    AimAtTarget(coordinator, transform->position);

    // SpitWindUpTimer grows only in steps of frames that begin in the wind-up state, so the spit
    // leaves after 2.1 s of them. HasSpat starts the retreat cycle and the cooldown restarts from
    // zero; without a target the wind-up is dropped with no spit.
    if (SpitterState == StateWindingUp && SpitWindUpTimer >= WindUpSeconds)
    {
        if (Target != NO_ENTITY)
        {
            HasSpat = true;
            if (sSoundSystem* sound = coordinator.GetSystem<sSoundSystem>())
                sound->PlaySfx(ScreamSound, coordinator);
            ShotCooldownTimer = 0.0f;
            Spit(coordinator);
        }
        SpitWindUpTimer = 0.0f;
        SpitterState = StateIdle;
        Target = NO_ENTITY;
    }
    else if (SpitterState == StateBursting && BurstTimer >= BurstSeconds)
    {
        OnDeath(coordinator);
        Target = NO_ENTITY;
    }
    ShowStateClip(coordinator);
    // Grown by frame time, not steps, and read by TakeDamage to space the bleed effects.
    HitEffectTimer += coordinator.DeltaTime;
}

// Each step grows only the timers whose condition holds: the wait only after arriving, the burst
// only while armed, the wind-up only in that state and the corpse only once dead; the cooldown
// always grows.
void bSpitterZombie::GrowTimers(int steps)
{
    for (int step = 0; step < steps; ++step)
    {
        if (Arrived)
            GrowTimer(WaitTimer, WaitSeconds, 1);
        GrowTimer(ShotCooldownTimer, SpitterShotCD, 1);
        if (BurstArmed)
            GrowTimer(BurstTimer, BurstSeconds, 1);
        if (SpitterState == StateWindingUp)
            GrowTimer(SpitWindUpTimer, WindUpSeconds, 1);
        if (!active)
            GrowTimer(CorpseTimer, CorpseSeconds, 1);
    }
}

// Works on the set shared by every spitter, so one spitter's pass removes a dead soldier for all.
// A soldier is dropped only when its behaviour is found, is a player's and is inactive; one whose
// behaviour cannot be found stays. erase returns the next element, and this spitter's Target and
// LastThreat are cleared when they name the dropped soldier.
void bSpitterZombie::ForgetDeadSoldiers(Coordinator& coordinator)
{
    std::set<Entity>& living = LivingPlayers();
    for (auto soldier = living.begin(); soldier != living.end();)
    {
        std::shared_ptr<IBehaviour> behaviour;
        const bool dead = coordinator.GetBehaviour(*soldier, behaviour) &&
                          dynamic_cast<bPlayerBehaviour*>(behaviour.get()) != nullptr && !behaviour->active;
        if (!dead)
        {
            ++soldier;
            continue;
        }
        if (Target == *soldier)
            Target = NO_ENTITY;
        if (LastThreat == *soldier)
            LastThreat = NO_ENTITY;
        soldier = living.erase(soldier);
    }
}

// Example with SpitterShotCD 5: a soldier shoots it, so Threat is set, and after its next spit
// HasSpat holds and it heads for a hiding spot. Five seconds later the cooldown is full, HasSpat
// clears and it walks back towards LastThreat. Once there it may spit again, and 1.8 s after
// arriving that new spit sends it back to hiding.
void bSpitterZombie::Retreat(Coordinator& coordinator)
{
    if (Threat != NO_ENTITY && HasSpat && RetreatMode != RetreatReturning)
    {
        // It searches only when not already walking; FindHidingSpot clears Threat on success, so a
        // failed search leaves Threat set and a retry follows.
        if (Path.empty())
            FindHidingSpot(coordinator);
        Arrived = false;
        RetreatMode = RetreatHiding;
    }
    if (RetreatMode == RetreatHiding)
    {
        // A full cooldown while hiding means a spit is ready again, so it turns back.
        if (ShotCooldownTimer >= SpitterShotCD && HasSpat)
        {
            HasSpat = false;
            RetreatMode = RetreatReturning;
        }
        if (Path.empty() && Threat != NO_ENTITY)
            FindHidingSpot(coordinator);
    }
    if (RetreatMode == RetreatReturning)
    {
        // WaitTimer grows only while Arrived, so this needs a spit made after arriving back and
        // 1.8 s since arriving.
        if (HasSpat && WaitTimer >= WaitSeconds)
        {
            ReturnRequested = false;
            WaitTimer = 0.0f;
            // Only a spot that was found is a place to hide; without one it stays where it is.
            if (HidingSpotFound)
                PathTo(coordinator, HidingSpot);
            if (Threat != NO_ENTITY && Path.empty())
                FindHidingSpot(coordinator);
            Arrived = false;
            RetreatMode = RetreatHiding;
        }
        else if (!ReturnRequested)
        {
            // A threat that died leaves nowhere to walk back to: the walk ends where it stands,
            // so it can spit at the next soldier in range.
            if (LastThreat != NO_ENTITY)
                if (const Vector2* threat = PositionOf(coordinator, LastThreat))
                    PathTo(coordinator, *threat);
            // Set even when no path was found, so the walk back is requested once per return.
            ReturnRequested = true;
        }
    }
    // An empty path after a request ends the return walk, which starts the wait timer and lets
    // AimAtTarget wind up while returning.
    if (Path.empty() && ReturnRequested)
        Arrived = true;
}

// Without a grid there is no path to follow and Update goes on to the scan. StepAlongPath decides
// from the path, goal cell and both reach distances; only a steer step adds a force and turns the
// spitter and its children, and a reached step returns true so Update ends the frame.
bool bSpitterZombie::FollowPath(Coordinator& coordinator, const Vector2& position)
{
    if (PathGrid == nullptr || !PathGrid->Grid)
        return false;
    Vector2 direction;
    const PathStep step = StepAlongPath(*PathGrid->Grid, Path, GoalCell, position, WaypointReach, GoalReach, direction);
    if (step != PathStep::Steer)
        return step == PathStep::Reached;
    if (PhysicsMovement* movement = coordinator.GetComponent<PhysicsMovement>(entity))
        movement->AddForce(0, 0.0f, 0.0f, direction, PathForce, PathForceName);
    FaceAlongWithChildren(coordinator, entity, direction);
    return false;
}

void bSpitterZombie::ScanSoldiers(Coordinator& coordinator, const Vector2& position)
{
    // Chosen afresh every frame: a soldier who stepped out of sight is not spat at through a wall.
    Target = NO_ENTITY;
    // Fills the reused candidates vector with soldiers within TriggerRange; without a broadphase
    // grid the list is emptied, so no soldier is found.
    if (coordinator.BroadphaseGrid)
        CircleHits(coordinator, *coordinator.BroadphaseGrid, position, TriggerRange, SoldierTags(), candidates);
    else
        candidates.clear();
    // No soldier in range leaves Target empty and BurstArmed false, so Update returns the state to
    // idle.
    if (candidates.empty())
    {
        StopNearbySound(coordinator);
        return;
    }
    sSoundSystem* sound = coordinator.GetSystem<sSoundSystem>();
    // A spitter killed this frame finishes the frame, but its loop stays silent.
    if (!NearbySoundOn && sound != nullptr && active)
    {
        NearbyChannel = sound->RestartSfxWithFade(NearbySound, coordinator);
        NearbySoundOn = true;
    }
    Entity nearest = NO_ENTITY;
    double nearestDistance = 0.0;
    for (Entity candidate : candidates)
    {
        const Vector2* at = PositionOf(coordinator, candidate);
        if (at == nullptr)
            continue;
        const double distance = SquaredDistance(position, *at);
        // Burst range is checked before line of sight, so a soldier within 70 units behind a wall
        // still arms the burst.
        if (!BurstArmed && distance < BurstRangeSquared)
        {
            BurstArmed = true;
            SpitterState = StateBursting;
        }
        if (!HasLineOfSight(*this, coordinator, position, candidate))
            continue;
        // Squared distances order soldiers as distances do; with equal distances the earlier
        // candidate stays.
        if (nearest == NO_ENTITY || distance < nearestDistance)
        {
            nearest = candidate;
            nearestDistance = distance;
        }
    }
    if (nearest == NO_ENTITY)
        return;
    Target = nearest;
    // While walking back with a spit ready, a soldier in sight stops the walk so it can spit from
    // where it stands; Retreat then marks it arrived.
    if (RetreatMode == RetreatReturning && ShotCooldownTimer >= SpitterShotCD)
        Path.clear();
    // The alert plays once in the spitter's life, on its first sight of a soldier.
    if (!AlertPlayed)
    {
        if (sound != nullptr)
            sound->PlaySfx(AlertSound, coordinator);
        AlertPlayed = true;
    }
}

void bSpitterZombie::AimAtTarget(Coordinator& coordinator, const Vector2& position)
{
    std::shared_ptr<IBehaviour> behaviour;
    // A target that is not a living soldier is dropped; a target whose behaviour cannot be found
    // is kept but not aimed at.
    if (Target == NO_ENTITY || !coordinator.GetBehaviour(Target, behaviour))
        return;
    if (!IsLivingSoldier(coordinator, Target))
    {
        Target = NO_ENTITY;
        return;
    }
    const Vector2* at = PositionOf(coordinator, Target);
    if (at == nullptr)
        return;
    const Vector2 offset = {at->x - position.x, at->y - position.y};
    // Wind-up starts when the squared distance is below AttackRangeSquared, the cooldown is full,
    // and it is not still walking back. With AttackRange 200 the limit is 40000: a soldier 150
    // across and 100 up gives 32500, in range.
    if (offset.x * offset.x + offset.y * offset.y < AttackRangeSquared && ShotCooldownTimer >= SpitterShotCD &&
        (RetreatMode != RetreatReturning || Arrived))
        SpitterState = StateWindingUp;
    // It faces the target even when out of attack range or cooling down.
    FaceAlong(*coordinator.GetComponent<Transform>(entity), offset);
}

void bSpitterZombie::ShowStateClip(Coordinator& coordinator) const
{
    Animation* animation = coordinator.GetComponent<Animation>(entity);
    if (animation == nullptr)
        return;
    // The dead state has no clip here, since Update's inactive branch shows it; the wind-up and
    // burst clips hold and play slowed, and the idle clip releases the hold.
    if (SpitterState == StateIdle)
    {
        if (ShowClip(*animation, 0, "Idle"))
            animation->HoldState = false;
    }
    else if (SpitterState == StateWindingUp)
    {
        if (ShowClip(*animation, 5, "Shooting"))
        {
            animation->HoldState = true;
            animation->AnimationSpeed = 0.3f;
        }
    }
    else if (SpitterState == StateBursting)
    {
        if (ShowClip(*animation, 7, "Explosion"))
        {
            animation->HoldState = true;
            animation->AnimationSpeed = 0.4f;
        }
    }
}

void bSpitterZombie::StopNearbySound(Coordinator& coordinator)
{
    // The flag is cleared even without a sound system, so a later scan may start the loop again.
    if (!NearbySoundOn)
        return;
    if (sSoundSystem* sound = coordinator.GetSystem<sSoundSystem>())
        sound->StopSfx(NearbySound, NearbyChannel);
    NearbySoundOn = false;
}

// --- Spit ----------------------------------------------------------------------------------------

void bSpitterZombie::Spit(Coordinator& coordinator)
{
    // It needs a Target, both positions and the projectile's behaviour; the projectile is then
    // reactivated and reused, not created anew.
    const Vector2* from = PositionOf(coordinator, entity);
    const Vector2* at = PositionOf(coordinator, Target);
    std::shared_ptr<IBehaviour> behaviour;
    if (Target == NO_ENTITY || from == nullptr || at == nullptr || !coordinator.GetBehaviour(SpitProjectile, behaviour))
        return;
    const Vector2 spitter = *from;
    const Vector2 soldier = *at;
    behaviour->active = true;

    // The projectile flies along the normalised offset at its own Speed, from the spitter's
    // position and turned towards the soldier; without PhysicsMovement the speed is 0.
    const Vector2 offset = {soldier.x - spitter.x, soldier.y - spitter.y};
    const double distance = std::sqrt(SquaredDistance(spitter, soldier));
    PhysicsMovement* flight = coordinator.GetComponent<PhysicsMovement>(SpitProjectile);
    const float speed = flight != nullptr ? flight->Speed : 0.0f;
    const Vector2 direction = NormalizeVector2(offset);
    if (flight != nullptr)
        flight->velocity = {direction.x * speed, direction.y * speed};
    PlaceEntityAt(coordinator, SpitProjectile, spitter);
    if (Transform* transform = coordinator.GetComponent<Transform>(SpitProjectile))
        transform->SetRotationFromDirection(offset);

    // Each spit makes a new puddle at the soldier's position of this moment, kept inactive until
    // the projectile's queue switches it on.
    const Entity puddle = InstantiatePrefab(coordinator, "Spit_Puddle");
    if (Renderer* renderer = coordinator.GetComponent<Renderer>(puddle))
        renderer->animated = true;
    PlaceEntityAt(coordinator, puddle, soldier);
    std::shared_ptr<IBehaviour> puddleBehaviour;
    if (coordinator.GetBehaviour(puddle, puddleBehaviour))
        puddleBehaviour->active = false;

    // The queue is set only when the projectile's behaviour is a bImageBehaviour.
    if (auto* image = dynamic_cast<bImageBehaviour*>(behaviour.get()))
    {
        // A show time of 0 would never end (and so never switch the puddle on): a spit at a
        // soldier on the spitter's own point, or a projectile that cannot fly, lands in one step.
        const double flightTime = speed > 0.0f ? distance / speed : 0.0;
        // Example: 300 units at speed 600 gives a show time of 0.5 s; a soldier at distance 0 gets
        // FixedStep, 1/60 s.
        image->ShowTimer = image->ShowTimerRemaining = std::max(static_cast<float>(flightTime), FixedStep);
        // The previous spit's puddle has long been switched on: only the new one waits.
        image->QueueTargets.clear();
        image->QueueTargets.insert(puddle);
        image->QueueFired = false;
    }
}

// --- Contacts and damage ---------------------------------------------------------------------

void bSpitterZombie::OnCollision(Coordinator& coordinator, Entity other)
{
    // A dead spitter pushes and opens nothing.
    if (!active)
        return;
    const Vector2* position = PositionOf(coordinator, entity);
    const Vector2* at = PositionOf(coordinator, other);
    if (position == nullptr || at == nullptr)
        return;
    // Unit direction from the spitter towards the other entity; pushes send the other along it,
    // away from the spitter.
    const Vector2 away = NormalizeVector2({at->x - position->x, at->y - position->y});
    if (HasTag(coordinator, other, SoldierTag))
    {
        const std::shared_ptr<bPlayerBehaviour> soldier = coordinator.GetBehaviourAs<bPlayerBehaviour>(other);
        // Soldiers are handled only while the spitter walks a path and the soldier stands still; a
        // moving soldier is left alone.
        if (Path.empty() || !soldier || soldier->IsMoving(coordinator))
            return;
        // More than CellsToGiveWay cells left pushes the soldier aside for 0.2 s and steps its
        // movement at once; with 3 or fewer the spitter ends its walk and drops its own forces. A
        // path of 5 cells pushes, one of 3 stops.
        if (std::distance(Path.begin(), Path.end()) > CellsToGiveWay)
        {
            if (PhysicsMovement* pushed = coordinator.GetComponent<PhysicsMovement>(other))
            {
                pushed->AddForce(0, SoldierPushSeconds, 0.0f, away, SoldierPush, PushName);
                pushed->Step();
            }
        }
        else
        {
            Path.clear();
            if (PhysicsMovement* movement = coordinator.GetComponent<PhysicsMovement>(entity))
                movement->ClearForces();
        }
    }
    else if (HasTag(coordinator, other, DoorTag))
    {
        // Any door touched is switched off by deactivating its behaviour, whatever the spitter is
        // doing.
        std::shared_ptr<IBehaviour> door;
        if (coordinator.GetBehaviour(other, door))
            door->active = false;
    }
    else if (HasTag(coordinator, other, EnemyTag))
    {
        // Other zombies are pushed only while the spitter walks a path.
        if (Path.empty())
            return;
        if (PhysicsMovement* pushed = coordinator.GetComponent<PhysicsMovement>(other))
        {
            pushed->AddForce(0, ZombiePushSeconds, 0.0f, away, ZombiePush, PushName);
            pushed->Step();
        }
    }
}

void bSpitterZombie::TakeDamage(Coordinator& coordinator, float amount, Entity attacker)
{
    // A zero amount or an invulnerable spitter changes nothing, not even the threat.
    if (amount == 0.0f || Invulnerable)
        return;
    // Only a player's hit makes a Threat, only while none is set and never while hiding; the first
    // such attacker stays until FindHidingSpot clears it.
    if (RetreatMode != RetreatHiding && Threat == NO_ENTITY && coordinator.GetBehaviourAs<bPlayerBehaviour>(attacker))
        Threat = attacker;
    CurrentHealth -= amount;
    // Health always drops, but the bleed effect needs HitEffectTimer at 0.5 s or more, so hits 0.1
    // s apart bleed on every fifth.
    if (HitEffectTimer >= BleedInterval)
    {
        if (const Vector2* position = PositionOf(coordinator, entity))
            SpawnOneShot(BleedEffect, coordinator, *position);
        HitEffectTimer = 0.0f;
    }
    FlashTint(coordinator, entity, 100.0f, 100.0f, 100.0f);
}

void bSpitterZombie::OnDeath(Coordinator& coordinator)
{
    // One death, one kill report: a spitter shot dead in the frame it bursts dies once.
    if (deathHandled)
        return;
    deathHandled = true;
    // Leaving both physics systems keeps the corpse from colliding or moving while it lies for
    // CorpseSeconds.
    coordinator.RemoveEntityFromSystem<sPhysicsCollision>(entity);
    coordinator.RemoveEntityFromSystem<sPhysicsMovement>(entity);
    SpitterState = StateDead;
    if (sSoundSystem* sound = coordinator.GetSystem<sSoundSystem>())
        sound->PlaySfx(SplatSound, coordinator);
    CurrentHealth = 0.0f;
    // With active false, Update takes the corpse branch from the next frame and the corpse timer
    // starts.
    active = false;
    const Vector2* where = PositionOf(coordinator, entity);
    // The explosion is placed at the spitter only when the spitter has a position.
    const Entity burst = InstantiatePrefab(coordinator, "SpitterExplosion");
    if (where != nullptr)
        PlaceEntityAt(coordinator, burst, *where);
    if (Renderer* renderer = coordinator.GetComponent<Renderer>(burst))
        renderer->animated = true;
    RemoveDangerIcon(coordinator);
    StopNearbySound(coordinator);
    ReportZombieKilled(coordinator, entity);
}

// --- Data ----------------------------------------------------------------------------------------

void bSpitterZombie::Deserialize(const rapidjson::Value& object)
{
    // Keys are read in the order Serialize writes them; AttackRangeSquared is derived here,
    // AttackRange 120 giving 14400, since AimAtTarget compares squared distances.
    MaxHealth = Json::Float(object, "MaxHealth");
    CurrentHealth = Json::Float(object, "CurrentHealth");
    TriggerRange = Json::Float(object, "TriggerRange");
    AttackRange = Json::Float(object, "AttackRange");
    AttackRangeSquared = AttackRange * AttackRange;
    // The cooldown timer starts full, so a loaded spitter is ready to spit.
    SpitterShotCD = ShotCooldownTimer = Json::Float(object, "SpitterShotCD");
}

void bSpitterZombie::Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const
{
    // Only the five loaded settings are written; timers, states and paths are not saved, and
    // AttackRangeSquared is recomputed on load.
    object.AddMember("MaxHealth", static_cast<double>(MaxHealth), allocator);
    object.AddMember("CurrentHealth", static_cast<double>(CurrentHealth), allocator);
    object.AddMember("TriggerRange", static_cast<double>(TriggerRange), allocator);
    object.AddMember("AttackRange", static_cast<double>(AttackRange), allocator);
    object.AddMember("SpitterShotCD", static_cast<double>(SpitterShotCD), allocator);
}

void bSpitterZombie::Inspect()
{
}
