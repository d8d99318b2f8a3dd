/*
 * Tests that a one-shot effect plays its animation clip and then removes itself. They also test
 * that when the effect's first tag is "AMBIENTLIGHT", finishing the clip refills the lighting
 * system's ambient light list within the effect's own Update. Both tests spawn effect 7 at (300,
 * 300) in the same fixture and drive frames or Update calls directly.
 */
#include "support/game/FlowFixtureGame.h"

#include "engine/components/Animation.h"
#include "engine/components/Lighting.h"
#include "engine/components/Transform.h"
#include "engine/core/Identifier.h"
#include "engine/core/sIdentifierSystem.h"
#include "engine/renderer/sLightingSystem.h"
#include "engine/systems/OneShotEffects.h"
#include "game/flow/bOneShot.h"

#include <gtest/gtest.h>

#include <algorithm>

// An explosion spawned as the game spawns it plays its clip and then removes itself.
TEST(OneShot, TheEffectRemovesItselfAfterItsClip)
{
    auto game = FlowFixtureGame("OneShots.json", true);
    Coordinator& coordinator = *game->coordinator;
    const Entity effect = SpawnOneShot(7, coordinator, {300.0f, 300.0f});
    const auto oneShot = coordinator.GetBehaviourAs<bOneShot>(effect);
    ASSERT_TRUE(oneShot);
    // After three frames the clip has not ended, so the effect is alive and not yet queued.
    game->RunFrames(3);
    ASSERT_TRUE(coordinator.IsAlive(effect)) << "the clip is still playing";
    EXPECT_FALSE(oneShot->DestroyQueued);
    // The 600-frame cap makes a clip that never ends fail the test instead of hanging it.
    for (int frame = 0; frame < 600 && coordinator.IsAlive(effect); ++frame)
        game->RunFrames(1);
    EXPECT_FALSE(coordinator.IsAlive(effect)) << "gone after its clip";
    EXPECT_TRUE(oneShot->DestroyQueued);
}

// The moment the clip ends: the effect is queued once, and when its first tag is "AMBIENTLIGHT"
// the light lists are rebuilt at once, before the frame's destruction pass rebuilds them anyway.
TEST(OneShot, AnAmbientLightEffectRefreshesTheLightListsAtOnce)
{
    const struct
    {
        const char* what;
        std::vector<std::string> tags;
        bool refreshes;
    } cases[] = {
        {"an ambient light", {"AMBIENTLIGHT", "ANIMATED", "ONESHOT"}, true},
        {"a light only in second place", {"ANIMATED", "AMBIENTLIGHT", "ONESHOT"}, false},
        {"no tags", {}, false},
    };
    auto game = FlowFixtureGame("OneShots.json", true);
    Coordinator& coordinator = *game->coordinator;
    auto* lights = coordinator.GetSystem<sLightingSystem>();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Entity effect = SpawnOneShot(7, coordinator, {300.0f, 300.0f});
        // One frame runs before the tags and the finished flag are overwritten, so the spawn's own
        // setup cannot undo them.
        game->RunFrames(1);
        coordinator.GetComponent<Identifier>(effect)->tags = c.tags;
        coordinator.GetComponent<Animation>(effect)->finished = true;
        const auto oneShot = coordinator.GetBehaviourAs<bOneShot>(effect);
        // Emptying the list means any light found afterwards was added by Update, before the
        // frame's destruction pass.
        lights->ambientLights.clear();

        // Update runs twice so the count of 1 below proves a second call does not queue the effect
        // again.
        oneShot->Update(coordinator);
        oneShot->Update(coordinator);
        EXPECT_EQ(std::count(coordinator.PendingDestroy.begin(), coordinator.PendingDestroy.end(), effect), 1);
        EXPECT_EQ(!lights->ambientLights.empty(), c.refreshes);
        game->RunFrames(1);
        EXPECT_FALSE(coordinator.IsAlive(effect));
    }
}
