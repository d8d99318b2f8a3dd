/*
 * A zombie that stalks, charges at a soldier in a straight line, recovers, blocks behind a shield
 * entity, searches and fights in melee, with SetState as the single switch between these states.
 * SetState first undoes the state being left (timers, velocity, block, speed) and then sets up the
 * new one; a charge runs at a fixed speed toward the target's position at launch. Collisions
 * during a charge damage each soldier once, shove other enemies aside, and end the charge on the
 * target or, once the charger has passed the target, on a wall. While blocking, damage from within
 * 45 degrees of the front is cut to 1%, and a nearby soldier's unblocked hit can turn the charger
 * to melee. Death runs once and leaves a corpse outside collision and movement.
 */
#include "game/squad/bChargerZombie.h"
#include "engine/collision/ShapeTests.h"
#include "engine/collision/sPhysicsCollision.h"
#include "engine/components/Animation.h"
#include "engine/components/PhysicsMovement.h"
#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/core/Json.h"
#include "engine/core/sIdentifierSystem.h"
#include "engine/movement/sPhysicsMovement.h"
#include "engine/platform/datafiles/PrefabFile.h"
#include "engine/platform/sound/sSoundSystem.h"
#include "engine/systems/OneShotEffects.h"
#include "game/squad/GridPaths.h"
#include "game/squad/VectorHelpers.h"
#include "game/squad/ZombieHelpers.h"
#include "game/squad/bPlayerBehaviour.h"
#include "game/squad/bUniqueGrid.h"

#include <cmath>
#include <numbers>

namespace
{
// The speed of every charge, set both as the movement's Speed and as its starting velocity.
constexpr float ChargeSpeed = 1200.0f;
constexpr float FarChargeDistance = 100.0f;
// 0.05 extra damage per unit of the whole charge distance, added once that distance is over
// FarChargeDistance.
constexpr float FarChargeBonus = 10.0f * 0.005f;
constexpr float ChargeKnockback = 2400.0f;
constexpr float KnockbackSeconds = 1.2f;
constexpr float ShoveSeconds = 1.0f;
constexpr float ShoveMagnitude = 1000.0f;
constexpr float BlockedShare = 0.01f;
// Half of a 90-degree front cone: hits from within 45 degrees of the facing are blocked.
constexpr float FrontHalfAngle = std::numbers::pi_v<double> / 4.0;
constexpr float BleedInterval = 0.5f;
constexpr int BleedEffect = 12;
constexpr int DeathEffect = 13;
constexpr int DeathClip = 14;
constexpr float CorpseLayer = 0.7f;
constexpr float DeathEffectSpeed = 0.25f;

const std::string ScreamSound = "ChargerScream_false_SFX_";
const std::string DeathSound = "ChargerDeath_false_SFX_";
const std::string NearbySound = "ChargerNearby_true_SFX_";
const std::string Knockback = "knockback";
const std::string SoldierTag = "PLAYER";
const std::string EnemyTag = "ENEMY";
const std::string WallTag = "WALL";
const std::string UnpathableTag = "UNPATHABLE";
}

// --- Life cycle ------------------------------------------------------------------------------

void bChargerZombie::Awake(Coordinator&)
{
}

void bChargerZombie::Start(Coordinator& coordinator)
{
    if (const Vector2* position = PositionOf(coordinator, entity))
        HomePosition = *position;
    PathGrid = FindPathGrid(coordinator);
    if (const PhysicsMovement* movement = coordinator.GetComponent<PhysicsMovement>(entity))
        WalkSpeed = movement->Speed;
    // The cooldown starts full, while a finished charge sets it back to 0.
    ChargeCooldownTimer = ChargerChargeCD;

    // The shield entity is made once per charger and scaled to match it; it is active only while
    // the charger is Blocking.
    BlockEntity = InstantiatePrefab(coordinator, "Charger_Block");
    const Renderer* own = coordinator.GetComponent<Renderer>(entity);
    Renderer* block = coordinator.GetComponent<Renderer>(BlockEntity);
    if (own != nullptr && block != nullptr)
    {
        block->scaleX = own->scaleX;
        block->scaleY = own->scaleY;
    }
    std::shared_ptr<IBehaviour> behaviour;
    if (coordinator.GetBehaviour(BlockEntity, behaviour))
        behaviour->boundEntity = entity;
}

void bChargerZombie::OnSceneUnload(Coordinator&)
{
}

// --- States ----------------------------------------------------------------------------------

void bChargerZombie::SetState(Coordinator& coordinator, int state)
{
    if (state == ChargerState)
        return;
    // A dead charger stays dead: nothing that runs after its death in the same frame (the rest of
    // its Update, a contact, a hit) may send its corpse searching or charging.
    if (deathHandled && state != StateDead)
        return;
    // A charge needs a target; without one the state stays as it is.
    if (state == StateCharging && Target == NO_ENTITY)
        return;
    PhysicsMovement* movement = coordinator.GetComponent<PhysicsMovement>(entity);
    const auto stop = [movement] {
        if (movement != nullptr)
            movement->velocity = {0.0f, 0.0f};
    };

    // The cleanup of the state being left runs before the new state is set up. For example,
    // leaving Blocking for Melee first turns the block off and restores the walking speed.
    switch (ChargerState)
    {
    case StateStalking:
        StalkTimer = 0.0f;
        break;
    case StateCharging:
        // The soldier just charged is kept in ChargedPlayer, which TakeDamage uses to stop that
        // soldier from provoking a melee. The cooldown restarts from 0.
        ChargedPlayer = Target;
        Target = NO_ENTITY;
        HitThisCharge.clear();
        ChargeCooldownTimer = 0.0f;
        PassedTarget = false;
        stop();
        break;
    case StateRecovering:
        RecoverTimer = 0.0f;
        break;
    case StateBlocking:
        SetBlockActive(coordinator, false);
        stop();
        if (movement != nullptr)
            movement->Speed = WalkSpeed;
        BackingStopped = false;
        break;
    case StateSearching:
        Path.clear();
        break;
    case StateMelee:
        MeleeTimer = 0.0f;
        break;
    default:
        break;
    }

    if (state == StateCharging)
    {
        const Vector2 position = *PositionOf(coordinator, entity);
        const Vector2* target = PositionOf(coordinator, Target);
        // A target without a Transform leaves the aim on the charger's own point. The offset is
        // then zero, NormalizeVector2 gives (0, 0), and the charge starts with no velocity.
        const Vector2 aim = target != nullptr ? *target : position;
        const Vector2 offset = {aim.x - position.x, aim.y - position.y};
        // The straight distance at launch, which ChargeHit later turns into bonus damage.
        ChargeDistance = static_cast<float>(std::sqrt(SquaredDistance(position, aim)));
        ChargeTarget = aim;
        const Vector2 direction = NormalizeVector2(offset);
        // Example: a charger at (0, 0) and a target at (300, 400) give a distance of 500, a
        // direction of (0.6, 0.8) and a velocity of (720, 960).
        ChargeVelocity = {direction.x * ChargeSpeed, direction.y * ChargeSpeed};
        if (movement != nullptr)
        {
            movement->Speed = ChargeSpeed;
            movement->velocity = ChargeVelocity;
        }
        // (vy, -vx) is the velocity turned a quarter turn, so the two points ChargeTarget plus and
        // minus it span the line through the target across the charge's path. ChargeStartSide is
        // the side of that line the charger starts on.
        ChargePerpendicular = {ChargeVelocity.y, -ChargeVelocity.x};
        ChargeStartSide = SideOfLine({ChargeTarget.x + ChargePerpendicular.x, ChargeTarget.y + ChargePerpendicular.y},
                                     {ChargeTarget.x - ChargePerpendicular.x, ChargeTarget.y - ChargePerpendicular.y},
                                     position);
        if (sSoundSystem* sound = coordinator.GetSystem<sSoundSystem>())
            sound->PlaySfx(ScreamSound, coordinator);
    }
    else if (state == StateBlocking)
    {
        if (movement != nullptr)
            movement->Speed = BlockSpeed;
        SetBlockActive(coordinator, true);
    }
    else if (state == StateSearching)
    {
        if (movement != nullptr)
            movement->Speed = WalkSpeed;
    }
    ChargerState = state;
}

void bChargerZombie::SetBlockActive(Coordinator& coordinator, bool activeFlag)
{
    std::shared_ptr<IBehaviour> behaviour;
    if (BlockEntity != NO_ENTITY && coordinator.GetBehaviour(BlockEntity, behaviour))
        behaviour->active = activeFlag;
}

// --- Contacts and damage ---------------------------------------------------------------------

void bChargerZombie::ChargeHit(Coordinator& coordinator, Entity soldier)
{
    const std::shared_ptr<bPlayerBehaviour> player = coordinator.GetBehaviourAs<bPlayerBehaviour>(soldier);
    // Each soldier takes at most one charge hit per charge; HitThisCharge is cleared when the
    // charge ends.
    if (!player || !player->active || HitThisCharge.count(soldier) != 0)
        return;
    float damage = ChargeDamage;
    // Example: ChargeDamage 30 and a charge of 300 units give 30 + 300 × 0.05 = 45, while a charge
    // of exactly 100 units adds nothing.
    if (ChargeDistance > FarChargeDistance)
        damage += ChargeDistance * FarChargeBonus;
    player->TakeDamage(coordinator, damage, entity);
    HitThisCharge.insert(soldier);
    // The soldier's path is stopped, then the knockback pushes it along the line from the charger
    // to the soldier with ChargeKnockback as its magnitude.
    player->StopPath(coordinator);
    const Vector2* from = PositionOf(coordinator, entity);
    const Vector2* to = PositionOf(coordinator, soldier);
    PhysicsMovement* movement = coordinator.GetComponent<PhysicsMovement>(soldier);
    if (from != nullptr && to != nullptr && movement != nullptr)
        movement->AddForce(0, KnockbackSeconds, 0.0f, {to->x - from->x, to->y - from->y}, ChargeKnockback, Knockback);
}

void bChargerZombie::OnCollision(Coordinator& coordinator, Entity other)
{
    // Contacts on an inactive charger, as after its death, are ignored.
    if (!active)
        return;
    PhysicsMovement* movement = coordinator.GetComponent<PhysicsMovement>(entity);
    if (ChargerState == StateCharging)
    {
        // Reaching the target stops the charge and ends it in Recovering. Other soldiers on the
        // way are hit while the charge goes on.
        if (other == Target)
        {
            if (movement != nullptr)
                movement->velocity = {0.0f, 0.0f};
            ChargeHit(coordinator, other);
            SetState(coordinator, StateRecovering);
        }
        else if (HasTag(coordinator, other, SoldierTag))
            ChargeHit(coordinator, other);
        else if (HasTag(coordinator, other, EnemyTag))
        {
            const Vector2* position = PositionOf(coordinator, entity);
            const Vector2* at = PositionOf(coordinator, other);
            PhysicsMovement* shoved = coordinator.GetComponent<PhysicsMovement>(other);
            if (position == nullptr || at == nullptr || shoved == nullptr || movement == nullptr)
                return;
            const Vector2 v = movement->velocity;
            const int side = SideOfLine(*position, {position->x + v.x, position->y + v.y}, *at);
            // Example: a velocity of (1200, 0) gives (0, 1200) or (0, -1200), so the zombie is
            // pushed across the charge line in the direction SideOfLine picks for its position.
            const Vector2 aside = side < 1 ? Vector2{-v.y, v.x} : Vector2{v.y, -v.x};
            shoved->AddForce(0, ShoveSeconds, 0.0f, aside, ShoveMagnitude, Knockback);
        }
        else if (HasTag(coordinator, other, WallTag) && PassedTarget)
        {
            if (movement != nullptr)
                movement->velocity = {0.0f, 0.0f};
            SetState(coordinator, StateRecovering);
        }
    }
    else if (ChargerState == StateBlocking && HasTag(coordinator, other, UnpathableTag))
    {
        if (movement != nullptr)
            movement->velocity = {0.0f, 0.0f};
        // Records that the blocking charger met unpathable ground and was stopped.
        BackingStopped = true;
    }
}

void bChargerZombie::TakeDamage(Coordinator& coordinator, float amount, Entity attacker)
{
    if (amount == 0.0f || Invulnerable)
        return;
    const Vector2* position = PositionOf(coordinator, entity);
    const Vector2* from = PositionOf(coordinator, attacker);
    bool blocked = false;
    if (ChargerState == StateBlocking && position != nullptr && from != nullptr)
    {
        const float r = coordinator.GetComponent<Transform>(entity)->rotation;
        // The facing is (cos r, sin r), and an attacker whose direction lies within FrontHalfAngle
        // of it is blocked. Example: at rotation 0, an attacker at offset (1, 0.5) is about 27
        // degrees off and is blocked, while one at (0, 1) is 90 degrees off and is not.
        const Vector2 u = NormalizeVector2({from->x - position->x, from->y - position->y});
        // A shot from the charger's own point has no direction and is not blocked.
        if (u.x != 0.0f || u.y != 0.0f)
            blocked = AngleBetween({std::cos(r), std::sin(r)}, u) <= FrontHalfAngle;
    }
    if (blocked)
        amount *= BlockedShare;
    CurrentHealth -= amount;
    // However many hits land, the bleed effect spawns at most once per BleedInterval counted by
    // HitEffectTimer.
    if (HitEffectTimer >= BleedInterval && position != nullptr)
    {
        SpawnOneShot(BleedEffect, coordinator, *position);
        HitEffectTimer = 0.0f;
    }
    // While blocking, an unblocked hit from a soldier within melee range becomes the Target and
    // sends the charger into Melee. The soldier last charged is excluded.
    if (ChargerState == StateBlocking && !blocked && position != nullptr && from != nullptr &&
        SquaredDistance(*position, *from) <= MeleeRangeSquared && attacker != ChargedPlayer &&
        HasTag(coordinator, attacker, SoldierTag))
    {
        Target = attacker;
        MeleeReady = true;
        SetState(coordinator, StateMelee);
    }
    // A blocked hit flashes green, and any other hit flashes grey.
    if (blocked)
        FlashTint(coordinator, entity, 0.0f, 255.0f, 0.0f);
    else
        FlashTint(coordinator, entity, 100.0f, 100.0f, 100.0f);
}

void bChargerZombie::OnDeath(Coordinator& coordinator)
{
    // One death, one kill report.
    if (deathHandled)
        return;
    const Vector2* where = PositionOf(coordinator, entity);
    const Vector2 position = where != nullptr ? *where : Vector2{};
    // Without a Transform the death effect spawns at the origin; it plays at quarter speed and is
    // drawn at twice the charger's scale.
    const Entity effect = SpawnOneShot(DeathEffect, coordinator, position);
    if (Animation* animation = coordinator.GetComponent<Animation>(effect))
        animation->AnimationSpeed = DeathEffectSpeed;
    const Renderer* own = coordinator.GetComponent<Renderer>(entity);
    if (Renderer* renderer = coordinator.GetComponent<Renderer>(effect); renderer != nullptr && own != nullptr)
    {
        renderer->scaleX = own->scaleX * 2.0f;
        renderer->scaleY = own->scaleY * 2.0f;
    }
    if (sSoundSystem* sound = coordinator.GetSystem<sSoundSystem>())
        sound->PlaySfx(DeathSound, coordinator);
    CurrentHealth = 0.0f;
    // From here on, OnCollision ignores contacts.
    active = false;
    RemoveDangerIcon(coordinator);
    ReportZombieKilled(coordinator, entity);
    StopNearbySound(coordinator);
    // SetState runs the exit step of the current state, such as turning the block off or stopping
    // a charge, before deathHandled is set. After that, only StateDead is accepted.
    SetState(coordinator, StateDead);
    deathHandled = true;
    // Out of collision and movement, the corpse neither blocks others nor moves.
    coordinator.RemoveEntityFromSystem<sPhysicsCollision>(entity);
    coordinator.RemoveEntityFromSystem<sPhysicsMovement>(entity);
    if (Animation* animation = coordinator.GetComponent<Animation>(entity))
    {
        animation->AnimationState = DeathClip;
        animation->HoldState = false;
    }
    if (Renderer* renderer = coordinator.GetComponent<Renderer>(entity))
        renderer->layer = CorpseLayer;
    if (BlockEntity != NO_ENTITY)
        coordinator.DestroyEntity(BlockEntity);
    BlockEntity = NO_ENTITY;
}

void bChargerZombie::StopNearbySound(Coordinator& coordinator)
{
    if (!NearbySoundOn)
        return;
    // The nearby loop is stopped through its own voice.
    if (sSoundSystem* sound = coordinator.GetSystem<sSoundSystem>())
        sound->StopSfx(NearbySound, NearbyChannel);
    NearbySoundOn = false;
}

// --- Data ----------------------------------------------------------------------------------------

void bChargerZombie::Deserialize(const rapidjson::Value& object)
{
    MaxHealth = Json::Float(object, "MaxHealth");
    CurrentHealth = Json::Float(object, "CurrentHealth");
    TriggerRange = Json::Float(object, "TriggerRange");
    AttackRange = Json::Float(object, "AttackRange");
    // The square is kept so range checks can compare squared distances without a square root.
    AttackRangeSquared = AttackRange * AttackRange;
    // The cooldown length and the current cooldown both take the loaded value.
    ChargerChargeCD = ChargeCooldownTimer = Json::Float(object, "ChargerChargeCD");
    ChargeDamage = Json::Float(object, "ChargeDamage");
}

void bChargerZombie::Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const
{
    object.AddMember("MaxHealth", static_cast<double>(MaxHealth), allocator);
    object.AddMember("CurrentHealth", static_cast<double>(CurrentHealth), allocator);
    object.AddMember("TriggerRange", static_cast<double>(TriggerRange), allocator);
    object.AddMember("AttackRange", static_cast<double>(AttackRange), allocator);
    object.AddMember("ChargerChargeCD", static_cast<double>(ChargerChargeCD), allocator);
    object.AddMember("ChargeDamage", static_cast<double>(ChargeDamage), allocator);
}

void bChargerZombie::Inspect()
{
}
