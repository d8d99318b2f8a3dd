// Putting the ground back from its kept picture never changes a pixel of a real level at the
// reference size: the Town Hall is entered twice, once with the picture kept and once with the
// ground drawn every frame, and once it is being played (rasterised small until then) the squad
// throws a grenade toward the zombies and fights where it stands, the view held still but for the
// explosion's shake, at 1920 by 1080. Every frame the two pictures are compared to the bit: the
// frames that put the ground back, those that draw again where the fire and the muzzle flashes
// change the light, and those of the shake. The plays are the same frame for frame (fixed frames,
// one seeded generator), which the world's state at each look confirms.
#include "support/game/LevelGame.h"
#include "support/game/LevelPlayer.h"
#include "support/game/PlayHashes.h"

#include "engine/renderer/sRendererSystem.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
constexpr int Width = 1920;
constexpr int Height = 1080;
constexpr int TownHall = 3;

struct Look
{
    std::uint64_t picture = 0;
    std::uint64_t world = 0;
};

struct Play
{
    std::vector<Look> looks;
    int putBack = 0;
    int drawnAgain = 0;
};

Play PlayAndLook(bool keep)
{
    Play seen;
    const auto game = StartOnLevelSelect(ProgressUpTo(TownHall, true));
    sRendererSystem* renderer = game->coordinator->GetSystem<sRendererSystem>();
    renderer->keepGround = keep;
    if (!EnterLevel(*game, Levels[TownHall]))
    {
        ADD_FAILURE() << Levels[TownHall].file << " did not load";
        return seen;
    }
    LevelPlayer player(*game);
    if (!player.WaitUntilPlaying())
    {
        ADD_FAILURE() << "the Town Hall was not played";
        return seen;
    }
    game->UseFramebuffer(Width, Height);
    game->afterFrame = nullptr;
    game->MoveCursor(Width / 2, Height / 2);
    player.SelectAll();
    const Vector2 squad = player.SquadCentre();
    const Vector2 pack = player.NearestPack();
    const float dx = pack.x - squad.x;
    const float dy = pack.y - squad.y;
    const float length = std::max(std::sqrt(dx * dx + dy * dy), 1.0f);
    player.AimThrow('Q', {squad.x + 300.0f * dx / length, squad.y + 300.0f * dy / length});
    player.ReleaseThrow();
    game->MoveCursor(Width / 2, Height / 2);
    for (int frame = 0; frame < 150; ++frame)
    {
        game->RunFrames(1);
        seen.looks.push_back({PictureHash(0, 0, Width, Height), WorldHash(*game->coordinator)});
        seen.putBack += renderer->GroundPutBack() ? 1 : 0;
        seen.drawnAgain += renderer->GroundBoxesDrawnAgain() > 0 ? 1 : 0;
    }
    return seen;
}
}

TEST(GroundPicturePlaythrough, TheTownHallLooksTheSameWithTheGroundDrawnEveryFrame)
{
    const Play kept = PlayAndLook(true);
    if (::testing::Test::HasFailure())
        return;
    const Play drawn = PlayAndLook(false);
    ASSERT_EQ(kept.looks.size(), drawn.looks.size());
    int differing = 0;
    for (std::size_t i = 0; i < kept.looks.size(); ++i)
    {
        ASSERT_EQ(kept.looks[i].world, drawn.looks[i].world) << "the two plays went apart by frame " << i;
        if (kept.looks[i].picture != drawn.looks[i].picture && ++differing <= 5)
            ADD_FAILURE() << "frame " << i << ": the picture with the ground put back differs";
    }
    EXPECT_EQ(differing, 0) << "of " << kept.looks.size() << " frames";
    EXPECT_GT(kept.putBack, 20) << "frames that put the ground back";
    EXPECT_EQ(drawn.putBack, 0);
    ::testing::Test::RecordProperty("frames_put_back", kept.putBack);
    ::testing::Test::RecordProperty("frames_drawn_again_in_part", kept.drawnAgain);
}
