/*
 * Drives two door entities that slide apart when a scene opens and slide together before a scene
 * request is written. Start restores the saved camera view, spawns the doors and calls Begin.
 * Begin sizes the doors from the shared TransitionDoorGeometry, which it computes from the current
 * view, and places them at their starting side. Update then moves them by DoorTimer, and a closing
 * motion ends by loading the destination's resource stages and writing PendingScene. DoorsMoving
 * is recomputed every frame, and idle doors are deactivated through the pause queue.
 */
#include "game/flow/bTransitionScreen.h"

#include "engine/components/CameraView.h"
#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/core/Json.h"
#include "engine/platform/datafiles/PrefabFile.h"
#include "engine/platform/sound/sSoundSystem.h"
#include "game/flow/PublishedInstances.h"
#include "game/flow/ScenePaths.h"
#include "game/flow/SceneStages.h"
#include "game/flow/ScreenElements.h"
#include "game/flow/TransitionDoorGeometry.h"
#include "game/flow/bCameraBehaviour.h"

#include <imgui.h>

#include <cmath>
#include <numbers>

// The doors: how a scene opens, how a scene request closes them, and which resource stage the
// destination is given before it is requested.

namespace
{
const std::string SlidingShutSound = "Sliding_false_SFX_";
const std::string SlidingOpenSound = "SlidingReverse_false_SFX_";
const std::string SlamSound = "Slam_false_SFX_";

// The doors stay shut this long at the start of an opening, and after a closing before the
// scene is requested; each slide takes one second.
constexpr float HeldShut = 0.4f;
// Both slides follow a quarter sine wave over this time, so the doors start fast and ease into
// their end position.
constexpr float SlideSeconds = 1.0f;
// 1.4 s is the whole opening, and the point in a closing after which the scene request is flagged.
constexpr float MotionSeconds = HeldShut + SlideSeconds;
constexpr float HalfPi = std::numbers::pi_v<float> * 0.5f;

// Moves a door horizontally only; its height always comes from the shared geometry's centreY, and
// a door without a Transform is left alone.
void PlaceDoor(Coordinator& coordinator, Entity door, float x)
{
    if (Transform* transform = coordinator.GetComponent<Transform>(door))
        MoveByHand(*transform, {x, TransitionDoorGeometry().centreY});
}

// A door without a Renderer keeps its size.
void SizeDoor(Coordinator& coordinator, Entity door, Vector2 scale)
{
    if (Renderer* renderer = coordinator.GetComponent<Renderer>(door))
    {
        renderer->scaleX = scale.x;
        renderer->scaleY = scale.y;
    }
}

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}
}

bTransitionScreen::~bTransitionScreen()
{
    // Only this behaviour's own publication is withdrawn.
    if (TransitionScreenInstance() == this)
        TransitionScreenInstance() = nullptr;
}

// --- Life cycle -------------------------------------------------------------------------------

void bTransitionScreen::Awake(Coordinator& coordinator)
{
    // The logo and the cutscenes end on a screen of their own; the doors would only repeat it.
    if (coordinator.CurrentScene == LogoScene || Contains(coordinator.CurrentScene, "Cutscene"))
        OpenAnim = false;
}

// The camera view is restored before Begin runs, because Begin computes the door geometry from
// CameraPosition and ViewHeight.
void bTransitionScreen::Start(Coordinator& coordinator)
{
    // A camera that saved no view (height 0) leaves the view as it is rather than collapse it.
    if (const auto camera = coordinator.GetBehaviourAs<bCameraBehaviour>(coordinator.CameraEntity);
        camera != nullptr && camera->SavedHeight > 0.0f)
    {
        coordinator.ViewHeight = camera->SavedHeight;
        if (Transform* view = CameraTransform(coordinator))
            MoveByHand(*view, camera->SavedPosition);
    }
    LeftDoor = InstantiatePrefab(coordinator, "ScreenLeftDoor");
    RightDoor = InstantiatePrefab(coordinator, "ScreenRightDoor");
    // Only the left door's spawned scale is kept; Begin gives both doors the same size derived
    // from it.
    if (const Renderer* renderer = coordinator.GetComponent<Renderer>(LeftDoor))
        DoorScale = {renderer->scaleX, renderer->scaleY};
    if (OpenAnim)
    {
        Begin(coordinator, DoorsOpening, "");
    }
    else
    {
        // Without an opening the doors are neither placed nor sized here; they stay idle until a
        // closing Begin reactivates them.
        DoorMode = DoorsIdle;
        coordinator.PauseQueue.Deactivate(LeftDoor, coordinator);
        coordinator.PauseQueue.Deactivate(RightDoor, coordinator);
    }
    // Published only after the doors exist and the opening, if any, has begun.
    TransitionScreenInstance() = this;
}

void bTransitionScreen::Update(Coordinator& coordinator)
{
    const DoorGeometry& doors = TransitionDoorGeometry();
    const float dt = coordinator.DeltaTime;
    // Cleared each frame and set again only by a running motion, so an idle frame reports false.
    DoorsMoving = false;

    if (DoorMode == DoorsOpening)
    {
        DoorTimer += dt;
        // The opening is finished after 1.4 s: the doors stay wherever the last sliding frame put
        // them and are deactivated through the pause queue.
        if (DoorTimer >= MotionSeconds)
        {
            DoorMode = DoorsIdle;
            coordinator.PauseQueue.Deactivate(LeftDoor, coordinator);
            coordinator.PauseQueue.Deactivate(RightDoor, coordinator);
        }
        else if (DoorTimer > HeldShut)
        {
            // Example: DoorTimer 0.9 gives sin(0.5 * HalfPi) ≈ 0.707, so each door sits 0.707 *
            // travel out from its closed x.
            const float slid = std::sin((DoorTimer - HeldShut) * HalfPi);
            PlaceDoor(coordinator, LeftDoor, doors.closedLeftX - slid * doors.travel);
            PlaceDoor(coordinator, RightDoor, doors.closedRightX + slid * doors.travel);
            DoorsMoving = true;
        }
        else
        {
            // Held shut for the first 0.4 s: the doors stay where Begin placed them but still
            // count as moving.
            DoorsMoving = true;
        }
    }

    if (DoorMode == DoorsClosing)
    {
        DoorTimer += dt;
        // Handled before the timer tests, so the request goes out in the frame after the one that
        // set the flag.
        if (SceneRequestDue)
        {
            SceneRequestDue = false;
            DoorMode = DoorsIdle;
            // Stages are loaded before PendingScene is written, so the destination's resources are
            // asked for first.
            LoadStagesFor(coordinator, Destination);
            coordinator.PendingScene = Destination;
        }
        // After the 1 s slide the doors are pinned closed and held until DoorTimer passes 1.4 s.
        if (DoorTimer > SlideSeconds)
        {
            // Asked every frame: the slam sounds again only once the last one has ended.
            coordinator.GetSystem<sSoundSystem>()->PlaySfxIfNotPlaying(SlamSound, coordinator);
            DoorsMoving = true;
            PlaceDoor(coordinator, LeftDoor, doors.closedLeftX);
            PlaceDoor(coordinator, RightDoor, doors.closedRightX);
            if (DoorTimer > MotionSeconds)
                SceneRequestDue = true;
        }
        else
        {
            // Example: DoorTimer 0.5 gives ≈ 0.707, so each door sits 0.707 * travel in from its
            // open x.
            const float slid = std::sin(DoorTimer * HalfPi);
            PlaceDoor(coordinator, LeftDoor, doors.openLeftX + slid * doors.travel);
            PlaceDoor(coordinator, RightDoor, doors.openRightX - slid * doors.travel);
            DoorsMoving = true;
        }
    }
}

void bTransitionScreen::OnSceneUnload(Coordinator&)
{
}

// --- Door motions -------------------------------------------------------------------------------

void bTransitionScreen::Begin(Coordinator& coordinator, int mode, const std::string& destination)
{
    // Asking for the mode already running does nothing; idle is a mode of its own, so
    // Begin(DoorsOpening) on idle doors still runs.
    if (mode == DoorMode)
        return;
    // With CloseAnim clear the request is written at once, with no door motion and no
    // LoadStagesFor call here.
    if (mode == DoorsClosing && !CloseAnim)
    {
        coordinator.PendingScene = destination;
        return;
    }
    // A second request while the doors move is dropped: the first one wins.
    if (DoorMode != DoorsIdle)
        return;

    Destination = destination;
    DoorMode = mode;
    DoorTimer = 0.0f;
    // The shared geometry is recomputed at the start of each motion, so PlaceDoor and Update use
    // door positions that fit the view as it is now.
    DoorGeometry& doors = TransitionDoorGeometry();
    doors = DoorGeometryFor(CameraPosition(coordinator), coordinator.ViewHeight, coordinator.AspectRatio);
    // Width takes the extra widthScale factor while height uses scale alone; both multiply the
    // spawned DoorScale.
    const Vector2 size = {doors.scale * doors.widthScale * DoorScale.x, doors.scale * DoorScale.y};
    SizeDoor(coordinator, LeftDoor, size);
    SizeDoor(coordinator, RightDoor, size);
    // Doors deactivated while idle are brought back before they are placed.
    coordinator.PauseQueue.Reactivate(LeftDoor);
    coordinator.PauseQueue.Reactivate(RightDoor);

    sSoundSystem& sound = *coordinator.GetSystem<sSoundSystem>();
    if (mode == DoorsClosing)
    {
        // A closing starts from the open positions and an opening from the closed ones; the
        // sliding sound plays once here.
        PlaceDoor(coordinator, LeftDoor, doors.openLeftX);
        PlaceDoor(coordinator, RightDoor, doors.openRightX);
        sound.PlaySfx(SlidingShutSound, coordinator);
    }
    else
    {
        PlaceDoor(coordinator, LeftDoor, doors.closedLeftX);
        PlaceDoor(coordinator, RightDoor, doors.closedRightX);
        sound.PlaySfx(SlidingOpenSound, coordinator);
    }
}

// --- JSON and inspector -------------------------------------------------------------------------

void bTransitionScreen::Deserialize(const rapidjson::Value& object)
{
    // Absent keys keep the current value.
    OpenAnim = Json::Bool(object, "OpenAnim", OpenAnim);
    CloseAnim = Json::Bool(object, "CloseAnim", CloseAnim);
}

void bTransitionScreen::Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const
{
    object.AddMember("OpenAnim", OpenAnim, allocator);
    object.AddMember("CloseAnim", CloseAnim, allocator);
}

void bTransitionScreen::Inspect()
{
    if (!ImGui::CollapsingHeader("Transition Screen"))
        return;
    ImGui::Checkbox("Opening Animation", &OpenAnim);
    ImGui::Checkbox("ClosingAnimation", &CloseAnim);
}
