/*
 * A screen button that joins the drawing and collision systems while active and leaves them while
 * inactive; Update chooses UpdateShown or UpdateHidden each frame. Start turns the authored names
 * of screens, a bound entity, an affected entity and a queued entity into entities. UpdateShown
 * keeps the hover texture, follows the camera or the bound entity, re-arms the click after
 * ReclickDelay, shows the unavailable texture, runs the fade and updates any slider. OnHover sets
 * the hover look and runs a click on a completed left press while the click is armed. When a
 * fade's time runs out, the queued entity is brought back through the pause queue and activated.
 */
#include "game/flow/bUIButtonBehaviour.h"

#include "engine/collision/ColliderPlacement.h"
#include "engine/collision/sPhysicsCollision.h"
#include "engine/components/CameraView.h"
#include "engine/components/PhysicsCollision.h"
#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/core/Json.h"
#include "engine/platform/sound/sSoundSystem.h"
#include "engine/renderer/RendererTexture.h"
#include "engine/renderer/sRendererSystem.h"
#include "game/definitions/NameTableJson.h"
#include "game/flow/NameTableCombo.h"
#include "game/flow/PublishedInstances.h"
#include "game/flow/ScreenElements.h"
#include "game/flow/bGameLogic.h"
#include "game/squad/bCharacterBehaviour.h"
#include "game/squad/bGameController.h"
#include "game/squad/bPlayerBehaviour.h"

#include <imgui.h>
#include <imgui_stdlib.h>

// The life of a button: screen space, showing and hiding through the drawing and collision
// systems, the hover look, the click, the re-click delay, availability, following, the fade and
// its queued entity, and the screens a click switches. What else a click does is in
// bUIButtonBehaviourActions.cpp; sliders and toggles in bUIButtonBehaviourSliders.cpp.

namespace
{
// How long the hover look outlasts the cursor.
constexpr float HoverHold = 0.05f;
// These values are compared with GetKeyState in OnHover: KeyCompleted runs a click and KeyPressed
// starts a slider drag.
constexpr int LeftMouseButton = 1;
constexpr int KeyPressed = 1;
constexpr int KeyCompleted = 4;
const std::string ClickSound = "Click9_false_SFX_";
}

// --- Life cycle -------------------------------------------------------------------------------

void bUIButtonBehaviour::Awake(Coordinator& coordinator)
{
    // The next collider placement puts a camera-bound button afresh in screen space.
    if (PhysicsCollision* collision = coordinator.GetComponent<PhysicsCollision>(entity))
        collision->screenPlaced = false;
    // Only camera-bound buttons with a Transform go on; others keep their authored position.
    Transform* transform = coordinator.GetComponent<Transform>(entity);
    if (!BindToCamera || transform == nullptr)
        return;
    // The offset from ReferenceViewCentre becomes the offset from the live camera: a button
    // authored 100 units right of that centre stays 100 units right of the camera.
    cameraOffset = {transform->position.x - ReferenceViewCentre.x, transform->position.y - ReferenceViewCentre.y};
    MoveByHand(*transform, Offset(CameraPosition(coordinator), cameraOffset.x, cameraOffset.y));
    // A hidden button's collider is placed in the broadphase grid at once; UpdateHidden keeps
    // doing so every frame.
    if (!OnInitialScreen && coordinator.BroadphaseGrid != nullptr)
        InsertColliderIntoGrid(coordinator, entity, *coordinator.BroadphaseGrid);
}

void bUIButtonBehaviour::Start(Coordinator& coordinator)
{
    // A button that starts hidden stays in whatever systems its data joined it to until it is
    // first shown.
    if (!OnInitialScreen)
    {
        active = false;
        inSystems = false;
    }
    // Every entity whose name matches is appended; these lists feed SwitchScreens and the None
    // case of ActionUnavailable.
    AppendEntitiesNamed(coordinator, MainScreen, MainScreenEntities);
    AppendEntitiesNamed(coordinator, SubScreen, SubScreenEntities);
    // A name that finds no entity leaves the previous entity in place rather than clearing it.
    if (const Entity found = FindNamedEntity(coordinator, BindTo); found != NO_ENTITY)
        boundEntity = found;
    if (const Entity found = FindNamedEntity(coordinator, AffectEntity); found != NO_ENTITY)
        AffectedEntity = found;
    if (const Entity found = FindNamedEntity(coordinator, QueueToEntity); found != NO_ENTITY)
        QueuedEntity = found;
    if (const Renderer* renderer = coordinator.GetComponent<Renderer>(entity);
        renderer != nullptr && !IsInvisible && ImageFX == ImageEffect::FadeTo)
        // The signed difference: a fade authored downward goes down, as queued fades do.
        AimSpeed(renderer->opacity, FXDuration);
    // A zero duration leaves FXRemaining as it was.
    if (FXDuration != 0.0f)
        FXRemaining = FXDuration;
    // Slider setup runs last, once the slider entities are known.
    AppendEntitiesNamed(coordinator, AffectSliders, AffectSliderEntities);
    StartSlider(coordinator);
}

void bUIButtonBehaviour::Update(Coordinator& coordinator)
{
    // Follow can clear active; the hidden branch then takes the button out of its systems in the
    // next Update.
    if (active)
        UpdateShown(coordinator);
    else
        UpdateHidden(coordinator);
}

void bUIButtonBehaviour::OnSceneUnload(Coordinator&)
{
}

void bUIButtonBehaviour::UpdateShown(Coordinator& coordinator)
{
    Renderer* renderer = coordinator.GetComponent<Renderer>(entity);
    // Joined once per showing; an invisible button is never added for drawing but still joins
    // collision.
    if (!inSystems)
    {
        if (!IsInvisible)
            coordinator.AddEntityToSystem<sRendererSystem>(entity);
        coordinator.AddEntityToSystem<sPhysicsCollision>(entity);
        inSystems = true;
    }
    // The hover look stays a moment after the cursor has left.
    if (!IsInvisible && renderer != nullptr && !NonHoverTexture.empty() && renderer->textureName != NonHoverTexture)
    {
        // OnHover resets HoverTimer to 0.05 s on each call, so the non-hover texture returns about
        // 0.05 s after the last call.
        if (HoverTimer > 0.0f)
            HoverTimer -= coordinator.DeltaTime;
        else
            SetRendererTexture(coordinator, *renderer, NonHoverTexture);
    }
    Follow(coordinator);
    // Re-arming resets the timer; a click does not.
    if (!ClickArmed)
    {
        // The test runs before this frame's steps are added, so the click re-arms one Update after
        // the timer reaches ReclickDelay; a frame with no steps adds nothing.
        if (ReclickTimer >= ReclickDelay)
        {
            ClickArmed = true;
            ReclickTimer = 0.0f;
        }
        ReclickTimer += static_cast<float>(coordinator.StepCount) * FixedStepSeconds;
    }
    // Skipped while the unavailable texture is already shown.
    if (!IsInvisible && renderer != nullptr && !UnavailableTexture.empty() && renderer->textureName != UnavailableTexture)
        RefreshAvailability(coordinator);
    RunFade(coordinator);
    UpdateSlider(coordinator);
}

void bUIButtonBehaviour::UpdateHidden(Coordinator& coordinator)
{
    if (inSystems)
    {
        if (!IsInvisible)
        {
            Renderer* renderer = coordinator.GetComponent<Renderer>(entity);
            // A button shown again starts with the non-hover texture rather than a leftover hover
            // look.
            if (renderer != nullptr && !NonHoverTexture.empty() && renderer->textureName != NonHoverTexture)
                SetRendererTexture(coordinator, *renderer, NonHoverTexture);
            if (IsInSystem<sRendererSystem>(coordinator, entity))
                coordinator.RemoveEntityFromSystem<sRendererSystem>(entity);
        }
        if (IsInSystem<sPhysicsCollision>(coordinator, entity))
            coordinator.RemoveEntityFromSystem<sPhysicsCollision>(entity);
        inSystems = false;
    }
    // Keeps a camera-bound collider placed in screen space while the button waits to be shown.
    if (coordinator.BroadphaseGrid != nullptr)
        InsertColliderIntoGrid(coordinator, entity, *coordinator.BroadphaseGrid);
}

void bUIButtonBehaviour::Follow(Coordinator& coordinator)
{
    Transform* transform = coordinator.GetComponent<Transform>(entity);
    if (transform == nullptr)
        return;
    // A button bound to a camera-bound element keeps the bound place; a dragged knob its own.
    if (BindToCamera && !Dragging && !HasCameraBoundBehaviour(coordinator, boundEntity))
        MoveByHand(*transform, Offset(CameraPosition(coordinator), cameraOffset.x, cameraOffset.y));
    // Applied after the camera placement, so the bound entity's position plus the BindTo offsets
    // wins when both apply.
    if (boundEntity != NO_ENTITY)
    {
        Vector2 anchor;
        // A bound entity without a position leaves the button where it is.
        if (PositionOf(coordinator, boundEntity, anchor))
            MoveByHand(*transform, Offset(anchor, BindTo_Offset_X, BindTo_Offset_Y));
        // It hides with the entity it sits on, from the next frame on.
        if (HasInactiveBehaviour(coordinator, boundEntity))
            active = false;
    }
}

void bUIButtonBehaviour::RunFade(Coordinator& coordinator)
{
    // FXSpeed is per second and is added in sixtieths once per step: a fade from 0 to a limit of 1
    // over 2 s gives FXSpeed 0.5, about 0.0083 per step, while FXRemaining stays above 0.
    if (ImageFX == ImageEffect::FadeTo && !IsInvisible)
        if (Renderer* renderer = coordinator.GetComponent<Renderer>(entity))
            for (int step = 0; step < coordinator.StepCount && FXRemaining > 0.0f; ++step)
                renderer->opacity += FXSpeed / 60.0f;
    // A button's effect time runs by the frame, not by the step.
    if (FXDuration != 0.0f && FXDuration != EndlessEffect)
        FXRemaining -= coordinator.DeltaTime;
    // Asked again every frame: the pause queue ignores an entity with nothing to resume.
    if (QueuedEntity != NO_ENTITY && FXRemaining <= 0.0f)
    {
        coordinator.PauseQueue.Reactivate(QueuedEntity);
        coordinator.PauseQueue.Unfreeze(QueuedEntity);
        ActivateBehaviour(coordinator, QueuedEntity);
    }
}

void bUIButtonBehaviour::StartQueuedEffect(Coordinator& coordinator, ImageEffect effect, float duration, float limit)
{
    ImageFX = effect;
    FXDuration = FXRemaining = duration;
    // FXLimits is set before AimSpeed, which reads it as the target.
    FXLimits = limit;
    if (ImageFX == ImageEffect::FadeTo)
    {
        if (const Renderer* renderer = coordinator.GetComponent<Renderer>(entity))
            AimSpeed(renderer->opacity, FXRemaining);
    }
    else if (ImageFX == ImageEffect::VerticalSlide)
    {
        // A vertical slide aims the y of the camera offset at FXLimits instead of the opacity.
        AimSpeed(cameraOffset.y, FXRemaining);
    }
}

// The speed is the signed gap per second: from opacity 0.2 to a limit of 1.0 over 2 s gives 0.4,
// and from 1.0 to 0.0 over 0.5 s gives -2.
void bUIButtonBehaviour::AimSpeed(float from, float seconds)
{
    // No time to reach it in (an effect without a duration never runs): the speed stays finite.
    if (seconds != 0.0f)
        FXSpeed = (FXLimits - from) / seconds;
}

// --- Hover and click --------------------------------------------------------------------------

void bUIButtonBehaviour::OnHover(Coordinator& coordinator)
{
    // Refreshed before the early returns, so hovering an unavailable button still holds off the
    // non-hover step in UpdateShown.
    HoverTimer = HoverHold;
    // An inactive or unavailable button neither changes its texture nor clicks.
    if (!active || ShowsUnavailable(coordinator))
        return;
    Renderer* renderer = coordinator.GetComponent<Renderer>(entity);
    if (!IsInvisible && renderer != nullptr && !HoverTexture.empty() && renderer->textureName != HoverTexture)
        SetRendererTexture(coordinator, *renderer, HoverTexture);
    const int left = coordinator.GetKeyState(LeftMouseButton);
    // A click needs a completed left press, an armed click and SceneTargetWaits false; disarming
    // here starts the ReclickDelay wait in UpdateShown.
    if (left == KeyCompleted && ClickArmed && !SceneTargetWaits(coordinator))
    {
        coordinator.GetSystem<sSoundSystem>()->PlaySfx(ClickSound, coordinator);
        ClickArmed = false;
        RunClick(coordinator);
    }
    // Only buttons with a slider setting start dragging, and they start on the press itself.
    if (left == KeyPressed && SliderBehaviour != SettingKey::None)
        Dragging = true;
}

void bUIButtonBehaviour::SwitchScreens(Coordinator& coordinator)
{
    // The elements hide and show themselves in their next Update.
    for (Entity screen : MainScreenEntities)
        DeactivateBehaviour(coordinator, screen);
    for (Entity screen : SubScreenEntities)
        ActivateBehaviour(coordinator, screen);
}

// --- Availability -------------------------------------------------------------------------------

void bUIButtonBehaviour::RefreshAvailability(Coordinator& coordinator)
{
    // Only ever switches to the unavailable texture; the way back runs through the hover step in
    // UpdateShown.
    if (IsInvisible || !ActionUnavailable(coordinator))
        return;
    if (Renderer* renderer = coordinator.GetComponent<Renderer>(entity))
        SetRendererTexture(coordinator, *renderer, UnavailableTexture);
}

bool bUIButtonBehaviour::ActionUnavailable(Coordinator& coordinator)
{
    switch (UniqueBehaviour)
    {
    case ButtonAction::None:
        // A plain button with no screens to switch has nothing to do.
        return MainScreenEntities.empty() && SubScreenEntities.empty();
    case ButtonAction::Reload:
        // Without a published game controller, the reload and heal buttons count as available.
        return GameControllerInstance() != nullptr && !bGameController::AnySelectedPlayer(&bPlayerBehaviour::GetSpareAmmo);
    case ButtonAction::Heal:
        return GameControllerInstance() != nullptr &&
               !bGameController::AnySelectedPlayer(&bPlayerBehaviour::GetHealthPacks);
    case ButtonAction::DeactivateBindToEntity:
        return HasInactiveBehaviour(coordinator, boundEntity);
    case ButtonAction::Grenade:
    case ButtonAction::Molotov:
        // Also counts as available when no game logic is published.
        return GameLogicInstance() != nullptr && GameLogicInstance()->NoExplosives;
    case ButtonAction::Player:
    {
        // A dead soldier's portrait.
        const std::shared_ptr<bCharacterBehaviour> soldier = coordinator.GetBehaviourAs<bCharacterBehaviour>(AffectedEntity);
        // An entity without a character behaviour counts as available.
        return soldier != nullptr && !soldier->active;
    }
    default:
        // Every other action always counts as available.
        return false;
    }
}

bool bUIButtonBehaviour::ShowsUnavailable(Coordinator& coordinator)
{
    // Reads the texture on show rather than running ActionUnavailable again.
    if (IsInvisible || UnavailableTexture.empty())
        return false;
    const Renderer* renderer = coordinator.GetComponent<Renderer>(entity);
    return renderer != nullptr && renderer->textureName == UnavailableTexture;
}

// --- JSON and inspector -------------------------------------------------------------------------

void bUIButtonBehaviour::Deserialize(const rapidjson::Value& object)
{
    // Absent keys keep the current value throughout.
    NonHoverTexture = Json::String(object, "NonHoverTexture", NonHoverTexture);
    HoverTexture = Json::String(object, "HoverTexture", HoverTexture);
    UnavailableTexture = Json::String(object, "UnavailableTexture", UnavailableTexture);
    LevelToTarget = Json::String(object, "LevelToTarget", LevelToTarget);
    MainScreen = Json::String(object, "MainScreen", MainScreen);
    SubScreen = Json::String(object, "SubScreen", SubScreen);
    OnInitialScreen = Json::Bool(object, "OnInitialScreen", OnInitialScreen);
    BindToCamera = Json::Bool(object, "BindToCamera", BindToCamera);
    ReadScreenAnchoring(object, anchoring);
    ReadTableKey(object, "UniqueBehaviour", ButtonActions(), UniqueBehaviour);
    ReadTableKey(object, "SliderBehaviour", SettingKeys(), SliderBehaviour);
    ReadTableKey(object, "SliderType", Orientations(), SliderType);
    MinPosX = Json::Float(object, "MinPosX", MinPosX);
    MinPosY = Json::Float(object, "MinPosY", MinPosY);
    MaxPosX = Json::Float(object, "MaxPosX", MaxPosX);
    MaxPosY = Json::Float(object, "MaxPosY", MaxPosY);
    AffectSliders = Json::String(object, "AffectSliders", AffectSliders);
    BindTo = Json::String(object, "BindTo", BindTo);
    BindTo_Offset_X = Json::Float(object, "BindTo_Offset_X", BindTo_Offset_X);
    BindTo_Offset_Y = Json::Float(object, "BindTo_Offset_Y", BindTo_Offset_Y);
    ReadTableKey(object, "ChangeGameState", GameStates(), ChangeGameState);
    AffectEntity = Json::String(object, "AffectEntity", AffectEntity);
    ReclickDelay = Json::Float(object, "ReclickDelay", ReclickDelay);
    ReadTableKey(object, "ImageFX", ImageEffects(), ImageFX);
    // Durations at or above EndlessEffectInFiles are stored as EndlessEffect, which RunFade never
    // counts down.
    if (Json::Find(object, "FXDuration") != nullptr)
    {
        const float duration = Json::Float(object, "FXDuration");
        FXDuration = duration >= EndlessEffectInFiles ? EndlessEffect : duration;
    }
    FXSpeed = Json::Float(object, "FXSpeed", FXSpeed);
    FXLimits = Json::Float(object, "FXLimits", FXLimits);
    QueueToEntity = Json::String(object, "QueueToEntity", QueueToEntity);
    IsInvisible = Json::Bool(object, "IsInvisible", IsInvisible);
    ToggleTextureFalse = Json::String(object, "ToggleTextureFalse", ToggleTextureFalse);
    ToggleTextureTrue = Json::String(object, "ToggleTextureTrue", ToggleTextureTrue);
}

void bUIButtonBehaviour::Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const
{
    // text always writes its key, while textUnlessEmpty leaves empty strings out; on reading, an
    // absent key leaves the field as it is.
    auto text = [&](const char* key, const std::string& value) { WriteKeyText(object, key, value, allocator); };
    auto textUnlessEmpty = [&](const char* key, const std::string& value) {
        if (!value.empty())
            text(key, value);
    };
    auto number = [&](const char* key, float value) {
        // Floats are written as doubles.
        object.AddMember(rapidjson::StringRef(key), static_cast<double>(value), allocator);
    };
    text("NonHoverTexture", NonHoverTexture);
    text("HoverTexture", HoverTexture);
    textUnlessEmpty("UnavailableTexture", UnavailableTexture);
    textUnlessEmpty("LevelToTarget", LevelToTarget);
    textUnlessEmpty("MainScreen", MainScreen);
    textUnlessEmpty("SubScreen", SubScreen);
    object.AddMember("OnInitialScreen", OnInitialScreen, allocator);
    object.AddMember("BindToCamera", BindToCamera, allocator);
    WriteScreenAnchoring(object, anchoring, allocator);
    WriteTableKey(object, "UniqueBehaviour", ButtonActions(), UniqueBehaviour, allocator);
    WriteTableKey(object, "SliderType", Orientations(), SliderType, allocator);
    WriteTableKey(object, "SliderBehaviour", SettingKeys(), SliderBehaviour, allocator);
    number("MinPosX", MinPosX);
    number("MinPosY", MinPosY);
    number("MaxPosX", MaxPosX);
    number("MaxPosY", MaxPosY);
    textUnlessEmpty("AffectSliders", AffectSliders);
    textUnlessEmpty("BindTo", BindTo);
    number("BindTo_Offset_X", BindTo_Offset_X);
    number("BindTo_Offset_Y", BindTo_Offset_Y);
    // The state none has no word; it is written as the empty text, which reads back as none.
    WriteTableKey(object, "ChangeGameState", GameStates(), ChangeGameState, allocator);
    textUnlessEmpty("AffectEntity", AffectEntity);
    number("ReclickDelay", ReclickDelay);
    // The effect fields are written only with an effect; without one they are left out, and
    // reading keeps their current values.
    if (ImageFX != ImageEffect::NoFX)
    {
        WriteTableKey(object, "ImageFX", ImageEffects(), ImageFX, allocator);
        number("FXDuration", FXDuration);
        number("FXSpeed", FXSpeed);
        number("FXLimits", FXLimits);
    }
    textUnlessEmpty("QueueToEntity", QueueToEntity);
    object.AddMember("IsInvisible", IsInvisible, allocator);
    text("ToggleTextureFalse", ToggleTextureFalse);
    text("ToggleTextureTrue", ToggleTextureTrue);
}

void bUIButtonBehaviour::Inspect()
{
    // The ## suffixes keep these ImGui widget ids apart from same-labelled widgets elsewhere,
    // while the suffix itself is not shown in the label.
    if (!ImGui::CollapsingHeader("UI Button Behaviour"))
        return;
    ImGui::InputText("Non Hover Texture##Button", &NonHoverTexture);
    ImGui::InputText("Hover Texture##Button", &HoverTexture);
    ImGui::InputText("Unavailable Texture##Button", &UnavailableTexture);
    ImGui::InputText("Level To Target##Button", &LevelToTarget);
    ImGui::InputText("Main Screen##Button", &MainScreen);
    ImGui::InputText("Sub Screen##Button", &SubScreen);
    ImGui::Checkbox("On Initial Screen##Button", &OnInitialScreen);
    ImGui::Checkbox("Bind To Camera##Button", &BindToCamera);
    NameTableCombo("Unique Behaviour##Button", ButtonActions(), UniqueBehaviour);
    ImGui::InputText("Bind To##Button", &BindTo);
    ImGui::DragFloat("Bind Offset X##Button", &BindTo_Offset_X);
    ImGui::DragFloat("Bind Offset Y##Button", &BindTo_Offset_Y);
    NameTableCombo("Change Game State##Button", GameStates(), ChangeGameState);
}
