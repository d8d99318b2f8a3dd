/*
 * Runs a door that opens once something sets it inactive, and a pool of four hidden button
 * entities that all doors share. The first door to Awake builds the pool from the prefab, and the
 * door whose destruction brings LiveDoorCount to zero empties it. Each door's Start takes back
 * every lent button. A door gives its own Button back when it opens or through ReleaseButton.
 * Opening advances the tutorial's breach step, frees the door's grid cells, plays the kick sound,
 * destroys the door and switches on its attached lights.
 */
#include "game/flow/bDoorBehaviour.h"

#include "engine/collision/GridSpec.h"
#include "engine/components/Lighting.h"
#include "engine/core/CommaList.h"
#include "engine/core/Coordinator.h"
#include "engine/core/Json.h"
#include "engine/core/sIdentifierSystem.h"
#include "engine/platform/datafiles/PrefabFile.h"
#include "engine/platform/sound/sSoundSystem.h"
#include "game/flow/DoorButtonPool.h"
#include "game/flow/PublishedInstances.h"
#include "game/flow/bTutorialLogic.h"
#include "game/squad/bUniqueGrid.h"

#include <imgui.h>
#include <imgui_stdlib.h>

namespace
{
constexpr int PoolSize = 4;
// The tutorial step that a door's opening advances; at any other step, opening leaves the tutorial
// alone.
constexpr int BreachTutorialStep = 7;
const char* const ButtonPrefab = "Door_Button";
const char* const KickSound = "DoorKick_false_SFX_";
const std::string GridTag = "GRID";

// Hides a pool button and unbinds it from any door.
void HideButton(Coordinator& coordinator, Entity button, bool unbind)
{
    std::shared_ptr<IBehaviour> behaviour;
    // A button whose behaviour cannot be found is left as it is.
    if (!coordinator.GetBehaviour(button, behaviour))
        return;
    behaviour->active = false;
    // Start unbinds; an opening door or ReleaseButton only hides the button and keeps its binding.
    if (unbind)
        behaviour->boundEntity = NO_ENTITY;
}
}

bDoorBehaviour::~bDoorBehaviour()
{
    // The process-wide count may have been reset under a door that outlived its game (tests).
    if (LiveDoorCount() > 0 && --LiveDoorCount() == 0)
        DoorButtonPool().clear();
}

void bDoorBehaviour::Awake(Coordinator& coordinator)
{
    // Post-increment: every door adds one, but only the door that finds the count at 0 builds the
    // pool.
    if (LiveDoorCount()++ != 0)
        return;
    // Each button enters the pool marked not lent.
    for (int i = 0; i < PoolSize; ++i)
        DoorButtonPool().emplace(InstantiatePrefab(coordinator, ButtonPrefab), false);
}

void bDoorBehaviour::Start(Coordinator& coordinator)
{
    // Each door's Start clears every loan in the pool, not only its own, and hides and unbinds
    // those buttons.
    for (auto& [button, lent] : DoorButtonPool())
    {
        if (!lent)
            continue;
        lent = false;
        HideButton(coordinator, button, true);
    }
}

void bDoorBehaviour::Update(Coordinator& coordinator)
{
    // Runs only from the first frame the door is inactive, and never twice.
    if (active || opened)
        return;
    // The door is queued for destruction below; it opens once even if it is updated again first.
    opened = true;

    if (bTutorialLogic* tutorial = TutorialLogicInstance(); tutorial != nullptr && tutorial->TutorialStep == BreachTutorialStep)
        tutorial->Advance(coordinator);

    // A Button not in the pool is neither hidden nor marked free here, but it is cleared either
    // way.
    if (auto lent = DoorButtonPool().find(Button); lent != DoorButtonPool().end())
    {
        lent->second = false;
        HideButton(coordinator, Button, false);
    }
    Button = NO_ENTITY;

    const auto* names = coordinator.GetSystem<sIdentifierSystem>();
    // Every tagged grid rebuilds its occupancy map, whether or not it held the door.
    for (Entity gridEntity : names->FindEntitiesWithTag(coordinator, GridTag))
    {
        auto grid = coordinator.GetBehaviourAs<bUniqueGrid>(gridEntity);
        if (grid == nullptr)
            continue;
        if (grid->Grid != nullptr)
            grid->Grid->Remove(entity);
        grid->BuildOccupancyMap();
    }

    coordinator.GetSystem<sSoundSystem>()->PlaySfx(KickSound, coordinator);
    coordinator.DestroyEntity(entity);

    // Names that match no entity, and entities without Lighting, are skipped.
    for (const std::string& name : attachedLights)
    {
        const auto [found, light] = names->FindEntityByName(coordinator, name);
        if (!found)
            continue;
        if (Lighting* lighting = coordinator.GetComponent<Lighting>(light))
            lighting->enabled = true;
    }
}

void bDoorBehaviour::OnSceneUnload(Coordinator&)
{
}

void bDoorBehaviour::Deserialize(const rapidjson::Value& object)
{
    TriggerRange = Json::Float(object, "TriggerRange", TriggerRange);
    // Without the key the list keeps its contents; with it, SplitCommaList fills the list from the
    // comma-separated names.
    if (Json::Find(object, "attachedLights") != nullptr)
        SplitCommaList(Json::String(object, "attachedLights"), attachedLights);
}

void bDoorBehaviour::Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const
{
    object.AddMember("TriggerRange", static_cast<double>(TriggerRange), allocator);
    // With no lights no key is written, so reading the data back keeps the default list.
    if (attachedLights.empty())
        return;
    std::string joined;
    // {"A", "B"} gives "A,B".
    for (std::size_t i = 0; i < attachedLights.size(); ++i)
        joined += (i == 0 ? "" : ",") + attachedLights[i];
    object.AddMember("attachedLights", rapidjson::Value(joined.c_str(), allocator), allocator);
}

void bDoorBehaviour::Inspect()
{
    if (!ImGui::CollapsingHeader("Door Behaviour"))
        return;
    ImGui::DragFloat("Trigger Range", &TriggerRange);
    for (std::size_t i = 0; i < attachedLights.size(); ++i)
    {
        ImGui::TextUnformatted(attachedLights[i].c_str());
        ImGui::SameLine();
        // The index ID keeps the same-labelled delete buttons apart.
        ImGui::PushID(static_cast<int>(i));
        const bool remove = ImGui::Button("Delete attachedLight##");
        ImGui::PopID();
        if (remove)
        {
            attachedLights.erase(attachedLights.begin() + static_cast<std::ptrdiff_t>(i));
            // Stops after one removal, because the erase shifts the later entries.
            break;
        }
    }
    // Static: one pending name shared by every door's inspector.
    static std::string newLight;
    ImGui::InputText("##new light source", &newLight);
    // An empty name is not added.
    if (ImGui::Button("Add light source") && !newLight.empty())
    {
        attachedLights.push_back(newLight);
        newLight.clear();
    }
}

void bDoorBehaviour::ReleaseButton(Coordinator& coordinator)
{
    // Nothing is lent, so there is nothing to give back.
    if (Button == NO_ENTITY)
        return;
    if (auto lent = DoorButtonPool().find(Button); lent != DoorButtonPool().end())
        lent->second = false;
    HideButton(coordinator, Button, false);
    Button = NO_ENTITY;
}
