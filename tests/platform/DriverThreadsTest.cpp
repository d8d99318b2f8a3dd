#include "engine/os/memory/AddressSpace.h"
#include "support/MachineSkip.h"
#include "support/MemoryLimits.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <pthread.h>
#include <sched.h>
#include <string>

// The driver's thread count as it reads LP_NUM_THREADS (strtol, base 0) or else the cores.
TEST(DriverThreads, ReadAsTheDriverReadsThem)
{
    struct Case
    {
        const char* what;
        const char* setting;
        int cores;
        int threads;
    };
    const Case cases[] = {
        {"unset: one a core", nullptr, 6, 6},
        {"unset on one core: none", nullptr, 1, 0},
        {"unset on many cores: capped", nullptr, 64, MostDriverThreads},
        {"decimal", "19", 3, 19},
        {"hexadecimal", "0x10", 3, 16},
        {"octal", "010", 3, 8},
        {"zero: none", "0", 8, 0},
        {"above the cap", "99", 3, MostDriverThreads},
        {"far above the cap", "99999999999999999999999", 3, MostDriverThreads},
        {"negative", "-1", 3, MostDriverThreads},
        {"no number: as unset", "abc", 3, 3},
        {"empty: as unset", "", 5, 5},
        {"a number, then text", "7 threads", 3, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DriverThreadsFor(c.setting, c.cores), c.threads) << c.what;
}

// Every thread the driver starts costs room, up to the cap; the most threads that fit are found.
TEST(DriverThreads, RoomGrowsWithEveryThreadAndTheMostThatFitAreFound)
{
    for (int threads = 1; threads <= MostDriverThreads; ++threads)
        EXPECT_GT(DriverContextRoom(threads), DriverContextRoom(threads - 1)) << threads << " threads";
    EXPECT_EQ(DriverContextRoom(MostDriverThreads + 8), DriverContextRoom(MostDriverThreads));
    // At least the libraries, the shader cache's threads and the room to draw, with no thread.
    EXPECT_GT(DriverContextRoom(0), DriverLibraryRoom + DriverRoom);

    EXPECT_EQ(DriverThreadsThatFit(8, DriverContextRoom(5)), 5);
    EXPECT_EQ(DriverThreadsThatFit(8, DriverContextRoom(5) - 1), 4);
    EXPECT_EQ(DriverThreadsThatFit(3, DriverContextRoom(5)), 3);
    EXPECT_EQ(DriverThreadsThatFit(8, 0), 0);
    EXPECT_EQ(DriverThreadsThatFit(64, DriverContextRoom(MostDriverThreads) * 2), MostDriverThreads);
}

// Under a limit too short for the driver's threads, the game sets a lower count for the driver,
// unless the player set one; without a limit nothing is set.
TEST(DriverThreads, LoweredOnlyUnderALimitAndOnlyWhereThePlayerSetNone)
{
    if (SanitizerBuild())
        SKIP_FOR_MACHINE(MachineReason::SanitizerBuild, "its runtime maps far beyond any address-space limit set here");
    struct Case
    {
        const char* what;
        const char* setting;
        // The room left under the limit at the start; 0 for no limit.
        std::size_t room;
    };
    const std::size_t tight = StartUpRoom + DriverContextRoom(0) + (std::size_t{1} << 20);
    const std::size_t ample = StartUpRoom + DriverContextRoom(MostDriverThreads) + (std::size_t{64} << 20);
    const Case cases[] = {
        {"no limit", nullptr, 0},
        {"room for every thread", nullptr, ample},
        {"room for none", nullptr, tight},
        {"set by the player", "5", tight},
    };
    cpu_set_t cores;
    CPU_ZERO(&cores);
    ASSERT_EQ(sched_getaffinity(0, sizeof cores, &cores), 0);
    // On one core the driver starts no threads: there is nothing to lower.
    const std::string lowered = CPU_COUNT(&cores) > 1 ? "0" : "unset";
    const std::string expected[] = {"unset", "unset", lowered, "5"};
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        const ChildReport report = ReportOfChild([&c] {
            if (c.setting != nullptr)
                setenv("LP_NUM_THREADS", c.setting, 1);
            else
                unsetenv("LP_NUM_THREADS");
            if (c.room != 0)
            {
                // The cut makes new threads' stacks too large to start; the driver's would get
                // the usual ones.
                pthread_attr_t usual;
                if (pthread_getattr_default_np(&usual) != 0 || !CutAddressSpace(c.room) ||
                    pthread_setattr_default_np(&usual) != 0)
                    return std::string("the address space could not be cut");
                pthread_attr_destroy(&usual);
            }
            FitDriverThreadsToAddressSpace();
            const char* set = std::getenv("LP_NUM_THREADS");
            return set != nullptr ? std::string(set) : std::string("unset");
        });
        ASSERT_TRUE(report.clean) << c.what << ": " << report.ending;
        EXPECT_EQ(report.text, expected[i]) << c.what;
    }
}
