#pragma once
#include "game/flow/GameServices.h"
#include "tests/support/PhysicsWorld.h"
#include "tests/support/RenderWorld.h"

#include <memory>

// The engine's small test worlds with the game's answers installed, as the entry installs them:
// for tests where game behaviours meet the engine's picking, drawing or pausing.
struct GamePhysicsWorld : PhysicsWorld
{
    GamePhysicsWorld() { coordinator.UseGame(std::make_unique<GameServices>()); }
};

struct GameRenderWorld : RenderWorld
{
    GameRenderWorld() { coordinator.UseGame(std::make_unique<GameServices>()); }
};
