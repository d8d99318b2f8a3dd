/*
 * Answers every game query with nothing: empty sound and system lists, false for each state
 * question, no camera behaviour and no screen element, and it does nothing when asked to register
 * behaviours or load stages.
 */
#include "engine/core/NoGame.h"

namespace
{
const std::set<std::string>& NoSystems()
{
    // A function-local static, so the returned reference stays valid for the program's whole life;
    // both system-set queries hand out this one empty set.
    static const std::set<std::string> none;
    return none;
}
}

void NoGame::RegisterBehaviours(sBehaviourSystem&) {}

void NoGame::LoadStagesFor(Coordinator&, const std::string&) {}

const std::vector<std::string>& NoGame::SoundsPlayed() const
{
    static const std::vector<std::string> none;
    return none;
}

const std::set<std::string>& NoGame::FrozenSystems() const
{
    return NoSystems();
}

const std::set<std::string>& NoGame::SystemsKeptActive() const
{
    return NoSystems();
}

bool NoGame::LevelLoaded() const
{
    return false;
}

bool NoGame::LevelPlaying() const
{
    return false;
}

bool NoGame::TransitionIdle() const
{
    return false;
}

CameraMotion NoGame::CameraMotionOf(Coordinator&, Entity) const
{
    return CameraMotion::NoCameraBehaviour;
}

bool NoGame::MouseTakenBySquad() const
{
    return false;
}

ScreenElementKind NoGame::ScreenElementOf(const IBehaviour&) const
{
    return ScreenElementKind::None;
}
