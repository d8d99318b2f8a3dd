/*
 * Lets tests meet memory-allocation failure and run code in a separate process. The two cut
 * functions lower this process's address-space or data limit to what /proc/self/status shows in
 * use now, plus some room. ReportOfChild runs a body in a child process, waits with a time limit
 * and returns how the child ended. On a clean exit it also returns the text the body wrote to a
 * temporary report file.
 */
#include "support/MemoryLimits.h"

#include "support/ChildProcess.h"
#include "support/GeneratedAssets.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// A figure of /proc/self/status in bytes ("VmSize:", "VmData:"); 0 when it cannot be read.
std::size_t StatusBytes(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return static_cast<std::size_t>(std::stoull(line.substr(key.size()))) * 1024;
    return 0;
}

bool Cut(int resource, const std::string& key, std::size_t room)
{
    const std::size_t used = StatusBytes(key);
    if (used == 0)
        return false;
    // Soft and hard limits are set alike, and an unprivileged process cannot raise its hard limit
    // again, so the cut lasts.
    const rlimit limit{used + room, used + room};
    return setrlimit(resource, &limit) == 0;
}
}

bool CutAddressSpace(std::size_t room)
{
    if (!Cut(RLIMIT_AS, "VmSize:", room))
        return false;
    // The C library keeps the stacks of threads that ended for the next ones; a new thread asks
    // for more than any of those and more than the room, so it needs a mapping of its own.
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    // The default stack size becomes the room plus 256 MiB.
    const bool set = pthread_attr_setstacksize(&attributes, room + (std::size_t{256} << 20)) == 0 &&
                     pthread_setattr_default_np(&attributes) == 0;
    pthread_attr_destroy(&attributes);
    return set;
}

bool CutDataMemory(std::size_t room)
{
    return Cut(RLIMIT_DATA, "VmData:", room);
}

ChildReport ReportOfChild(const std::function<std::string()>& body, std::chrono::seconds patience)
{
    // The counter gives each call in one process a report file of its own.
    static std::atomic<int> counter = 0;
    const fs::path report =
        fs::temp_directory_path() / ("duskvane_child_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    fs::remove(report);
    ChildProcess child(
        [&] {
            const std::string text = body();
            std::ofstream out(report, std::ios::binary);
            out << text;
            out.close();
            // The exit code says whether the whole text reached the file.
            return out ? 0 : 1;
        });
    ChildReport result;
    if (!child.Started())
    {
        result.ending = "not started";
        return result;
    }
    if (!child.Wait(patience))
    {
        child.Kill();
        result.ending = "still running after " + std::to_string(patience.count()) + " s";
        return result;
    }
    const int status = child.ExitStatus().value_or(0);
    if (WIFSIGNALED(status))
        result.ending = "signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    else
        result.ending = "exit " + std::to_string(WEXITSTATUS(status));
    // The report is read only after exit code 0, so the text of a body that failed or crashed is
    // never returned.
    result.clean = child.ExitedWith(0);
    if (result.clean)
        result.text = ReadWholeFile(report);
    fs::remove(report);
    return result;
}
