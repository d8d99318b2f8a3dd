/*
 * Builds the level's HUD as a published behaviour. Awake creates the pop-up texts, the objective
 * counter, the bar, one slot per soldier, and the pause, confirmation, settings and end pop-up
 * prefabs, appending each entity to the list for its group. Start then adds the level title and
 * the two letterbox bars. The bars need the published bGameLogic, whose census and soldier count
 * shape the row; without it only the pop-up texts appear. bGameLogic works on these lists by group
 * and relies on their order.
 */
#include "game/flow/bHUD.h"
#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/core/Json.h"
#include "engine/core/sIdentifierSystem.h"
#include "engine/platform/datafiles/PrefabFile.h"
#include "game/flow/PublishedInstances.h"
#include "game/flow/bFontBehaviour.h"
#include "game/flow/bGameLogic.h"
#include "game/flow/bImageBehaviour.h"

namespace
{
// Six pop-up text entities are made up front.
constexpr int PopUpTextCount = 6;
// Positions are in the 1920 x 1080 reference view, so the row is centred on its middle whatever
// the window's size.
constexpr float ReferenceWidth = 1920.0f;
// The row's height in the reference view.
constexpr float RowY = 95.0f;

const char* const PauseMenuPrefabs[] = {"Pause_Overlay",       "Pause_Menu",          "Resume_Game_Button",
                                        "Restart_Game_Button", "PHTP_Button",         "Back_Main_Menu_Button",
                                        "Quit_Game_Button"};
const char* const ConfirmationPrefabs[] = {"Quit_No_Button",   "Quit_to_Menu_Yes_Button", "Quit_to_Menu_Confirmation",
                                           "Quit_Yes_Button",  "Quit_Confirmation",       "Restart_Yes_Button",
                                           "Restart_Confirmation"};
// The pop-up comes first in each list, which bGameLogic::EnterVerdict relies on.
const char* const WinPopupPrefabs[] = {"WinPopup", "Win_Continue", "Win_Playagain"};
const char* const LosePopupPrefabs[] = {"LosePopup", "Lose_Continue", "Lose_Playagain"};
const char* const SettingsPrefabs[] = {
    "Settings_Back_Button", "SettingsIcon", "SoundSetting", "ResetButton", "FullscreenButton", "MuteButton",
    "SliderButtonMusic", "SliderButtonSFX", "SliderButtonMaster", "SliderButtonCameraSensitivity", "FillbarMusic",
    "FillbarSFX", "FillbarMaster", "FillbarCameraSensitivity", "PlusButtonMaster", "PlusButtonMusic", "PlusButtonSFX",
    "PlusButtonCameraSensitivity", "MinusButtonMaster", "MinusButtonMusic", "MinusButtonSFX",
    "MinusButtonCameraSensitivity"};
const char* const StatTextPrefabs[] = {"Player_AmmoClip", "Player_AmmoTotal", "Player_HealthPacks", "Player_Grenades",
                                       "Player_Molotovs"};

// Every spawned entity is appended, so a list's order follows spawn order.
Entity Spawn(Coordinator& coordinator, const std::string& prefab, std::vector<Entity>& into)
{
    const Entity entity = InstantiatePrefab(coordinator, prefab);
    into.push_back(entity);
    return entity;
}

template <std::size_t N>
void SpawnAll(Coordinator& coordinator, const char* const (&prefabs)[N], std::vector<Entity>& into)
{
    for (const char* prefab : prefabs)
        Spawn(coordinator, prefab, into);
}

void PlaceAt(Coordinator& coordinator, Entity entity, Vector2 place)
{
    if (Transform* transform = coordinator.GetComponent<Transform>(entity))
    {
        // The old position is kept as previousPosition before the move.
        transform->previousPosition = transform->position;
        transform->position = place;
    }
}

float ScaleXOf(Coordinator& coordinator, Entity entity)
{
    const Renderer* renderer = coordinator.GetComponent<Renderer>(entity);
    // Without a Renderer the width is 0, and every slot collapses onto the same x.
    return renderer != nullptr ? renderer->scaleX : 0.0f;
}

Vector2 RendererSize(Coordinator& coordinator, Entity entity)
{
    const Renderer* renderer = coordinator.GetComponent<Renderer>(entity);
    return renderer != nullptr ? Vector2{renderer->scaleX, renderer->scaleY} : Vector2{};
}

const char* LevelTitlePrefab(LevelId level)
{
    switch (level)
    {
    case LevelId::AbandonedHouse:
        return "AHouse_Title";
    case LevelId::Farmhouse:
        return "Farmhouse_Title";
    case LevelId::Warehouse:
        return "Warehouse_Title";
    default:
        // Every other level, None included, has no title.
        return nullptr;
    }
}
}

bHUD::~bHUD()
{
    // Only this behaviour's own publication is withdrawn.
    if (HUDInstance() == this)
        HUDInstance() = nullptr;
}

void bHUD::Awake(Coordinator& coordinator)
{
    HUDInstance() = this;
    // Held in a set, so the texts keep no order.
    for (int i = 0; i < PopUpTextCount; ++i)
        PopUpTextEntities.insert(InstantiatePrefab(coordinator, "PopUpText"));

    const bGameLogic* rules = GameLogicInstance();
    if (rules == nullptr)
        return;

    // Only the kill-all objective shows the zombie counter prefabs.
    if (rules->GameObjective == ObjectiveType::KillAllZombies)
        for (const char* prefab : {"ZombieCounter", "Zombies_Remaining", "Objective_KillAll"})
            Spawn(coordinator, prefab, HudBarEntities);
    VignetteEntity = InstantiatePrefab(coordinator, "Vignette");
    Spawn(coordinator, "HUD_Bar", HudBarEntities);

    BuildSoldierRow(coordinator, *rules);

    FadeOverlay = InstantiatePrefab(coordinator, "FadeIn_Overlay");
    PauseButton = InstantiatePrefab(coordinator, "Pause_Button");
    SpawnAll(coordinator, PauseMenuPrefabs, PauseMenuEntities);
    SpawnAll(coordinator, ConfirmationPrefabs, ConfirmationEntities);
    // Prefab names containing HTP join the confirmation group, except PHTP_Button, which the pause
    // menu list already spawned; names containing HUD_Key join the bar; any other name is skipped.
    for (const std::string& name : GetPrefabNames(coordinator))
    {
        // The pause menu's own how-to-play button is already there.
        if (name != "PHTP_Button" && name.find("HTP") != std::string::npos)
            Spawn(coordinator, name, ConfirmationEntities);
        else if (name.find("HUD_Key") != std::string::npos)
            Spawn(coordinator, name, HudBarEntities);
    }
    SpawnAll(coordinator, WinPopupPrefabs, WinPopupEntities);
    SpawnAll(coordinator, LosePopupPrefabs, LosePopupEntities);
    Spawn(coordinator, "Settings_Button", PauseMenuEntities);
    SpawnAll(coordinator, SettingsPrefabs, ConfirmationEntities);

    // Death icons wait hidden until their soldier dies.
    for (Entity icon : DeathIcons)
        if (std::shared_ptr<IBehaviour> behaviour; coordinator.GetBehaviour(icon, behaviour))
        {
            // Death icons start inactive and bound to no entity.
            behaviour->active = false;
            behaviour->boundEntity = NO_ENTITY;
        }
}

void bHUD::BuildSoldierRow(Coordinator& coordinator, const bGameLogic& rules)
{
    // One slot per soldier counted by bGameLogic::Awake; with none there is no row.
    const int count = rules.PlayersAlive;
    float slotWidth = 0.0f;
    float margin = 0.0f;
    for (int n = 1; n <= count; ++n)
    {
        const std::string number = std::to_string(n);
        const Entity selection = Spawn(coordinator, "Selected_Unit_HUD", SelectionEntities);
        const Entity panel = Spawn(coordinator, "Player_HUD", SoldierPanelEntities);
        const Entity healthBar = Spawn(coordinator, "HealthBar", SoldierPanelEntities);
        const Entity portrait = Spawn(coordinator, "Player" + number + "_DP", SoldierPortraits);
        const Entity deathIcon = Spawn(coordinator, "Player" + number + "_Death", DeathIcons);

        if (n == 1)
        {
            // The first portrait sets the slot width for all of them: with 3 soldiers, scaleX 100
            // and a gap of 20, slots are 200 wide and margin = (1920 - 600 - 40) / 2 = 640.
            slotWidth = 2.0f * ScaleXOf(coordinator, portrait);
            margin = (ReferenceWidth - count * slotWidth - (count - 1) * PlayerHudGap) * 0.5f;
        }
        // Continuing the example, the centres fall at 740, 960 and 1180, so the middle slot sits
        // at the view's centre.
        const Vector2 slot{margin + slotWidth * 0.5f + (n - 1) * slotWidth + (n - 1) * PlayerHudGap, RowY};
        for (Entity entity : {portrait, selection, panel, deathIcon})
            PlaceAt(coordinator, entity, slot);

        for (const char* prefab : StatTextPrefabs)
            AddSoldierStatText(coordinator, n, portrait, prefab);

        const auto census = rules.PlayerCensus.find("Player_" + number);
        // A soldier missing from the census links the health bar to NO_ENTITY.
        const Entity soldier = census != rules.PlayerCensus.end() ? census->second : NO_ENTITY;
        if (const Transform* bar = coordinator.GetComponent<Transform>(healthBar))
            PlaceAt(coordinator, healthBar, {bar->position.x + slot.x, bar->position.y + slot.y});
        if (const auto image = coordinator.GetBehaviourAs<bImageBehaviour>(healthBar))
            image->LinkedCharacter = soldier;

        if (PanelStride == 0)
            PanelStride = SoldierPanelEntities.size();

        const Entity icon = Spawn(coordinator, "P" + number + "_Icon", OffscreenMarkers);
        const Entity marker = Spawn(coordinator, "Icon_Marker", OffscreenMarkers);
        // Overwritten for each soldier, so the last soldier's sizes are kept.
        MarkerSize = RendererSize(coordinator, marker);
        IconSize = RendererSize(coordinator, icon);
        // Off-screen icons and markers start deactivated.
        coordinator.PauseQueue.Deactivate(icon, coordinator);
        coordinator.PauseQueue.Deactivate(marker, coordinator);
    }
}

void bHUD::Start(Coordinator& coordinator)
{
    const bGameLogic* rules = GameLogicInstance();
    if (rules == nullptr)
        return;
    // Spawned in Start, after bGameLogic::Awake set Level: the title first if the level has one,
    // then the top and bottom bars, so the list ends with Letterbox_Bottom.
    if (const char* title = LevelTitlePrefab(rules->Level))
        Spawn(coordinator, title, LevelTitleEntities);
    Spawn(coordinator, "Letterbox_Top", LevelTitleEntities);
    Spawn(coordinator, "Letterbox_Bottom", LevelTitleEntities);
}

void bHUD::OnSceneUnload(Coordinator&)
{
}

void bHUD::Deserialize(const rapidjson::Value& object)
{
    PlayerHudGap = Json::Float(object, "PlayerHudGap", PlayerHudGap);
}

void bHUD::Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const
{
    object.AddMember("PlayerHudGap", PlayerHudGap, allocator);
}

void bHUD::Inspect()
{
}

void bHUD::AddSoldierStatText(Coordinator& coordinator, int soldierNumber, Entity portrait, const std::string& prefab)
{
    const Entity text = Spawn(coordinator, prefab, SoldierPanelEntities);
    std::shared_ptr<IBehaviour> behaviour;
    if (!coordinator.GetBehaviour(text, behaviour))
        return;
    // Each stat text is bound to its soldier's portrait.
    behaviour->boundEntity = portrait;
    if (const auto font = std::dynamic_pointer_cast<bFontBehaviour>(behaviour))
    {
        // The name Player_n matches the census key; if no entity has that name, DataEntity is left
        // as it was.
        font->DataFromEntity = "Player_" + std::to_string(soldierNumber);
        const auto [found, soldier] =
            coordinator.GetSystem<sIdentifierSystem>()->FindEntityByName(coordinator, font->DataFromEntity);
        if (found)
            font->DataEntity = soldier;
    }
}
