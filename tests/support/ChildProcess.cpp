#include "support/ChildProcess.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The child of a test process that has other threads may call only async-signal-safe functions
// until it execs or ends: everything here is plain system calls on memory set up before the fork.

namespace
{
bool IsTestOutput(int descriptor, const TestOutputIdentity& testOutput)
{
    struct stat status{};
    if (fstat(descriptor, &status) != 0)
        return false;
    for (int i = 0; i < 2; ++i)
        if (testOutput.inode[i] != 0 && status.st_dev == testOutput.device[i] && status.st_ino == testOutput.inode[i])
            return true;
    return false;
}

// Closes every descriptor above the standard three that leads to the test's output. The open
// descriptors are read from /proc/self/fd with the raw system call (no allocation).
void CloseTestOutputCopies(const TestOutputIdentity& testOutput)
{
    const int folder = open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    alignas(8) char buffer[4096];
    for (;;)
    {
        const long length = syscall(SYS_getdents64, folder, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (long offset = 0; offset < length;)
        {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
            offset += entry->d_reclen;
            int descriptor = 0;
            const char* digit = entry->d_name;
            for (; *digit >= '0' && *digit <= '9'; ++digit)
                descriptor = descriptor * 10 + (*digit - '0');
            if (*digit != '\0' || digit == entry->d_name || descriptor <= STDERR_FILENO || descriptor == folder)
                continue;
            if (IsTestOutput(descriptor, testOutput))
                close(descriptor);
        }
    }
    close(folder);
}
}

TestOutputIdentity TestOutputIdentity::OfThisProcess()
{
    TestOutputIdentity identity;
    for (int i = 0; i < 2; ++i)
    {
        struct stat status{};
        if (fstat(STDOUT_FILENO + i, &status) == 0)
        {
            identity.device[i] = status.st_dev;
            identity.inode[i] = status.st_ino;
        }
    }
    return identity;
}

bool PrepareTestChild(pid_t parent, const TestOutputIdentity& testOutput, const char* output)
{
    // The request holds across exec; it is checked against a parent that ended before it was made.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        return false;
    const int input = open("/dev/null", O_RDONLY);
    const int sink = output != nullptr && output[0] != '\0' ? open(output, O_WRONLY | O_CREAT | O_APPEND, 0644)
                                                           : open("/dev/null", O_WRONLY);
    if (input < 0 || sink < 0)
        return false;
    dup2(input, STDIN_FILENO);
    dup2(sink, STDOUT_FILENO);
    dup2(sink, STDERR_FILENO);
    if (input > STDERR_FILENO)
        close(input);
    if (sink > STDERR_FILENO)
        close(sink);
    CloseTestOutputCopies(testOutput);
    return true;
}

ChildProcess::ChildProcess(const std::function<int()>& body, const std::filesystem::path& output)
{
    const TestOutputIdentity testOutput = TestOutputIdentity::OfThisProcess();
    const std::string outputPath = output.string();
    const pid_t parent = getpid();
    pid = fork();
    if (pid != 0)
        return;
    if (!PrepareTestChild(parent, testOutput, outputPath.c_str()))
        _exit(126);
    int code = 125;
    try
    {
        code = body();
    }
    catch (...)
    {
    }
    _exit(code);
}

ChildProcess::~ChildProcess()
{
    Kill();
}

bool ChildProcess::Wait(std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (Started() && !status)
    {
        int raw = 0;
        const pid_t ended = waitpid(pid, &raw, WNOHANG);
        if (ended == pid)
            status = raw;
        else if (ended < 0 || std::chrono::steady_clock::now() >= deadline)
            return false;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status.has_value();
}

bool ChildProcess::ExitedWith(int code) const
{
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

void ChildProcess::Signal(int signal) const
{
    if (Started() && !status)
        kill(pid, signal);
}

int ChildProcess::Kill()
{
    if (Started() && !status)
    {
        kill(pid, SIGKILL);
        int raw = 0;
        if (waitpid(pid, &raw, 0) == pid)
            status = raw;
    }
    return status.value_or(-1);
}

// Plain system calls only: a test may call this while another of its threads holds the C
// library's locale lock, which the C++ streams may want.
void EndEveryChildProcess()
{
    const pid_t ours = getpid();
    std::vector<pid_t> children;
    DIR* processes = opendir("/proc");
    if (processes == nullptr)
        return;
    while (const dirent* entry = readdir(processes))
    {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0)
            continue;
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
        char text[512];
        const int file = open(path, O_RDONLY | O_CLOEXEC);
        if (file < 0)
            continue;
        const ssize_t length = read(file, text, sizeof text - 1);
        close(file);
        text[length > 0 ? length : 0] = '\0';
        // "pid (name) state parent ...": the name may hold spaces, so read on from its end.
        const char* nameEnd = std::strrchr(text, ')');
        int parent = 0;
        if (nameEnd != nullptr && std::sscanf(nameEnd + 1, " %*c %d", &parent) == 1 && parent == ours)
            children.push_back(pid);
    }
    closedir(processes);
    for (const pid_t child : children)
        kill(child, SIGKILL);
    // A child another thread waits on may be reaped there first: this wait then returns at once.
    for (const pid_t child : children)
        waitpid(child, nullptr, 0);
}
