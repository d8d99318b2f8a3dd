/*
 * Defines the engine's own demands on data as entity rules and data rules, plus RequirePrefab,
 * which turns one SpawnedPrefab description into a data rule. Entity rules check each entity's
 * JSON and built components: identification, member names, the components each listed system
 * needs, renderer and animation assets, the font glyph range, and sound ids found anywhere in its
 * text. Data rules check the whole set: the starting scene file, a Camera in each readable scene,
 * cursor layering, and the prefabs engine code spawns. AddEngineRules registers them all, and
 * EngineContentCheck pairs them with names read from the asset root.
 */
#include "support/game/content/EngineContentRules.h"

#include "engine/components/Animation.h"
#include "engine/components/Font.h"
#include "engine/components/Renderer.h"
#include "engine/core/Coordinator.h"
#include "engine/core/Json.h"

#include <cstdio>
#include <regex>
#include <sstream>

namespace
{
const char* const IdentifierSystem = "sIdentifierSystem";
const char* const AnimatedTag = "ANIMATED";

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// Shortest form: 1000, 2.5.
std::string Number(float value)
{
    // Default stream formatting keeps 6 significant digits, so 1000.0f gives "1000", 2.5f gives
    // "2.5" and 1234567.0f gives "1.23457e+06".
    std::ostringstream text;
    text << value;
    return text.str();
}

// --- Entity rules -------------------------------------------------------------------------------

void IdentifierRule(const DataEntity& entity, ContentReport& report)
{
    // The JSON key and the system listing are checked separately, so an entity can get both
    // findings.
    if (Json::Find(*entity.json, "Identifier") == nullptr)
        report.Fault(entity, "has no Identifier, so nothing can find it by name or tag");
    if (!entity.ListsSystem(IdentifierSystem))
        report.Fault(entity, std::string("\"Systems\" does not list ") + IdentifierSystem +
                                 ", so no lookup by name or tag finds it");
}

void MembersRule(const DataEntity& entity, ContentReport& report)
{
    // entity.json is always an object here, because ReadFile drops elements that are not objects.
    for (const auto& member : entity.json->GetObject())
    {
        const std::string key = member.name.GetString();
        // Component names are compared without "class ", exactly as registered, so a misspelt key
        // such as "Renderr" is reported.
        if (key != "Behaviour" && key != "Systems" && report.Names().components.count(key) == 0)
            report.Fault(entity, "member " + Quoted(key) +
                                     " is neither a component, \"Behaviour\" nor \"Systems\"; the engine ignores it");
    }
}

void SystemsRule(const DataEntity& entity, ContentReport& report)
{
    for (const std::string& system : entity.Systems())
    {
        // An unknown system is the engine's own error: building the entity reports it.
        auto known = report.Names().systems.find(system);
        if (known == report.Names().systems.end())
            continue;
        for (const std::string& component : known->second)
            if (Json::Find(*entity.json, component.c_str()) == nullptr)
                report.Fault(entity, "lists " + system + " but has no " + component +
                                         ", so the engine leaves it out of that system");
    }
}

void RendererRule(const DataEntity& entity, ContentReport& report)
{
    // A null result means no Renderer, or an entity that was not built; either way this rule has
    // nothing to check.
    const Renderer* renderer = entity.Get<Renderer>();
    if (renderer == nullptr)
        return;
    // The shader name is always checked, even when it is empty.
    report.ExpectShaderProgram(entity, renderer->shaderName, "Renderer shaderName");
    // An animated entity draws its sheet; its textureName only has to be non-empty.
    if (entity.HasTag(AnimatedTag))
    {
        if (renderer->textureName.empty())
            report.Fault(entity, "is animated but its Renderer textureName is empty, so nothing is drawn");
    }
    else if (!renderer->textureName.empty())
    {
        // An empty textureName on an entity that is not animated is accepted without a lookup.
        report.ExpectTexture(entity, renderer->textureName, "Renderer textureName");
    }
}

void AnimationRule(const DataEntity& entity, ContentReport& report)
{
    const Animation* animation = entity.Get<Animation>();
    if (animation == nullptr)
        return;
    const std::string& tag = animation->AnimationTag;
    // An unknown tag gives one finding and skips the state check. The state is checked only when
    // the JSON writes AnimationState, so an entity that relies on the default state is not checked
    // here.
    if (report.Names().animationTags.count(tag) == 0)
        report.Fault(entity, "Animation AnimationTag " + Quoted(tag) + " has no spritesheets among the generated assets");
    else if (Json::Find(Json::Object(*entity.json, "Animation"), "AnimationState") != nullptr)
        report.ExpectSpritesheet(entity, tag, animation->GetStateName(), "Animation AnimationState");
    // Only entities that also have a Renderer need the "ANIMATED" tag.
    if (entity.Get<Renderer>() != nullptr && !entity.HasTag(AnimatedTag))
        report.Fault(entity, "has an Animation but no \"ANIMATED\" tag, so the renderer never draws its frames");
    // The entity's own tags must include the AnimationTag string; an empty tag is skipped.
    if (!tag.empty() && !entity.HasTag(tag))
        report.Fault(entity, "does not carry its AnimationTag " + Quoted(tag) +
                                 " among its tags, so the animation system never finds its frame delay");
}

void FontRule(const DataEntity& entity, ContentReport& report)
{
    const Font* font = entity.Get<Font>();
    if (font == nullptr)
        return;
    report.ExpectFont(entity, font->type, "Font type");
    // Each bad character is its own finding, so a repeated one is reported each time.
    for (const char c : font->message)
    {
        if (c >= ' ' && c <= '~')
            continue;
        char code[8];
        // The cast makes a byte such as 0xE9 print as "0xE9" rather than as a negative value; code
        // has room for "0xFF" and its terminator.
        std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(c));
        report.Fault(entity, std::string("Font message holds the character ") + code +
                                 ", which no glyph covers (only ' ' to '~' are made)");
    }
}

// Sound ids are built from audio file names; any text of that form is meant to be one.
void SoundIdsIn(const DataEntity& entity, const rapidjson::Value& value, const std::string& where, ContentReport& report)
{
    // The whole piece must match, with at least one character before the suffix: "Boom_true_SFX_"
    // matches, but "Boom_true_SFX" (no trailing underscore) does not.
    static const std::regex SoundId("^.+_(true|false)_(SFX|gameBGM)_$");
    if (value.IsString())
    {
        const std::string text = value.GetString();
        std::size_t start = 0;
        // The loop splits on commas; find's npos is clamped to the size, and the bound is <= so
        // that the piece after the last comma, even an empty one, is examined. For example,
        // "a_true_SFX_,b" gives "a_true_SFX_" and "b", after which start passes the size. Pieces
        // are not trimmed.
        while (start <= text.size())
        {
            const std::size_t comma = std::min(text.find(',', start), text.size());
            const std::string piece = text.substr(start, comma - start);
            if (std::regex_match(piece, SoundId))
                report.ExpectSound(entity, piece, where);
            start = comma + 1;
        }
    }
    else if (value.IsObject())
    {
        for (const auto& member : value.GetObject())
            SoundIdsIn(entity, member.value, where.empty() ? member.name.GetString() : where + " " + member.name.GetString(),
                       report);
    }
    else if (value.IsArray())
    {
        for (const rapidjson::Value& element : value.GetArray())
            SoundIdsIn(entity, element, where, report);
    }
}

void SoundRule(const DataEntity& entity, ContentReport& report)
{
    SoundIdsIn(entity, *entity.json, "", report);
}

// --- Data rules ---------------------------------------------------------------------------------

void StartingSceneRule(ContentReport& report)
{
    // The default of a fresh Coordinator is compared with the scene labels, so it only matches in
    // "<folder>/<name>.json" form; the finding is filed under that name.
    const std::string startingScene = Coordinator().StartingLevel;
    for (const DataFile* scene : report.Data().Scenes())
        if (scene->label == startingScene)
            return;
    report.Fault(startingScene, "is the settings' default starting scene, but there is no such scene file");
}

void CameraRule(ContentReport& report)
{
    for (const DataFile* scene : report.Data().Scenes())
    {
        if (!scene->world)
            continue; // not readable: reported already
        const DataEntity* camera = nullptr;
        for (const DataEntity& entity : scene->entities)
            if (camera == nullptr && entity.name == "Camera")
                camera = &entity;
        if (camera == nullptr)
            report.Fault(scene->label, "has no entity named \"Camera\"; drawing and input need one");
        else if (Json::Find(*camera->json, "Transform") == nullptr)
            report.Fault(*camera, "has no Transform; drawing and input read the camera's position from it");
    }
}

void CursorOnTopRule(ContentReport& report)
{
    const DataEntity* cursor = report.Data().FindPrefab("Cursor");
    const Renderer* cursorRenderer = cursor == nullptr ? nullptr : cursor->Get<Renderer>();
    if (cursorRenderer == nullptr)
        return; // the prefab rule reports it
    for (const DataEntity* entity : report.Data().Entities())
    {
        const Renderer* renderer = entity->Get<Renderer>();
        // The cursor is skipped by pointer, so any other entity named "Cursor" is still checked,
        // and an equal layer counts as a fault. For example, with the cursor at layer 10, an
        // entity at 10 gets: Renderer layer 10 is not below the Cursor's layer 10.
        if (entity == cursor || renderer == nullptr || renderer->layer < cursorRenderer->layer)
            continue;
        report.Fault(*entity, "Renderer layer " + Number(renderer->layer) + " is not below the Cursor's layer " +
                                  Number(cursorRenderer->layer) + ", so the cursor would not draw on top");
    }
}

// Uses Animation's own state-to-name mapping, so clip names follow the engine rather than a copy
// of them.
std::string ClipName(int state)
{
    Animation animation;
    animation.AnimationState = state;
    return animation.GetStateName();
}

void CheckSpawnedPrefab(const SpawnedPrefab& wanted, ContentReport& report)
{
    const DataEntity* prefab = report.Data().FindPrefab(wanted.name);
    if (prefab == nullptr)
    {
        const DataFile* file = report.Data().PrefabFile();
        report.Fault(file == nullptr ? "Prefab.json" : file->label,
                     "has no prefab " + Quoted(wanted.name) + ", which " + wanted.spawnedBy + " instantiates");
        return;
    }
    for (const std::string& component : wanted.components)
        if (Json::Find(*prefab->json, component.c_str()) == nullptr)
            report.Fault(*prefab, "has no " + component + ", which " + wanted.spawnedBy + " needs");
    if (!wanted.behaviour.empty())
    {
        const rapidjson::Value* behaviour = Json::Find(*prefab->json, "Behaviour");
        const rapidjson::Value* name = behaviour == nullptr ? nullptr : Json::Find(*behaviour, "NameOfThisBehaviour");
        // The behaviour is read from the JSON, so an unbuilt prefab is still checked for it.
        if (name == nullptr || !name->IsString() || name->GetString() != wanted.behaviour)
            report.Fault(*prefab, "needs the behaviour " + wanted.behaviour + " (" + wanted.spawnedBy + ")");
    }
    // The tag and clip checks need a built Animation; a prefab without one skips them, which is
    // why the one-shot requirements also list Animation among the components.
    const Animation* animation = prefab->Get<Animation>();
    if (animation == nullptr)
        return;
    if (!wanted.animationTag.empty() && animation->AnimationTag != wanted.animationTag)
        report.Fault(*prefab, "Animation AnimationTag must be " + Quoted(wanted.animationTag) + " (" +
                                  wanted.spawnedBy + ")");
    if (!wanted.clip.empty())
        report.ExpectSpritesheet(*prefab, animation->AnimationTag, wanted.clip, wanted.spawnedBy);
}
}

void RequirePrefab(ContentCheck& check, SpawnedPrefab prefab)
{
    // The description is moved into the closure, so the data rule owns it and the argument may be
    // a temporary.
    check.AddDataRule([prefab = std::move(prefab)](ContentReport& report) { CheckSpawnedPrefab(prefab, report); });
}

void AddEngineRules(ContentCheck& check)
{
    // Registration order here is the order of entity-rule findings for each run.
    check.AddEntityRule(IdentifierRule);
    check.AddEntityRule(MembersRule);
    check.AddEntityRule(SystemsRule);
    check.AddEntityRule(RendererRule);
    check.AddEntityRule(AnimationRule);
    check.AddEntityRule(FontRule);
    check.AddEntityRule(SoundRule);
    check.AddDataRule(StartingSceneRule);
    check.AddDataRule(CameraRule);
    check.AddDataRule(CursorOnTopRule);

    // The input system moves it and scales its sprite with the zoom.
    RequirePrefab(check, {"Cursor", "the scene loader (after every scene load)", {"Transform", "Renderer"}, "", "", ""});
    // SpawnOneShot places the effect, starts the clip and draws it animated; bOneShot removes it
    // when the clip has ended, which only "ONESHOT" sheets report.
    const struct
    {
        const char* prefab;
        int state;
    } oneShots[] = {{"OneshotExplosion", 7}, {"OneshotEnemyDamage", 12}, {"OneshotEnemyDeath", 13}, {"OneshotSparks", 15}};
    // Each one-shot needs bOneShot, the "ONESHOT" tag and the clip that ClipName gives for its
    // state.
    for (const auto& oneShot : oneShots)
        RequirePrefab(check, {oneShot.prefab, "SpawnOneShot", {"Transform", "Renderer", "Animation"}, "bOneShot",
                              "ONESHOT", ClipName(oneShot.state)});
}

GameContentPaths GameContent()
{
    // Data comes from the source tree's Resources folder; the build folder, given by compile-time
    // macros, is the asset root.
    return {std::filesystem::path(DUSKVANE_SOURCE_DIR) / "Resources", std::filesystem::path(DUSKVANE_BUILD_DIR)};
}

ContentCheck EngineContentCheck(const std::filesystem::path& assetRoot)
{
    // The names are read once, when the check is made; callers may add further rules, such as the
    // damage rules, before Run.
    ContentCheck check(ReadContentNames(assetRoot));
    AddEngineRules(check);
    return check;
}
