/*
 * Finds entities by tag through their Identifier component: one function gathers every tagged
 * member of the identifier system, and the other reports which of two tags an entity lists first.
 */
#include "engine/renderer/TaggedEntities.h"
#include "engine/core/Coordinator.h"
#include "engine/core/Identifier.h"
#include "engine/core/sIdentifierSystem.h"

void CollectTaggedEntities(Coordinator& coordinator, const std::string& tag, std::vector<Entity>& out)
{
    // Clearing comes before the system lookup, so a missing system still leaves the list empty.
    out.clear();
    const sSystemBase* names = coordinator.SystemManager.FindSystemByName(TypeName<sIdentifierSystem>());
    if (names == nullptr)
        return;
    cComponentContainer<Identifier>& identifiers = coordinator.ComponentManager.GetContainer<Identifier>();
    for (Entity entity : names->entities)
    {
        const Identifier* identifier = identifiers.Find(entity);
        if (identifier != nullptr && identifier->HasTag(tag))
            out.push_back(entity);
    }
}

int FirstTagOf(Coordinator& coordinator, Entity entity, const std::string& first, const std::string& second)
{
    const Identifier* identifier = coordinator.GetComponent<Identifier>(entity);
    if (identifier == nullptr)
        return 0;
    // The entity's own tag order decides: with tags {"b", "a"}, first "a" and second "b", the
    // result is 2.
    for (const std::string& tag : identifier->tags)
    {
        if (tag == first)
            return 1;
        if (tag == second)
            return 2;
    }
    return 0;
}
