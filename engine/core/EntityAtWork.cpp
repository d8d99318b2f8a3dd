/*
 * Keeps one process-wide mark of the coordinator and entity at work, so error text can name that
 * entity. Each EntityAtWork saves the mark it replaces and restores it when destroyed, so nested
 * scopes must end in reverse order. AskedBy and Described are empty while no mark is set.
 */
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

std::string EntityAtWork::Described()
{
    const Mark& mark = Current();
    return mark.coordinator == nullptr ? std::string() : DescribeEntity(*mark.coordinator, mark.entity);
}

std::string DescribeEntity(Coordinator& coordinator, Entity entity)
{
    std::string text = "entity ";
    // A dead id is treated as nameless, so its number is shown instead.
    const Identifier* identifier = coordinator.IsAlive(entity) ? coordinator.GetComponent<Identifier>(entity) : nullptr;
    // A name too long to read is cut between characters, so that the file after it still shows.
    constexpr std::size_t MostNameCharacters = 80;
    std::size_t characters = 0;
    std::size_t cut = 0;
    if (identifier != nullptr)
    {
        for (std::size_t i = 0; i < identifier->name.size(); ++i)
        {
            // Bytes of the form 10xxxxxx continue a UTF-8 character, so only lead bytes are
            // counted as characters.
            if ((static_cast<unsigned char>(identifier->name[i]) & 0xC0) == 0x80)
                continue;
            // Records the byte where the 81st character starts: a 100-character ASCII name gives
            // cut 80 and characters 100.
            if (characters == MostNameCharacters)
                cut = i;
            ++characters;
        }
    }
    if (characters > MostNameCharacters)
        text.append("\"").append(identifier->name, 0, cut).append("\xE2\x80\xA6\" (a name of ")
            .append(std::to_string(characters)).append(" characters)");
    else if (identifier != nullptr && !identifier->name.empty())
        text += "\"" + identifier->name + "\"";
    else
        text += std::to_string(entity);
    if (entity < coordinator.EntityOrigins.size() && !coordinator.EntityOrigins[entity].empty())
        text += " of " + coordinator.EntityOrigins[entity];
    return text;
}
