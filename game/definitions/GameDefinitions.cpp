/*
 * Holds the freeze and keep-active system-name sets as function-local statics, built on first call
 * and returned by reference afterwards.
 */
#include "game/definitions/GameDefinitions.h"

const std::set<std::string>& FreezeSystemSet()
{
    static const std::set<std::string> systems = {
        "class sPhysicsCollision", "class sPhysicsMovement", "class sAnimationSystem", "class sUIButtonSystem"};
    return systems;
}

const std::set<std::string>& KeepActiveSystemSet()
{
    static const std::set<std::string> systems = {"class sIdentifierSystem"};
    return systems;
}
