// Leaving out what later opaque rectangles cover never changes a pixel of a real level at the
// reference size: the Town Hall is entered twice, once with draws cut to what shows and once with
// every draw made whole, and once it is being played (rasterised small until then), the view is
// panned over its rooms at 1920 by 1080, the two pictures compared to the bit at every frame. The
// plays are the same frame for frame (fixed frames, one seeded generator), which the world's state
// at each look confirms, and the cut one writes fewer fragments.
#include "support/game/LevelGame.h"
#include "support/game/LevelPlayer.h"
#include "support/game/PlayHashes.h"

#include "engine/components/Transform.h"
#include "engine/renderer/sRendererSystem.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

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
    std::uint64_t fragments = 0;
};

Play PlayAndLook(bool cut)
{
    Play seen;
    const auto game = StartOnLevelSelect(ProgressUpTo(TownHall, true));
    game->coordinator->GetSystem<sRendererSystem>()->options.cutCoveredParts = cut;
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
    GLuint query = 0;
    glCreateQueries(GL_SAMPLES_PASSED, 1, &query);
    // The cursor at the top edge, then the left: the view pans up over the rooms and across them.
    for (int frame = 0; frame < 48; ++frame)
    {
        game->MoveCursor(frame < 24 ? Width / 2 : 0, frame < 24 ? 0 : Height / 2);
        glBeginQuery(GL_SAMPLES_PASSED, query);
        game->RunFrames(1);
        glEndQuery(GL_SAMPLES_PASSED);
        GLuint64 written = 0;
        glGetQueryObjectui64v(query, GL_QUERY_RESULT, &written);
        seen.fragments += written;
        seen.looks.push_back({PictureHash(0, 0, Width, Height), WorldHash(*game->coordinator)});
    }
    glDeleteQueries(1, &query);
    return seen;
}
}

TEST(CoveredPartsPlaythrough, TheTownHallLooksTheSameWithEveryDrawMadeWhole)
{
    const Play cut = PlayAndLook(true);
    if (::testing::Test::HasFailure())
        return;
    const Play whole = PlayAndLook(false);
    ASSERT_EQ(cut.looks.size(), whole.looks.size());
    int differing = 0;
    for (std::size_t i = 0; i < cut.looks.size(); ++i)
    {
        ASSERT_EQ(cut.looks[i].world, whole.looks[i].world) << "the two plays went apart by frame " << i;
        if (cut.looks[i].picture != whole.looks[i].picture && ++differing <= 5)
            ADD_FAILURE() << "frame " << i << ": the picture with draws cut to what shows differs";
    }
    EXPECT_EQ(differing, 0) << "of " << cut.looks.size() << " frames";
    EXPECT_LT(cut.fragments, whole.fragments);
    ::testing::Test::RecordProperty("fragments_cut", static_cast<int>(cut.fragments / cut.looks.size()));
    ::testing::Test::RecordProperty("fragments_whole", static_cast<int>(whole.fragments / whole.looks.size()));
}
