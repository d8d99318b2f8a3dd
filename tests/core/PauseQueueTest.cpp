/*
 * Exercises PauseQueue. Freeze, Unfreeze, Deactivate and Reactivate only queue commands. Apply
 * carries them out: it removes an entity from systems, stashes which ones it left and pauses its
 * behaviour, or rejoins from the stash and resumes the behaviour. The installed game supplies
 * which systems a freeze removes and which a deactivation keeps, read at each call. The fixture
 * runs a CoreWorld with three do-nothing systems under real registry names. Actor puts an entity
 * into each of them plus the identifier system, so membership checks start from four systems.
 */
#include "engine/components/PhysicsCollision.h"
#include "support/CoreWorld.h"
#include "support/RecordingBehaviour.h"
#include "support/StandInGame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::UnorderedElementsAre;

namespace
{
// Stand-ins that carry the registry names of the real systems; their passes do nothing.
struct FakeCollision : sSystemBase
{
    // Only ClassName matters: it yields the registry name class sPhysicsCollision that the game's
    // frozen set lists.
    static constexpr const char* ClassName = "sPhysicsCollision";
    void Update(Coordinator&) override {}
};
struct FakeAnimation : sSystemBase
{
    static constexpr const char* ClassName = "sAnimationSystem";
    void Update(Coordinator&) override {}
};
struct FakeRenderer : sSystemBase
{
    static constexpr const char* ClassName = "sRendererSystem";
    void Update(Coordinator&) override {}
};

const std::string Collision = "class sPhysicsCollision";
const std::string Animation = "class sAnimationSystem";
const std::string Renderer = "class sRendererSystem";
const std::string Names = "class sIdentifierSystem";

struct PauseQueueTest : testing::Test
{
    CoreWorld world;
    Coordinator& coordinator = world.coordinator;
    PauseQueue& queue = coordinator.PauseQueue;
    std::vector<std::string> journal;
    StandInGame* game = nullptr;

    void SetUp() override
    {
        // The game's own sets: a frozen entity stands still but stays drawn and named.
        auto services = std::make_unique<StandInGame>();
        // Of these four, only collision and animation are registered here, so freezing an Actor
        // touches two systems.
        services->frozenSystems = {"class sPhysicsCollision", "class sPhysicsMovement", "class sAnimationSystem",
                                   "class sUIButtonSystem"};
        // Keeping the identifier system through a deactivation leaves the entity findable by name.
        services->keptSystems = {Names};
        game = services.get();
        coordinator.UseGame(std::move(services));
        RecordingBehaviour::Journal() = &journal;
        world.behaviours->RegisterBehaviour<RecordingBehaviour>();
        coordinator.SystemManager.RegisterSystem<FakeCollision>();
        // Collision requires PhysicsCollision; the resume test clears that bit to show a system is
        // rejoined only while the signature still fits.
        coordinator.SystemManager.SetSignature<FakeCollision>(
            coordinator.ComponentManager.GetComponentType<PhysicsCollision>());
        coordinator.SystemManager.RegisterSystem<FakeAnimation>();
        coordinator.SystemManager.RegisterSystem<FakeRenderer>();
    }
    // The journal is a fixture member, so the shared pointer must not outlive the fixture.
    void TearDown() override { RecordingBehaviour::Journal() = nullptr; }

    // A named entity with a collider, in every system, with a behaviour not yet awoken.
    Entity Actor(const std::string& name)
    {
        const Entity entity = world.Named(name);
        coordinator.AddComponent<PhysicsCollision>(entity);
        for (const std::string& system : {Collision, Animation, Renderer})
            coordinator.AddEntityToSystemByName(entity, system);
        // Added but not awoken: the behaviour stays BehaviourCreated until something starts it.
        world.behaviours->AddBehaviour("class RecordingBehaviour", entity, coordinator);
        return entity;
    }
    BehaviourState StateOf(Entity entity)
    {
        std::shared_ptr<IBehaviour> behaviour;
        // An entity with no behaviour also reads as BehaviourCreated.
        return coordinator.GetBehaviour(entity, behaviour) ? behaviour->state : BehaviourCreated;
    }
    std::vector<std::string> Systems(Entity entity) { return coordinator.GetSystemsOfEntity(entity); }
};
}

TEST_F(PauseQueueTest, FreezeThenUnfreezeInOneFrameRestoresAndRunsTheBehaviour)
{
    const Entity e = Actor("Crate");
    queue.Freeze(e, coordinator);
    queue.Unfreeze(e);
    // Queued commands change no membership until Apply.
    EXPECT_THAT(Systems(e), UnorderedElementsAre(Names, Collision, Animation, Renderer)) << "nothing before Apply";

    queue.Apply(coordinator);
    EXPECT_THAT(Systems(e), UnorderedElementsAre(Names, Collision, Animation, Renderer));
    EXPECT_EQ(StateOf(e), BehaviourRunning);
    EXPECT_THAT(journal, ElementsAre("Awake 0", "Start 0")) << "a pause gives an unstarted behaviour its start";
    EXPECT_TRUE(queue.Frozen().empty());
    EXPECT_TRUE(queue.Commands().empty());
}

TEST_F(PauseQueueTest, FreezeLeavesOnlyTheFreezeSystemsAndPausesTheBehaviour)
{
    const Entity e = Actor("Crate");
    queue.Freeze(e, coordinator);
    queue.Apply(coordinator);
    EXPECT_THAT(Systems(e), UnorderedElementsAre(Names, Renderer)) << "still drawn and named";
    EXPECT_EQ(StateOf(e), BehaviourPaused);

    queue.Freeze(e, coordinator);
    // After Apply the entity is in no freeze system, so a second Freeze queues nothing.
    EXPECT_TRUE(queue.Commands().empty()) << "already out of every freeze system";

    const Entity plain = world.Named("Sign");
    coordinator.AddEntityToSystemByName(plain, Renderer);
    queue.Freeze(plain, coordinator);
    // Sign is only in the renderer and identifier systems, and neither is in the frozen set.
    EXPECT_TRUE(queue.Commands().empty());
}

TEST_F(PauseQueueTest, DeactivateKeepsTheIdentifierSystemAndReactivateRestoresExactly)
{
    const Entity e = Actor("Door");
    queue.Freeze(e, coordinator);
    queue.Apply(coordinator);
    queue.Deactivate(e, coordinator);
    queue.Apply(coordinator);
    // Deactivation takes the renderer, the one system freezing left besides the kept identifier
    // system.
    EXPECT_THAT(Systems(e), ElementsAre(Names));
    EXPECT_EQ(world.names->FindEntityByName(coordinator, "Door"), std::make_pair(true, e)) << "still findable";

    queue.Reactivate(e);
    queue.Apply(coordinator);
    // Reactivate returns only what deactivation removed; the frozen systems wait for Unfreeze.
    EXPECT_THAT(Systems(e), UnorderedElementsAre(Names, Renderer)) << "only what deactivation removed";
    queue.Unfreeze(e);
    queue.Apply(coordinator);
    EXPECT_THAT(Systems(e), UnorderedElementsAre(Names, Collision, Animation, Renderer));

    const Entity nameOnly = world.Named("Label");
    queue.Deactivate(nameOnly, coordinator);
    // Label is only in the kept identifier system, so nothing is removed and nothing stashed.
    EXPECT_TRUE(queue.Commands().empty());
    queue.Reactivate(nameOnly);
    EXPECT_TRUE(queue.Commands().empty()) << "never paused: nothing to resume";
}

TEST_F(PauseQueueTest, DoubleFreezeBeforeApplyDuplicatesAndOneUnfreezeResumesEach)
{
    const Entity e = Actor("Crate");
    queue.Freeze(e, coordinator);
    queue.Freeze(e, coordinator);
    // Each Freeze before Apply queues one command per freeze system the entity is still in,
    // collision and animation: 2 + 2 = 4 commands and 4 stash entries.
    EXPECT_EQ(queue.Commands().size(), 4u);
    EXPECT_EQ(queue.Frozen().size(), 4u);
    queue.Unfreeze(e);
    // One Unfreeze queues a rejoin for each of the 4 stash entries, giving 8 commands.
    EXPECT_EQ(queue.Commands().size(), 8u);
    queue.Apply(coordinator);
    EXPECT_THAT(Systems(e), UnorderedElementsAre(Names, Collision, Animation, Renderer));
}

TEST_F(PauseQueueTest, ResumeRejoinsOnlyWhenTheSignatureStillFits)
{
    const Entity e = Actor("Crate");
    queue.Freeze(e, coordinator);
    queue.Apply(coordinator);
    // With PhysicsCollision cleared, the collision system refuses the rejoin; animation has no
    // requirement and takes the entity back.
    coordinator.Signatures[e].reset(coordinator.ComponentManager.GetComponentType<PhysicsCollision>());
    queue.Unfreeze(e);
    queue.Apply(coordinator);
    EXPECT_THAT(Systems(e), UnorderedElementsAre(Names, Animation, Renderer));
    EXPECT_EQ(StateOf(e), BehaviourRunning);
}

TEST_F(PauseQueueTest, DestroyedEntitiesTakeTheirStashesAndCommandsAlong)
{
    const Entity frozen = Actor("Frozen");
    const Entity pending = Actor("Pending");
    queue.Freeze(frozen, coordinator);
    queue.Apply(coordinator);
    queue.Deactivate(pending, coordinator); // queued, never applied
    coordinator.DestroyEntity(frozen);
    coordinator.DestroyEntity(pending);
    // Processing the destruction drops the frozen stash and the queued, unapplied deactivation.
    coordinator.ProcessDestroyedEntities();
    EXPECT_TRUE(queue.Frozen().empty());
    EXPECT_TRUE(queue.Deactivated().empty());
    EXPECT_TRUE(queue.Commands().empty());

    // The recycled ids start clean: nothing pauses or resurrects them.
    const Entity first = Actor("NewA");
    const Entity second = Actor("NewB");
    // The freed ids return here, so any stash left behind would land on these new entities.
    EXPECT_EQ(first, frozen);
    EXPECT_EQ(second, pending);
    queue.Unfreeze(first);
    queue.Reactivate(second);
    queue.Apply(coordinator);
    EXPECT_THAT(Systems(first), UnorderedElementsAre(Names, Collision, Animation, Renderer));
    EXPECT_THAT(Systems(second), UnorderedElementsAre(Names, Collision, Animation, Renderer));
    // Reactivate found no stash, so the new behaviour was never started.
    EXPECT_EQ(StateOf(second), BehaviourCreated);
}

TEST_F(PauseQueueTest, ClearForgetsEverything)
{
    const Entity e = Actor("Crate");
    queue.Freeze(e, coordinator);
    queue.Deactivate(e, coordinator);
    queue.Clear();
    EXPECT_TRUE(queue.Frozen().empty());
    EXPECT_TRUE(queue.Deactivated().empty());
    EXPECT_TRUE(queue.Commands().empty());
}

TEST_F(PauseQueueTest, FreezeAndDeactivateFollowTheSetsTheGameGives)
{
    // The sets change after the fixture installed the game, and the queue follows the new ones.
    game->frozenSystems = {Renderer};
    game->keptSystems = {Collision};
    const Entity e = Actor("Crate");
    queue.Freeze(e, coordinator);
    queue.Apply(coordinator);
    EXPECT_THAT(Systems(e), UnorderedElementsAre(Names, Collision, Animation));
    queue.Deactivate(e, coordinator);
    queue.Apply(coordinator);
    // Only collision is kept now, so even the identifier system is left.
    EXPECT_THAT(Systems(e), ElementsAre(Collision));

    coordinator.UseGame(nullptr);
    const Entity loose = Actor("Barrel");
    queue.Freeze(loose, coordinator);
    EXPECT_TRUE(queue.Commands().empty()) << "without a game nothing is frozen";
    queue.Deactivate(loose, coordinator);
    // With nothing kept, one command is queued for each of the four systems Barrel is in.
    EXPECT_EQ(queue.Commands().size(), 4u) << "and nothing is kept";
}
