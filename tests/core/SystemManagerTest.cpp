/*
 * Tests SystemManager through a Coordinator. Systems update and exit in registration order. Typed
 * calls on unknown systems or mismatched entities assert with exact texts. Calls by name write a
 * line to the LogConsole and go on, and timing lines go only to that console. The fixture
 * registers gamma, alpha and beta out of name order, gives sAlpha a signature of Health plus
 * Speed, and points all three at one journal of updates and exits.
 */
#include "engine/core/Coordinator.h"
#include "engine/core/LogConsole.h"
#include "support/AssertCapture.h"
#include "support/TestComponents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{
// Installs a log console for the test and removes it afterwards.
struct ConsoleScope
{
    LogConsole console;
    // ErrorFlag is cleared on entry and on exit, so no flag carries between tests.
    ConsoleScope() { LogConsole::Instance() = &console; ErrorFlag() = false; }
    ~ConsoleScope() { LogConsole::Instance() = nullptr; ErrorFlag() = false; }
};

struct SystemManagerTest : testing::Test
{
    Coordinator coordinator;
    std::vector<std::string> journal;
    void SetUp() override
    {
        coordinator.ComponentManager.RegisterComponent<Health>();
        coordinator.ComponentManager.RegisterComponent<Speed>();
        // Registration order differs from name order, so the order tests can tell them apart.
        auto* gamma = coordinator.SystemManager.RegisterSystem<sGamma>();
        auto* alpha = coordinator.SystemManager.RegisterSystem<sAlpha>();
        auto* beta = coordinator.SystemManager.RegisterSystem<sBeta>();
        gamma->journal = alpha->journal = beta->journal = &journal;
        gamma->name = "gamma";
        alpha->name = "alpha";
        beta->name = "beta";
        coordinator.SystemManager.SetSignature<sAlpha>(coordinator.ComponentManager.GetComponentType<Health>());
        // The second call adds Speed to Health: an entity with Health alone fails to join sAlpha,
        // and one with both joins.
        coordinator.SystemManager.SetSignature<sAlpha>(coordinator.ComponentManager.GetComponentType<Speed>());
    }
};
}

TEST_F(SystemManagerTest, UpdatesInRegistrationOrder)
{
    coordinator.SystemManager.UpdateSystems(coordinator, false);
    EXPECT_EQ(journal, (std::vector<std::string>{"gamma", "alpha", "beta"}));
}

TEST_F(SystemManagerTest, TypedOperationsAssertWithExactTexts)
{
    auto& systems = coordinator.SystemManager;
    // The fixture already registered sAlpha.
    EXPECT_EQ(AssertMessageOf([&] { systems.RegisterSystem<sAlpha>(); }), "DOUBLE REGISTRATION");
    EXPECT_EQ(AssertMessageOf([&] { systems.SetSignature<sNeverRegistered>(0); }),
              "NO SYSTEM \"class sNeverRegistered\" EXISTS");
    EXPECT_EQ(AssertMessageOf([&] { systems.GetSystem<sNeverRegistered>(); }),
              "NO SYSTEM \"class sNeverRegistered\" EXISTS");
    EXPECT_EQ(AssertMessageOf([&] { coordinator.AddEntityToSystem<sNeverRegistered>(0); }),
              "NO SYSTEM \"class sNeverRegistered\" EXISTS");
    const Entity e = coordinator.CreateEntity();
    coordinator.AddComponentByName("class Health", e);
    EXPECT_EQ(AssertMessageOf([&] { coordinator.AddEntityToSystem<sAlpha>(e); }),
              "COMPONENT DOES NOT MEET class sAlphaREQUIREMENTS\n");
    EXPECT_EQ(AssertMessageOf([&] { systems.RemoveEntityFromSystem(e, "class sMissing"); }),
              "NO SYSTEM \"class sMissing\" EXISTS");
}

TEST_F(SystemManagerTest, TypedJoinAcceptsAMatchingEntityOnce)
{
    const Entity e = coordinator.CreateEntity();
    coordinator.AddComponentByName("class Health", e);
    coordinator.AddComponentByName("class Speed", e);
    EXPECT_TRUE(coordinator.AddEntityToSystem<sAlpha>(e));
    // A second join of the same entity returns false and adds no duplicate.
    EXPECT_FALSE(coordinator.AddEntityToSystem<sAlpha>(e));
    EXPECT_EQ(coordinator.GetSystem<sAlpha>()->entities.size(), 1u);
    coordinator.RemoveEntityFromSystem<sAlpha>(e);
    EXPECT_TRUE(coordinator.GetSystem<sAlpha>()->entities.empty());
}

TEST_F(SystemManagerTest, ByNameOperationsLogAndContinue)
{
    ConsoleScope scope;
    auto& systems = coordinator.SystemManager;
    const Entity e = coordinator.CreateEntity();
    // Removing an entity from a system it is not in logs a line and carries on.
    systems.RemoveEntityFromSystem(e, "class sBeta");
    systems.AddEntityToSystemByName(e, "sBeta");  // without the prefix nothing is found
    EXPECT_TRUE(systems.GetSignatureByName("class sNope").none());
    // A registered system without a signature also gives an empty set, but logs nothing, as the
    // expected lines show.
    EXPECT_TRUE(systems.GetSignatureByName("class sBeta").none());
    // Entity 0 has no components, so it fails sAlpha's Health plus Speed and ends in no system.
    coordinator.AddEntityToSystemByName(e, "class sAlpha");
    EXPECT_EQ(scope.console.Lines(), (std::vector<std::string>{
                                         "ENTITY 0 NOT FOUND INSIDE class sBeta",
                                         "SYSTEM sBeta NOT FOUND",
                                         "SYSTEM class sNope NOT FOUND",
                                         "Failed registration for class sAlpha by 0",
                                     }));
    EXPECT_TRUE(coordinator.GetSystemsOfEntity(e).empty());
}

TEST_F(SystemManagerTest, TimingWritesOneLinePerSystemToTheLogOnly)
{
    ConsoleScope scope;
    testing::internal::CaptureStdout();
    coordinator.SystemManager.UpdateSystems(coordinator, true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const auto& lines = scope.console.Lines();
    // Three systems, one line each, then a closing line holding only a newline.
    ASSERT_EQ(lines.size(), 4u);
    // Milliseconds to five decimals, then the share of a 60 fps frame to two.
    EXPECT_THAT(lines[0], testing::MatchesRegex("class sGamma took [0-9]+\\.[0-9]{5}ms, [0-9]+\\.[0-9]{2}% of 60fps used"));
    EXPECT_EQ(lines[3], "\n");
}

TEST_F(SystemManagerTest, ShutDownExitsEachSystemOnceInRegistrationOrder)
{
    ConsoleScope scope;
    coordinator.SystemManager.ShutDownSystems();
    EXPECT_EQ(journal, (std::vector<std::string>{"gamma exit", "alpha exit", "beta exit"}));
    // One DELETED line per system.
    EXPECT_EQ(scope.console.Lines(), (std::vector<std::string>(3, "DELETED")));
    EXPECT_EQ(coordinator.SystemManager.FindSystemByName("class sAlpha"), nullptr);

    // The first shut-down removed every system, so neither call here adds to the journal.
    coordinator.SystemManager.ShutDownSystems();
    coordinator.SystemManager.UpdateSystems(coordinator, false);
    EXPECT_EQ(journal.size(), 3u);
}

TEST(SystemManager, DestroyingWithoutShutDownRunsNoExit)
{
    std::vector<std::string> journal;
    {
        Coordinator coordinator;
        auto* alpha = coordinator.SystemManager.RegisterSystem<sAlpha>();
        alpha->journal = &journal;
        alpha->name = "alpha";
    }
    // Destroying the Coordinator alone leaves Exit uncalled, so the journal stays empty.
    EXPECT_TRUE(journal.empty());
}
