/*
 * Moves a thrown explosive each frame, snaps it onto a list of bounce points and mirrors its
 * velocity off the matching normals, plays its sound once its speed has fallen to a set fraction
 * of its launch speed, and explodes after lying still longer than ExplodeDelay. Explode spawns the
 * OnDestroy area and a light, hands the explosive's nonzero figures to the area's bAOEdamage, and
 * queues the explosive for destruction; Exploded then stops every later Update. The figures come
 * from JSON, and Serialize writes back the same keys in the same order.
 */
#include "game/squad/bExplosives.h"
#include "engine/components/PhysicsMovement.h"
#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/core/Json.h"
#include "engine/platform/sound/sSoundSystem.h"
#include "game/squad/EntityPlacement.h"
#include "game/squad/WorldEffects.h"
#include "game/squad/bAOEdamage.h"

#include <algorithm>
#include <cmath>

namespace
{
// Movement is stepped at sixty steps per second, so rest time grows by 1/60 per step.
constexpr float FixedStep = 1.0f / 60.0f;
// Below this speed the explosive lies still.
constexpr double RestSpeed = 0.001;
// A step that passes this close to the next bounce point has reached it.
constexpr double BounceReach = 30.0;
// The area is drawn larger than its range: its art fills 0.72 of its half size.
constexpr float AreaDrawnScale = 1.39f;
// Prefab spawned together with the damage area.
const char* const ExplosionLight = "ExplosionLight";

// Squared in double, so large speeds keep their precision.
double LengthSquared(const Vector2& v)
{
    const double x = v.x;
    const double y = v.y;
    return x * x + y * y;
}
}

// --- Life cycle ------------------------------------------------------------------------------

void bExplosives::Awake(Coordinator&)
{
}

void bExplosives::Start(Coordinator&)
{
}

void bExplosives::Update(Coordinator& coordinator)
{
    PhysicsMovement* movement = coordinator.GetComponent<PhysicsMovement>(entity);
    if (Exploded || movement == nullptr || coordinator.GetComponent<Transform>(entity) == nullptr)
        return;

    // RestTimer grows only once AtRest is set; AtRest is set after this loop, so counting starts
    // in the next frame.
    for (int step = 0; step < coordinator.StepCount; ++step)
    {
        movement->Step();
        if (AtRest)
            RestTimer += FixedStep;
    }
    FollowBouncePath(coordinator);

    const double speedSquared = LengthSquared(movement->velocity);
    // Zero means unset, so the first frame with a nonzero speed fixes the launch speed.
    if (LaunchSpeedSquared == 0.0f)
        LaunchSpeedSquared = static_cast<float>(speedSquared);
    // An explosive that never moved has no launch speed to compare with, and stays silent.
    if (!SoundPlayed && LaunchSpeedSquared > 0.0f && SFXDelay >= speedSquared / LaunchSpeedSquared)
    {
        if (sSoundSystem* sound = coordinator.GetSystem<sSoundSystem>())
            sound->PlaySfx(SFX, coordinator);
        SoundPlayed = true;
    }
    // Once set, AtRest is never cleared.
    if (!AtRest && std::sqrt(speedSquared) < RestSpeed)
        AtRest = true;
    // Strictly longer than ExplodeDelay.
    if (RestTimer > ExplodeDelay)
        Explode(coordinator);
}

void bExplosives::OnSceneUnload(Coordinator&)
{
}

// --- Flight ----------------------------------------------------------------------------------

void bExplosives::FollowBouncePath(Coordinator& coordinator)
{
    // Predicts this frame's step as velocity / 60, capped at the movement's speed, and finds the
    // point on that step nearest the next bounce point.
    if (BouncePoints.empty() || coordinator.StepCount == 0)
        return;
    PhysicsMovement& movement = *coordinator.GetComponent<PhysicsMovement>(entity);
    Transform& transform = *coordinator.GetComponent<Transform>(entity);

    Vector2 velocity = movement.velocity;
    const double speed = std::sqrt(LengthSquared(velocity));
    if (speed > movement.Speed)
        velocity = {static_cast<float>(velocity.x * movement.Speed / speed),
                    static_cast<float>(velocity.y * movement.Speed / speed)};
    const Vector2 step{velocity.x / 60.0f, velocity.y / 60.0f};
    const double stepSquared = LengthSquared(step);
    // A step of no length reaches nothing (and would divide by zero).
    if (stepSquared == 0.0)
        return;

    const Vector2 point = BouncePoints.front();
    const double towardsX = static_cast<double>(point.x) - transform.position.x;
    const double towardsY = static_cast<double>(point.y) - transform.position.y;
    const double along = towardsX * step.x + towardsY * step.y;
    // The step fraction is clamped to 0..1; a step of (10, 0) with the point 5 ahead and 3 to the
    // side gives along 50, t 0.5 and a miss of 3, so the point is reached.
    const double t = std::max(std::min(along, stepSquared), 0.0) / stepSquared;
    const double nearestX = transform.position.x + t * step.x;
    const double nearestY = transform.position.y + t * step.y;
    const double missX = nearestX - point.x;
    const double missY = nearestY - point.y;
    if (std::sqrt(missX * missX + missY * missY) >= BounceReach)
        return;

    PlaceEntityAt(coordinator, entity, point);
    // The movement system skips this step's advance, so the explosive stays on the point.
    movement.timeStep = 0.0f;
    // The last point stops the explosive with no forces left.
    if (BouncePoints.size() == 1)
    {
        movement.velocity = {0.0f, 0.0f};
        movement.ClearForces();
    }
    else if (!BounceNormals.empty())
    {
        // Mirrors the velocity across the normal, v minus 2(v.n)n; each normal is used once,
        // together with its point.
        const Vector2 normal = BounceNormals.front();
        const Vector2 v = movement.velocity;
        const float twiceAlong = 2.0f * (v.x * normal.x + v.y * normal.y);
        movement.velocity = {v.x - twiceAlong * normal.x, v.y - twiceAlong * normal.y};
        BounceNormals.erase(BounceNormals.begin());
    }
    // The point is consumed whether or not a normal was left for it.
    BouncePoints.erase(BouncePoints.begin());
}

// --- Explosion ---------------------------------------------------------------------------------

void bExplosives::Explode(Coordinator& coordinator)
{
    // Once only: the area and the light must not be spawned twice, nor the entity queued twice.
    Exploded = true;
    const Vector2 place = coordinator.GetComponent<Transform>(entity)->position;
    const Entity area = SpawnPrefabAt(coordinator, OnDestroy, place);
    SpawnPrefabAt(coordinator, ExplosionLight, place);
    // The spawned area is set to animate.
    if (Renderer* renderer = coordinator.GetComponent<Renderer>(area))
        renderer->animated = true;
    HandFiguresTo(coordinator, area);
    if (ScreenShake)
        StartScreenShake(coordinator);
    coordinator.DestroyEntity(entity);
}

void bExplosives::HandFiguresTo(Coordinator& coordinator, Entity area) const
{
    // An area without a bAOEdamage behaviour takes no figures.
    const std::shared_ptr<bAOEdamage> damageArea = coordinator.GetBehaviourAs<bAOEdamage>(area);
    if (!damageArea)
        return;
    // A figure of 0 leaves the area prefab's own.
    if (EffectRange != 0.0f)
    {
        // The area's art is scaled to EffectRange; a range of 100 is drawn at a scale of 139.
        damageArea->Range = EffectRange;
        if (Renderer* renderer = coordinator.GetComponent<Renderer>(area))
            renderer->scaleX = renderer->scaleY = EffectRange * AreaDrawnScale;
    }
    if (Damage != 0.0f)
        damageArea->Damage = Damage;
    if (Duration != 0.0f)
        damageArea->Duration = Duration;
    if (DamageTick != 0.0f)
        damageArea->DamageTick = DamageTick;
    if (FriendlyFire != 0.0f)
        damageArea->FriendlyFire = FriendlyFire;
}

// --- Data ----------------------------------------------------------------------------------------

void bExplosives::Inspect()
{
}

void bExplosives::Deserialize(const rapidjson::Value& object)
{
    Duration = Json::Float(object, "Duration", Duration);
    Damage = Json::Float(object, "Damage", Damage);
    EffectRange = Json::Float(object, "EffectRange", EffectRange);
    DamageTick = Json::Float(object, "DamageTick", DamageTick);
    FriendlyFire = Json::Float(object, "FriendlyFire", FriendlyFire);
    OnDestroy = Json::String(object, "OnDestroy", OnDestroy);
    SFX = Json::String(object, "SFX", SFX);
    SFXDelay = Json::Float(object, "SFXDelay", SFXDelay);
    ScreenShake = Json::Bool(object, "ScreenShake", ScreenShake);
    ExplodeDelay = Json::Float(object, "ExplodeDelay", ExplodeDelay);
}

// Strings are copied into the document's allocator, and each float is written as a double.
void bExplosives::Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const
{
    object.AddMember("Duration", static_cast<double>(Duration), allocator);
    object.AddMember("Damage", static_cast<double>(Damage), allocator);
    object.AddMember("EffectRange", static_cast<double>(EffectRange), allocator);
    object.AddMember("DamageTick", static_cast<double>(DamageTick), allocator);
    object.AddMember("FriendlyFire", static_cast<double>(FriendlyFire), allocator);
    object.AddMember("OnDestroy", rapidjson::Value(OnDestroy.c_str(), allocator), allocator);
    object.AddMember("SFX", rapidjson::Value(SFX.c_str(), allocator), allocator);
    object.AddMember("SFXDelay", static_cast<double>(SFXDelay), allocator);
    object.AddMember("ScreenShake", ScreenShake, allocator);
    object.AddMember("ExplodeDelay", static_cast<double>(ExplodeDelay), allocator);
}
