/*
 * Tests the behaviour system in a CoreWorld, using a recording behaviour that writes each hook
 * call to a journal as "Hook id". The tests cover several points. Loading a scene wakes every
 * behaviour, then starts every one, in id order. A behaviour added during Awake waits for the
 * first pass or the next update; one added during play is woken and started before its data is
 * read. Paused and awoken states are skipped. Lookups and misuse raise named assert messages.
 * Unloading, and destruction queued through the coordinator, drop behaviours.
 */
#include "support/AssertCapture.h"
#include "support/CoreWorld.h"
#include "support/RecordingBehaviour.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

namespace
{
const std::string Recording = "class RecordingBehaviour";

// SetUp points the journal at this fixture's vector and registers the recording type once;
// TearDown detaches the journal so no later test writes into a dead vector.
struct BehaviourSystemTest : testing::Test
{
    CoreWorld world;
    Coordinator& coordinator = world.coordinator;
    sBehaviourSystem& system = *world.behaviours;
    std::vector<std::string> journal;

    void SetUp() override
    {
        RecordingBehaviour::Journal() = &journal;
        system.RegisterBehaviour<RecordingBehaviour>();
    }
    void TearDown() override { RecordingBehaviour::Journal() = nullptr; }

    // Creates entities up to and including id and attaches a recording behaviour to id.
    RecordingBehaviour& Attach(Entity id)
    {
        // Attach(9) on an empty world creates ten entities; a later Attach(2) creates none.
        while (coordinator.EntityManager.LivingCount() <= id)
            coordinator.CreateEntity();
        auto added = system.AddBehaviour(Recording, id, coordinator);
        // A reference dynamic_cast throws std::bad_cast if the added behaviour is of another type.
        auto& behaviour = dynamic_cast<RecordingBehaviour&>(*added);
        behaviour.Deserialize(rapidjson::Value()); // the loader reads the JSON after adding
        return behaviour;
    }
};
}

TEST_F(BehaviourSystemTest, SceneLoadWakesAllBeforeStartingAnyThenUpdatesInIdOrder)
{
    // Attached out of id order; clearing the journal drops their Deserialize entries.
    Attach(9);
    Attach(2);
    Attach(5);
    journal.clear();

    system.OnSceneLoaded(coordinator);
    // Hooks run in id order, not in the order the behaviours were attached.
    EXPECT_THAT(journal, ElementsAre("Awake 2", "Awake 5", "Awake 9", "Start 2", "Start 5", "Start 9"));
    EXPECT_TRUE(system.Started());

    journal.clear();
    system.Update(coordinator);
    EXPECT_THAT(journal, ElementsAre("Update 2", "Update 5", "Update 9"));
}

TEST_F(BehaviourSystemTest, BehavioursSpawnedDuringAwakeFollowTheWakingPasses)
{
    RecordingBehaviour& spawner = Attach(5);
    spawner.onAwake = [&](Coordinator&) {
        // Both are read at once, since the scene has not started, and 7 (above 5) is woken in the
        // same pass while 3 is not.
        Attach(7); // above: woken later in the same first pass
        Attach(3); // below: the first pass is past it
    };
    journal.clear();
    system.OnSceneLoaded(coordinator);
    EXPECT_THAT(journal, ElementsAre("Awake 5", "Deserialize 7", "Deserialize 3", "Awake 7", "Start 5", "Start 7"));

    journal.clear();
    system.Update(coordinator);
    // The first update wakes and starts 3 before running any Update.
    EXPECT_THAT(journal, ElementsAre("Awake 3", "Start 3", "Update 3", "Update 5", "Update 7"));
}

TEST_F(BehaviourSystemTest, BehaviourAddedDuringPlayStartsBeforeItsDataAndUpdatesOnlyAboveTheCurrentId)
{
    RecordingBehaviour& spawner = Attach(5);
    system.OnSceneLoaded(coordinator);
    spawner.onUpdate = [&](Coordinator&) {
        Attach(8);
        Attach(1);
    };
    journal.clear();
    system.Update(coordinator);
    // Once the scene has started, AddBehaviour wakes and starts the new behaviour before Attach
    // reads its data. In the same pass, 8 updates because it lies above the current id 5; 1 lies
    // below and waits for the next update.
    EXPECT_THAT(journal, ElementsAre("Update 5", "Awake 8", "Start 8", "Deserialize 8", "Awake 1", "Start 1",
                                     "Deserialize 1", "Update 8"));
    std::shared_ptr<IBehaviour> late;
    ASSERT_TRUE(system.GetBehaviour(1, late));
    EXPECT_EQ(late->state, BehaviourRunning);

    journal.clear();
    system.Update(coordinator);
    EXPECT_THAT(journal, ElementsAre("Update 1", "Update 5", "Update 8"));
}

TEST_F(BehaviourSystemTest, PausedAndAwokenBehavioursAreSkipped)
{
    Attach(1);
    Attach(2);
    Attach(3);
    system.OnSceneLoaded(coordinator);
    std::shared_ptr<IBehaviour> paused, awoken;
    system.GetBehaviour(1, paused);
    system.GetBehaviour(3, awoken);
    // Only running behaviours update: 1 stays paused and 3 is not started again.
    paused->state = BehaviourPaused;
    awoken->state = BehaviourAwoken;
    journal.clear();
    system.Update(coordinator);
    EXPECT_THAT(journal, ElementsAre("Update 2"));
    EXPECT_EQ(paused->state, BehaviourPaused) << "never re-awoken";
}

TEST_F(BehaviourSystemTest, EmptySceneStillStartsSoLaterBehavioursWakeAtOnce)
{
    // Even with nothing to wake, the system counts as started, so a later addition is woken and
    // started at once.
    system.OnSceneLoaded(coordinator);
    EXPECT_TRUE(system.Started());
    journal.clear();
    Attach(0);
    EXPECT_THAT(journal, ElementsAre("Awake 0", "Start 0", "Deserialize 0"));
}

TEST_F(BehaviourSystemTest, LookupsAndErrors)
{
    RecordingBehaviour& first = Attach(4);
    EXPECT_EQ(first.entity, 4);
    EXPECT_TRUE(first.active);
    EXPECT_TRUE(first.inSystems);
    EXPECT_EQ(first.boundEntity, NO_ENTITY);

    // A miss leaves the output pointer as it was, whether through the system or through the
    // coordinator with NO_ENTITY.
    std::shared_ptr<IBehaviour> found = std::make_shared<RecordingBehaviour>();
    const IBehaviour* before = found.get();
    EXPECT_FALSE(system.GetBehaviour(3, found));
    EXPECT_FALSE(coordinator.GetBehaviour(NO_ENTITY, found));
    EXPECT_EQ(found.get(), before) << "the output is untouched";
    system.RemoveBehaviour(3); // nothing there: nothing happens
    EXPECT_EQ(system.Behaviours().size(), 1u);
    EXPECT_EQ(coordinator.GetBehaviourAs<RecordingBehaviour>(4).get(), &first);

    EXPECT_EQ(AssertMessageOf([&] { system.RegisterBehaviour<RecordingBehaviour>(); }),
              "Double Registration of class RecordingBehaviour");
    EXPECT_EQ(AssertMessageOf([&] { system.AddBehaviour("class Nobody", 5, coordinator); }),
              "ADDING BEHAVIOUR OF TYPE : class Nobody WHEN IT WAS NOT REGISTERED");
    // Type names must carry the "class " prefix; a bare name is not found.
    EXPECT_EQ(AssertMessageOf([&] { system.AddBehaviour("RecordingBehaviour", 5, coordinator); }),
              "ADDING BEHAVIOUR OF TYPE : RecordingBehaviour WHEN IT WAS NOT REGISTERED")
        << "scene names get the prefix from the loader";
    // An entity holds at most one behaviour.
    EXPECT_EQ(AssertMessageOf([&] { system.AddBehaviour(Recording, 4, coordinator); }),
              "BEHAVIOUR \"class RecordingBehaviour\" CANNOT BE ATTACHED, EID : 4 ALREADY HAS A BEHAVIOUR");
}

TEST_F(BehaviourSystemTest, SceneUnloadRunsHooksOnlyAfterALoadedSceneButAlwaysDropsAndResets)
{
    // Runs with and without a loaded scene. The second pass reattaches to entities 6 and 2, which
    // still exist.
    for (bool sceneWasLoaded : {true, false})
    {
        SCOPED_TRACE(sceneWasLoaded);
        Attach(6);
        Attach(2);
        system.OnSceneLoaded(coordinator);
        // Puts 6 in the system's entity set so the test can see that unloading empties it.
        system.entities.insert(6);
        journal.clear();

        system.UnloadScene(coordinator, sceneWasLoaded);
        std::vector<std::string> destroyed = journal;
        if (sceneWasLoaded)
        {
            ASSERT_GE(journal.size(), 2u);
            // Unload hooks run in id order, before any destruction; the Destroyed entries come in
            // no fixed order.
            EXPECT_THAT(std::vector<std::string>(journal.begin(), journal.begin() + 2), ElementsAre("Unload 2", "Unload 6"));
            destroyed.erase(destroyed.begin(), destroyed.begin() + 2);
        }
        EXPECT_THAT(destroyed, testing::UnorderedElementsAre("Destroyed 2", "Destroyed 6"));
        EXPECT_TRUE(system.Behaviours().empty());
        EXPECT_TRUE(system.entities.empty());
        EXPECT_FALSE(system.Started());
    }
}

TEST_F(BehaviourSystemTest, CoordinatorResolvesTheSystemOnceAndAssertsWithoutOne)
{
    Coordinator bare;
    std::shared_ptr<IBehaviour> out;
    EXPECT_EQ(AssertMessageOf([&] { bare.GetBehaviour(0, out); }), "BEHAVIOUR SYSTEM NOT REGISTERED");
    // The world's coordinator has no cached system until ResolveBehaviourSystem is called.
    EXPECT_EQ(coordinator.BehaviourSystem, nullptr);
    coordinator.ResolveBehaviourSystem();
    EXPECT_EQ(coordinator.BehaviourSystem, &system);
}

TEST_F(BehaviourSystemTest, DestructionDropsTheBehaviourWithoutAnyHook)
{
    RecordingBehaviour& doomed = Attach(1);
    system.OnSceneLoaded(coordinator);
    EXPECT_EQ(coordinator.GetInspectables(1).size(), 1u) << "the behaviour's inspector is listed";
    EXPECT_EQ(coordinator.GetInspectables(1).front(), static_cast<IInspector*>(&doomed));
    journal.clear();

    // DestroyEntity only queues, so the update still reaches 1. ProcessDestroyedEntities then
    // destroys it without any Unload entry and clears both its behaviour and its inspectables.
    coordinator.DestroyEntity(1);
    system.Update(coordinator);
    EXPECT_THAT(journal, ElementsAre("Update 1")) << "still alive until processed";
    journal.clear();
    coordinator.ProcessDestroyedEntities();
    EXPECT_THAT(journal, ElementsAre("Destroyed 1"));
    std::shared_ptr<IBehaviour> gone;
    EXPECT_FALSE(coordinator.GetBehaviour(1, gone));
    EXPECT_TRUE(coordinator.GetInspectables(1).empty());
}

TEST_F(BehaviourSystemTest, ADestructorQueuingAnotherEntityIsProcessedInTheSameCall)
{
    RecordingBehaviour& first = Attach(0);
    RecordingBehaviour& second = Attach(1);
    Attach(2);
    // 0's destruction queues 2 while the queue is being processed, and 1 queues itself again. The
    // call handles all three, each once, and ends with an empty queue and ids 0, 1 and 2 freed in
    // order.
    first.onDestroy = [&] { coordinator.DestroyEntity(2); };
    second.onDestroy = [&] { coordinator.DestroyEntity(1); }; // itself: already queued
    journal.clear();

    coordinator.DestroyEntity(0);
    coordinator.DestroyEntity(1);
    coordinator.ProcessDestroyedEntities();
    EXPECT_THAT(journal, ElementsAre("Destroyed 0", "Destroyed 1", "Destroyed 2"));
    EXPECT_TRUE(coordinator.PendingDestroy.empty());
    EXPECT_TRUE(system.Behaviours().empty());
    EXPECT_EQ(coordinator.EntityManager.LivingCount(), 0);
    EXPECT_THAT(coordinator.EntityManager.FreeIds(), ElementsAre(0, 1, 2));
}
