/*
 * Collects every name the data may use from a freshly registered world. Components, and the
 * components each system needs, come from the component and system managers; behaviours come from
 * the behaviour system; asset keys come from an asset scan run from the asset root. Type names
 * lose a leading "class " so they match the data's spelling. The registries are read before the
 * scan, and the scan's pending records are read after the working-directory block ends.
 */
#include "support/game/content/ContentNames.h"
#include "support/game/content/WorkingDirectory.h"

#include "engine/core/Coordinator.h"
#include "engine/core/sBehaviourSystem.h"
#include "engine/platform/assets/AssetScan.h"
#include "engine/platform/assets/ResourceManager.h"
#include "engine/startup/GameStartUp.h"
#include "game/flow/GameServices.h"

namespace
{
const std::string ClassPrefix = "class ";

std::string WithoutPrefix(const std::string& typeName)
{
    // "class Renderer" becomes "Renderer"; a name without the prefix is returned unchanged.
    return typeName.rfind(ClassPrefix, 0) == 0 ? typeName.substr(ClassPrefix.size()) : typeName;
}

void ReadRegistries(Coordinator& world, ContentNames& names)
{
    // Filled by the container pass, so the system pass can turn signature bits into component
    // names; a component with no container never appears among a system's needs.
    std::map<ComponentType, std::string> componentOfType;
    world.ComponentManager.ForEachContainer([&](const std::string& typeName, const cComponentContainerBase&) {
        names.components.insert(WithoutPrefix(typeName));
        componentOfType[world.ComponentManager.GetComponentType(typeName)] = WithoutPrefix(typeName);
    });
    world.SystemManager.ForEachSystem([&](const std::string& typeName, const sSystemBase&) {
        const Signature needed = world.SystemManager.GetSignatureByName(typeName);
        // operator[] creates the entry even for a system that needs no component, so every
        // registered system is known to SystemsRule.
        std::vector<std::string>& needs = names.systems[WithoutPrefix(typeName)];
        // The map is ordered by type id, so needs are listed in type-id order. For example, with
        // bits 0 and 2 set and types 0 and 2 named Transform and Renderer, needs become Transform,
        // Renderer.
        for (const auto& [type, component] : componentOfType)
            if (needed.test(type))
                needs.push_back(component);
    });
    for (const std::string& typeName : world.BehaviourSystem->RegistrationOrder())
        names.behaviours.insert(WithoutPrefix(typeName));
}

void ReadAssets(const ResourceManager& resources, ContentNames& names)
{
    for (const ImageRecord& image : resources.PendingImages)
        names.textures.insert(image.name);
    for (const FontRecord& font : resources.PendingFonts)
        names.fonts.insert(font.name);
    for (const SoundRecord& sound : resources.PendingSounds)
        names.sounds.insert(sound.id);
    for (const ShaderPairRecord& pair : resources.PendingShaderPairs)
        names.shaderPrograms.insert(pair.name);
    for (const SpritesheetRecord& sheet : resources.PendingSpritesheets)
    {
        // The scan records a state folder even without a sheet image (the path then ends in the
        // separator) or without frames; the lookup reports such a sheet as not found.
        const bool hasImage = !sheet.path.empty() && sheet.path.back() != '/' && sheet.path.back() != '\\';
        if (!hasImage || sheet.data.frames.empty())
            continue;
        names.spritesheets.insert(sheet.key);
        // A tag counts as known only when at least one of its sheets passed the image and frame
        // tests.
        names.animationTags.insert(sheet.key.first);
    }
}
}

ContentNames ReadContentNames(const std::filesystem::path& assetRoot)
{
    ContentNames names;
    Coordinator world;
    world.UseGame(std::make_unique<GameServices>());
    RegisterEngine(world);
    ReadRegistries(world, names);
    {
        // The scan runs while inRoot is alive, so it runs from assetRoot; the records are read
        // only after the block has ended.
        WorkingDirectory inRoot(assetRoot);
        ScanAssets(world.ResourceManager);
    }
    ReadAssets(world.ResourceManager, names);
    return names;
}
