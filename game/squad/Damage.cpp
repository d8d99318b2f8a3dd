/*
 * Fetches an entity's behaviour as a bCharacterBehaviour through the coordinator's typed behaviour
 * lookup.
 */
#include "game/squad/Damage.h"
#include "engine/core/Coordinator.h"
#include "game/squad/bCharacterBehaviour.h"

std::shared_ptr<bCharacterBehaviour> CharacterOf(Coordinator& coordinator, Entity entity)
{
    return coordinator.GetBehaviourAs<bCharacterBehaviour>(entity);
}
