#include "engine/core/EntityAtWork.h"

#include "engine/core/Coordinator.h"
#include "engine/core/Identifier.h"

namespace
{
struct Mark
{
    Coordinator* coordinator = nullptr;
    Entity entity = 0;
};

Mark& Current()
{
    static Mark mark;
    return mark;
}
}

EntityAtWork::EntityAtWork(Coordinator& coordinator, Entity entity)
    : previousCoordinator(Current().coordinator), previousEntity(Current().entity)
{
    Current() = Mark{&coordinator, entity};
}

EntityAtWork::~EntityAtWork()
{
    Current() = Mark{previousCoordinator, previousEntity};
}

std::string EntityAtWork::AskedBy()
{
    const Mark& mark = Current();
    if (mark.coordinator == nullptr)
        return "";
    return "Asked for by " + DescribeEntity(*mark.coordinator, mark.entity);
}

std::string DescribeEntity(Coordinator& coordinator, Entity entity)
{
    std::string text = "entity ";
    const Identifier* identifier = coordinator.IsAlive(entity) ? coordinator.GetComponent<Identifier>(entity) : nullptr;
    // A name too long to read is cut, so that the file after it still shows.
    constexpr std::size_t MostNameBytes = 80;
    if (identifier != nullptr && identifier->name.size() > MostNameBytes)
        text += "\"" + identifier->name.substr(0, MostNameBytes) + "...\" (a name of " +
                std::to_string(identifier->name.size()) + " bytes)";
    else if (identifier != nullptr && !identifier->name.empty())
        text += "\"" + identifier->name + "\"";
    else
        text += std::to_string(entity);
    if (entity < coordinator.EntityOrigins.size() && !coordinator.EntityOrigins[entity].empty())
        text += " of " + coordinator.EntityOrigins[entity];
    return text;
}
