#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

// The guard every test that starts a process relies on: whatever way the test leaves, and however
// the test process ends, no child of it runs on or keeps the test's output open.

using namespace std::chrono_literals;

namespace
{
int WaitForever()
{
    for (;;)
        pause();
}

// Whether the process is gone: no such process, or one that has ended and waits to be reaped.
bool Gone(pid_t pid)
{
    if (kill(pid, 0) != 0 && errno == ESRCH)
        return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const std::size_t nameEnd = text.rfind(')');
    return nameEnd == std::string::npos || text.compare(nameEnd, 4, ") Z ") == 0;
}

bool GoneWithin(pid_t pid, std::chrono::seconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!Gone(pid))
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        usleep(10000);
    }
    return true;
}

// Whether the pipe reaches its end (every writer gone) within the time.
bool ReachesItsEnd(int readEnd, std::chrono::seconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (char buffer[256];;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd reading{readEnd, POLLIN, 0};
        if (left.count() <= 0 || poll(&reading, 1, static_cast<int>(left.count())) <= 0)
            return false;
        if (read(readEnd, buffer, sizeof buffer) == 0)
            return true;
    }
}
}

TEST(ChildProcess, IsKilledAndReapedOnEveryWayOutOfItsScope)
{
    struct Way
    {
        const char* name;
        // Starts a child that never ends by itself, gives its id, and leaves.
        void (*leave)(pid_t&);
    };
    const Way ways[] = {
        {"the end of the scope", [](pid_t& pid) { pid = ChildProcess(WaitForever).Pid(); }},
        {"an early return",
         [](pid_t& pid) {
             ChildProcess child(WaitForever);
             pid = child.Pid();
             if (pid > 0)
                 return;
             child.Wait(1h);
         }},
        {"an exception",
         [](pid_t& pid) {
             try
             {
                 ChildProcess child(WaitForever);
                 pid = child.Pid();
                 throw std::runtime_error("a failure deep in the test");
             }
             catch (const std::runtime_error&)
             {
             }
         }},
    };
    for (const Way& way : ways)
    {
        SCOPED_TRACE(way.name);
        pid_t pid = -1;
        way.leave(pid);
        ASSERT_GT(pid, 0);
        // Reaped: not even a finished process of that id is left.
        errno = 0;
        EXPECT_EQ(kill(pid, 0), -1);
        EXPECT_EQ(errno, ESRCH);
    }
}

TEST(ChildProcess, ReportsHowItEnded)
{
    ChildProcess exits([] { return 3; });
    ASSERT_TRUE(exits.Wait(60s));
    EXPECT_TRUE(exits.ExitedWith(3));
    EXPECT_FALSE(exits.Running());

    ChildProcess throws([]() -> int { throw std::runtime_error("no"); });
    ASSERT_TRUE(throws.Wait(60s));
    EXPECT_TRUE(throws.ExitedWith(125));

    ChildProcess waits(WaitForever);
    EXPECT_TRUE(waits.Running());
    waits.Signal(SIGTERM);
    ASSERT_TRUE(waits.Wait(60s));
    EXPECT_TRUE(WIFSIGNALED(*waits.ExitStatus()));
    EXPECT_EQ(WTERMSIG(*waits.ExitStatus()), SIGTERM);
    EXPECT_EQ(waits.Kill(), *waits.ExitStatus()) << "an ended child is not killed again";
}

// A test process killed mid-test (a crash, a runner's signal): the child it started ends with it,
// and the runner reading the test's output sees its end at once.
TEST(ChildProcess, DiesWithTheTestProcessAndHoldsNoneOfItsOutput)
{
    int output[2];
    int report[2];
    ASSERT_EQ(pipe(output), 0);
    ASSERT_EQ(pipe(report), 0);
    // The stand-in test process writes to the runner's pipe, starts its own child and waits to
    // be killed.
    ChildProcess testProcess([&] {
        close(output[0]);
        close(report[0]);
        dup2(output[1], STDOUT_FILENO);
        dup2(output[1], STDERR_FILENO);
        close(output[1]);
        static ChildProcess child(WaitForever);
        const pid_t pid = child.Pid();
        if (write(report[1], &pid, sizeof pid) != sizeof pid)
            return 1;
        return WaitForever();
    });
    close(output[1]);
    close(report[1]);
    pid_t child = -1;
    const bool reported = read(report[0], &child, sizeof child) == sizeof child;
    close(report[0]);
    ASSERT_TRUE(reported) << "the stand-in test process started no child";
    ASSERT_GT(child, 0);
    ASSERT_FALSE(Gone(child));

    testProcess.Signal(SIGKILL);
    ASSERT_TRUE(testProcess.Wait(60s));
    EXPECT_TRUE(GoneWithin(child, 60s)) << "the child outlived the test process";
    EXPECT_TRUE(ReachesItsEnd(output[0], 60s)) << "the test's output stays open after it ended";
    close(output[0]);
    if (!Gone(child))
        kill(child, SIGKILL);
}
