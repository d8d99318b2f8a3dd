/*
 * Holds an exclusive, non-blocking flock on a folder through a descriptor of that folder kept
 * open, so the lock lasts exactly as long as the descriptor does. Take releases any earlier lock
 * before trying, and the destructor releases too.
 */
#include "engine/os/files/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

FolderLock::~FolderLock()
{
    Release();
}

FolderLock::Outcome FolderLock::Take(const fs::path& folder, std::string& reason)
{
    Release();
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0)
    {
        reason = "cannot open " + folder.string() + ": " + std::strerror(errno);
        return Outcome::Unavailable;
    }
    if (::flock(directory, LOCK_EX | LOCK_NB) == 0)
    {
        descriptor = directory;
        return Outcome::Held;
    }
    // Saved before close, which may change errno.
    const int error = errno;
    ::close(directory);
    // Only a lock held elsewhere gives HeldElsewhere; every other flock error is Unavailable.
    if (error == EWOULDBLOCK)
        return Outcome::HeldElsewhere;
    reason = "cannot lock " + folder.string() + ": " + std::strerror(error);
    return Outcome::Unavailable;
}

void FolderLock::Release()
{
    // Closing, never unlocking: a forked child closing its copy must not free the parent's lock.
    if (descriptor >= 0)
        ::close(descriptor);
    descriptor = -1;
}
