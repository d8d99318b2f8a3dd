#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/types.h>

// A process a test starts, ended on every way out of the test.
// - The object kills (SIGKILL) and reaps it when it goes out of scope, so a failed ASSERT, an early
//   return or an exception leaves nothing running.
// - The child asks the kernel to end it when the thread that started it ends (the test process
//   crashing or killed): start it from the test's own thread, not from a thread that ends first.
// - Its standard output and error go to a file of the test's choosing (or nowhere), and it closes
//   every other descriptor that leads to the test's own output: a runner that reads the test's
//   output to its end never waits on a child.
class ChildProcess
{
public:
    // Forks; the child runs `body` (which may exec a program) and ends with the number it
    // returns, or 125 when it throws. `output`, when given, takes the child's output, appended.
    explicit ChildProcess(const std::function<int()>& body, const std::filesystem::path& output = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // False when fork failed.
    bool Started() const { return pid > 0; }
    pid_t Pid() const { return pid; }
    // Whether it has ended within the time; its status (as waitpid gives it) is then kept.
    bool Wait(std::chrono::milliseconds patience);
    bool Running() { return Started() && !Wait(std::chrono::milliseconds(0)); }
    const std::optional<int>& ExitStatus() const { return status; }
    // Ended by itself with this exit code.
    bool ExitedWith(int code) const;
    // Sends a signal to it while it runs; it is not reaped.
    void Signal(int signal) const;
    // Kills and reaps it (if it still runs); its status.
    int Kill();

private:
    pid_t pid = -1;
    std::optional<int> status;
};

// The preparation every child of a test makes right after fork (ChildProcess makes it): it dies
// with the thread `parent` started it from, takes `output` (or /dev/null) as its standard output
// and error and /dev/null as its input, and closes its copies of `testOutput` (descriptors
// open on the same pipe or file as the test's output, as found before the fork). Returns false
// when the parent is already gone.
struct TestOutputIdentity
{
    dev_t device[2] = {0, 0};
    ino_t inode[2] = {0, 0};
    static TestOutputIdentity OfThisProcess();
};
bool PrepareTestChild(pid_t parent, const TestOutputIdentity& testOutput, const char* output);

// Kills (SIGKILL) every process whose parent is this one and reaps those no other thread has:
// for children started by the code under test (a message box program), which no ChildProcess
// holds.
void EndEveryChildProcess();
// Ends every child of this process when it goes out of scope. Declare it after anything whose
// destruction waits on a child (a std::async future waiting on a box): it is destroyed first.
struct EveryChildEndsWithScope
{
    EveryChildEndsWithScope() = default;
    ~EveryChildEndsWithScope() { EndEveryChildProcess(); }
    EveryChildEndsWithScope(const EveryChildEndsWithScope&) = delete;
    EveryChildEndsWithScope& operator=(const EveryChildEndsWithScope&) = delete;
};
