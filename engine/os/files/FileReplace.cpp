#include "engine/os/files/FileReplace.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

namespace fs = std::filesystem;

namespace
{
// Links followed before giving up, as the system does for a path.
constexpr int MostLinks = 40;

std::string SystemReason(int error)
{
    return std::strerror(error);
}

// Writes the whole text; false (errno set) when any write fails.
bool WriteAll(int file, const std::string& text)
{
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0)
    {
        const ssize_t written = ::write(file, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        if (written == 0)
        {
            errno = EIO;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// A temporary name beside the file that holds this process's id and a count, so neither another
// process nor an earlier save of this one can share it. RemoveLeftoverTemporaries knows the form.
fs::path TemporaryBeside(const fs::path& file)
{
    static std::atomic<unsigned> count = 0;
    fs::path temporary = file;
    temporary += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(count++);
    return temporary;
}

// Creates a temporary file beside the target.
int CreateTemporary(const fs::path& target, fs::path& temporary, int& error)
{
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        temporary = TemporaryBeside(target);
        const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (file >= 0 || errno != EEXIST)
        {
            error = errno;
            return file;
        }
    }
    error = EEXIST;
    return -1;
}

// The rename reaches the disk with the folder's own entry list.
void SyncFolder(const fs::path& folder)
{
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0)
        return;
    ::fsync(directory);
    ::close(directory);
}
}

fs::path WriteTargetOf(const fs::path& file, std::string& reason)
{
    fs::path current = file;
    for (int link = 0; link <= MostLinks; ++link)
    {
        struct stat status{};
        if (::lstat(current.c_str(), &status) != 0)
        {
            if (errno == ENOENT)
                return current;
            reason = "cannot reach " + current.string() + ": " + SystemReason(errno);
            return {};
        }
        if (!S_ISLNK(status.st_mode))
            return current;
        std::error_code error;
        const fs::path target = fs::read_symlink(current, error);
        if (error)
        {
            reason = "cannot follow the link " + current.string() + ": " + error.message();
            return {};
        }
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    reason = "cannot follow the link " + file.string() + ": " + SystemReason(ELOOP);
    return {};
}

bool ReplaceFileContent(const fs::path& file, const std::string& text, std::string& reason)
{
    const fs::path target = WriteTargetOf(file, reason);
    if (target.empty())
        return false;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

    fs::path temporary;
    int error = 0;
    const int out = CreateTemporary(target, temporary, error);
    if (out < 0)
    {
        reason = "cannot create a file in " + folder.string() + ": " + SystemReason(error);
        return false;
    }
    auto fail = [&](const std::string& what) {
        const int failure = errno;
        ::unlink(temporary.c_str());
        reason = what + ": " + SystemReason(failure);
        return false;
    };
    // The settings of a shared dotfiles folder may be private: the new file is as private.
    struct stat old{};
    if (::stat(target.c_str(), &old) == 0)
        ::fchmod(out, old.st_mode & 07777);
    if (!WriteAll(out, text) || ::fsync(out) != 0)
    {
        const int failure = errno;
        ::close(out);
        errno = failure;
        return fail("cannot write " + temporary.string());
    }
    if (::close(out) != 0)
        return fail("cannot write " + temporary.string());
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return fail("cannot replace " + target.string());
    SyncFolder(folder);
    return true;
}

namespace
{
// Whether a name is <base>.tmp.<pid>.<count>, as CreateTemporary makes them.
bool IsTemporaryOf(const std::string& name, const std::string& base)
{
    const std::string prefix = base + ".tmp.";
    if (name.rfind(prefix, 0) != 0)
        return false;
    const std::string rest = name.substr(prefix.size());
    const std::size_t dot = rest.find('.');
    const auto digits = [](const std::string& part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string::npos;
    };
    return dot != std::string::npos && digits(rest.substr(0, dot)) && digits(rest.substr(dot + 1));
}

int RemoveTemporariesBeside(const fs::path& file)
{
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string base = file.filename().string();
    int removed = 0;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
    {
        std::error_code ignored;
        if (IsTemporaryOf(entry->path().filename().string(), base) && entry->is_regular_file(ignored) &&
            fs::remove(entry->path(), ignored))
            ++removed;
    }
    return removed;
}
}

int RemoveLeftoverTemporaries(const fs::path& file)
{
    std::string reason;
    const fs::path target = WriteTargetOf(file, reason);
    int removed = RemoveTemporariesBeside(file);
    if (!target.empty() && target != file)
        removed += RemoveTemporariesBeside(target);
    return removed;
}

namespace
{
// Gives the bytes `existing` holds the name `kept` as well, replacing what had that name; false
// (errno set) when no hard link can be made there (another file system, one without hard links,
// a read-only folder). The new name is made under a temporary name first and renamed over
// `kept`, so an older kept file is replaced whole or not at all.
bool LinkAs(const fs::path& existing, const fs::path& kept, const fs::path& besideFile)
{
    struct stat from{};
    struct stat to{};
    // The same file already (a start that kept it before ended without a save): renaming a
    // link over another of the same file would do nothing and leave the temporary name behind.
    if (::stat(existing.c_str(), &from) == 0 && ::lstat(kept.c_str(), &to) == 0 && from.st_dev == to.st_dev &&
        from.st_ino == to.st_ino)
        return true;
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        // Named as a temporary of the settings file, so a game killed here leaves nothing the
        // next start does not remove.
        const fs::path temporary = TemporaryBeside(besideFile);
        if (::link(existing.c_str(), temporary.c_str()) != 0)
        {
            if (errno == EEXIST)
                continue;
            return false;
        }
        if (::rename(temporary.c_str(), kept.c_str()) == 0)
            return true;
        const int failure = errno;
        ::unlink(temporary.c_str());
        errno = failure;
        return false;
    }
    errno = EEXIST;
    return false;
}
}

bool KeepFileAs(const fs::path& file, const fs::path& kept, bool withoutCopying, std::string& reason)
{
    struct stat status{};
    if (::stat(kept.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
    {
        reason = "it is a folder";
        return false;
    }
    if (withoutCopying)
    {
        std::string unreachable;
        const fs::path target = WriteTargetOf(file, unreachable);
        if (!target.empty() && LinkAs(target, kept, file))
            return true;
        // A plain file's own name is rewritten by the next save anyway: it moves to the kept name
        // now. A link stays where the player put it; its target is copied.
        struct stat own{};
        if (!target.empty() && target == file && ::lstat(file.c_str(), &own) == 0 && S_ISREG(own.st_mode) &&
            ::rename(file.c_str(), kept.c_str()) == 0)
            return true;
    }
    std::error_code error;
    fs::copy_file(file, kept, fs::copy_options::overwrite_existing, error);
    if (!error)
        return true;
    reason = error.message();
    return false;
}
