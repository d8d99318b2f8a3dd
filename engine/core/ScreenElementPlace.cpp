/*
 * Places a behaviour's screen element on this frame's screen, turning AnchorTo names into the
 * anchorings of named entities' behaviours. Each link's entity is cached in the mutable
 * anchorToEntity. It is reused while that entity is alive and still carries the name; otherwise
 * the name is looked up again through the identifier system.
 */
#include "engine/core/ScreenElementPlace.h"
#include "engine/core/Coordinator.h"
#include "engine/core/IBehaviour.h"
#include "engine/core/Identifier.h"
#include "engine/core/sBehaviourSystem.h"
#include "engine/core/sIdentifierSystem.h"

namespace
{
sBehaviourSystem* Behaviours(Coordinator& coordinator)
{
    // The coordinator's own pointer is preferred; the search by type name covers a coordinator
    // that has none set.
    if (coordinator.BehaviourSystem != nullptr)
        return coordinator.BehaviourSystem;
    return dynamic_cast<sBehaviourSystem*>(coordinator.SystemManager.FindSystemByName(TypeName<sBehaviourSystem>()));
}

bool Named(Coordinator& coordinator, Entity entity, const std::string& name)
{
    // A cached id may belong to a destroyed entity, or to a new one reusing the id, so both
    // liveness and name are checked.
    if (!coordinator.IsAlive(entity))
        return false;
    const Identifier* identifier = coordinator.GetComponent<Identifier>(entity);
    return identifier != nullptr && identifier->name == name;
}

Entity FindNamed(Coordinator& coordinator, const std::string& name)
{
    const auto* identifiers =
        dynamic_cast<sIdentifierSystem*>(coordinator.SystemManager.FindSystemByName(TypeName<sIdentifierSystem>()));
    if (identifiers == nullptr)
        return NO_ENTITY;
    const auto [found, entity] = identifiers->FindEntityByName(coordinator, name);
    return found ? entity : NO_ENTITY;
}
}

ScreenPlacement ScreenElementPlacement(Coordinator& coordinator, const IBehaviour& behaviour)
{
    // Without a name no lookup is built, and the element's own anchor decides its placement.
    if (behaviour.anchoring.anchorTo.empty())
        return AnchorPlacement(coordinator.Screen, behaviour.anchoring.anchor);
    sBehaviourSystem* behaviours = Behaviours(coordinator);
    const AnchorLookup lookup = [&coordinator, behaviours](const ScreenAnchoring& from) -> const ScreenAnchoring* {
        if (!Named(coordinator, from.anchorToEntity, from.anchorTo))
            from.anchorToEntity = FindNamed(coordinator, from.anchorTo);
        std::shared_ptr<IBehaviour> named;
        if (from.anchorToEntity == NO_ENTITY || behaviours == nullptr ||
            !behaviours->GetBehaviour(from.anchorToEntity, named))
            return nullptr;
        // The behaviour outlives this call: its system holds it until the frame's end.
        return &named->anchoring;
    };
    return PlaceScreenElement(coordinator.Screen, behaviour.anchoring, lookup);
}
