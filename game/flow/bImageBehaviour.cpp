/*
 * Drives one on-screen image. It joins the drawing system while its behaviour is active and leaves
 * it once when the behaviour turns inactive, tracked by inSystems. While shown, each frame it
 * follows a bound entity or the camera and runs its timers and effect in fixed steps. It hides
 * itself when a show timer or a hiding effect ends, and then fires its queue of entities to show
 * next. Images tagged HEALTHBAR also ease their width and tint toward a linked character's health.
 * Start resolves the bound entity, the queue targets and the bar's full width, which Update then
 * uses.
 */
#include "game/flow/bImageBehaviour.h"

#include "engine/components/CameraView.h"
#include "engine/components/PhysicsMovement.h"
#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/core/Identifier.h"
#include "engine/core/Json.h"
#include "engine/movement/sPhysicsMovement.h"
#include "engine/renderer/RendererTexture.h"
#include "engine/renderer/sRendererSystem.h"
#include "game/definitions/NameTableJson.h"
#include "game/flow/NameTableCombo.h"
#include "game/flow/ScenePaths.h"
#include "game/flow/ScreenElements.h"
#include "game/squad/bCharacterBehaviour.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>

// The life of an image: screen space, showing and hiding through the drawing system, following
// and turning, the per-step timers, the scene changes of two effects, health bars and danger
// icons. The effects themselves and the queue are in bImageBehaviourEffects.cpp.

namespace
{
constexpr float DegreesToRadians = 3.14159265358979f / 180.0f;
// Health-bar easing, health per second.
constexpr float HealthBarEasing = 15.0f;
// Gaps smaller than this much health are closed at once rather than eased.
constexpr float HealthBarSnap = 0.1f;
// Red, green and blue shares: green from 60 health, orange from 30, red below.
const float HealthyTint[3] = {0.0f, 1.0f, 0.0f};
const float WoundedTint[3] = {1.0f, 0.5f, 0.0f};
const float CriticalTint[3] = {1.0f, 0.0f, 0.0f};
// A living soldier's bar never shrinks below this share of its width, so it never reads as empty.
constexpr float LeastLivingShare = 0.025f;
// Taken as the full health when the character reports no positive maximum.
constexpr float FullHealthWhenUnknown = 100.0f;
}

// --- Life cycle -------------------------------------------------------------------------------

void bImageBehaviour::Awake(Coordinator& coordinator)
{
    // Only camera-bound images: the prefab position is read as a place in the reference view and
    // turned into an offset from its centre.
    Transform* transform = coordinator.GetComponent<Transform>(entity);
    if (!BindToCamera || transform == nullptr)
        return;
    cameraOffset = {transform->position.x - ReferenceViewCentre.x, transform->position.y - ReferenceViewCentre.y};
    // Kept apart from cameraOffset, which effects may move; an image without an effect is placed
    // from this saved value.
    initialCameraOffset = cameraOffset;
    MoveByHand(*transform, Offset(CameraPosition(coordinator), cameraOffset.x, cameraOffset.y));
}

void bImageBehaviour::Start(Coordinator& coordinator)
{
    // An image not meant for the first screen starts hidden and outside the systems, so Update
    // neither draws it nor runs LeaveSystems for it.
    if (!OnInitialScreen)
    {
        active = false;
        inSystems = false;
    }
    // Spinning images need the physics movement system; the force itself is added on the first
    // shown frame.
    if (RotationForce != 0.0f)
        coordinator.AddEntityToSystem<sPhysicsMovement>(entity);
    if (const Entity found = FindNamedEntity(coordinator, BindTo); found != NO_ENTITY)
        boundEntity = found;
    // Every entity named QueueToEntity becomes a queue target, added to any targets already
    // queued.
    std::vector<Entity> queued;
    AppendEntitiesNamed(coordinator, QueueToEntity, queued);
    QueueTargets.insert(queued.begin(), queued.end());
    SetUpEffect(coordinator);
    // Timers restart from their full length; a zero duration or zero show timer leaves the
    // remaining time untouched.
    if (FXDuration != 0.0f)
        FXRemaining = FXDuration;
    Vector2 anchor;
    Transform* transform = coordinator.GetComponent<Transform>(entity);
    // Placed at the bound entity's position plus the offsets before the first shown frame.
    if (transform != nullptr && boundEntity != NO_ENTITY && PositionOf(coordinator, boundEntity, anchor))
        MoveByHand(*transform, Offset(anchor, BindTo_Offset_X, BindTo_Offset_Y));
    if (ShowTimer != 0.0f)
        ShowTimerRemaining = ShowTimer;
    const Identifier* identifier = coordinator.GetComponent<Identifier>(entity);
    IsHealthBar = identifier != nullptr && identifier->HasTag("HEALTHBAR");
    // The full width is taken from the renderer scale before any health shrinks it;
    // UpdateHealthBar scales from it.
    if (const Renderer* renderer = coordinator.GetComponent<Renderer>(entity); IsHealthBar && renderer != nullptr)
        FullBarScaleX = renderer->scaleX;
    if (IsHealthBar)
        UpdateHealthBar(coordinator);
}

void bImageBehaviour::Update(Coordinator& coordinator)
{
    Transform* transform = coordinator.GetComponent<Transform>(entity);
    if (transform == nullptr)
        return;
    // An inactive image still in the systems leaves them once; clearing inSystems stops further
    // calls.
    if (active)
        UpdateShown(coordinator, *transform);
    else if (inSystems)
        LeaveSystems(coordinator);
}

void bImageBehaviour::OnSceneUnload(Coordinator&)
{
}

void bImageBehaviour::UpdateShown(Coordinator& coordinator, Transform& transform)
{
    if (!inSystems)
    {
        // First shown frame after hiding: rejoin drawing and restart the spin, once, because
        // inSystems is set below.
        coordinator.AddEntityToSystem<sRendererSystem>(entity);
        if (RotationForce != 0.0f)
            if (PhysicsMovement* movement = coordinator.GetComponent<PhysicsMovement>(entity))
                movement->AddForce(1, 1.0f, 0.0f, Vector2{}, RotationForce, "bRotate");
        inSystems = true;
    }
    // Only images with a texture for failed saves switch pictures.
    if (!SaveFailedTexture.empty())
        ShowSaveState(coordinator);
    if (boundEntity != NO_ENTITY)
    {
        Vector2 anchor;
        if (PositionOf(coordinator, boundEntity, anchor))
        {
            MoveByHand(transform, Offset(anchor, BindTo_Offset_X, BindTo_Offset_Y));
            if (RotateWithBindTo)
            {
                // The bound entity's rotation angle is turned back into a direction, so this image
                // takes its heading.
                const float turn = coordinator.GetComponent<Transform>(boundEntity)->rotation;
                transform.SetRotationFromDirection({std::cos(turn), std::sin(turn)});
            }
        }
        // It hides with the entity it follows, from the next frame on.
        if (HasInactiveBehaviour(coordinator, boundEntity))
            active = false;
    }
    // Effects and timers advance in fixed steps, as many as the coordinator ran this frame; a
    // frame with zero steps leaves them where they are.
    for (int step = 0; step < coordinator.StepCount; ++step)
        RunFixedStep(coordinator);

    // An element bound to a camera-bound element keeps the bound place.
    if (BindToCamera && !HasCameraBoundBehaviour(coordinator, boundEntity))
    {
        // Without an effect the image keeps its Awake place; with one, the effect's moving offset
        // is used.
        const Vector2 offset = ImageFX == ImageEffect::NoFX ? initialCameraOffset : cameraOffset;
        MoveByHand(transform, Offset(CameraPosition(coordinator), offset.x, offset.y));
    }
    // Once the effect time is spent, the renderer is put back if the flicker effect took it out,
    // and FlickerOn stops this from repeating.
    if (FXRemaining <= 0.0f && !FlickerOn)
    {
        if (!IsInSystem<sRendererSystem>(coordinator, entity))
            coordinator.AddEntityToSystem<sRendererSystem>(entity);
        FlickerOn = true;
    }
    // Hiding takes hold on the next Update, which then calls LeaveSystems.
    if (ShowTimer != 0.0f && ShowTimerRemaining <= 0.0f && inSystems)
        active = false;
    if (HideWhenFXEnds && FXRemaining <= 0.0f && inSystems)
        active = false;
    if (IsHealthBar)
        UpdateHealthBar(coordinator);
    // The queue fires once, when both the effect and the show timer have run out; LeaveSystems
    // fires it too if the image hides first.
    if (!QueueFired && !QueueTargets.empty() && FXRemaining <= 0.0f && ShowTimerRemaining <= 0.0f)
        FireQueue(coordinator);
}

void bImageBehaviour::ShowSaveState(Coordinator& coordinator)
{
    Renderer* renderer = coordinator.GetComponent<Renderer>(entity);
    if (renderer == nullptr)
        return;
    // The texture present at the first check is remembered as the normal picture to return to.
    if (SavedTexture.empty())
        SavedTexture = renderer->textureName;
    // Asked every shown frame: a save that fails or succeeds while the picture is up changes it.
    const std::string& wanted = coordinator.Settings.SavesFailing() ? SaveFailedTexture : SavedTexture;
    if (renderer->textureName != wanted)
        SetRendererTexture(coordinator, *renderer, wanted);
}

void bImageBehaviour::RunFixedStep(Coordinator& coordinator)
{
    if (FXRemaining > 0.0f)
        StepEffect(coordinator);
    if (ShowTimer != 0.0f)
    {
        ShowTimerStarted = true;
        ShowTimerRemaining -= FixedStepSeconds;
    }
    if (FXDuration != 0.0f)
    {
        // An endless effect keeps FXRemaining where it is, so nothing waiting on the effect's end
        // happens while it runs.
        if (FXDuration != EndlessEffect && FXRemaining > 0.0f)
            FXRemaining -= FixedStepSeconds;
        if (ImageFX == ImageEffect::Flicker && FXRemaining > 0.0f)
            FlickerTimer += FXSpeed / 60.0f;
    }
    // Nothing below runs while effect time remains.
    if (FXRemaining > 0.0f)
        return;
    // Asked again every step; the transition screen takes the first request.
    if (ImageFX == ImageEffect::GoMainMenu)
        GoToScene(coordinator, MainMenuScene);
    else if (ImageFX == ImageEffect::GoCredits)
        coordinator.PendingScene = CreditsEffectScene;
}

void bImageBehaviour::LeaveSystems(Coordinator& coordinator)
{
    if (DeleteWhenHide)
        coordinator.DestroyEntity(entity);
    // Flicker may have taken it out already.
    if (IsInSystem<sRendererSystem>(coordinator, entity))
        coordinator.RemoveEntityFromSystem<sRendererSystem>(entity);
    if (RotationForce != 0.0f)
    {
        // A spinning image is reset to no rotation and no spin, so its next showing starts
        // unturned.
        coordinator.GetComponent<Transform>(entity)->rotation = 0.0f;
        if (PhysicsMovement* movement = coordinator.GetComponent<PhysicsMovement>(entity))
            movement->angularVelocity = 0.0f;
    }
    // Ready for the next showing.
    if (ShowTimer != 0.0f)
        ShowTimerRemaining = ShowTimer;
    inSystems = false;
    // Hiding before the effect or timer has ended still fires the queue, once.
    if (!QueueFired && !QueueTargets.empty())
        FireQueue(coordinator);
}

// --- Health bars and danger icons -------------------------------------------------------------

void bImageBehaviour::UpdateHealthBar(Coordinator& coordinator)
{
    // LinkedCharacter must carry a character behaviour; otherwise the bar is left unchanged.
    const std::shared_ptr<bCharacterBehaviour> character = coordinator.GetBehaviourAs<bCharacterBehaviour>(LinkedCharacter);
    if (character == nullptr)
        return;
    HealthTarget = character->CurrentHealth;
    const float gap = HealthTarget - HealthShown;
    // At 60 frames a second the step is 15 / 60 = 0.25 health a frame, so a drop from 100 to 80
    // takes 80 frames to show.
    const float easing = HealthBarEasing * coordinator.DeltaTime;
    // The bar eases toward the health without passing it: a frame longer than the gap lands on it.
    if (std::fabs(gap) < HealthBarSnap || std::fabs(gap) <= easing)
        HealthShown = HealthTarget;
    else
        HealthShown += gap > 0.0f ? easing : -easing;

    Renderer* renderer = coordinator.GetComponent<Renderer>(entity);
    if (renderer == nullptr)
        return;
    // The tint thresholds are absolute health values, not shares of MaxHealth.
    const float* tint = HealthShown >= 60.0f ? HealthyTint : HealthShown >= 30.0f ? WoundedTint : CriticalTint;
    std::copy(tint, tint + 3, renderer->tint);

    // The bar is drawn whole and narrowed from the right: the square mesh cannot draw a share of
    // itself (a part fill draws one of its two triangles or none).
    const float fullHealth = character->MaxHealth > 0.0f ? character->MaxHealth : FullHealthWhenUnknown;
    // MaxHealth 200 with 3 health shown gives 0.015, raised to 0.025; at zero health the share
    // stays 0 and the bar is not filled.
    float share = std::clamp(HealthShown / fullHealth, 0.0f, 1.0f);
    if (HealthShown > 0.0f)
        share = std::max(share, LeastLivingShare);
    // Filled whole or not at all; the width carries the share.
    renderer->fillPercent = share > 0.0f ? 100.0f : 0.0f;
    renderer->scaleX = FullBarScaleX * share;
    // The left end stays where the full bar's left end is.
    const float shift = renderer->scaleX - FullBarScaleX;
    // Only the change since the last call is applied while BarShiftX keeps the total, so the shift
    // is never added twice. With a full width of 100, 50 of 100 health gives scaleX 50 and shift
    // -50; a later 40 moves it a further -10.
    ShiftAcross(coordinator, shift - BarShiftX);
    BarShiftX = shift;
}

void bImageBehaviour::ShiftAcross(Coordinator& coordinator, float dx)
{
    if (dx == 0.0f)
        return;
    if (Transform* transform = coordinator.GetComponent<Transform>(entity))
        transform->position.x += dx;
    // The offsets move too, or following the bound entity or camera would put the image back where
    // it was.
    if (boundEntity != NO_ENTITY)
        BindTo_Offset_X += dx;
    if (BindToCamera)
    {
        cameraOffset.x += dx;
        initialCameraOffset.x += dx;
    }
}

Entity bImageBehaviour::ClearBoundDangerIcon(Coordinator& coordinator)
{
    const std::shared_ptr<bCharacterBehaviour> character = coordinator.GetBehaviourAs<bCharacterBehaviour>(LinkedCharacter);
    // Returns the character's entity only when it reports that an icon was removed.
    if (character != nullptr && character->RemoveDangerIcon(coordinator))
        return LinkedCharacter;
    return NO_ENTITY;
}

// --- JSON and inspector -------------------------------------------------------------------------

void bImageBehaviour::Deserialize(const rapidjson::Value& object)
{
    OnInitialScreen = Json::Bool(object, "OnInitialScreen", OnInitialScreen);
    BindToCamera = Json::Bool(object, "BindToCamera", BindToCamera);
    ReadScreenAnchoring(object, anchoring);
    if (Json::Find(object, "ShowTimer") != nullptr)
        ShowTimer = ShowTimerRemaining = Json::Float(object, "ShowTimer");
    if (Json::Find(object, "RotationForce") != nullptr)
        RotationForce = Json::Float(object, "RotationForce") * DegreesToRadians;
    BindTo = Json::String(object, "BindTo", BindTo);
    BindTo_Offset_X = Json::Float(object, "BindTo_Offset_X", BindTo_Offset_X);
    BindTo_Offset_Y = Json::Float(object, "BindTo_Offset_Y", BindTo_Offset_Y);
    PrimaryTexture = Json::String(object, "PrimaryTexture", PrimaryTexture);
    SecondaryTexture = Json::String(object, "SecondaryTexture", SecondaryTexture);
    SaveFailedTexture = Json::String(object, "SaveFailedTexture", SaveFailedTexture);
    ReadTableKey(object, "ImageFX", ImageEffects(), ImageFX);
    if (Json::Find(object, "FXDuration") != nullptr)
    {
        const float duration = Json::Float(object, "FXDuration");
        // Durations at or above EndlessEffectInFiles mark an effect that never counts down.
        FXDuration = FXRemaining = duration >= EndlessEffectInFiles ? EndlessEffect : duration;
    }
    FXSpeed = Json::Float(object, "FXSpeed", FXSpeed);
    FXLimits = Json::Float(object, "FXLimits", FXLimits);
    QueueToEntity = Json::String(object, "QueueToEntity", QueueToEntity);
    DeleteWhenHide = Json::Bool(object, "DeleteWhenHide", DeleteWhenHide);
    RotateWithBindTo = Json::Bool(object, "RotateWithBindTo", RotateWithBindTo);
    ReadTableKeyList(object, "QueueToFX", ImageEffects(), QueueToFX);
    // Entries are appended in file order, each read as a float.
    if (const rapidjson::Value* durations = Json::OptionalArray(object, "QueueToFXDuration"))
        for (const rapidjson::Value& duration : durations->GetArray())
            QueueToFXDuration.push_back(Json::AsFloat(duration, "QueueToFXDuration"));
    if (const rapidjson::Value* limits = Json::OptionalArray(object, "QueueToFXLimits"))
        for (const rapidjson::Value& limit : limits->GetArray())
            QueueToFXLimits.push_back(Json::AsFloat(limit, "QueueToFXLimits"));
}

void bImageBehaviour::Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const
{
    auto text = [&](const char* key, const std::string& value) { WriteKeyText(object, key, value, allocator); };
    auto number = [&](const char* key, float value) {
        object.AddMember(rapidjson::StringRef(key), static_cast<double>(value), allocator);
    };
    object.AddMember("OnInitialScreen", OnInitialScreen, allocator);
    object.AddMember("BindToCamera", BindToCamera, allocator);
    WriteScreenAnchoring(object, anchoring, allocator);
    // A zero show timer or rotation force is left out; the reader keeps its current value when the
    // key is absent.
    if (ShowTimer != 0.0f)
        number("ShowTimer", ShowTimer);
    // Written in degrees, the unit its reader expects.
    if (RotationForce != 0.0f)
        number("RotationForce", RotationForce / DegreesToRadians);
    text("BindTo", BindTo);
    number("BindTo_Offset_X", BindTo_Offset_X);
    number("BindTo_Offset_Y", BindTo_Offset_Y);
    text("PrimaryTexture", PrimaryTexture);
    text("SecondaryTexture", SecondaryTexture);
    if (!SaveFailedTexture.empty())
        text("SaveFailedTexture", SaveFailedTexture);
    // Effect settings are written only for an image with an effect.
    if (ImageFX != ImageEffect::NoFX)
    {
        WriteTableKey(object, "ImageFX", ImageEffects(), ImageFX, allocator);
        number("FXDuration", FXDuration);
        number("FXSpeed", FXSpeed);
        number("FXLimits", FXLimits);
    }
    if (!QueueToEntity.empty())
        text("QueueToEntity", QueueToEntity);
    object.AddMember("DeleteWhenHide", DeleteWhenHide, allocator);
    object.AddMember("RotateWithBindTo", RotateWithBindTo, allocator);
}

void bImageBehaviour::Inspect()
{
    if (!ImGui::CollapsingHeader("Image Behaviour"))
        return;
    ImGui::Checkbox("On Initial Screen##Image", &OnInitialScreen);
    ImGui::Checkbox("Bind To Camera##Image", &BindToCamera);
    ImGui::DragFloat("Show Timer##Image", &ShowTimer, 0.1f, 0.0f, 600.0f);
    // Edited as stored, in radians, while files hold degrees.
    ImGui::DragFloat("Rotation Force##Image", &RotationForce, 0.01f);
    ImGui::InputText("Bind To##Image", &BindTo);
    ImGui::DragFloat("Bind Offset X##Image", &BindTo_Offset_X);
    ImGui::DragFloat("Bind Offset Y##Image", &BindTo_Offset_Y);
    ImGui::InputText("Primary Texture##Image", &PrimaryTexture);
    ImGui::InputText("Secondary Texture##Image", &SecondaryTexture);
    ImGui::InputText("Save Failed Texture##Image", &SaveFailedTexture);
    NameTableCombo("Image FX##Image", ImageEffects(), ImageFX);
    ImGui::DragFloat("FX Duration##Image", &FXDuration, 0.1f, 0.0f, 1000.0f);
    ImGui::DragFloat("FX Speed##Image", &FXSpeed, 0.1f);
    ImGui::DragFloat("FX Limits##Image", &FXLimits, 0.1f);
    ImGui::InputText("Queue To Entity##Image", &QueueToEntity);
}
