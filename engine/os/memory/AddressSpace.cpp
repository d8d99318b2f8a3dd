#include "engine/os/memory/AddressSpace.h"

#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <malloc.h>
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
