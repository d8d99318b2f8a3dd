#include "engine/platform/settings/SettingsFile.h"

#include "engine/core/Assert.h"
#include "engine/core/Coordinator.h"
#include "engine/core/Json.h"
#include "engine/platform/settings/SettingsEntries.h"
#include "engine/platform/settings/SettingsSaving.h"
#include "engine/platform/settings/SettingsReading.h"
#include "engine/os/files/CaseInsensitivePath.h"
#include "engine/os/files/FileReplace.h"
#include "engine/os/files/FolderLock.h"
#include "engine/os/files/Folders.h"
#include "engine/os/files/GameFolder.h"
#include "engine/platform/sound/sSoundSystem.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// A box names at most this many of a file's problems: a hostile file can hold thousands.
constexpr std::size_t MostProblemsNamed = 8;

// Why the game runs on the defaults without ever saving: said on stderr and in one box.
void RunWithoutSaving(Coordinator& coordinator, const std::string& reason)
{
    coordinator.Settings.path.clear();
    ApplyDefaultSettings(coordinator);
    ReportToUser("SETTINGS ERROR", reason + "; the game runs on the default settings and saves none");
}

enum class SettingsRead
{
    Read,
    Missing,
    Unreadable,
};

// The file's whole text. A file that exists but cannot be read (no permission, a link loop, a
// folder or device in its place) is Unreadable with the reason.
SettingsRead ReadSettingsText(const fs::path& path, std::string& text, std::string& reason)
{
    // Not blocking: a pipe put in the file's place must not stop the start.
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0)
    {
        if (errno == ENOENT)
            return SettingsRead::Missing;
        reason = std::strerror(errno);
        return SettingsRead::Unreadable;
    }
    struct stat status{};
    if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode))
    {
        reason = S_ISDIR(status.st_mode) ? "it is a folder" : "it is not a regular file";
        ::close(file);
        return SettingsRead::Unreadable;
    }
    char chunk[4096];
    while (true)
    {
        const ssize_t count = ::read(file, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
        {
            reason = std::strerror(errno);
            ::close(file);
            return SettingsRead::Unreadable;
        }
        if (count == 0)
            break;
        text.append(chunk, static_cast<std::size_t>(count));
        // Kept as read so far; the parse below calls it damaged.
        if (text.size() > MostSettingsBytes)
            break;
    }
    ::close(file);
    return SettingsRead::Read;
}

// The lines of a box listing changes, the first few of them.
std::string ChangeLines(const std::vector<const SettingsChange*>& changes)
{
    std::string lines;
    for (std::size_t i = 0; i < changes.size() && i < MostProblemsNamed; ++i)
        lines.append("\n").append(ChangeLine(*changes[i]));
    if (changes.size() > MostProblemsNamed)
        lines += "\nAnd " + std::to_string(changes.size() - MostProblemsNamed) + " more.";
    return lines;
}

// The one place that decides what the player is told of a readable file: what the next save
// would drop or change (NUL bytes after the document's end included) keeps the file aside as
// <file>.damaged first; what the file keeps as written but this run cannot use is told at every
// start (a missing file, or a folder or device named as a file, in the box; a window below the
// least size on stderr only). All of it goes into one box.
void TellWhatTheFileHolds(GameSettings& settings, const std::vector<SettingsChange>& changes, std::size_t padding)
{
    const fs::path path = settings.path;
    std::vector<const SettingsChange*> damaged;
    std::vector<const SettingsChange*> missing;
    for (const SettingsChange& change : changes)
    {
        if (IsDamage(change.fate))
            damaged.push_back(&change);
        else
            std::fprintf(stderr, "Settings file %s: %s\n", path.c_str(), ChangeLine(change).c_str());
        if (change.fate == SettingsFate::FileMissing || change.fate == SettingsFate::NotAFile)
            missing.push_back(&change);
    }
    std::fflush(stderr);
    const bool allMissing = std::all_of(missing.begin(), missing.end(), [](const SettingsChange* change) {
        return change->fate == SettingsFate::FileMissing;
    });
    const std::string file = "The settings file " + path.string();
    std::string what;
    if (padding > 0)
        what = file + " ends in " + std::to_string(padding) + (padding == 1 ? " NUL byte" : " NUL bytes") +
               " after its settings (as a crash can leave): the settings were read, and the bytes after their "
               "end were left out.";
    if (!damaged.empty())
        what += (what.empty() ? file : "\nIt also") + " holds what the game cannot use:" + ChangeLines(damaged);
    if (!missing.empty())
        what += (what.empty() ? file + " names" : "\nIt also names") +
                std::string(allMissing ? " files that do not exist:" : " files the game cannot use:") +
                ChangeLines(missing);
    if (!damaged.empty() || padding > 0)
        KeepDamagedFile(settings, what);
    else if (!missing.empty())
        ReportToUser(SettingsCaption, what);
}

// How many NUL bytes end the text after its last other byte: what a crash of another writer, or
// of a file system, can leave after the end of a file.
std::size_t PaddingAtTheEnd(const std::string& text)
{
    const std::size_t last = text.find_last_not_of('\0');
    return last == std::string::npos ? text.size() : text.size() - last - 1;
}

// Forgets the file chosen before, its lock and whether its saves failed.
void ForgetSettingsFile(GameSettings& settings)
{
    settings.path.clear();
    settings.lock.Release();
    settings.heldByAnotherGame = false;
    settings.saveFailing = false;
    settings.keptPrefabFile.clear();
    settings.onDisk.clear();
}
}

void LoadConfig(const std::string& fileName, Coordinator& coordinator)
{
    const fs::path documents = DocumentsFolder();
    if (documents.empty())
    {
        ForgetSettingsFile(coordinator.Settings);
        ApplyDefaultSettings(coordinator);
        return;
    }
    LoadConfigAt(documents / "Duskvane" / fileName, coordinator);
}

void LoadConfigAt(const fs::path& path, Coordinator& coordinator)
{
    GameSettings& settings = coordinator.Settings;
    ForgetSettingsFile(settings);
    settings.path = path;
    std::string reason;
    if (path.has_parent_path() && !CreateFolder(path.parent_path(), reason))
    {
        RunWithoutSaving(coordinator, "Settings folder " + reason);
        return;
    }
    if (!LockSettingsFolder(settings))
    {
        settings.path.clear();
        ApplyDefaultSettings(coordinator);
        return;
    }
    // The lock excludes a live writer: a temporary file beside the settings is a dead game's.
    if (settings.lock.Held())
        RemoveLeftoverTemporaries(path);

    std::string text;
    const SettingsRead read = ReadSettingsText(path, text, reason);
    if (read == SettingsRead::Unreadable)
    {
        RunWithoutSaving(coordinator, "Settings file " + path.string() + " cannot be read: " + reason);
        return;
    }
    if (read == SettingsRead::Missing)
    {
        ApplyDefaultSettings(coordinator);
        settings.onDisk = ProgressOf(coordinator);
        return;
    }
    SettingsEntries members;
    const bool tooLarge = text.size() > MostSettingsBytes;
    // A whole document followed only by NUL bytes is read without them; where what comes before
    // them is no whole document, the NUL bytes are damage as any other.
    std::size_t padding = tooLarge ? 0 : PaddingAtTheEnd(text);
    std::string problem = tooLarge ? "is larger than " + std::to_string(MostSettingsBytes) + " bytes"
                                   : ReadSettingsEntries(text.substr(0, text.size() - padding), members);
    if (!problem.empty() && padding > 0)
    {
        padding = 0;
        problem = ReadSettingsEntries(text, members);
    }
    if (!problem.empty())
    {
        // A damaged file is not the user's fault to fix: the game starts on the defaults.
        ApplyDefaultSettings(coordinator);
        settings.onDisk = ProgressOf(coordinator);
        const std::string what =
            "The settings file " + path.string() + " " + problem + ": the game starts on the default settings.";
        KeepDamagedFile(settings, what);
        return;
    }
    const SettingsReading reading = ReadSettingsInto(members, coordinator);
    settings.keptPrefabFile = reading.keptPrefabFile;
    settings.onDisk = ProgressOf(coordinator);
    TellWhatTheFileHolds(settings, reading.changes, padding);
}
