/*
 * Keeps, in their input order, the entities whose Identifier has the given tag. Entities without
 * an Identifier are dropped, and an empty input gives an empty result.
 */
#include "engine/systems/TagFilter.h"
#include "engine/core/Coordinator.h"
#include "engine/core/Identifier.h"

std::vector<Entity> FilterEntitiesByTag(Coordinator& coordinator, const std::vector<Entity>& entities,
                                        const std::string& tag)
{
    std::vector<Entity> kept;
    for (Entity entity : entities)
    {
        const Identifier* identifier = coordinator.GetComponent<Identifier>(entity);
        if (identifier != nullptr && identifier->HasTag(tag))
            kept.push_back(entity);
    }
    return kept;
}
