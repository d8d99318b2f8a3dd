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

// Writes all the bytes; false (errno set) when any write fails.
bool WriteAll(int file, const char* data, std::size_t left)
{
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
    if (!WriteAll(out, text.data(), text.size()) || ::fsync(out) != 0)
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
// Why a keep failed, in words a player reads; the system's own words where none are known.
std::string PlayerWords(int error)
{
    switch (error)
    {
    case ENOSPC:
        return "the disk is full";
    case EDQUOT:
        return "the disk space allowed to this user is used up";
    case EROFS:
        return "the disk is read-only";
    case EACCES:
    case EPERM:
        return "the game may not write there";
    case EISDIR:
        return "it is a folder";
    case ENOENT:
        return "the file or its folder is gone";
    case EIO:
        return "the disk failed to read or write";
    default:
        return SystemReason(error);
    }
}

// Whether both names lead to one file (`kept` itself, not what a link there leads to).
bool SameFile(const fs::path& file, const fs::path& kept)
{
    struct stat from{};
    struct stat to{};
    return ::stat(file.c_str(), &from) == 0 && ::lstat(kept.c_str(), &to) == 0 && from.st_dev == to.st_dev &&
           from.st_ino == to.st_ino;
}

// Copies what `from` holds into `out`, at most `most` bytes; false when there is more (`tooMany`
// set) or when a read or a write fails (errno set).
bool CopyBytes(int from, int out, std::uintmax_t most, bool& tooMany)
{
    char chunk[65536];
    std::uintmax_t copied = 0;
    while (true)
    {
        const ssize_t count = ::read(from, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0)
            return true;
        copied += static_cast<std::uintmax_t>(count);
        if (copied > most)
        {
            tooMany = true;
            return false;
        }
        if (!WriteAll(out, chunk, static_cast<std::size_t>(count)))
            return false;
    }
}

enum class Copy
{
    Made,
    TooLarge,
    Failed,
};

// Gives `kept` a copy of the file's bytes as a save replaces a file: a temporary beside the file
// (a name RemoveLeftoverTemporaries knows, so a game killed here leaves nothing the next start
// does not remove), flushed, renamed over `kept`, the folder flushed. What stood at `kept` (an
// older kept file, a link) is replaced whole or, on failure, stays as it was, and no temporary is
// left. TooLarge, before or during the copy, when the file holds more than `most` bytes (it may
// have grown since it was read, or be a device in its place); Failed (errno set) when the copy
// cannot be made.
Copy CopyAs(const fs::path& file, const fs::path& kept, std::uintmax_t most)
{
    // Not blocking: a pipe put in the file's place must not stop the start.
    const int in = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0)
        return Copy::Failed;
    struct stat source{};
    const bool known = ::fstat(in, &source) == 0;
    if (known && static_cast<std::uintmax_t>(source.st_size) > most)
    {
        ::close(in);
        return Copy::TooLarge;
    }
    fs::path temporary;
    int error = 0;
    const int out = CreateTemporary(file, temporary, error);
    if (out < 0)
    {
        ::close(in);
        errno = error;
        return Copy::Failed;
    }
    if (known)
        ::fchmod(out, source.st_mode & 07777);
    bool tooMany = false;
    bool copied = CopyBytes(in, out, most, tooMany) && ::fsync(out) == 0;
    error = errno;
    ::close(in);
    if (::close(out) != 0 && copied)
    {
        copied = false;
        error = errno;
    }
    if (copied && ::rename(temporary.c_str(), kept.c_str()) == 0)
    {
        SyncFolder(kept.has_parent_path() ? kept.parent_path() : fs::path("."));
        return Copy::Made;
    }
    if (copied)
        error = errno;
    ::unlink(temporary.c_str());
    errno = error;
    return tooMany ? Copy::TooLarge : Copy::Failed;
}

// Gives the bytes `existing` holds the name `kept` as well, replacing what had that name; false
// (errno set) when no hard link can be made there (another file system, one without hard links,
// a read-only folder). The new name is made under a temporary name first and renamed over
// `kept`, so an older kept file is replaced whole or not at all.
bool LinkAs(const fs::path& existing, const fs::path& kept, const fs::path& besideFile)
{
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
        {
            SyncFolder(kept.has_parent_path() ? kept.parent_path() : fs::path("."));
            return true;
        }
        const int failure = errno;
        ::unlink(temporary.c_str());
        errno = failure;
        return false;
    }
    errno = EEXIST;
    return false;
}

// The path as a player reads it: its folder without the links and ".." a link's target was
// reached through, where that folder can be found.
fs::path Shown(const fs::path& path)
{
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(path.parent_path(), error);
    return error || folder.empty() ? path : folder / path.filename();
}

// Keeps a file too large to copy without copying it: a hard link to its bytes, else the file
// renamed (a plain file to `kept`, a symbolic link's final target beside itself).
bool KeepWithoutCopying(const fs::path& file, const fs::path& kept, const std::string& suffix, fs::path& keptAs,
                        std::string& reason)
{
    std::string unreachable;
    const fs::path target = WriteTargetOf(file, unreachable);
    if (target.empty())
    {
        reason = unreachable;
        return false;
    }
    struct stat own{};
    if (::lstat(target.c_str(), &own) == 0 && !S_ISREG(own.st_mode))
    {
        reason = "it is not a regular file";
        return false;
    }
    if (LinkAs(target, kept, file))
        return true;
    // A plain file's own name is rewritten by the next save anyway: it moves to the kept name.
    // A link stays where the player put it; its target moves beside itself, on its own file
    // system, and the next save writes a new target through the link.
    fs::path renamed = kept;
    if (target != file)
    {
        renamed = target;
        renamed += suffix;
    }
    if (::rename(target.c_str(), renamed.c_str()) != 0)
    {
        reason = "it is too large to copy and cannot be renamed where it lies: " + PlayerWords(errno);
        return false;
    }
    SyncFolder(renamed.has_parent_path() ? renamed.parent_path() : fs::path("."));
    keptAs = target == file ? kept : Shown(renamed);
    return true;
}
}

bool KeepFileAs(const fs::path& file, const std::string& suffix, std::uintmax_t mostCopied, fs::path& keptAs,
                std::string& reason)
{
    fs::path kept = file;
    kept += suffix;
    keptAs = kept;
    struct stat status{};
    if (::lstat(kept.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
    {
        reason = PlayerWords(EISDIR);
        return false;
    }
    // Both names are one file already (a start that kept a file ended before its first save):
    // the kept name holds these bytes, and the next save gives the file's name new ones. (A hard
    // link renamed over another name of the same file would change nothing and stay behind.)
    if (SameFile(file, kept))
        return true;
    switch (CopyAs(file, kept, mostCopied))
    {
    case Copy::Made:
        return true;
    case Copy::TooLarge:
        return KeepWithoutCopying(file, kept, suffix, keptAs, reason);
    case Copy::Failed:
        break;
    }
    reason = PlayerWords(errno);
    return false;
}
