/*
 * Registers the eight component types with the coordinator's component manager, one call each, in
 * a fixed sequence.
 */
#include "engine/components/ComponentRegistration.h"
#include "engine/components/Animation.h"
#include "engine/components/Font.h"
#include "engine/components/Lighting.h"
#include "engine/components/PhysicsCollision.h"
#include "engine/components/PhysicsMovement.h"
#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/core/Identifier.h"

void RegisterComponents(Coordinator& coordinator)
{
    // The manager is bound by reference, so the registrations land in the coordinator's own
    // manager.
    ComponentManager& components = coordinator.ComponentManager;
    components.RegisterComponent<Transform>();
    components.RegisterComponent<Renderer>();
    components.RegisterComponent<Lighting>();
    components.RegisterComponent<Identifier>();
    components.RegisterComponent<Font>();
    components.RegisterComponent<PhysicsMovement>();
    components.RegisterComponent<PhysicsCollision>();
    components.RegisterComponent<Animation>();
}
