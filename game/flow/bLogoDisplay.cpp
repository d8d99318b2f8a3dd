/*
 * Shows a logo that grows every frame, then after MaxDisplayTime or a key press hands over to the
 * next content and puts the camera back. Update adds DeltaTime to LogoTimer and, once the first
 * tenth of a second has passed, calls Change on time-out or a press. Change spawns the prefab or
 * requests the scene named by ChangeTarget according to ChangeType, destroys its own entity, and
 * restores the camera's saved height and position before starting a zoom. ChangeType,
 * MaxDisplayTime and ChangeTarget come from JSON and the inspector.
 */
#include "game/flow/bLogoDisplay.h"

#include "engine/components/CameraView.h"
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/core/Json.h"
#include "engine/platform/datafiles/PrefabFile.h"
#include "engine/platform/window/sInputSystem.h"
#include "game/flow/ScreenElements.h"
#include "game/flow/bCameraBehaviour.h"

#include <imgui.h>
#include <imgui_stdlib.h>

namespace
{
// Presses in the first tenth of a second are the ones that started the game; they are ignored.
constexpr float IgnoreInputFor = 0.1f;
// Added once per frame, not scaled by DeltaTime, so the growth speed follows the frame rate.
constexpr float GrowthPerFrame = 0.1f;
// Only these two GetKeyState results count as a press.
constexpr int KeyHeld = 2;
constexpr int KeyReleased = 3;
// The camera's slow zoom after the logo.
constexpr float ZoomHeight = 900.0f;
constexpr float ZoomSeconds = 2.5f;
// ChangeType values Change acts on; any other value only destroys the logo and restores the
// camera.
constexpr int SpawnPrefab = 1;
constexpr int RequestScene = 2;

bool AnyKeyHeldOrReleased(const Coordinator& coordinator)
{
    // Returns on the first polled key found in either state.
    for (const int code : sInputSystem::PolledKeyCodes)
    {
        const int state = coordinator.GetKeyState(code);
        if (state == KeyHeld || state == KeyReleased)
            return true;
    }
    return false;
}
}

void bLogoDisplay::Awake(Coordinator&)
{
}

void bLogoDisplay::Start(Coordinator&)
{
}

void bLogoDisplay::Update(Coordinator& coordinator)
{
    LogoTimer += coordinator.DeltaTime;
    if (Transform* transform = coordinator.GetComponent<Transform>(entity))
    {
        transform->scale.x += GrowthPerFrame;
        transform->scale.y += GrowthPerFrame;
    }
    // The scale keeps growing during the ignored time; only the exit check waits.
    if (LogoTimer < IgnoreInputFor)
        return;
    if (LogoTimer >= MaxDisplayTime || AnyKeyHeldOrReleased(coordinator))
        Change(coordinator);
}

void bLogoDisplay::OnSceneUnload(Coordinator&)
{
}

void bLogoDisplay::Change(Coordinator& coordinator)
{
    if (ChangeType == SpawnPrefab)
        InstantiatePrefab(coordinator, ChangeTarget);
    else if (ChangeType == RequestScene)
        coordinator.PendingScene = ChangeTarget;
    // The logo removes itself whether or not anything was spawned or requested.
    coordinator.DestroyEntity(entity);

    const auto camera = coordinator.GetBehaviourAs<bCameraBehaviour>(coordinator.CameraEntity);
    Transform* view = CameraTransform(coordinator);
    if (camera == nullptr || view == nullptr)
        return;
    // A camera that saved no view (height 0) leaves the view as it is rather than collapse it.
    if (camera->SavedHeight > 0.0f)
        coordinator.ViewHeight = camera->SavedHeight;
    // The view is placed at the saved position first, so the zoom starts there.
    MoveByHand(*view, camera->SavedPosition);
    // Zooms about the saved position to a height of 900 over 2.5 seconds.
    camera->ZoomTo(coordinator, camera->SavedPosition, ZoomHeight, ZoomSeconds);
}

// --- JSON and inspector -------------------------------------------------------------------------

void bLogoDisplay::Deserialize(const rapidjson::Value& object)
{
    ChangeType = Json::Int(object, "ChangeType", ChangeType);
    MaxDisplayTime = Json::Float(object, "MaxDisplayTime", MaxDisplayTime);
    ChangeTarget = Json::String(object, "ChangeTarget", ChangeTarget);
}

void bLogoDisplay::Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const
{
    // A MaxDisplayTime of exactly 2 and an empty ChangeTarget are left out; Deserialize passes the
    // current value as the fallback for each key.
    if (MaxDisplayTime != 2.0f)
        object.AddMember("MaxDisplayTime", static_cast<double>(MaxDisplayTime), allocator);
    object.AddMember("ChangeType", ChangeType, allocator);
    if (!ChangeTarget.empty())
        object.AddMember("ChangeTarget", rapidjson::Value(ChangeTarget.c_str(), allocator), allocator);
}

void bLogoDisplay::Inspect()
{
    if (!ImGui::CollapsingHeader("Logo Display Behaviour"))
        return;
    ImGui::InputInt("Change Type", &ChangeType);
    ImGui::InputFloat("Max Display Time", &MaxDisplayTime, 0.0f, 0.0f, "%.3f");
    ImGui::InputText("Change Target", &ChangeTarget);
}
