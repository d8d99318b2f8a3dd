/*
 * Checks the data that the text, image and button behaviours read, by registering three per-entity
 * rules and one rule over all the data with a ContentCheck. The entity rules test name-table
 * words, the components required by the systems an element joins when shown plus the button tag,
 * and whether a save-failed picture exists and loads no later than the picture it stands in for.
 * The data rule first gathers every prefab spawned during play, from the code's list and from what
 * the data names. It then flags hidden elements listed in drawing systems, and start-time keys on
 * spawned prefabs. The image stage map is read from the asset root once and then reused.
 */
#include "support/game/content/ScreenElementContentRules.h"

#include "engine/components/Renderer.h"
#include "engine/core/Json.h"
#include "engine/platform/assets/AssetScan.h"
#include "game/definitions/ButtonActions.h"
#include "game/definitions/GameStates.h"
#include "game/definitions/ImageEffects.h"
#include "game/definitions/ObjectiveTypes.h"
#include "game/definitions/Orientations.h"
#include "game/definitions/SettingKeys.h"
#include "game/definitions/TextEffects.h"
#include "game/definitions/WeaponTypes.h"
#include "game/flow/bFontBehaviour.h"
#include "game/flow/bImageBehaviour.h"
#include "game/flow/bUIButtonBehaviour.h"
#include "support/game/content/EngineContentRules.h"
#include "support/game/content/WorkingDirectory.h"

#include <algorithm>
#include <map>

namespace
{
// Class and system names exactly as the data spells them; the Start-time table and the systems map
// are matched against these strings.
const std::string TextClass = "bFontBehaviour";
const std::string ImageClass = "bImageBehaviour";
const std::string ButtonClass = "bUIButtonBehaviour";
const std::string RendererSystem = "sRendererSystem";
const std::string FontSystem = "sFontSystem";
const std::string CollisionSystem = "sPhysicsCollision";
const std::string MovementSystem = "sPhysicsMovement";

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// Null both when "Behaviour" is missing and when it holds something other than an object, so
// callers treat either case as having no behaviour data.
const rapidjson::Value* BehaviourData(const DataEntity& entity)
{
    const rapidjson::Value* behaviour = Json::Find(*entity.json, "Behaviour");
    return behaviour != nullptr && behaviour->IsObject() ? behaviour : nullptr;
}

// Empty when there is no behaviour object or its "NameOfThisBehaviour" is missing or not a string;
// no table row names an empty class, so such entities match no row.
std::string BehaviourClass(const DataEntity& entity)
{
    const rapidjson::Value* behaviour = BehaviourData(entity);
    const rapidjson::Value* name = behaviour == nullptr ? nullptr : Json::Find(*behaviour, "NameOfThisBehaviour");
    return name != nullptr && name->IsString() ? name->GetString() : "";
}

// --- Words of the name tables -----------------------------------------------------------------------

template <class Code>
bool InTable(const NameTable<Code>& table, const std::string& word)
{
    // A word counts as known when Find yields a code; the code itself is not needed here.
    return table.Find(word).has_value();
}

// The figures a text can show ("Data"); the empty text shows none.
bool IsFigure(const std::string& word)
{
    // Exact, case-sensitive matching: a word that differs only in letter case is reported.
    static const std::set<std::string> figures = {"",          "Health_Packs",  "Ammo_Clip",   "Ammo_Total",
                                                  "Grenade_Count", "Molotov_Count", "Zombie_Count"};
    return figures.count(word) != 0;
}

// One row of the name-table check. For an entity whose behaviour class equals `behaviour`, the
// value under `key` must pass `known`; `words` only feeds the fault text.
struct NamedKey
{
    const char* behaviour;
    const char* key;
    const char* words; // what the words are, for the message
    bool (*known)(const std::string& word);
};

// Rows are checked independently: one class may have several rows (the button has five) and one
// key may appear under several classes, as "ImageFX" does for images and buttons.
const NamedKey NamedKeys[] = {
    {"bFontBehaviour", "FontFX", "TextEffects", [](const std::string& w) { return InTable(TextEffects(), w); }},
    {"bFontBehaviour", "Data", "figures a text shows", IsFigure},
    {"bImageBehaviour", "ImageFX", "ImageEffects", [](const std::string& w) { return InTable(ImageEffects(), w); }},
    {"bImageBehaviour", "QueueToFX", "ImageEffects", [](const std::string& w) { return InTable(ImageEffects(), w); }},
    {"bUIButtonBehaviour", "ImageFX", "ImageEffects", [](const std::string& w) { return InTable(ImageEffects(), w); }},
    {"bUIButtonBehaviour", "UniqueBehaviour", "ButtonActions",
     [](const std::string& w) { return InTable(ButtonActions(), w); }},
    {"bUIButtonBehaviour", "ChangeGameState", "GameStates", [](const std::string& w) { return InTable(GameStates(), w); }},
    {"bUIButtonBehaviour", "SliderType", "Orientations", [](const std::string& w) { return InTable(Orientations(), w); }},
    {"bUIButtonBehaviour", "SliderBehaviour", "SettingKeys", [](const std::string& w) { return InTable(SettingKeys(), w); }},
    {"bPlayerBehaviour", "Weapon", "WeaponTypes", [](const std::string& w) { return InTable(WeaponTypes(), w); }},
    {"bGameLogic", "GameObjective", "ObjectiveTypes", [](const std::string& w) { return InTable(ObjectiveTypes(), w); }},
};

// Reports one word per call, so an array holding two unknown words gives two faults on the same
// entity.
void CheckWord(const DataEntity& entity, const NamedKey& named, const rapidjson::Value& word, ContentReport& report)
{
    // Other types are the JSON error, reported when the entity was built.
    if (!word.IsString() || named.known(word.GetString()))
        return;
    report.Fault(entity, std::string("Behaviour ") + Quoted(named.key) + " names " + Quoted(word.GetString()) +
                             ", which is not one of the " + named.words + ", so the game ignores it");
}

// Skips entities without a behaviour object. A row applies only when the class matches and the key
// is present. An array is checked element by element, so ["Known", "Bad"] reports only "Bad"; any
// other value is checked as a single word.
void NamedKeysRule(const DataEntity& entity, ContentReport& report)
{
    const rapidjson::Value* behaviour = BehaviourData(entity);
    if (behaviour == nullptr)
        return;
    const std::string behaviourClass = BehaviourClass(entity);
    for (const NamedKey& named : NamedKeys)
    {
        const rapidjson::Value* value = Json::Find(*behaviour, named.key);
        if (behaviourClass != named.behaviour || value == nullptr)
            continue;
        if (value->IsArray())
            for (const rapidjson::Value& word : value->GetArray())
                CheckWord(entity, named, word, report);
        else
            CheckWord(entity, named, *value, report);
    }
}

// --- Components -------------------------------------------------------------------------------------

// The systems the element joins when it is shown.
std::vector<std::string> SystemsWhenShown(const DataEntity& entity)
{
    // The behaviours are tried in this order and the first present one decides. Images join
    // movement only with a non-zero RotationForce; invisible buttons join collision alone.
    // Entities with none of these behaviours join nothing and get no component faults.
    if (entity.Behaviour<bFontBehaviour>())
        return {FontSystem, RendererSystem};
    if (const auto image = entity.Behaviour<bImageBehaviour>())
        return image->RotationForce != 0.0f ? std::vector<std::string>{RendererSystem, MovementSystem}
                                            : std::vector<std::string>{RendererSystem};
    if (const auto button = entity.Behaviour<bUIButtonBehaviour>())
        return button->IsInvisible ? std::vector<std::string>{CollisionSystem}
                                   : std::vector<std::string>{RendererSystem, CollisionSystem};
    return {};
}

// The components each system needs come from report.Names().systems, and a system absent from that
// map demands nothing. Each missing component (an absent top-level key of that name) is its own
// fault, so a shown text lacking two needed components gives two faults.
void ComponentsRule(const DataEntity& entity, ContentReport& report)
{
    for (const std::string& system : SystemsWhenShown(entity))
    {
        const auto needs = report.Names().systems.find(system);
        if (needs == report.Names().systems.end())
            continue;
        for (const std::string& component : needs->second)
            if (Json::Find(*entity.json, component.c_str()) == nullptr)
                report.Fault(entity, "has a " + BehaviourClass(entity) + ", which joins " + system +
                                         " when shown, but no " + component);
    }
    // The tag check runs whether or not the button's components passed.
    if (entity.Behaviour<bUIButtonBehaviour>() && !entity.HasTag("UIBUTTON"))
        report.Fault(entity, "has a bUIButtonBehaviour but no \"UIBUTTON\" tag, so the cursor never picks it");
}

// --- Pictures while saves fail ----------------------------------------------------------------------

// The resource stage (1 to 3) that loads each image of the generated assets, by texture key: the
// first 92 images of the scan, the next 114, then the rest.
const std::map<std::string, int>& ImageStages()
{
    // Built on the first call and kept for the process. The images are listed while a
    // WorkingDirectory for the asset root is in scope. If a name repeats in the scan, emplace
    // keeps its first stage.
    static const std::map<std::string, int> stages = [] {
        std::map<std::string, int> found;
        WorkingDirectory inRoot(GameContent().assetRoot);
        const std::vector<ImageRecord> images = ListResourceImages();
        for (std::size_t i = 0; i < images.size(); ++i)
            found.emplace(images[i].name, i < 92 ? 1 : i < 206 ? 2 : 3);
        return found;
    }();
    return stages;
}

// The picture an image shows while saves fail stands in for its own picture: it must exist, and
// be loaded by the time its own picture is.
void SaveFailedTextureRule(const DataEntity& entity, ContentReport& report)
{
    // Images without a save-failed picture are skipped. The existence check always runs for the
    // rest, while the stage comparison also needs a Renderer.
    const auto image = entity.Behaviour<bImageBehaviour>();
    if (image == nullptr || image->SaveFailedTexture.empty())
        return;
    const std::string& failed = image->SaveFailedTexture;
    report.ExpectTexture(entity, failed, "Behaviour \"SaveFailedTexture\"");
    const Renderer* renderer = entity.Get<Renderer>();
    if (renderer == nullptr)
        return;
    const auto own = ImageStages().find(renderer->textureName);
    const auto instead = ImageStages().find(failed);
    if (own != ImageStages().end() && instead != ImageStages().end() && instead->second > own->second)
        report.Fault(entity, "Behaviour \"SaveFailedTexture\" names " + Quoted(failed) + ", which loads in stage " +
                                 std::to_string(instead->second) + ", after " + Quoted(renderer->textureName) +
                                 " (stage " + std::to_string(own->second) +
                                 "), so while saves fail the picture can show as nothing");
}

// --- Spawned during play ----------------------------------------------------------------------------

// Every prefab spawned during play by name: the code's list, then those the data names.
std::map<std::string, PlaySpawnedPrefab> DuringPlay(const std::vector<PlaySpawnedPrefab>& listed, const ContentData& data)
{
    // The code's list goes in first, and emplace never replaces an entry. A data-named prefab that
    // the code also lists keeps the code's entry and its keysTheSpawnerApplies, and among
    // data-named duplicates the first entity seen names the spawner.
    std::map<std::string, PlaySpawnedPrefab> spawned;
    for (const PlaySpawnedPrefab& prefab : listed)
        spawned.emplace(prefab.name, prefab);
    // Non-string names are dropped; a data-named spawn exempts no keys.
    auto add = [&](const rapidjson::Value& name, const std::string& spawnedBy) {
        if (name.IsString())
            spawned.emplace(name.GetString(), PlaySpawnedPrefab{name.GetString(), spawnedBy, {}});
    };
    for (const DataEntity* entity : data.Entities())
    {
        const rapidjson::Value* behaviour = BehaviourData(*entity);
        if (behaviour == nullptr)
            continue;
        const std::string behaviourClass = BehaviourClass(*entity);
        const std::string where = entity->Label() + " of " + entity->file;
        const rapidjson::Value* onDestroy = Json::Find(*behaviour, "OnDestroy");
        // A target's "OnDestroy" counts only as an array of names, while an explosive's is taken
        // as one name.
        if (onDestroy != nullptr && behaviourClass == "bTargetableObjects" && onDestroy->IsArray())
            for (const rapidjson::Value& name : onDestroy->GetArray())
                add(name, "the destruction of " + where);
        if (onDestroy != nullptr && behaviourClass == "bExplosives")
            add(*onDestroy, "the explosion of " + where);
        const rapidjson::Value* changeType = Json::Find(*behaviour, "ChangeType");
        const rapidjson::Value* changeTarget = Json::Find(*behaviour, "ChangeTarget");
        // A logo display spawns its "ChangeTarget" only when "ChangeType" is the integer 1; a
        // floating-point 1 does not count.
        if (behaviourClass == "bLogoDisplay" && changeType != nullptr && changeType->IsInt() &&
            changeType->GetInt() == 1 && changeTarget != nullptr)
            add(*changeTarget, "the logo display of " + where);
    }
    return spawned;
}

// Each predicate has the table's signature; only IsPreparedTextEffect reads the behaviour object,
// and the rest ignore it. Only a JSON true counts here, so 1 or "true" does not.
bool IsTrue(const rapidjson::Value& value, const rapidjson::Value&)
{
    return value.IsTrue();
}

bool IsNotTrue(const rapidjson::Value& value, const rapidjson::Value&)
{
    return !value.IsTrue();
}

bool IsNonEmptyText(const rapidjson::Value& value, const rapidjson::Value&)
{
    return value.IsString() && value.GetStringLength() != 0;
}

// Integers and floating-point values both pass once read as double, so 0 and 0.0 are both not
// flagged.
bool IsNonZeroNumber(const rapidjson::Value& value, const rapidjson::Value&)
{
    return value.IsNumber() && value.GetDouble() != 0.0;
}

// An image effect that Start prepares (base position, fade speed, slide speed and limit, base
// scale).
bool IsPreparedImageEffect(const rapidjson::Value& value, const rapidjson::Value&)
{
    static const std::set<std::string> prepared = {"UpAndDown", "FadeTo", "VerticalSlide", "ZoomInAndOut"};
    return value.IsString() && prepared.count(value.GetString()) != 0;
}

bool IsFade(const rapidjson::Value& value, const rapidjson::Value&)
{
    return value.IsString() && std::string(value.GetString()) == "FadeTo";
}

// A typewriter takes its full text at Start; a flash bound to a low figure is stashed there.
bool IsPreparedTextEffect(const rapidjson::Value& value, const rapidjson::Value& behaviour)
{
    // A non-string value never counts.
    if (!value.IsString())
        return false;
    const std::string effect = value.GetString();
    const rapidjson::Value* threshold = Json::Find(behaviour, "DataFXThreshold");
    // "Flashing" counts only with a non-zero numeric "DataFXThreshold". With a threshold of 25 it
    // is flagged; with 0, no threshold, or a threshold given as text it is not.
    return effect == "Typewriter" ||
           (effect == "Flashing" && threshold != nullptr && threshold->IsNumber() && threshold->GetDouble() != 0.0);
}

// One key that Awake or Start reads. `behaviour` refers to one of the class-name constants above;
// they are defined earlier in this file, so they are initialised before the table.
struct StartTimeKey
{
    const std::string& behaviour;
    const char* key;
    const char* usedBy; // "Awake" or "Start"
    // Returns true when the value would make that Awake or Start do something.
    bool (*acts)(const rapidjson::Value& value, const rapidjson::Value& behaviour);
};

// Keys whose value would change what Awake or Start do (values equal to the default change
// nothing and are not flagged).
const StartTimeKey StartTimeKeys[] = {
    {TextClass, "OnInitialScreen", "Start", IsTrue},
    {TextClass, "BindToCamera", "Awake", IsTrue},
    {TextClass, "BindTo", "Start", IsNonEmptyText},
    {TextClass, "DataFromEntity", "Start", IsNonEmptyText},
    {TextClass, "QueueToEntity", "Start", IsNonEmptyText},
    {TextClass, "FontFX", "Start", IsPreparedTextEffect},
    {ImageClass, "OnInitialScreen", "Start", IsNotTrue},
    {ImageClass, "BindToCamera", "Awake", IsTrue},
    {ImageClass, "BindTo", "Start", IsNonEmptyText},
    {ImageClass, "QueueToEntity", "Start", IsNonEmptyText},
    {ImageClass, "ImageFX", "Start", IsPreparedImageEffect},
    {ImageClass, "RotationForce", "Start", IsNonZeroNumber},
    {ButtonClass, "OnInitialScreen", "Start", IsTrue},
    {ButtonClass, "BindToCamera", "Awake", IsTrue},
    {ButtonClass, "MainScreen", "Start", IsNonEmptyText},
    {ButtonClass, "SubScreen", "Start", IsNonEmptyText},
    {ButtonClass, "BindTo", "Start", IsNonEmptyText},
    {ButtonClass, "AffectEntity", "Start", IsNonEmptyText},
    {ButtonClass, "QueueToEntity", "Start", IsNonEmptyText},
    {ButtonClass, "AffectSliders", "Start", IsNonEmptyText},
    {ButtonClass, "ImageFX", "Start", IsFade},
    {ButtonClass, "FXDuration", "Start", IsNonZeroNumber},
};

// A row faults only when the class matches, the key is present, its predicate holds and the
// spawner does not apply that key itself. "Danger_Icon" with "BindTo" set passes because its entry
// lists "BindTo"; an entry with an empty key set exempts nothing.
void StartTimeKeysOf(const PlaySpawnedPrefab& spawned, const DataEntity& prefab, ContentReport& report)
{
    const rapidjson::Value* behaviour = BehaviourData(prefab);
    if (behaviour == nullptr)
        return;
    const std::string behaviourClass = BehaviourClass(prefab);
    for (const StartTimeKey& startKey : StartTimeKeys)
    {
        const rapidjson::Value* value = Json::Find(*behaviour, startKey.key);
        if (behaviourClass != startKey.behaviour || value == nullptr || !startKey.acts(*value, *behaviour) ||
            spawned.keysTheSpawnerApplies.count(startKey.key) != 0)
            continue;
        report.Fault(prefab, "is spawned during play by " + spawned.spawnedBy +
                                 ": its behaviour wakes and starts before its data is read, so Behaviour " +
                                 Quoted(startKey.key) + " (used by " + startKey.usedBy + ") does nothing");
    }
}

// --- Hidden at start --------------------------------------------------------------------------------

// Whether the element starts hidden. An element spawned during play starts with its class's
// own default, whatever its data says.
bool StartsHidden(const DataEntity& entity, bool spawnedDuringPlay)
{
    // For a spawned prefab the answer comes from a default-constructed behaviour's
    // OnInitialScreen, not from the parsed one. Entities with none of these three behaviours never
    // count as hidden.
    if (const auto text = entity.Behaviour<bFontBehaviour>())
        return spawnedDuringPlay ? !bFontBehaviour().OnInitialScreen : !text->OnInitialScreen;
    if (const auto image = entity.Behaviour<bImageBehaviour>())
        return spawnedDuringPlay ? !bImageBehaviour().OnInitialScreen : !image->OnInitialScreen;
    if (const auto button = entity.Behaviour<bUIButtonBehaviour>())
        return spawnedDuringPlay ? !bUIButtonBehaviour().OnInitialScreen : !button->OnInitialScreen;
    return false;
}

void HiddenAtStartRule(const DataEntity& entity, bool spawnedDuringPlay, ContentReport& report)
{
    if (!StartsHidden(entity, spawnedDuringPlay))
        return;
    const std::string why = spawnedDuringPlay ? "is spawned during play, so it starts hidden whatever its "
                                                "\"OnInitialScreen\" says,"
                                              : "starts hidden (\"OnInitialScreen\" is not true)";
    // Each drawing system listed is its own fault, so a hidden text listing both systems gives two
    // faults.
    for (const std::string& system : {RendererSystem, FontSystem})
        if (entity.ListsSystem(system))
            report.Fault(entity, why + " but \"Systems\" lists " + system +
                                     ", so it is drawn while hidden until it is first shown");
}

// Every entity goes through the hidden-at-start check. An entity counts as spawned during play
// only when it sits in the prefab file, its name is in the during-play map, and it is the prefab
// FindPrefab returns for that name. A later prefab of the same name, or a scene entity with that
// name, is treated as an ordinary element.
void SpawnedElementsRule(const std::vector<PlaySpawnedPrefab>& listed, ContentReport& report)
{
    const std::map<std::string, PlaySpawnedPrefab> duringPlay = DuringPlay(listed, report.Data());
    for (const DataEntity* entity : report.Data().Entities())
    {
        const DataFile* prefabs = report.Data().PrefabFile();
        const bool isPrefab = prefabs != nullptr && entity->file == prefabs->label;
        // The engine spawns the first prefab of a name.
        const auto spawned = duringPlay.find(entity->name);
        const bool spawnedDuringPlay =
            isPrefab && spawned != duringPlay.end() && report.Data().FindPrefab(entity->name) == entity;
        HiddenAtStartRule(*entity, spawnedDuringPlay, report);
        if (spawnedDuringPlay)
            StartTimeKeysOf(spawned->second, *entity, report);
    }
}
}

// Built once and shared by every call. Each entry's key set exempts those keys from the Start-time
// fault for that prefab only.
const std::vector<PlaySpawnedPrefab>& PrefabsSpawnedDuringPlay()
{
    static const std::vector<PlaySpawnedPrefab> prefabs = {
        // The character binds the icon to itself.
        {"Danger_Icon", "bCharacterBehaviour::ShowDangerIcon", {"BindTo"}},
        // The soldier binds the icon to itself.
        {"Plus_Icon", "a soldier's heal or health pickup", {"BindTo"}},
        // The area repeats the image's effect set-up for the marker's place.
        {"Fire_AOE_Indicator", "a burning damage area", {"ImageFX"}},
        {"Grenade", "a soldier's throw", {}},
        {"Molotov", "a soldier's throw", {}},
        {"Spit_Puddle", "a spitting zombie", {}},
        {"SpitterExplosion", "a spitting zombie's death", {}},
        {"ExplosionLight", "an explosion", {}},
        {"Ammo_Drop", "a death's drops", {}},
        {"Health_Pack", "a death's drops", {}},
        {"Grenade_Pickup", "a soldier's death", {}},
        {"Molotov_Pickup", "a soldier's death", {}},
        {"OneshotExplosion", "SpawnOneShot", {}},
        {"OneshotEnemyDamage", "SpawnOneShot", {}},
        {"OneshotEnemyDeath", "SpawnOneShot", {}},
        {"OneshotSparks", "SpawnOneShot", {}},
        // Instantiated after the scene's Awake and Start have run.
        {"Cursor", "the scene loader", {}},
    };
    return prefabs;
}

// The spawned list is moved into the data rule's lambda, so the rule owns its copy after this
// returns. The three entity rules are added before the data rule.
void AddScreenElementRules(ContentCheck& check, std::vector<PlaySpawnedPrefab> spawnedDuringPlay)
{
    check.AddEntityRule(NamedKeysRule);
    check.AddEntityRule(ComponentsRule);
    check.AddEntityRule(SaveFailedTextureRule);
    check.AddDataRule([listed = std::move(spawnedDuringPlay)](ContentReport& report) {
        SpawnedElementsRule(listed, report);
    });
}
