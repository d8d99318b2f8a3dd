/*
 * Builds a folder with no free space for save tests. First the thread takes a mount namespace of
 * its own and makes its mounts private. A FullFolder then lays a 256 KiB tmpfs over the folder,
 * writes the kept files back and fills what is left with one filler file. Free deletes the filler,
 * and the destructor detaches the tmpfs.
 */
#include "support/FullFolder.h"

#include "support/GeneratedAssets.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace fs = std::filesystem;

bool OwnMountNamespace(std::string& refused)
{
    if (unshare(CLONE_NEWNS) == 0)
        return true;
    refused = std::string("unshare -m: ") + std::strerror(errno);
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    // Without the right to mount, a new user namespace maps the caller to root inside it, which
    // gives it that right there.
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
    {
        refused += std::string("; unshare -Urm: ") + std::strerror(errno);
        return false;
    }
    // The kernel lets an unprivileged process write gid_map only after setgroups has been denied.
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    return true;
}

bool MakeMountsPrivate(std::string& problem)
{
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0)
        return true;
    problem = std::string("making the mounts private: ") + std::strerror(errno);
    return false;
}

FullFolder::FullFolder(const fs::path& folder, const fs::path& keep) : FullFolder(folder, std::vector<fs::path>{keep})
{
}

FullFolder::FullFolder(const fs::path& folder, const std::vector<fs::path>& keep) : folder(folder)
{
    // The kept files are read before mounting, because the tmpfs hides what the folder held.
    std::vector<std::string> kept;
    for (const fs::path& file : keep)
        kept.push_back(ReadWholeFile(file));
    mounted = mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") == 0;
    if (!mounted)
        return;
    for (std::size_t i = 0; i < keep.size(); ++i)
        std::ofstream(keep[i], std::ios::binary) << kept[i];
    const int file = open(Filler().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string block(4096, 'x');
    // Writes 4096-byte blocks until write returns 0 or -1, that is, until the tmpfs takes no more.
    while (write(file, block.data(), block.size()) > 0)
    {
    }
    close(file);
}

FullFolder::~FullFolder()
{
    if (mounted)
        umount2(folder.c_str(), MNT_DETACH);
}

void FullFolder::Free()
{
    fs::remove(Filler());
}
