/*
 * Runs a destructible, clickable target. Each Update clamps health, calls OnDeath once health
 * reaches zero, and drives three looks (plain, hovered, hit) from LookState. Cursor picking calls
 * OnHover, which marks the hover; on a left press it hands the object to one selected soldier as
 * its target. TakeDamage lowers health and switches to the hit look. OnDeath spawns the OnDestroy
 * prefabs and sets up each spawned area effect from the lists at the same index. It then destroys
 * the entity and takes it out of every tagged path grid.
 */
#include "game/squad/bTargetableObjects.h"
#include "engine/components/Animation.h"
#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/core/Json.h"
#include "engine/core/sIdentifierSystem.h"
#include "engine/platform/datafiles/PrefabFile.h"
#include "engine/platform/sound/sSoundSystem.h"
#include "engine/systems/OneShotEffects.h"
#include "game/flow/PublishedInstances.h"
#include "game/squad/WorldEffects.h"
#include "game/squad/bAOEdamage.h"
#include "game/squad/bGameController.h"
#include "game/squad/bPlayerBehaviour.h"
#include "game/squad/bUniqueGrid.h"

#include <imgui.h>

namespace
{
// OnHover acts on a click only when GetKeyState(LeftButton) returns exactly KeyPressed; any other
// state only hovers.
constexpr int LeftButton = 1;
constexpr int KeyPressed = 1;
// Added to HitTimer on every Update whatever the real frame time, so the hit look lasts a count of
// Updates, not seconds.
constexpr float FixedStep = 1.0f / 60.0f;
// Above this the hit look has shown for one Update.
constexpr float HitLookTime = 0.015f;
// Frame time that must pass between two sparks.
constexpr float SparkInterval = 0.5f;
constexpr int SparksState = 15;
const char* const DamageSound = "Damage_false_SFX_";
const char* const GridTag = "GRID";

// The Animation state, and its clip name, that shows each look.
struct Look
{
    int state;
    const char* clip;
};
// LookState indexes this table directly, so its order must stay plain, hovered, hit. ShowLook
// rejects any LookState outside LookPlain..LookHit before indexing.
constexpr Look Looks[] = {{10, "Non_Hover"}, {11, "Hover"}, {9, "TakeDamage"}};

// Converts each element by T: strings for the prefab list, floats for every other list. An absent
// key leaves list untouched, and existing entries are kept rather than cleared.
template <class T>
void ReadList(const rapidjson::Value& object, const char* key, std::vector<T>& list)
{
    const rapidjson::Value* array = Json::OptionalArray(object, key);
    if (array == nullptr)
        return;
    for (const rapidjson::Value& element : array->GetArray())
    {
        if constexpr (std::is_same_v<T, std::string>)
            list.push_back(Json::AsString(element, key));
        else
            list.push_back(Json::AsFloat(element, key));
    }
}

// StringRef stores the key pointer without copying, so key must outlive the document, as the
// string literals that Serialize passes do.
void WriteList(rapidjson::Value& object, const char* key, const std::vector<float>& list,
               rapidjson::Document::AllocatorType& allocator)
{
    rapidjson::Value array(rapidjson::kArrayType);
    for (float value : list)
        array.PushBack(static_cast<double>(value), allocator);
    object.AddMember(rapidjson::StringRef(key), array, allocator);
}
}

// --- Life cycle ------------------------------------------------------------------------------

void bTargetableObjects::Awake(Coordinator&)
{
}

void bTargetableObjects::Start(Coordinator&)
{
}

void bTargetableObjects::Update(Coordinator& coordinator)
{
    // Death is checked first, so the object is handled in the same Update that its health reaches
    // zero. Health above MaxHealth, such as a value set in the inspector, is clamped back.
    if (CurrentHealth <= 0.0f)
        OnDeath(coordinator);
    else if (CurrentHealth > MaxHealth)
        CurrentHealth = MaxHealth;

    // Picking runs after the behaviours, so a hover seen here is the previous frame's.
    if (!Hovered && LookState == LookHovered)
        LookState = LookPlain;
    // The look is applied before the hit timer advances, so a hit look set by TakeDamage is shown
    // on at least one Update.
    ShowLook(coordinator);
    if (LookState == LookHit)
    {
        HitTimer += FixedStep;
        // Worked through: one Update adds about 0.0167, already above 0.015, so the look returns
        // to plain on the first Update after the hit.
        if (HitTimer > HitLookTime)
        {
            LookState = LookPlain;
            HitTimer = 0.0f;
        }
    }
    Hovered = false;
    SparkTimer += coordinator.DeltaTime;
}

void bTargetableObjects::OnSceneUnload(Coordinator&)
{
}

// --- Cursor ------------------------------------------------------------------------------------

void bTargetableObjects::OnHover(Coordinator& coordinator)
{
    Hovered = true;
    LookState = LookHovered;
    if (coordinator.GetKeyState(LeftButton) != KeyPressed)
        return;
    if (const bGameController* controller = GameControllerInstance())
        SendOneSoldier(coordinator, *controller);
}

void bTargetableObjects::SendOneSoldier(Coordinator& coordinator, const bGameController& controller)
{
    const Transform* transform = coordinator.GetComponent<Transform>(entity);
    if (transform == nullptr || !coordinator.BroadphaseGrid)
        return;
    std::shared_ptr<bPlayerBehaviour> first;
    std::shared_ptr<bPlayerBehaviour> firstFree;
    // Only soldiers that are selected, armed and have a clear line count. The first idle one (not
    // reloading, no target, rounds in the clip) is preferred. Otherwise the first eligible soldier
    // is retargeted, dropping its current aim.
    for (const auto& [soldier, selected] : controller.Players)
    {
        if (!selected)
            continue;
        std::shared_ptr<bPlayerBehaviour> player = coordinator.GetBehaviourAs<bPlayerBehaviour>(soldier);
        if (!player)
            continue;
        const bool armed = player->WeaponStats.InfiniteAmmo || player->ClipRounds > 0;
        // A view through glass is no view: only a clear line counts.
        if (!armed || player->LineOfSight(coordinator, *coordinator.BroadphaseGrid, transform->position, entity) != 1)
            continue;
        if (!first)
            first = player;
        const bool reloading = player->ActionState == bPlayerBehaviour::ActionReloading ||
                               player->ActionState == bPlayerBehaviour::ActionReloadingMoving;
        // A soldier with InfiniteAmmo and an empty clip can be chosen as first but never as
        // firstFree.
        if (!firstFree && !reloading && player->Target == NO_ENTITY && player->ClipRounds > 0)
            firstFree = player;
    }
    if (firstFree)
        firstFree->Target = entity;
    else if (first)
        first->Target = entity;
}

// --- Damage and death ----------------------------------------------------------------------------

void bTargetableObjects::TakeDamage(Coordinator& coordinator, float amount, Entity)
{
    // A zero hit plays no sound and shows no hit look. A negative amount raises health, which
    // Update then clamps to MaxHealth.
    if (amount == 0.0f || Invulnerable)
        return;
    if (sSoundSystem* sound = coordinator.GetSystem<sSoundSystem>())
        sound->PlaySfx(DamageSound, coordinator);
    CurrentHealth -= amount;
    LookState = LookHit;
    // Example: two hits 0.2 s apart. The second finds SparkTimer reset to about 0.2 and spawns no
    // sparks.
    if (SparkTimer >= SparkInterval)
    {
        if (const Transform* transform = coordinator.GetComponent<Transform>(entity))
            SpawnOneShot(SparksState, coordinator, transform->position);
        SparkTimer = 0.0f;
    }
}

void bTargetableObjects::OnDeath(Coordinator& coordinator)
{
    // The entity leaves at this frame's destruction pass; until then nothing may break it twice.
    if (DeathHandled)
        return;
    DeathHandled = true;
    CurrentHealth = 0.0f;
    active = false;
    StartScreenShake(coordinator);

    const Transform* transform = coordinator.GetComponent<Transform>(entity);
    // Without a Transform, the prefabs spawn at the zero vector.
    const Vector2 place = transform != nullptr ? transform->position : Vector2{};
    std::vector<Entity> spawned;
    spawned.reserve(OnDestroy.size());
    for (const std::string& prefab : OnDestroy)
        spawned.push_back(SpawnPrefabAt(coordinator, prefab, place));
    // Prefabs are all spawned first, then set up by index. A prefab without bAOEdamage is skipped
    // by ConfigureArea but still uses up its index.
    for (std::size_t i = 0; i < spawned.size(); ++i)
        ConfigureArea(coordinator, spawned[i], i);

    coordinator.DestroyEntity(entity);
    LeavePathGrids(coordinator);
}

void bTargetableObjects::ConfigureArea(Coordinator& coordinator, Entity spawned, std::size_t index) const
{
    const std::shared_ptr<bAOEdamage> area = coordinator.GetBehaviourAs<bAOEdamage>(spawned);
    if (!area)
        return;
    // Each list entry is optional. With OnDestroy {A, B} and EffectRange {3}, A gets range 3 and
    // renderer scale 3 on both axes, while B keeps its prefab's own Range and scale.
    if (index < EffectRange.size())
    {
        area->Range = EffectRange[index];
        if (Renderer* renderer = coordinator.GetComponent<Renderer>(spawned))
            renderer->scaleX = renderer->scaleY = EffectRange[index];
    }
    if (index < Damage.size())
        area->Damage = Damage[index];
    if (index < Duration.size())
        area->Duration = Duration[index];
    if (index < DamageTick.size())
        area->DamageTick = DamageTick[index];
    if (index < FriendlyFire.size())
        area->FriendlyFire = FriendlyFire[index];
}

void bTargetableObjects::LeavePathGrids(Coordinator& coordinator) const
{
    // The occupancy map keeps these cells blocked until a door breach rebuilds it.
    for (Entity grid : coordinator.GetSystem<sIdentifierSystem>()->FindEntitiesWithTag(coordinator, GridTag))
    {
        // Grids without a bUniqueGrid, or whose Grid was never built, are skipped.
        const std::shared_ptr<bUniqueGrid> owner = coordinator.GetBehaviourAs<bUniqueGrid>(grid);
        if (owner && owner->Grid)
            owner->Grid->Remove(entity);
    }
}

void bTargetableObjects::ShowLook(Coordinator& coordinator) const
{
    Animation* animation = coordinator.GetComponent<Animation>(entity);
    if (animation == nullptr || LookState < LookPlain || LookState > LookHit)
        return;
    const Look& look = Looks[LookState];
    // Written only when the clip differs, so a look already playing is not restarted every Update.
    if (animation->GetStateName() != look.clip)
        animation->AnimationState = look.state;
}

// --- Data ----------------------------------------------------------------------------------------

void bTargetableObjects::Deserialize(const rapidjson::Value& object)
{
    // Each scalar key is optional; the field's current value is the default.
    NonHoverTexture = Json::String(object, "NonHoverTexture", NonHoverTexture);
    HoverTexture = Json::String(object, "HoverTexture", HoverTexture);
    MaxHealth = Json::Float(object, "MaxHealth", MaxHealth);
    CurrentHealth = Json::Float(object, "CurrentHealth", CurrentHealth);
    ReadList(object, "OnDestroy", OnDestroy);
    ReadList(object, "EffectRange", EffectRange);
    ReadList(object, "Damage", Damage);
    ReadList(object, "Duration", Duration);
    ReadList(object, "DamageTick", DamageTick);
    ReadList(object, "FriendlyFire", FriendlyFire);
}

void bTargetableObjects::Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const
{
    object.AddMember("NonHoverTexture", rapidjson::Value(NonHoverTexture.c_str(), allocator), allocator);
    object.AddMember("HoverTexture", rapidjson::Value(HoverTexture.c_str(), allocator), allocator);
    object.AddMember("MaxHealth", static_cast<double>(MaxHealth), allocator);
    object.AddMember("CurrentHealth", static_cast<double>(CurrentHealth), allocator);
    rapidjson::Value prefabs(rapidjson::kArrayType);
    for (const std::string& prefab : OnDestroy)
        prefabs.PushBack(rapidjson::Value(prefab.c_str(), allocator), allocator);
    object.AddMember("OnDestroy", prefabs, allocator);
    WriteList(object, "EffectRange", EffectRange, allocator);
    WriteList(object, "Damage", Damage, allocator);
    WriteList(object, "Duration", Duration, allocator);
    WriteList(object, "DamageTick", DamageTick, allocator);
    WriteList(object, "FriendlyFire", FriendlyFire, allocator);
}

// Only the two health values are editable here.
void bTargetableObjects::Inspect()
{
    if (!ImGui::CollapsingHeader("Targetable Object Behaviour"))
        return;
    ImGui::DragFloat("Max Health", &MaxHealth);
    ImGui::DragFloat("Current Health", &CurrentHealth);
}
