// The characters' sight looks only near its shape and must answer as the whole-band walk did: a
// stretch of the Town Hall's hunt (soldiers shooting and throwing, plain zombies, chargers and
// spitters choosing their soldiers) is played once with each, and every frame the two plays must
// agree on where everything stands and on every character's target.
#include "support/game/LevelGame.h"
#include "support/game/LevelPlayer.h"

#include "engine/components/Transform.h"
#include "game/squad/LineOfSight.h"
#include "game/squad/bChargerZombie.h"
#include "game/squad/bPlayerBehaviour.h"
#include "game/squad/bSpitterZombie.h"
#include "game/squad/bZombieBehaviour.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace
{
// Frames of the hunt compared: long enough for the pack to close in and be shot at.
constexpr int HuntFrames = 600;

// Where everything stands and whom every character has in its sights, in one frame.
struct Frame
{
    std::vector<unsigned char> places;
    std::vector<Entity> targets;
    bool operator==(const Frame&) const = default;
};

Frame Record(Coordinator& coordinator)
{
    Frame frame;
    auto& transforms = coordinator.ComponentManager.GetContainer<Transform>();
    for (Entity entity = 0; entity < MAX_ENTITIES; ++entity)
    {
        const Transform* transform = transforms.Find(entity);
        if (transform == nullptr)
            continue;
        const auto* bytes = reinterpret_cast<const unsigned char*>(&transform->position);
        frame.places.insert(frame.places.end(), bytes, bytes + sizeof(transform->position));
        if (auto zombie = coordinator.GetBehaviourAs<bZombieBehaviour>(entity))
            frame.targets.push_back(zombie->Target);
        else if (auto charger = coordinator.GetBehaviourAs<bChargerZombie>(entity))
            frame.targets.push_back(charger->Target);
        else if (auto spitter = coordinator.GetBehaviourAs<bSpitterZombie>(entity))
            frame.targets.push_back(spitter->Target);
        else if (auto soldier = coordinator.GetBehaviourAs<bPlayerBehaviour>(entity))
            frame.targets.push_back(soldier->Target);
    }
    return frame;
}

std::vector<Frame> PlayTheHunt(bool wholeBands)
{
    SightQueriesWalkWholeBands() = wholeBands;
    std::vector<Frame> frames;
    const auto game = StartOnLevelSelect(ProgressUpTo(3, true));
    if (!EnterLevel(*game, Levels[3]))
    {
        ADD_FAILURE() << Levels[3].file << " did not load";
        SightQueriesWalkWholeBands() = false;
        return frames;
    }
    LevelPlayer player(*game);
    EXPECT_TRUE(player.WaitUntilPlaying());
    const std::function<void()> finish = game->afterFrame;
    game->afterFrame = [&] {
        if (finish)
            finish();
        frames.push_back(Record(*game->coordinator));
    };
    player.HuntZombies(HuntFrames, {}, true);
    game->afterFrame = finish;
    SightQueriesWalkWholeBands() = false;
    return frames;
}
}

TEST(SightPlaythrough, TheTownHallsHuntGoesAsWithTheWholeBandWalk)
{
    const std::vector<Frame> near = PlayTheHunt(false);
    const std::vector<Frame> whole = PlayTheHunt(true);
    ASSERT_EQ(near.size(), whole.size()) << "the two plays went apart";
    ASSERT_GT(near.size(), 100u);
    for (std::size_t i = 0; i < near.size(); ++i)
        ASSERT_TRUE(near[i] == whole[i]) << "the two plays went apart at frame " << i << " of the hunt";
    int aimed = 0;
    for (const Frame& frame : near)
        for (Entity target : frame.targets)
            aimed += target != NO_ENTITY;
    EXPECT_GT(aimed, 0) << "nobody chose anybody: the stretch shows nothing";
}
