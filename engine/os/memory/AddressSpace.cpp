#include "engine/os/memory/AddressSpace.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
// The bytes mapped now (the first figure of /proc/self/statm, in pages); read without allocating,
// so that it answers when memory has run out. 0 when it cannot be read.
std::size_t MappedBytes()
{
    const int file = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return 0;
    char text[64] = {};
    const ssize_t length = read(file, text, sizeof text - 1);
    close(file);
    if (length <= 0)
        return 0;
    const unsigned long pages = std::strtoul(text, nullptr, 10);
    return static_cast<std::size_t>(pages) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// The address space one new thread maps: the stack the system gives a thread by default (from
// the stack limit) and its guard page.
std::size_t ThreadRoom()
{
    std::size_t stack = std::size_t{8} << 20;
    std::size_t guard = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    pthread_attr_t defaults;
    if (pthread_getattr_default_np(&defaults) == 0)
    {
        pthread_attr_getstacksize(&defaults, &stack);
        pthread_attr_getguardsize(&defaults, &guard);
        pthread_attr_destroy(&defaults);
    }
    return stack + guard;
}
}

std::size_t AddressSpaceLeft()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<std::size_t>::max();
    const std::size_t mapped = MappedBytes();
    // Nothing to tell by (no /proc): as without a limit.
    if (mapped == 0)
        return std::numeric_limits<std::size_t>::max();
    return limit.rlim_cur > mapped ? static_cast<std::size_t>(limit.rlim_cur) - mapped : 0;
}

bool RoomToLoad(std::size_t bytes, std::size_t room)
{
    std::size_t left = AddressSpaceLeft();
    if (left == std::numeric_limits<std::size_t>::max())
        return true;
    // What the heap holds free is mapped already, yet there for the taking.
    left += mallinfo2().fordblks;
    return left >= room && left - room >= bytes;
}

int DriverThreadsFor(const char* setting, int cores)
{
    // By default the driver draws on one thread of its own per core, and on a single core on the
    // thread that asks.
    long threads = cores > 1 ? cores : 0;
    if (setting != nullptr)
    {
        char* end = nullptr;
        const long read = std::strtol(setting, &end, 0);
        if (end != setting)
            threads = read;
    }
    if (threads < 0)
        return MostDriverThreads;
    return static_cast<int>(std::min<long>(threads, MostDriverThreads));
}

int DriverThreads()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    const int count = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
    return DriverThreadsFor(std::getenv("LP_NUM_THREADS"), count);
}

std::size_t DriverContextRoom(int threads)
{
    const auto started = static_cast<std::size_t>(2 * std::clamp(threads, 0, MostDriverThreads) + DriverCacheThreads);
    return DriverLibraryRoom + started * ThreadRoom() + DriverRoom;
}

int DriverThreadsThatFit(int wanted, std::size_t left)
{
    int threads = std::clamp(wanted, 0, MostDriverThreads);
    while (threads > 0 && DriverContextRoom(threads) > left)
        --threads;
    return threads;
}

void FitDriverThreadsToAddressSpace()
{
    if (std::getenv("LP_NUM_THREADS") != nullptr)
        return;
    const std::size_t left = AddressSpaceLeft();
    if (left == std::numeric_limits<std::size_t>::max())
        return;
    const int wanted = DriverThreads();
    const int fitting = DriverThreadsThatFit(wanted, left > StartUpRoom ? left - StartUpRoom : 0);
    if (fitting < wanted)
        setenv("LP_NUM_THREADS", std::to_string(fitting).c_str(), 0);
}
