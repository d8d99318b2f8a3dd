/*
 * Queues the removal and return of an entity's systems, so a pause takes effect only when Apply
 * runs. Freeze stops only the systems the game names as frozen, and Deactivate stops all except
 * those the game keeps active. Each stop is remembered in its own multimap, so Unfreeze and
 * Reactivate resume exactly what their partner stopped. Forget and Clear drop the stash and
 * pending commands for one entity or for all of them.
 */
#include "engine/core/PauseQueue.h"
#include "engine/core/Coordinator.h"
#include "engine/core/IGameServices.h"

#include <algorithm>

void PauseQueue::Freeze(Entity entity, Coordinator& coordinator)
{
    const std::set<std::string>& frozenSystems = coordinator.Game().FrozenSystems();
    for (const std::string& name : coordinator.GetSystemsOfEntity(entity))
    {
        if (frozenSystems.count(name) == 0)
            continue;
        commands.push_back({false, entity, name});
        frozen.emplace(entity, name);
    }
}

void PauseQueue::Deactivate(Entity entity, Coordinator& coordinator)
{
    const std::set<std::string>& keptSystems = coordinator.Game().SystemsKeptActive();
    for (const std::string& name : coordinator.GetSystemsOfEntity(entity))
    {
        if (keptSystems.count(name) != 0)
            continue;
        commands.push_back({false, entity, name});
        deactivated.emplace(entity, name);
    }
}

void PauseQueue::Unfreeze(Entity entity)
{
    QueueResumes(entity, frozen);
}

void PauseQueue::Reactivate(Entity entity)
{
    QueueResumes(entity, deactivated);
}

// Queues a resume for each system stashed under the entity, then erases those entries, so a second
// Unfreeze or Reactivate finds nothing to queue.
void PauseQueue::QueueResumes(Entity entity, std::multimap<Entity, std::string>& stash)
{
    auto [first, last] = stash.equal_range(entity);
    for (auto it = first; it != last; ++it)
        commands.push_back({true, entity, it->second});
    stash.erase(first, last);
}

void PauseQueue::Apply(Coordinator& coordinator)
{
    while (!commands.empty())
    {
        // The command is copied before pop_front, because a reference into the deque would dangle
        // once the front is removed.
        const PauseCommand command = commands.front();
        commands.pop_front();
        std::shared_ptr<IBehaviour> behaviour;
        if (command.resume)
        {
            coordinator.AddEntityToSystemByName(command.entity, command.systemName);
            if (coordinator.GetBehaviour(command.entity, behaviour))
                behaviour->state = BehaviourRunning;
            continue;
        }
        coordinator.SystemManager.RemoveEntityFromSystem(command.entity, command.systemName);
        if (!coordinator.GetBehaviour(command.entity, behaviour))
            continue;
        // A behaviour paused before it ever ran is first woken and started here. A later resume
        // then sets it straight to BehaviourRunning without skipping Awake or Start.
        if (behaviour->state == BehaviourCreated)
        {
            behaviour->Awake(coordinator);
            behaviour->state = BehaviourAwoken;
        }
        if (behaviour->state == BehaviourAwoken)
            behaviour->Start(coordinator);
        behaviour->state = BehaviourPaused;
    }
}

void PauseQueue::Clear()
{
    frozen.clear();
    deactivated.clear();
    commands.clear();
}

void PauseQueue::Forget(Entity entity)
{
    frozen.erase(entity);
    deactivated.erase(entity);
    std::erase_if(commands, [entity](const PauseCommand& command) { return command.entity == entity; });
}
