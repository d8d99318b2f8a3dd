/*
 * An area-of-effect damage zone attached to an entity. Start finds the wall grid. Each Update
 * keeps the entity in the renderer while it is active, spawns the optional fire marker and starts
 * the sound once, and ends the zone when its Duration is used up. It then damages each character
 * overlapping its radius at most once per DamageTick, counted through a record per character, and
 * finally ages the zone and grows its radius by fixed steps. Walls between the centre and a target
 * can block the damage, and the target's side can scale it down.
 */
#include "game/squad/bAOEdamage.h"
#include "engine/collision/CollisionQueries.h"
#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/core/Identifier.h"
#include "engine/core/Json.h"
#include "engine/core/sIdentifierSystem.h"
#include "engine/platform/sound/sSoundSystem.h"
#include "engine/renderer/sRendererSystem.h"
#include "game/flow/bImageBehaviour.h"
#include "game/squad/Damage.h"
#include "game/squad/WorldEffects.h"
#include "game/squad/bCharacterBehaviour.h"
#include "game/squad/bUniqueGrid.h"

#include <algorithm>
#include <limits>
#include <set>

namespace
{
// Each fixed step of a frame advances Elapsed, the hit timers and growth by this much.
constexpr float FixedStep = 1.0f / 60.0f;
const char* const PathGridName = "PathfindingGrid";
const char* const FireMarker = "Fire_AOE_Indicator";
const char* const PlayerTag = "PLAYER";
const char* const EnemyTag = "ENEMY";
}

// --- Life cycle ------------------------------------------------------------------------------

void bAOEdamage::Awake(Coordinator&)
{
}

void bAOEdamage::Start(Coordinator& coordinator)
{
    // Cleared first, so a scene without the grid entity, or a grid entity without bUniqueGrid,
    // leaves wall checks off.
    WallGrid = nullptr;
    const auto [found, gridEntity] =
        coordinator.GetSystem<sIdentifierSystem>()->FindEntityByName(coordinator, PathGridName);
    if (!found)
        return;
    if (const std::shared_ptr<bUniqueGrid> owner = coordinator.GetBehaviourAs<bUniqueGrid>(gridEntity))
        WallGrid = owner->Grid.get();
}

void bAOEdamage::Update(Coordinator& coordinator)
{
    // An area is a place: without one (or without the broadphase to search) it does nothing.
    if (Ended || !TrackVisibility(coordinator) || coordinator.GetComponent<Transform>(entity) == nullptr ||
        !coordinator.BroadphaseGrid)
        return;
    if (!IndicatorDone)
    {
        IndicatorDone = true;
        ShowFireMarker(coordinator);
    }
    if (!SoundStarted)
    {
        if (sSoundSystem* sound = coordinator.GetSystem<sSoundSystem>())
            SoundChannel = sound->RestartSfxWithFade(SFX, coordinator);
        SoundStarted = true;
    }
    // A Duration of 0 means the zone never expires by time. The marker and sound above still run
    // on the frame the zone ends.
    if (Duration != 0.0f && Elapsed >= Duration)
    {
        End(coordinator);
        return;
    }

    // Sweeping before the overlap test lets ApplyHit see which characters were inside during the
    // previous Update.
    SweepHitRecords();
    if (!HitOnce)
    {
        const Vector2 centre = coordinator.GetComponent<Transform>(entity)->position;
        for (Entity found : OverlapCircle(coordinator, *coordinator.BroadphaseGrid, centre, Range, {}))
            ApplyHit(coordinator, found);
        // With a tick of 0 or less, the zone deals damage on its first active Update only, and
        // HitOnce then stops all further overlap tests.
        if (DamageTick <= 0.0f)
            HitOnce = true;
    }

    for (int step = 0; step < coordinator.StepCount; ++step)
    {
        // Only records touched in this Update age, so a timer counts time spent inside the zone.
        for (auto& [character, record] : HitRecords)
            if (record.hit)
                record.timer += FixedStep;
        // Elapsed advances only while the zone is active, so a hidden zone does not run out.
        Elapsed += FixedStep;
        Grow(coordinator);
    }
}

void bAOEdamage::OnSceneUnload(Coordinator&)
{
}

// --- Steps of Update -----------------------------------------------------------------------------

bool bAOEdamage::TrackVisibility(Coordinator& coordinator)
{
    sSystemBase* renderer = coordinator.SystemManager.FindSystemByName(TypeName<sRendererSystem>());
    // inSystems makes removal and re-adding happen once per change of active, not on every frame.
    if (!active)
    {
        // Hidden and frozen: out of the drawing system once, and no damage, ageing or growth.
        if (inSystems && renderer != nullptr && renderer->entities.count(entity) != 0)
            coordinator.RemoveEntityFromSystem<sRendererSystem>(entity);
        inSystems = false;
        return false;
    }
    if (!inSystems)
    {
        // An entity without a Renderer component is marked as in systems anyway, so adding it is
        // not retried.
        if (renderer != nullptr && coordinator.GetComponent<Renderer>(entity) != nullptr)
            coordinator.AddEntityToSystem<sRendererSystem>(entity);
        inSystems = true;
    }
    return true;
}

void bAOEdamage::ShowFireMarker(Coordinator& coordinator)
{
    const Identifier* identifier = coordinator.GetComponent<Identifier>(entity);
    // Only areas whose Identifier name contains "Fire" get the marker.
    if (identifier == nullptr || identifier->name.find("Fire") == std::string::npos)
        return;
    const Vector2 centre = coordinator.GetComponent<Transform>(entity)->position;
    const Entity marker = SpawnPrefabAt(coordinator, FireMarker, centre);
    if (Renderer* renderer = coordinator.GetComponent<Renderer>(marker))
        renderer->scaleX = renderer->scaleY = 2.0f * Range;
    if (const std::shared_ptr<bImageBehaviour> image = coordinator.GetBehaviourAs<bImageBehaviour>(marker))
    {
        // The marker hides, and so deletes itself, when the area's life is over.
        image->ShowTimer = Duration;
        image->ShowTimerRemaining = Duration;
        image->DeleteWhenHide = true;
        // Its Start set its effect up where it was spawned; it now stands elsewhere.
        image->SetUpEffect(coordinator);
    }
}

void bAOEdamage::End(Coordinator& coordinator)
{
    Ended = true;
    if (sSoundSystem* sound = coordinator.GetSystem<sSoundSystem>())
        sound->StopSfx(SFX, SoundChannel);
    // Ended keeps any later Update from stopping the sound or destroying the entity a second time.
    coordinator.DestroyEntity(entity);
}

void bAOEdamage::SweepHitRecords()
{
    for (auto& [character, record] : HitRecords)
    {
        // A character that left (or was shielded) is due again at once when it comes back.
        if (!record.hit || (DamageTick != 0.0f && record.timer >= DamageTick))
            record.timer = 0.0f;
        record.hit = false;
    }
}

void bAOEdamage::ApplyHit(Coordinator& coordinator, Entity target)
{
    const std::shared_ptr<bCharacterBehaviour> character = CharacterOf(coordinator, target);
    if (!character)
        return;
    // With WallBounded set but no grid found, walls never block.
    if (WallBounded && WallGrid != nullptr && IsShielded(coordinator, target))
        return;
    // A first contact creates a record at timer 0, so the character is damaged at once; an
    // existing record is kept as it is.
    HitRecord& record = HitRecords.try_emplace(target, HitRecord{true, 0.0f}).first->second;
    // A nonzero timer means the character is still inside its tick and takes nothing now.
    if (record.timer == 0.0f)
        character->TakeDamage(coordinator, DamageOn(coordinator, target), entity);
    record.hit = true;
}

bool bAOEdamage::IsShielded(Coordinator& coordinator, Entity target) const
{
    const Transform* targetTransform = coordinator.GetComponent<Transform>(target);
    // A target without a Transform is never shielded.
    if (targetTransform == nullptr)
        return false;
    const Vector2 centre = coordinator.GetComponent<Transform>(entity)->position;
    // The target is ignored so that its own collider does not count as a wall; any other hit
    // between the centre and the target shields it.
    const std::set<Entity> ignored{target};
    return !Raycast(coordinator, *WallGrid, centre, targetTransform->position, &ignored).empty();
}

float bAOEdamage::DamageOn(Coordinator& coordinator, Entity target) const
{
    const Identifier* identifier = coordinator.GetComponent<Identifier>(target);
    // PLAYER is checked before ENEMY, so an entity with both tags uses FriendlyFire. Damage 20
    // with FriendlyFire 0.25 gives 15, and a share above 1 makes the amount negative.
    if (identifier != nullptr && identifier->HasTag(PlayerTag))
        return Damage * (1.0f - FriendlyFire);
    if (identifier != nullptr && identifier->HasTag(EnemyTag))
        return Damage * (1.0f - EnemyFire);
    return Damage;
}

void bAOEdamage::Grow(Coordinator& coordinator)
{
    // A negative (or NaN) rate never grows; an infinite one, of a SizeDuration of 0 or less,
    // reaches MaxSize in this step. The size never passes MaxSize.
    if (MaxSize == 0.0f || !(MaxSize > Range) || !(GrowthRate > 0.0f))
        return;
    // Example: Range 1, MaxSize 3 and SizeDuration 2 give a rate of 1 per second. Each step adds
    // 1/60, so Range reaches 3 after 120 steps. An infinite rate is clamped to MaxSize in one
    // step.
    Range = std::min(Range + GrowthRate * FixedStep, MaxSize);
    if (Renderer* renderer = coordinator.GetComponent<Renderer>(entity))
        renderer->scaleX = renderer->scaleY = Range;
}

// --- Data ----------------------------------------------------------------------------------------

void bAOEdamage::Inspect()
{
}

void bAOEdamage::Deserialize(const rapidjson::Value& object)
{
    Duration = Json::Float(object, "Duration", Duration);
    Damage = Json::Float(object, "Damage", Damage);
    Range = Json::Float(object, "Range", Range);
    DamageTick = Json::Float(object, "DamageTick", DamageTick);
    FriendlyFire = Json::Float(object, "FriendlyFire", FriendlyFire);
    EnemyFire = Json::Float(object, "EnemyFire", EnemyFire);
    SFX = Json::String(object, "SFX", SFX);
    WallBounded = Json::Bool(object, "WallBounded", WallBounded);
    // Without MaxSize in the data, MaxSize, SizeDuration and GrowthRate keep their earlier values.
    // The same holds for SizeDuration and GrowthRate when SizeDuration is absent.
    if (Json::Find(object, "MaxSize") == nullptr)
        return;
    MaxSize = Json::Float(object, "MaxSize");
    if (Json::Find(object, "SizeDuration") == nullptr)
        return;
    SizeDuration = Json::Float(object, "SizeDuration");
    // No time to grow in means full size at once, never a division by zero.
    GrowthRate = SizeDuration > 0.0f ? (MaxSize - Range) / SizeDuration : std::numeric_limits<float>::infinity();
}

void bAOEdamage::Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const
{
    object.AddMember("Duration", static_cast<double>(Duration), allocator);
    object.AddMember("Damage", static_cast<double>(Damage), allocator);
    object.AddMember("Range", static_cast<double>(Range), allocator);
    object.AddMember("DamageTick", static_cast<double>(DamageTick), allocator);
    object.AddMember("FriendlyFire", static_cast<double>(FriendlyFire), allocator);
    object.AddMember("EnemyFire", static_cast<double>(EnemyFire), allocator);
    object.AddMember("SFX", rapidjson::Value(SFX.c_str(), allocator), allocator);
    object.AddMember("WallBounded", WallBounded, allocator);
    // GrowthRate is not written; loading derives it again from MaxSize, Range and SizeDuration.
    object.AddMember("MaxSize", static_cast<double>(MaxSize), allocator);
    object.AddMember("SizeDuration", static_cast<double>(SizeDuration), allocator);
}
