#pragma once
#include "engine/core/EngineTypes.h"

#include <string>

class Coordinator;

// Marks the entity whose behaviour or picture the engine is working on, so that an error about
// something it asked for (a texture, a font or a prefab that does not exist) can name the entity
// and the file it came from. Marks nest; one costs a few stores.
class EntityAtWork
{
public:
    EntityAtWork(Coordinator& coordinator, Entity entity);
    ~EntityAtWork();
    EntityAtWork(const EntityAtWork&) = delete;
    EntityAtWork& operator=(const EntityAtWork&) = delete;

    // "Asked for by <the marked entity as DescribeEntity gives it>"; "" when none is marked.
    static std::string AskedBy();
    // The marked entity as DescribeEntity gives it; "" when none is marked.
    static std::string Described();

private:
    Coordinator* previousCoordinator;
    Entity previousEntity;
};

// An entity as an error names it: `entity "Name" of scene <file>`, `entity "Name" of prefab
// "Prefab" in <file>`, or, for one the game made in code, `entity "Name"`. An entity without a
// name is named by its id.
std::string DescribeEntity(Coordinator& coordinator, Entity entity);
