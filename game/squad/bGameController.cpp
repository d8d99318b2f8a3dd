/*
 * Implements the controller's life cycle, selection, camera centring and keyboard steps. Awake
 * gathers the "PLAYER" soldiers into Players and spawns their markers, Start hides them and adds
 * the throw helpers, and Update runs its steps in a fixed order: the unlock key and cutscene skip
 * in every scene, then, with a squad, the pause key (which can end the frame), marker upkeep, the
 * mouse or throw pass by ThrowMode, squad markers, debug toggles, then selection and order keys.
 * The selected flags in Players are the shared state that markers, orders and centring all read.
 */
#include "game/squad/bGameController.h"
#include "engine/components/Font.h"
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/core/sIdentifierSystem.h"
#include "engine/platform/datafiles/PrefabFile.h"
#include "engine/platform/sound/sSoundSystem.h"
#include "engine/renderer/sFontSystem.h"
#include "engine/renderer/sRendererSystem.h"
#include "game/flow/PublishedInstances.h"
#include "game/flow/bCameraBehaviour.h"
#include "game/flow/bFontBehaviour.h"
#include "game/flow/bGameLogic.h"
#include "game/flow/bImageBehaviour.h"
#include "game/flow/bTutorialLogic.h"
#include "game/squad/EntityPlacement.h"
#include "game/squad/SceneMusic.h"
#include "game/squad/SquadControlHelpers.h"
#include "game/squad/bPlayerBehaviour.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace
{
// Played when Escape pauses or resumes.
constexpr const char* ClickSound = "Click9_false_SFX_";
// One segment per leg of the thrown path.
constexpr int TrajectorySegmentCount = 3;
constexpr float CentringSeconds = 1.0f;
constexpr float DefaultViewHeight = 1080.0f;
// Added to each spread so soldiers at the edge of the squad stay inside the framed view.
constexpr float CentringMargin = 200.0f;

// The tutorial step from which an order key acts (0, no tutorial, always lets it act).
bool AllowedAt(int tutorialStep, int firstStep)
{
    // Worked example: step 0 gives true; step 8 against firstStep 10 gives false; step 12 against
    // 10 gives true.
    return tutorialStep == 0 || tutorialStep >= firstStep;
}

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

bool CameraIsMoving(Coordinator& coordinator)
{
    const auto camera = coordinator.GetBehaviourAs<bCameraBehaviour>(coordinator.CameraEntity);
    // True while the current move has time left or further moves are queued; false when the camera
    // entity has no bCameraBehaviour.
    return camera != nullptr && (camera->MoveTimeLeft() > 0.0f || camera->QueuedMoveCount() > 0);
}
} // namespace

bGameController::~bGameController()
{
    // Only this behaviour's own publication is withdrawn.
    if (GameControllerInstance() == this)
        GameControllerInstance() = nullptr;
}

// --- Life cycle ---------------------------------------------------------------------------------

void bGameController::Awake(Coordinator& coordinator)
{
    // Refreshed in Awake, Start and Update so the static AnySelectedPlayer reaches the current
    // scene's coordinator.
    world = &coordinator;
    // Every soldier starts unselected; emplace leaves an existing entry's flag untouched.
    for (Entity soldier : coordinator.GetSystem<sIdentifierSystem>()->FindEntitiesWithTag(coordinator, "PLAYER"))
        Players.emplace(soldier, false);
    // A single program-wide flag, so the most recent Awake decides it for every later Start and
    // Update.
    SquadPresent() = !Players.empty();
    if (!SquadPresent())
        return;
    SquadMarkers.clear();
    // Markers are kept in a set, so UpdateSquadMarkers pairs them with soldiers by ascending id,
    // not by spawn order.
    for (std::size_t i = 0; i < Players.size(); ++i)
        SquadMarkers.insert(InstantiatePrefab(coordinator, "SelectionMarker"));
    for (Entity& marker : MoveMarkers)
        marker = InstantiatePrefab(coordinator, "SelectionMovement");
    ArrowBody = InstantiatePrefab(coordinator, "Dir_ArrowBody");
    ArrowHead = InstantiatePrefab(coordinator, "Dir_ArrowHead");
}

void bGameController::Start(Coordinator& coordinator)
{
    world = &coordinator;
    if (SquadPresent())
    {
        for (Entity marker : SquadMarkers)
            HideByPosition(coordinator, marker);
        for (Entity marker : MoveMarkers)
            HideByPosition(coordinator, marker);
        MoveMarkersInUse.reset();
        for (auto& player : Players)
            player.second = false;
        for (int i = 0; i < TrajectorySegmentCount; ++i)
            TrajectorySegments.push_back(InstantiatePrefab(coordinator, "Throw_Trajectory"));
        AoeIndicators.insert(InstantiatePrefab(coordinator, "AOE_Indicator"));
    }
    // Spawned even in scenes without soldiers, and starts deactivated.
    SelectionArea = InstantiatePrefab(coordinator, "selectionArea");
    coordinator.PauseQueue.Deactivate(SelectionArea, coordinator);
    // Published only from here, so AnySelectedPlayer reports false until Start has run.
    GameControllerInstance() = this;
    ChooseSceneMusic(coordinator);
}

void bGameController::Update(Coordinator& coordinator)
{
    world = &coordinator;
    HandleUnlockKey(coordinator);
    // Cleared before the early returns, so it is false in any frame that stops before the mouse
    // pass.
    MouseConsumed = false;
    SkipCutsceneEffects(coordinator);
    if (!SquadPresent())
        return;
    // In Deploy, Escape can still pause before this returns true.
    if (HandlePauseKey(coordinator))
        return;
    FreeEndedMoveMarkers(coordinator);
    // Zeroed every frame, so any value set later in the mouse pass lasts only that frame.
    DragEnd = {0.0f, 0.0f};
    const int tutorialStep = TutorialStep();
    // The tutorial's camera tour holds the squad still.
    if (tutorialStep == 8 && CameraIsMoving(coordinator))
        return;
    // Any other ThrowMode runs neither pass.
    if (ThrowMode == 0)
        HandleMouse(coordinator, tutorialStep);
    else if (ThrowMode == 1)
        HandleThrowAim(coordinator, tutorialStep);
    UpdateSquadMarkers(coordinator);
    // The short-circuit calls the toggles only with cheats allowed; a toggle that acted suppresses
    // the digit selection keys, since both read the digit row.
    const bool debugKeyActed = coordinator.AllowCheats && HandleDebugToggles(coordinator);
    // Tutorial step 1 blocks the selection keys, while order keys still run.
    if (tutorialStep != 1 && !debugKeyActed)
        HandleSelectionKeys(coordinator, tutorialStep);
    HandleOrderKeys(coordinator, tutorialStep);
}

void bGameController::OnSceneUnload(Coordinator&)
{
}

void bGameController::Deserialize(const rapidjson::Value&)
{
}

void bGameController::Serialize(rapidjson::Value&, rapidjson::Document::AllocatorType&) const
{
}

void bGameController::Inspect()
{
}

bool& bGameController::SquadPresent()
{
    // A function-local static: it persists across scenes until the next Awake sets it.
    static bool present = false;
    return present;
}

int bGameController::TutorialStep()
{
    const bTutorialLogic* tutorial = TutorialLogicInstance();
    // FinishedStep maps to 0, so a finished tutorial gates nothing, exactly as no tutorial.
    return tutorial == nullptr || tutorial->TutorialStep == bTutorialLogic::FinishedStep ? 0 : tutorial->TutorialStep;
}

void bGameController::ChooseSceneMusic(Coordinator& coordinator)
{
    const std::string music = SceneMusic(coordinator.PendingScene, coordinator.CurrentScene);
    sSoundSystem* sound = coordinator.GetSystem<sSoundSystem>();
    // No name, no sound system, or the same music already playing leaves the background music as
    // it is.
    if (music.empty() || sound == nullptr || sound->IsBgmPlaying(music))
        return;
    sound->PlayBgm(music, coordinator);
}

// --- Selection ----------------------------------------------------------------------------------

void bGameController::SelectPlayer(Coordinator& coordinator, Entity soldier, bool toggle)
{
    const auto found = Players.find(soldier);
    if (found == Players.end())
        return;
    const auto behaviour = coordinator.GetBehaviourAs<bPlayerBehaviour>(soldier);
    if (behaviour == nullptr || !behaviour->active)
        return;
    // Example: a flag that is true becomes false with toggle and the soldier is deselected;
    // without toggle it becomes or stays true.
    found->second = toggle ? !found->second : true;
    if (found->second)
        behaviour->Select(coordinator);
    else
        behaviour->Deselect(coordinator);
}

void bGameController::SelectOnlyPlayer(Coordinator& coordinator, Entity soldier, bool toggle)
{
    // With a throw aimed, aiming ends before the selection changes.
    if (ThrowMode == 1)
        CancelThrow(coordinator);
    DeselectAll(coordinator);
    SelectPlayer(coordinator, soldier, toggle);
}

void bGameController::DeselectAll(Coordinator& coordinator)
{
    for (auto& [soldier, selected] : Players)
    {
        const auto behaviour = coordinator.GetBehaviourAs<bPlayerBehaviour>(soldier);
        if (behaviour == nullptr || !behaviour->active)
            continue;
        // Inactive soldiers keep their flags here; UpdateSquadMarkers clears those.
        selected = false;
        behaviour->Deselect(coordinator);
    }
}

void bGameController::ForEachSelectedPlayer(Coordinator& coordinator, SoldierOrder order)
{
    if (LevelInDeploy())
        return;
    for (const auto& [soldier, selected] : Players)
        if (selected)
            if (const auto behaviour = coordinator.GetBehaviourAs<bPlayerBehaviour>(soldier))
                ((*behaviour).*order)(coordinator);
}

bool bGameController::AnySelectedPlayer(SoldierCount member)
{
    // Static, so it works only through the published instance and its stored world.
    bGameController* controller = GameControllerInstance();
    if (controller == nullptr || controller->world == nullptr)
        return false;
    for (const auto& [soldier, selected] : controller->Players)
    {
        if (!selected)
            continue;
        const auto behaviour = controller->world->GetBehaviourAs<bPlayerBehaviour>(soldier);
        // Example: with GetSpareAmmo reporting 0 for every selected soldier, the loop finishes and
        // false is returned.
        if (behaviour != nullptr && ((*behaviour).*member)() != 0)
            return true;
    }
    return false;
}

bool bGameController::AnySelected(const std::map<Entity, bool>& players)
{
    // An empty map gives false.
    return std::any_of(players.begin(), players.end(), [](const auto& player) { return player.second; });
}

// --- Camera centring ----------------------------------------------------------------------------

void bGameController::CenterCameraOnSelection(Coordinator& coordinator)
{
    if (LevelInDeploy())
        return;
    std::vector<Vector2> positions;
    for (const auto& [soldier, selected] : Players)
        if (selected)
            if (const Transform* transform = coordinator.GetComponent<Transform>(soldier))
                positions.push_back(transform->position);
    if (positions.empty())
        return;
    const auto camera = coordinator.GetBehaviourAs<bCameraBehaviour>(coordinator.CameraEntity);
    if (camera == nullptr)
        return;
    // A lone soldier is centred at the default height.
    if (positions.size() == 1)
    {
        camera->StartEasedMove(coordinator, CentringSeconds, positions.front(), DefaultViewHeight);
        return;
    }

    // The farthest pair that differs in both coordinates; without one, the first and last soldier
    // (never the origin, which would pan away from the whole squad).
    Vector2 p = positions.front();
    Vector2 q = positions.back();
    float farthest = 0.0f;
    // Both orders of each pair are tried and the strict comparison keeps the first found. Example:
    // soldiers at (0,0), (100,0) and (100,50): the first pair shares y and the last shares x, so
    // p=(0,0), q=(100,50).
    for (const Vector2& a : positions)
        for (const Vector2& b : positions)
        {
            if (a.x == b.x || a.y == b.y)
                continue;
            const float dx = a.x - b.x;
            const float dy = a.y - b.y;
            const float distance = dx * dx + dy * dy;
            if (distance > farthest)
            {
                farthest = distance;
                p = a;
                q = b;
            }
        }

    const float h = std::fabs(p.x - q.x) + CentringMargin;
    const float v = std::fabs(p.y - q.y) + CentringMargin;
    // The view's own proportions decide: a squad that fits the view at the default height is
    // shown at it; a wider or taller one is framed by its larger spread.
    const float aspect = coordinator.AspectRatio;
    float height = DefaultViewHeight;
    // Aspect 16/9 zooms once h reaches 1920 or v reaches 1080. With a positive ViewHeight the
    // comparison amounts to taking the larger of v and h/aspect; example: h=2200, v=500 gives
    // 2200/1.778≈1237.5. A non-positive aspect keeps 1080.
    if (aspect > 0.0f && (h >= DefaultViewHeight * aspect || v >= DefaultViewHeight))
    {
        const float viewWidth = coordinator.ViewHeight * aspect;
        height = v / coordinator.ViewHeight > h / viewWidth ? v : h / aspect;
    }
    // The camera aims at the midpoint of the chosen pair.
    camera->StartEasedMove(coordinator, CentringSeconds, {(p.x + q.x) * 0.5f, (p.y + q.y) * 0.5f}, height);
}

// --- Steps of Update ----------------------------------------------------------------------------

void bGameController::SkipCutsceneEffects(Coordinator& coordinator)
{
    // Acts only on the frame of a left press, in scenes whose name contains "Cutscene".
    if (!Contains(coordinator.CurrentScene, "Cutscene") ||
        coordinator.GetKeyState(SquadKeys::LeftButton) != SquadKeys::Pressed)
        return;
    const std::vector<Entity> drawn(coordinator.GetSystem<sRendererSystem>()->entities.begin(),
                                    coordinator.GetSystem<sRendererSystem>()->entities.end());
    for (Entity entity : drawn)
    {
        const auto image = coordinator.GetBehaviourAs<bImageBehaviour>(entity);
        if (image == nullptr || !image->active)
            continue;
        // Images without an effect duration are hidden; those with one stay shown.
        if (image->FXDuration <= 0.0f)
            image->active = false;
        // The flicker ends rather than stopping its clock where it stands (perhaps unseen): it
        // shows again and hands its queue on.
        if (image->ImageFX == ImageEffect::Flicker)
            image->FXDuration = image->FXRemaining = 0.0f;
    }
    const std::vector<Entity> texts(coordinator.GetSystem<sFontSystem>()->entities.begin(),
                                    coordinator.GetSystem<sFontSystem>()->entities.end());
    for (Entity entity : texts)
    {
        const auto text = coordinator.GetBehaviourAs<bFontBehaviour>(entity);
        if (text == nullptr || !text->active || text->FontFX != TextEffect::Typewriter)
            continue;
        // The full text is shown and TypedCount set to its length, so the typewriter counts as
        // finished.
        if (Font* font = coordinator.GetComponent<Font>(entity))
            font->message = text->FullText;
        text->TypedCount = text->FullText.size();
        text->TypewriterTimer = 0.0f;
    }
}

bool bGameController::HandlePauseKey(Coordinator& coordinator)
{
    bGameLogic* rules = GameLogicInstance();
    if (rules == nullptr)
        return false;
    const GameState state = rules->CurrentState;
    // Win and Lose stop the frame before Escape is even read.
    if (state == GameState::Win || state == GameState::Lose)
        return true;
    const bool escape = coordinator.GetKeyState(SquadKeys::Escape) == SquadKeys::Pressed;
    if (state == GameState::Paused)
    {
        if (escape)
        {
            PlaySound(coordinator, ClickSound);
            // The swap restores the state before the pause and leaves Paused in PreviousState.
            std::swap(rules->CurrentState, rules->PreviousState);
        }
        return true;
    }
    if (escape)
    {
        PlaySound(coordinator, ClickSound);
        rules->PreviousState = rules->CurrentState;
        rules->CurrentState = GameState::Paused;
    }
    // Uses the state read before the key, so in the frame that Escape pauses outside Deploy, the
    // rest of Update still runs.
    return state == GameState::Deploy;
}

void bGameController::FreeEndedMoveMarkers(Coordinator& coordinator)
{
    for (std::size_t i = 0; i < MoveMarkers.size(); ++i)
    {
        std::shared_ptr<IBehaviour> behaviour;
        // A marker with no behaviour keeps its bit.
        if (coordinator.GetBehaviour(MoveMarkers[i], behaviour) && !behaviour->active)
            MoveMarkersInUse.reset(i);
    }
}

void bGameController::UpdateSquadMarkers(Coordinator& coordinator)
{
    // Soldiers and markers are paired by iteration order; once markers run out, later soldiers get
    // no marker but still lose their selection when inactive.
    auto marker = SquadMarkers.begin();
    for (auto& [soldier, selected] : Players)
    {
        const auto behaviour = coordinator.GetBehaviourAs<bPlayerBehaviour>(soldier);
        // A soldier with no behaviour keeps its flag.
        if (behaviour != nullptr && !behaviour->active)
            selected = false;
        if (marker == SquadMarkers.end())
            continue;
        const Transform* body = coordinator.GetComponent<Transform>(soldier);
        if (selected && body != nullptr)
            PlaceEntityAt(coordinator, *marker, body->position);
        else
            HideByPosition(coordinator, *marker);
        ++marker;
    }
}

void bGameController::HandleSelectionKeys(Coordinator& coordinator, int tutorialStep)
{
    static constexpr const char* SoldierTags[] = {"PLAYER1", "PLAYER2", "PLAYER3", "PLAYER4"};
    bool acted = false;
    // Keys 1 to 4 are checked in order and the first pressed one wins.
    for (int i = 0; i < 4 && !acted; ++i)
    {
        if (coordinator.GetKeyState(SquadKeys::Digit1 + i) != SquadKeys::Pressed)
            continue;
        // The first entity of the tag's set, the lowest id, is chosen; with none, the selection is
        // still cleared.
        const std::set<Entity> tagged =
            coordinator.GetSystem<sIdentifierSystem>()->FindEntitiesWithTag(coordinator, SoldierTags[i]);
        if (ThrowMode == 1)
            CancelThrow(coordinator);
        DeselectAll(coordinator);
        if (!tagged.empty())
            SelectPlayer(coordinator, *tagged.begin(), true);
        acted = true;
    }
    if (!acted && coordinator.GetKeyState(SquadKeys::Digit5) == SquadKeys::Pressed)
    {
        // An aimed throw stays aimed: selecting everyone does not change who throws.
        DeselectAll(coordinator);
        for (const auto& player : Players)
            SelectPlayer(coordinator, player.first, true);
        acted = true;
    }
    // At tutorial step 2 any acting selection key advances the tutorial.
    if (acted && tutorialStep == 2)
        AdvanceTutorial(coordinator);
}

void bGameController::HandleOrderKeys(Coordinator& coordinator, int tutorialStep)
{
    struct OrderKey
    {
        int key;
        int firstStep; // the tutorial step from which it acts
        std::function<void()> action;
    };
    // The table's order is the priority: only the first pressed key in it is handled each frame.
    const OrderKey keys[] = {
        {'S', 0, [&] { ForEachSelectedPlayer(coordinator, &bPlayerBehaviour::StopPath); }},
        {'R', 10,
         [&] {
             ForEachSelectedPlayer(coordinator, &bPlayerBehaviour::Reload);
             if (tutorialStep == 10)
                 AdvanceTutorial(coordinator);
         }},
        {'W', 12, [&] { EnterThrowMode(coordinator, 1); }},
        {'Q', 12, [&] { EnterThrowMode(coordinator, 0); }},
        {'E', 9, [&] { ForEachSelectedPlayer(coordinator, &bPlayerBehaviour::Heal); }},
        {'F', 7, [&] { ForEachSelectedPlayer(coordinator, &bPlayerBehaviour::Breach); }},
        {'T', 0, [&] { CenterCameraOnSelection(coordinator); }},
    };
    for (const OrderKey& order : keys)
    {
        if (coordinator.GetKeyState(order.key) != SquadKeys::Pressed)
            continue;
        // A key the tutorial does not allow yet still ends the list for this frame.
        if (AllowedAt(tutorialStep, order.firstStep))
            order.action();
        return;
    }
}
