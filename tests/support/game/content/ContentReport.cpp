/*
 * Gathers findings for rules. The Fault overloads append one finding for an entity or for a whole
 * file, and Add appends findings made earlier, in their order. Each Expect helper looks one name
 * up in ContentNames, or in the data's prefab file, and adds a worded finding only when it is
 * missing. Findings stay in call order, which is the order Run returns them in.
 */
#include "support/game/content/ContentReport.h"

namespace
{
std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}
}

void ContentReport::Fault(const DataEntity& entity, const std::string& problem)
{
    findings.push_back({entity.file, entity.Label(), problem});
}

void ContentReport::Fault(const std::string& file, const std::string& problem)
{
    findings.push_back({file, "", problem});
}

void ContentReport::Add(std::vector<ContentFinding> more)
{
    for (ContentFinding& finding : more)
        findings.push_back(std::move(finding));
}

void ContentReport::ExpectTexture(const DataEntity& entity, const std::string& texture, const std::string& where)
{
    // The lookup is exact and case-sensitive. For example, ExpectTexture(e, "Logo", "Renderer
    // textureName") with no "Logo" texture adds: Renderer textureName names texture "Logo", which
    // the generated assets do not have.
    if (names.textures.count(texture) == 0)
        Fault(entity, where + " names texture " + Quoted(texture) + ", which the generated assets do not have");
}

void ContentReport::ExpectFont(const DataEntity& entity, const std::string& font, const std::string& where)
{
    if (names.fonts.count(font) == 0)
        Fault(entity, where + " names font " + Quoted(font) + ", which the generated assets do not have");
}

void ContentReport::ExpectSound(const DataEntity& entity, const std::string& soundId, const std::string& where)
{
    if (names.sounds.count(soundId) == 0)
        Fault(entity, where + " names sound " + Quoted(soundId) + ", which the generated assets do not have");
}

void ContentReport::ExpectShaderProgram(const DataEntity& entity, const std::string& program, const std::string& where)
{
    if (names.shaderPrograms.count(program) == 0)
        Fault(entity, where + " names shader program " + Quoted(program) + ", which the assets do not have");
}

void ContentReport::ExpectSpritesheet(const DataEntity& entity, const std::string& tag, const std::string& state,
                                      const std::string& where)
{
    // Tag and state must match together as one usable sheet; a known tag with an unknown state
    // still fails.
    if (names.spritesheets.count({tag, state}) == 0)
        Fault(entity, where + " needs spritesheet (" + Quoted(tag) + ", " + Quoted(state) +
                          "), which the generated assets do not have");
}

void ContentReport::ExpectPrefab(const DataEntity& entity, const std::string& prefab, const std::string& where)
{
    // The lookup goes by the JSON name, so an unbuilt prefab still satisfies it.
    if (data.FindPrefab(prefab) == nullptr)
        Fault(entity, where + " names prefab " + Quoted(prefab) + ", which the prefab file does not have");
}
