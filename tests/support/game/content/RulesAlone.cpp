/*
 * Builds a check holding only the given rules and the generated assets' names, runs it over the
 * scenes and prefab file, and returns each finding's text.
 */
#include "support/game/content/RulesAlone.h"

#include "support/game/content/EngineContentRules.h"

std::vector<std::string> FindingsOfRulesAlone(const std::function<void(ContentCheck&)>& addRules,
                                              const std::vector<std::filesystem::path>& scenes,
                                              const std::filesystem::path& prefabFile, const std::string& onlyFile)
{
    ContentCheck check(ReadContentNames(GameContent().assetRoot));
    addRules(check);
    std::vector<std::string> texts;
    // An empty onlyFile keeps every finding; otherwise only findings whose file equals it exactly
    // are kept.
    for (const ContentFinding& finding : check.Run(scenes, prefabFile))
        if (onlyFile.empty() || finding.file == onlyFile)
            texts.push_back(finding.Text());
    return texts;
}
