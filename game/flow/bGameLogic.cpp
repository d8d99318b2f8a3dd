/*
 * Runs a level's rules as a published behaviour. Awake counts the PLAYER and ENEMY entities, Start
 * picks Deploy or Menus, and each Update advances a state machine through Deploy, Playing, Paused,
 * Win and Lose. Deploy plays a timed camera pan and the title effects, then hands over to Playing
 * once the last title entry goes inactive. Kills reported through OnZombieKilled raise Progress
 * toward a win and, near the end, mark the last zombies after a delay. A change of CurrentState is
 * noticed by comparing it with LastSeenState, and EnterState then freezes or unfreezes the other
 * entities and shows or hides the HUD, tutorial and pop-ups through the published instances.
 */
#include "game/flow/bGameLogic.h"

#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/core/Identifier.h"
#include "engine/core/Json.h"
#include "engine/core/sIdentifierSystem.h"
#include "engine/platform/settings/SettingsFile.h"
#include "engine/platform/audio/AudioGroup.h"
#include "engine/platform/sound/sSoundSystem.h"
#include "game/definitions/NameTableJson.h"
#include "game/flow/PublishedInstances.h"
#include "game/flow/ScreenElements.h"
#include "game/flow/bCameraBehaviour.h"
#include "game/flow/bHUD.h"
#include "game/flow/bImageBehaviour.h"
#include "game/flow/bTutorialLogic.h"
#include "game/squad/bCharacterBehaviour.h"
#include "game/squad/bGameController.h"
#include "game/squad/bPlayerBehaviour.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <numbers>

namespace
{
// The last zombies are marked this long after they became due.
constexpr float MarkDelay = 90.0f;
// Progress from which the level counts as won (ten additions of 10 may fall short of 100).
constexpr float WinningProgress = 99.9f;
// Progress, or zombies left, from which the last zombies are due for marking.
constexpr float MarkingProgress = 85.0f;
// OnZombieKilled compares this with ==, so only the kill that leaves exactly two zombies sets the
// marking due.
constexpr float MarkingZombiesLeft = 2.0f;
// The level title's own fade, started with the opening pan, and every title effect's length.
constexpr float TitleFadeLimit = 0.0f;
constexpr float TitleEffectSeconds = 1.0f;
const char* const MarkMessage = "The remaining zombies left are marked";
const char* const DeathSound = "PlayerDie_false_SFX_";
const char* const WinMusic = "winbgm_true_gameBGM_";

// Adds one fixed step per step of the frame, up to the limit.
void CountSteps(const Coordinator& coordinator, float& timer, float limit)
{
    // Runs once per fixed step the coordinator reports for this frame, so a frame of three steps
    // adds three FixedStepSeconds and a frame of zero steps leaves the timer alone.
    for (int step = 0; step < coordinator.StepCount; ++step)
    {
        if (!(timer < limit))
            return;
        timer += FixedStepSeconds;
        // Clamping lands the timer on the limit exactly, so the callers' test timer < limit ends
        // the wait: were a step 0.02 s, 89.99 would become 90.01 and be held at 90.
        if (timer > limit)
            timer = limit;
    }
}

std::string NameOf(Coordinator& coordinator, Entity entity)
{
    const Identifier* identifier = coordinator.GetComponent<Identifier>(entity);
    // An entity without an Identifier gets an empty name, which IsLetterbox never takes for a bar.
    return identifier != nullptr ? identifier->name : std::string();
}

// Letterbox bars come after the title; a level without a title starts its list with one.
bool IsLetterbox(Coordinator& coordinator, Entity entity)
{
    // rfind from position 0 tests only a prefix, so both Letterbox_Top and Letterbox_Bottom match.
    return NameOf(coordinator, entity).rfind("Letterbox", 0) == 0;
}

// What the level-title effects do to one entry: a one-second effect aimed back at its home
// height, hiding the entry when it is over.
void StartTitleEffect(Coordinator& coordinator, Entity entry)
{
    const auto image = coordinator.GetBehaviourAs<bImageBehaviour>(entry);
    if (image == nullptr)
        return;
    image->FXDuration = TitleEffectSeconds;
    image->FXRemaining = TitleEffectSeconds;
    // The effect heads back to the entry's initialCameraOffset.y over TitleEffectSeconds.
    image->RetargetFX(coordinator, image->initialCameraOffset.y);
    image->HideWhenFXEnds = true;
}

void SetBehaviourActive(Coordinator& coordinator, Entity entity, bool active)
{
    std::shared_ptr<IBehaviour> behaviour;
    // Entities without a behaviour are skipped.
    if (coordinator.GetBehaviour(entity, behaviour))
        behaviour->active = active;
}
}

bGameLogic::~bGameLogic()
{
    // Only this behaviour's own publication is withdrawn.
    if (GameLogicInstance() == this)
        GameLogicInstance() = nullptr;
}

void bGameLogic::Awake(Coordinator& coordinator)
{
    // Published first, because bHUD, bFontBehaviour and the static OnZombieKilled reach these
    // rules only through this instance; bHUD::Awake builds its bars only when this publication
    // already exists.
    GameLogicInstance() = this;
    const sIdentifierSystem* names = coordinator.GetSystem<sIdentifierSystem>();
    const std::set<Entity> soldiers = names->FindEntitiesWithTag(coordinator, "PLAYER");
    // Rebuilt on each Awake; each soldier's name, such as Player_1, maps to its entity, and bHUD
    // looks soldiers up by that name.
    PlayerCensus.clear();
    for (const Entity soldier : soldiers)
        PlayerCensus.emplace(NameOf(coordinator, soldier), soldier);
    // The alive count starts at the number of PLAYER entities, and Update loses the level once it
    // falls to zero while Playing.
    PlayersAlive = static_cast<int>(soldiers.size());
    RemainingEnemies = static_cast<int>(names->FindEntitiesWithTag(coordinator, "ENEMY").size());
    // InitialEnemies fixes the divisor for Progress: with 4 zombies each kill adds 25.
    InitialEnemies = RemainingEnemies;
    // The level comes from the scene being loaded; an unknown scene gives LevelId::None, for which
    // bHUD spawns no title.
    Level = LevelFiles().Find(coordinator.PendingScene).value_or(LevelId::None);
}

void bGameLogic::Start(Coordinator&)
{
    // A scene lacking soldiers or zombies goes straight to Menus and never runs the opening;
    // previous and current start equal, so there is no earlier state to return to.
    const GameState opening = PlayersAlive != 0 && RemainingEnemies != 0 ? GameState::Deploy : GameState::Menus;
    CurrentState = opening;
    PreviousState = opening;
}

void bGameLogic::Update(Coordinator& coordinator)
{
    // Order matters: the pan and marking timers advance, a state change is entered and recorded in
    // LastSeenState, and only then may EndOpening switch to Playing, whose entry actions therefore
    // run on the next Update.
    PlayOpeningPan(coordinator);
    MarkLastZombies(coordinator);
    if (CurrentState != LastSeenState)
        EnterState(coordinator);
    LastSeenState = CurrentState;
    EndOpening(coordinator);

    if (CurrentState == GameState::Playing)
    {
        // Lose and Win set CurrentState directly and leave PreviousState alone; their entry
        // actions run on the next Update. Losing is tested first, so a frame with no soldiers and
        // full progress is a loss.
        if (PlayersAlive <= 0)
            Lose(coordinator, false);
        else if (Progress >= WinningProgress)
            Win(coordinator);
    }

    // Losing focus pauses any state except Paused, Win and Lose, the opening included, and keeps
    // the state left so a resume can return to it.
    if (coordinator.Unfocused && CurrentState != GameState::Paused && CurrentState != GameState::Win &&
        CurrentState != GameState::Lose)
    {
        PreviousState = CurrentState;
        CurrentState = GameState::Paused;
    }
}

void bGameLogic::OnSceneUnload(Coordinator&)
{
}

// --- The opening ----------------------------------------------------------------------------------

void bGameLogic::PlayOpeningPan(Coordinator& coordinator)
{
    // Runs once per level: IntroStarted is set at the end, and nothing happens outside Deploy.
    if (IntroStarted || CurrentState != GameState::Deploy)
        return;
    // The pan waits IntroDelay seconds of fixed steps; a pause leaves Deploy and so halts the
    // count.
    CountSteps(coordinator, IntroTimer, IntroDelay);
    if (IntroTimer < IntroDelay)
        return;

    // A pan of no time would have no speed: the camera stays.
    const auto camera = coordinator.GetBehaviourAs<bCameraBehaviour>(coordinator.CameraEntity);
    if (camera != nullptr && PanDuration > 0.0f)
    {
        const Vector2 start = camera->NextMoveStart(coordinator);
        // The sine profile covers the peak velocity times 2 x duration / pi.
        const float spread = 2.0f * PanDuration / std::numbers::pi_v<float>;
        // Velocity is distance over spread: a 3 s pan has spread 6/pi, about 1.91, so 10 units to
        // go give a peak speed of about 5.24 per second on each axis.
        camera->Moves.push_back({PanDuration, {(PanToX - start.x) / spread, (PanToY - start.y) / spread}, 0.0f, true});
        camera->LastQueuedTarget = {PanToX, PanToY};
    }

    // The title fades with the pan; a level without a title keeps its letterbox until the title
    // effects start it with the other bar.
    if (bHUD* hud = HUDInstance(); hud != nullptr && !hud->LevelTitleEntities.empty())
    {
        const Entity title = hud->LevelTitleEntities.front();
        // Only a real title fades now, toward TitleFadeLimit; a leading letterbox is left for
        // EndOpening.
        if (!IsLetterbox(coordinator, title))
            if (const auto image = coordinator.GetBehaviourAs<bImageBehaviour>(title))
            {
                image->FXDuration = TitleEffectSeconds;
                image->FXRemaining = TitleEffectSeconds;
                image->RetargetFX(coordinator, TitleFadeLimit);
            }
    }
    // Set whether or not a camera or HUD was found, so the pan is never retried.
    IntroStarted = true;
}

void bGameLogic::EndOpening(Coordinator& coordinator)
{
    // Runs only after the pan has started and while the state is still Deploy.
    if (!IntroStarted || CurrentState != GameState::Deploy)
        return;
    bHUD* hud = HUDInstance();
    if (!TitlesStarted)
    {
        const auto camera = coordinator.GetBehaviourAs<bCameraBehaviour>(coordinator.CameraEntity);
        // The title effects wait for an idle camera: no current move with time left and nothing
        // queued.
        if (camera != nullptr && camera->CurrentMove.Duration <= 0.0f && camera->Moves.empty())
        {
            if (hud != nullptr)
            {
                // Without a title the first entry is a letterbox bar, which must leave the screen
                // like the other one rather than stay across it.
                if (!hud->LevelTitleEntities.empty() && IsLetterbox(coordinator, hud->LevelTitleEntities.front()))
                    StartTitleEffect(coordinator, hud->LevelTitleEntities.front());
                bHUD::StartTitleEffects(coordinator);
            }
            // TitlesStarted keeps the title effects to a single start.
            TitlesStarted = true;
        }
    }
    // bHUD::Start spawns Letterbox_Bottom last, so once HasInactiveBehaviour holds for it the
    // opening is over; this test runs on every Deploy update.
    if (hud != nullptr && !hud->LevelTitleEntities.empty() &&
        HasInactiveBehaviour(coordinator, hud->LevelTitleEntities.back()))
    {
        PreviousState = CurrentState;
        CurrentState = GameState::Playing;
    }
}

// --- Marking the last zombies ---------------------------------------------------------------------

void bGameLogic::MarkLastZombies(Coordinator& coordinator)
{
    // OnZombieKilled sets MarkPending and nothing here clears it; MarkDone keeps the pop-up and
    // the icons to a single time.
    if (!MarkPending)
        return;
    CountSteps(coordinator, MarkTimer, MarkDelay);
    if (MarkTimer < MarkDelay || MarkDone)
        return;
    if (HUDInstance() != nullptr)
        bHUD::PushPopUpText(MarkMessage);
    MarkRemainingZombies(coordinator);
    MarkDone = true;
}

void bGameLogic::OnZombieKilled()
{
    // Static entry for kills: it works on the published instance rather than on an object of its
    // own.
    bGameLogic& rules = *GameLogicInstance();
    --rules.RemainingEnemies;
    if (rules.GameObjective == ObjectiveType::KillAllZombies && rules.InitialEnemies > 0)
        rules.Progress += (1.0f / static_cast<float>(rules.InitialEnemies)) * 100.0f;
    // Once due, marking stays due. With 20 zombies the 17th kill reaches 85 with three left; with
    // 10 zombies the 8th kill leaves exactly two at 80.
    rules.MarkPending = rules.MarkPending || rules.Progress >= MarkingProgress ||
                        static_cast<float>(rules.RemainingEnemies) == MarkingZombiesLeft;
}

void bGameLogic::MarkRemainingZombies(Coordinator& coordinator)
{
    for (const Entity enemy : coordinator.GetSystem<sIdentifierSystem>()->FindEntitiesWithTag(coordinator, "ENEMY"))
    {
        const auto zombie = coordinator.GetBehaviourAs<bCharacterBehaviour>(enemy);
        // Zombies whose behaviour is inactive get no danger icon.
        if (zombie != nullptr && zombie->active)
            zombie->ShowDangerIcon(coordinator);
    }
}

// --- State requests and the verdict -----------------------------------------------------------

void bGameLogic::SetState(const GameState& requested)
{
    // A copy: the request may be one of this behaviour's own fields (PreviousState).
    const GameState state = requested;
    // A finished level cannot be paused, and a request for the current state changes nothing, so
    // PreviousState is kept.
    if (state == GameState::Paused && (CurrentState == GameState::Win || CurrentState == GameState::Lose))
        return;
    if (state == CurrentState)
        return;
    PreviousState = CurrentState;
    CurrentState = state;
}

void bGameLogic::Win(Coordinator& coordinator)
{
    CurrentState = GameState::Win;
    if (const std::optional<LevelId> level = LevelFiles().Find(coordinator.CurrentScene))
    {
        const int number = static_cast<int>(*level);
        // upper_bound finds the next level key above this one. Unlocking needs the current level
        // to be a key and a next key to exist, so winning the highest level unlocks nothing.
        const auto next = coordinator.LevelUnlocked.upper_bound(number);
        if (coordinator.LevelUnlocked.count(number) != 0 && next != coordinator.LevelUnlocked.end())
        {
            next->second = true;
            if (coordinator.HighestUnlockedLevel < next->first)
                coordinator.HighestUnlockedLevel = next->first;
            // Saved at once: a crash before the player leaves the level must not take the unlock.
            SaveConfig(coordinator);
        }
    }
    // A running tutorial ends with the win.
    if (bTutorialLogic* tutorial = TutorialLogicInstance())
        tutorial->End(coordinator);
}

void bGameLogic::Lose(Coordinator& coordinator, bool killPlayers)
{
    if (killPlayers)
    {
        // Each census soldier whose behaviour is still active goes through OnDeath.
        for (const auto& [name, soldier] : PlayerCensus)
        {
            const auto player = coordinator.GetBehaviourAs<bPlayerBehaviour>(soldier);
            // The dead stay dead: no second drop of their supplies, no second count.
            if (player != nullptr && player->active)
                player->OnDeath(coordinator);
        }
    }
    // The death sound plays on every loss, with or without killing the soldiers.
    coordinator.GetSystem<sSoundSystem>()->PlaySfx(DeathSound, coordinator);
    CurrentState = GameState::Lose;
}

// --- Entry actions ------------------------------------------------------------------------------

void bGameLogic::EnterState(Coordinator& coordinator)
{
    switch (CurrentState)
    {
    case GameState::Deploy:
        // Deploy entered from None is the level's first opening and from Paused a resume; after
        // any other state nothing runs.
        if (LastSeenState == GameState::None)
            EnterOpening(coordinator);
        else if (LastSeenState == GameState::Paused)
            ResumeOpening(coordinator);
        break;
    case GameState::Playing:
        EnterPlaying(coordinator);
        break;
    case GameState::Paused:
        EnterPaused(coordinator);
        break;
    case GameState::Win:
        EnterVerdict(coordinator, true);
        break;
    case GameState::Lose:
        EnterVerdict(coordinator, false);
        break;
    default:
        break;
    }
}

void bGameLogic::EnterOpening(Coordinator& coordinator)
{
    // Everything else is frozen, then the transition, pause button, HUD bar, portraits and squad
    // controller are unfrozen.
    FreezeOthers(coordinator);
    UnfreezeTransition(coordinator);
    if (bHUD* hud = HUDInstance())
    {
        PauseQueue& queue = coordinator.PauseQueue;
        if (hud->PauseButton != NO_ENTITY)
            queue.Unfreeze(hud->PauseButton);
        for (const Entity element : hud->HudBarEntities)
            queue.Unfreeze(element);
        for (const Entity element : hud->SoldierPortraits)
            queue.Unfreeze(element);
        // HUD group members, the pause button among them, stay deactivated until EnterPlaying
        // reactivates them.
        ForEachHudGroupMember([&](Entity element) { queue.Deactivate(element, coordinator); });
    }
    if (bGameController* squad = GameControllerInstance())
        coordinator.PauseQueue.Unfreeze(squad->entity);
    if (TutorialLogicInstance() != nullptr)
        bTutorialLogic::HideAll(coordinator);
}

void bGameLogic::ResumeOpening(Coordinator& coordinator)
{
    const bTutorialLogic* tutorial = TutorialLogicInstance();
    // Unfreezes what EnterPaused froze, except the tutorial's panels, which stay frozen through
    // the opening.
    for (const Entity other : Others(coordinator))
    {
        if (tutorial != nullptr &&
            std::find(tutorial->Panels.begin(), tutorial->Panels.end(), other) != tutorial->Panels.end())
            continue;
        coordinator.PauseQueue.Unfreeze(other);
    }
    if (bHUD* hud = HUDInstance())
    {
        // Title entries follow the HUD's own active flag.
        for (const Entity entry : hud->LevelTitleEntities)
            SetBehaviourActive(coordinator, entry, hud->active);
        bHUD::HidePauseMenu(coordinator);
    }
}

void bGameLogic::EnterPlaying(Coordinator& coordinator)
{
    // Only Deploy and Paused froze the others on entry, so only after them are they unfrozen.
    if (LastSeenState == GameState::Deploy || LastSeenState == GameState::Paused)
        for (const Entity other : Others(coordinator))
            coordinator.PauseQueue.Unfreeze(other);
    if (TutorialLogicInstance() != nullptr)
        bTutorialLogic::ShowAll(coordinator);
    if (HUDInstance() != nullptr)
    {
        bHUD::HidePauseMenu(coordinator);
        ForEachHudGroupMember([&](Entity element) { coordinator.PauseQueue.Reactivate(element); });
    }
}

void bGameLogic::EnterPaused(Coordinator& coordinator)
{
    FreezeOthers(coordinator);
    if (HUDInstance() != nullptr)
    {
        bHUD::ShowPauseMenu(coordinator);
        ForEachHudGroupMember([&](Entity element) { coordinator.PauseQueue.Deactivate(element, coordinator); });
    }
    if (TutorialLogicInstance() != nullptr)
        bTutorialLogic::HideAll(coordinator);
    // The transition is unfrozen after everything else was frozen, so it keeps running while
    // paused.
    UnfreezeTransition(coordinator);
    if (bGameController* squad = GameControllerInstance())
        squad->DragStart = {};
}

void bGameLogic::EnterVerdict(Coordinator& coordinator, bool won)
{
    FreezeOthers(coordinator);
    UnfreezeTransition(coordinator);
    if (bHUD* hud = HUDInstance())
    {
        // The first entry of each pop-up list is the pop-up itself, WinPopup or LosePopup, by
        // bHUD's spawn order.
        const std::vector<Entity>& popup = won ? hud->WinPopupEntities : hud->LosePopupEntities;
        if (!popup.empty())
            hud->ShowEndPopup(coordinator, popup.front());
        bHUD::ResumeSoldierList(coordinator);
    }
    if (!won)
        return;
    sSoundSystem* sound = coordinator.GetSystem<sSoundSystem>();
    // Sound effects are stopped before the win music starts.
    if (AudioGroup* effects = sound->GetSoundGroup("sfxGroup"))
        effects->Stop();
    sound->PlayBgm(WinMusic, coordinator);
}

// --- Helpers ------------------------------------------------------------------------------------

std::vector<Entity> bGameLogic::Others(Coordinator& coordinator) const
{
    std::vector<Entity> others;
    // Every entity the identifier system knows, except this behaviour's own entity.
    for (const Entity other : coordinator.GetSystem<sIdentifierSystem>()->entities)
        if (other != entity)
            others.push_back(other);
    return others;
}

void bGameLogic::FreezeOthers(Coordinator& coordinator)
{
    for (const Entity other : Others(coordinator))
        coordinator.PauseQueue.Freeze(other, coordinator);
}

void bGameLogic::UnfreezeTransition(Coordinator& coordinator)
{
    const std::set<Entity> transitions =
        coordinator.GetSystem<sIdentifierSystem>()->FindEntitiesWithTag(coordinator, "TRANSITION");
    // A std::set is ordered, so only the lowest TRANSITION entity is unfrozen.
    if (!transitions.empty())
        coordinator.PauseQueue.Unfreeze(*transitions.begin());
}

void bGameLogic::ForEachHudGroupMember(const std::function<void(Entity)>& action) const
{
    const bHUD* hud = HUDInstance();
    if (hud == nullptr)
        return;
    // Covers the pause button and the bar, portrait, panel and selection lists; death icons,
    // markers, titles and menus are left out.
    if (hud->PauseButton != NO_ENTITY)
        action(hud->PauseButton);
    for (const std::vector<Entity>* group :
         {&hud->HudBarEntities, &hud->SoldierPortraits, &hud->SoldierPanelEntities, &hud->SelectionEntities})
        for (const Entity element : *group)
            action(element);
}

// --- JSON and inspector -------------------------------------------------------------------------

void bGameLogic::Deserialize(const rapidjson::Value& object)
{
    // Current values are passed as the fallbacks.
    ReadTableKey(object, "GameObjective", ObjectiveTypes(), GameObjective);
    NoExplosives = Json::Bool(object, "NoExplosives", NoExplosives);
    PanToX = Json::Float(object, "PanToX", PanToX);
    PanToY = Json::Float(object, "PanToY", PanToY);
    PanDuration = Json::Float(object, "PanDuration", PanDuration);
}

void bGameLogic::Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const
{
    WriteTableKey(object, "GameObjective", ObjectiveTypes(), GameObjective, allocator);
    object.AddMember("NoExplosives", NoExplosives, allocator);
    // Floats are written as doubles.
    object.AddMember("PanToX", static_cast<double>(PanToX), allocator);
    object.AddMember("PanToY", static_cast<double>(PanToY), allocator);
    object.AddMember("PanDuration", static_cast<double>(PanDuration), allocator);
}

void bGameLogic::Inspect()
{
    if (!ImGui::CollapsingHeader("Game Logic Behaviour"))
        return;
    // The field shows the objective's table key; typing changes GameObjective only when the whole
    // text is a key, and otherwise the field is rebuilt from GameObjective on the next frame.
    std::string objective = ObjectiveTypes().KeyOf(GameObjective).value_or(std::string());
    ImGui::SetNextItemWidth(180.0f);
    if (ImGui::InputText("GameObjective", &objective))
        if (const std::optional<ObjectiveType> chosen = ObjectiveTypes().Find(objective))
            GameObjective = *chosen;
}
