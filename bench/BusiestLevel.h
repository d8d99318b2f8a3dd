#pragma once
// A real level played to its busiest, for the benchmarks that time it: the game started as the
// entry starts it with a clock that moves one fixed step per frame, reached through the level
// select as the player reaches a level, then every soldier made invulnerable with endless
// ammunition and explosives, every zombie made invulnerable, roused and sent after the nearest
// soldier, and a grenade or molotov thrown every 45 frames, so the squad shoots without pause
// while zombies claw at it and fire burns. The window is the caller's: the games draw into it.
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/core/FrameClock.h"
#include "engine/core/sIdentifierSystem.h"
#include "engine/platform/assets/ResourceManager.h"
#include "engine/platform/window/GlfwPlatform.h"
#include "engine/startup/GameStartUp.h"
#include "game/flow/GameServices.h"
#include "game/flow/PublishedInstances.h"
#include "game/flow/bGameLogic.h"
#include "game/squad/bAOEdamage.h"
#include "game/squad/bExplosives.h"
#include "game/squad/bPlayerBehaviour.h"
#include "game/squad/bZombieBehaviour.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace busiest
{
// The game started as the entry starts it on `startingScene`, its settings written into `folder`,
// with a clock that moves one fixed step per frame so every frame simulates exactly once.
class Game
{
public:
    Game(const std::filesystem::path& folder, const std::string& startingScene)
        : coordinator(std::make_unique<Coordinator>())
    {
        const std::filesystem::path settings = folder / "settings.json";
        std::ofstream(settings) << R"({ "wWidth": 1920, "wHeight": 1080, "StartingLevel": ")" << startingScene
                                << R"(", "PrefabJSON": "Resources/Prefab.json", "PeformanceOutput": false,
                                      "EnableFullScreen": false, "Mute": true })";
        // On the GLFW platform, as the entry installs it.
        InstallGlfwPlatform();
        coordinator->UseGame(std::make_unique<GameServices>());
        RegisterEngine(*coordinator);
        // A game that cannot start (its settings folder held by another game) measures nothing.
        if (!StartGame(*coordinator, {settings, false}))
            throw std::runtime_error("the game on " + startingScene + " did not start");
    }
    ~Game() { coordinator->ShutDown(); }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The clock moves one fixed step (the frame's update is the caller's).
    void Tick()
    {
        clock.Tick(now, *coordinator);
        now += FrameClock::FixedStep;
    }

    void Frame()
    {
        Tick();
        coordinator->Update();
    }

    std::unique_ptr<Coordinator> coordinator;

private:
    FrameClock clock;
    double now = 1.0;
};

inline std::vector<Entity> Tagged(Coordinator& c, const std::string& tag)
{
    const std::set<Entity> found = c.GetSystem<sIdentifierSystem>()->FindEntitiesWithTag(c, tag);
    return {found.begin(), found.end()};
}

inline Vector2 PositionOf(Coordinator& c, Entity entity)
{
    const Transform* place = c.GetComponent<Transform>(entity);
    return place != nullptr ? place->position : Vector2{};
}

inline float Distance(Vector2 a, Vector2 b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// What a busy frame holds.
struct Crowd
{
    int hunting = 0;
    int shooting = 0;
    int explosives = 0;
    int areas = 0;
    int entities = 0;
};

// The level at its busiest, and kept there.
class Battle
{
public:
    explicit Battle(Game& game) : game(game) {}

    // Everyone made tireless and every zombie sent at the nearest soldier.
    void Rouse()
    {
        Coordinator& c = *game.coordinator;
        for (Entity soldier : Tagged(c, "PLAYER"))
            if (const auto behaviour = c.GetBehaviourAs<bPlayerBehaviour>(soldier))
            {
                behaviour->Invulnerable = true;
                behaviour->WeaponStats.InfiniteAmmo = true;
                behaviour->InfiniteExplosives = true;
                soldiers.push_back(soldier);
            }
        for (Entity zombie : Tagged(c, "ENEMY"))
            if (const auto behaviour = c.GetBehaviourAs<bCharacterBehaviour>(zombie))
            {
                behaviour->Invulnerable = true;
                behaviour->TriggerRange = 100000.0f;
                if (const auto plain = std::dynamic_pointer_cast<bZombieBehaviour>(behaviour))
                {
                    plain->Target = Nearest(soldiers, PositionOf(c, zombie));
                    plain->ZombieState = bZombieBehaviour::StateChasing;
                }
            }
    }

    // Every 45 frames the next soldier throws, grenades and molotovs in turn, at the zombie
    // nearest to it (at most 600 units away along its way).
    void Frame()
    {
        Coordinator& c = *game.coordinator;
        if (++frame % 45 == 0 && !soldiers.empty())
        {
            const Entity thrower = soldiers[throws % soldiers.size()];
            const auto behaviour = c.GetBehaviourAs<bPlayerBehaviour>(thrower);
            const Vector2 from = PositionOf(c, thrower);
            const Entity aim = Nearest(Tagged(c, "ENEMY"), from);
            if (behaviour != nullptr && behaviour->active && aim != NO_ENTITY)
            {
                Vector2 to = PositionOf(c, aim);
                const float distance = Distance(from, to);
                if (distance > 600.0f)
                    to = {from.x + (to.x - from.x) / distance * 600.0f, from.y + (to.y - from.y) / distance * 600.0f};
                behaviour->Throw(c, throws % 2 == 0 ? "Grenade" : "Molotov", std::min(distance, 600.0f), {to}, {});
            }
            ++throws;
        }
        game.Frame();
    }

    Crowd Count() const
    {
        Coordinator& c = *game.coordinator;
        Crowd crowd;
        crowd.entities = c.EntityManager.LivingCount();
        for (Entity zombie : Tagged(c, "ENEMY"))
            if (const auto plain = c.GetBehaviourAs<bZombieBehaviour>(zombie))
                crowd.hunting += plain->ZombieState == bZombieBehaviour::StateChasing ||
                                 plain->ZombieState == bZombieBehaviour::StateAttacking;
            else if (c.GetBehaviourAs<bCharacterBehaviour>(zombie) != nullptr)
                ++crowd.hunting;
        for (Entity soldier : soldiers)
            if (const auto behaviour = c.GetBehaviourAs<bPlayerBehaviour>(soldier))
                crowd.shooting += behaviour->ActionState == bPlayerBehaviour::ActionShooting;
        for (std::size_t id = 0; id < MAX_ENTITIES; ++id)
        {
            const Entity entity = static_cast<Entity>(id);
            if (!c.IsAlive(entity))
                continue;
            crowd.explosives += c.GetBehaviourAs<bExplosives>(entity) != nullptr;
            crowd.areas += c.GetBehaviourAs<bAOEdamage>(entity) != nullptr;
        }
        return crowd;
    }

private:
    Entity Nearest(const std::vector<Entity>& among, Vector2 point) const
    {
        Entity nearest = NO_ENTITY;
        float best = std::numeric_limits<float>::max();
        for (Entity entity : among)
            if (const float distance = Distance(PositionOf(*game.coordinator, entity), point); distance < best)
            {
                best = distance;
                nearest = entity;
            }
        return nearest;
    }

    Game& game;
    std::vector<Entity> soldiers;
    int frame = 0;
    std::size_t throws = 0;
};

// The level as the player reaches it: through the level select (the second stage loaded on the
// way there), which asks for the third stage as it leaves for the level.
inline std::unique_ptr<Game> LevelGame(const std::filesystem::path& folder, const std::string& level)
{
    auto game = std::make_unique<Game>(folder, "Resources/LogoScene.json");
    Coordinator& c = *game->coordinator;
    c.ResourceManager.LoadStage2(c);
    c.PendingScene = "Resources/LevelSelect.json";
    game->Frame();
    game->Frame();
    c.ResourceManager.LoadStage3(c);
    c.PendingScene = level;
    game->Frame();
    return game;
}

// The opening plays out (the intro pan and titles), then the crowd is roused and given four
// seconds to close in: the level at its busiest.
inline void PlayToBusiest(Game& game, Battle& battle)
{
    for (int i = 0; i < 1200; ++i)
    {
        game.Frame();
        if (GameLogicInstance() != nullptr && GameLogicInstance()->CurrentState == GameState::Playing)
            break;
    }
    if (GameLogicInstance() != nullptr && GameLogicInstance()->CurrentState == GameState::Deploy)
        GameLogicInstance()->SetState(GameState::Playing);
    battle.Rouse();
    for (int i = 0; i < 240; ++i)
        battle.Frame();
}
}
