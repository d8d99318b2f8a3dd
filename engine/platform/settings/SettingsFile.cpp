#include "engine/platform/settings/SettingsFile.h"

#include "engine/core/Assert.h"
#include "engine/core/Coordinator.h"
#include "engine/core/Json.h"
#include "engine/platform/settings/SettingsEntries.h"
#include "engine/platform/settings/SettingsReading.h"
#include "engine/platform/native/WindowState.h"
#include "engine/platform/native/CaseInsensitivePath.h"
#include "engine/platform/native/FileReplace.h"
#include "engine/platform/native/FolderLock.h"
#include "engine/platform/native/Folders.h"
#include "engine/platform/native/GameFolder.h"
#include "engine/platform/window/sInputSystem.h"
#include "engine/platform/sound/sSoundSystem.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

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
// A real settings file is well under a kilobyte; anything this large is not one.
constexpr std::size_t MostSettingsBytes = 1 << 20;

// A box names at most this many of a file's problems: a hostile file can hold thousands.
constexpr std::size_t MostProblemsNamed = 8;
const char* const SettingsCaption = "SETTINGS ERROR";

// The progress the file keeps, as the quit box names it when it is lost.
struct ProgressItem
{
    const char* key;
    const char* gained;
};
constexpr ProgressItem ProgressItems[] = {
    {"Unlocked Farmhouse", "the win that unlocked the Farmhouse"},
    {"Unlocked Warehouse", "the win that unlocked the Warehouse"},
    {"Unlocked TownHall", "the win that unlocked the Town Hall"},
    {"First Cutscene Cleared", "the first cutscene seen"},
    {"Second Cutscene Cleared", "the second cutscene seen"},
    {"Third Cutscene Cleared", "the third cutscene seen"},
    {"Fourth Cutscene Cleared", "the fourth cutscene seen"},
    {"Tutorial 1 Cleared", "the first tutorial cleared"},
    {"Tutorial 2 Cleared", "the second tutorial cleared"},
};
using Progress = std::vector<bool>;

// What the process knows of its settings file besides the path.
struct SettingsState
{
    // The settings folder, locked for the game's life so that a second game on it cannot
    // write back an older copy of the progress over this one's.
    FolderLock lock;
    bool heldByAnotherGame = false;
    // The last save failed and said so in a box; the next failures only go to stderr.
    bool saveFailing = false;
    // The prefab file the settings name while the run uses the shipped one: saves keep it.
    std::string keptPrefabFile;
    // The progress as the file on the disk holds it (as read at start, or as last saved).
    Progress onDisk;
};

SettingsState& State()
{
    static SettingsState state;
    return state;
}

Progress ProgressOf(Coordinator& coordinator)
{
    Progress progress = {coordinator.LevelUnlocked[1], coordinator.LevelUnlocked[2], coordinator.LevelUnlocked[3]};
    for (const CutsceneKey& cutscene : CutsceneKeys)
        progress.push_back(coordinator.CutsceneCleared[cutscene.name]);
    progress.push_back(coordinator.TutorialCleared[1]);
    progress.push_back(coordinator.TutorialCleared[2]);
    return progress;
}

sSoundSystem& SoundOf(Coordinator& coordinator)
{
    return *coordinator.GetSystem<sSoundSystem>();
}

// JSON has no word for a non-finite number (the writer would leave the file unreadable): such a
// value is written as the first run's default.
double FiniteOr(float value, float fallback)
{
    return static_cast<double>(std::isfinite(value) ? value : fallback);
}

// Why the game runs on the defaults without ever saving: said on stderr and in one box.
void RunWithoutSaving(Coordinator& coordinator, const std::string& reason)
{
    SettingsPath().clear();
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
        lines += "\n" + ChangeLine(*changes[i]);
    if (changes.size() > MostProblemsNamed)
        lines += "\nAnd " + std::to_string(changes.size() - MostProblemsNamed) + " more.";
    return lines;
}

// Copies the file as it was read beside itself as <name>.damaged (replacing an older copy), so
// that what the next save cannot keep can still be recovered by hand, and says so in one box
// (`what` is what is wrong). When the copy cannot be made, the game saves nothing this run.
void KeepDamagedFile(const fs::path& path, const std::string& what)
{
    fs::path kept = path;
    kept += ".damaged";
    std::error_code error;
    fs::copy_file(path, kept, fs::copy_options::overwrite_existing, error);
    if (error)
    {
        SettingsPath().clear();
        ReportToUser(SettingsCaption, what + "\nIt cannot be kept as " + kept.string() + " (" + error.message() +
                                          "), so the game saves no settings this run: the file stays as it is at " +
                                          path.string() + ".");
        return;
    }
    ReportToUser(SettingsCaption, what + "\nThe file as it was is kept as " + kept.string() + ".");
}

// The one place that decides what the player is told of a readable file: what the next save
// would drop or change keeps the file aside as <file>.damaged first; what the file keeps as
// written but this run cannot use is told at every start (a missing file in the box, a window
// below the least size on stderr only). All of it goes into one box.
void TellWhatTheFileHolds(const fs::path& path, const std::vector<SettingsChange>& changes)
{
    std::vector<const SettingsChange*> damaged;
    std::vector<const SettingsChange*> missing;
    for (const SettingsChange& change : changes)
    {
        if (IsDamage(change.fate))
            damaged.push_back(&change);
        else
            std::fprintf(stderr, "Settings file %s: %s\n", path.c_str(), ChangeLine(change).c_str());
        if (change.fate == SettingsFate::FileMissing)
            missing.push_back(&change);
    }
    std::fflush(stderr);
    std::string what;
    if (!damaged.empty())
        what = "The settings file " + path.string() + " holds what the game cannot use:" + ChangeLines(damaged);
    if (!missing.empty())
        what += (damaged.empty() ? "The settings file " + path.string() + " names" : "\nIt also names") +
                std::string(" files that do not exist:") + ChangeLines(missing);
    if (!damaged.empty())
        KeepDamagedFile(path, what);
    else if (!missing.empty())
        ReportToUser(SettingsCaption, what);
}

// One game at a time per settings folder. False when another game holds it: then nothing is
// read or written, and one box says so.
bool LockSettingsFolder(const fs::path& path)
{
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string reason;
    switch (State().lock.Take(folder, reason))
    {
    case FolderLock::Outcome::Held:
        return true;
    case FolderLock::Outcome::Unavailable:
        std::fprintf(stderr, "The settings folder %s; a second game on it would not be noticed\n", reason.c_str());
        return true;
    case FolderLock::Outcome::HeldElsewhere:
        break;
    }
    State().heldByAnotherGame = true;
    ReportToUser(SettingsCaption, "Duskvane is already running.\nAnother game uses the settings in " +
                                      folder.string() + "; this one ends without changing them.");
    return false;
}
}

fs::path& SettingsPath()
{
    static fs::path path;
    return path;
}

void ResetSettingsPath()
{
    SettingsPath().clear();
    State().lock.Release();
    State().heldByAnotherGame = false;
    State().saveFailing = false;
    State().keptPrefabFile.clear();
    State().onDisk.clear();
}

bool SettingsHeldByAnotherGame()
{
    return State().heldByAnotherGame;
}

SettingsWindowSize LoadConfig(const std::string& fileName, Coordinator& coordinator)
{
    const fs::path documents = DocumentsFolder();
    if (documents.empty())
    {
        ResetSettingsPath();
        ApplyDefaultSettings(coordinator);
        return {};
    }
    return LoadConfigAt(documents / "Duskvane" / fileName, coordinator);
}

SettingsWindowSize LoadConfigAt(const fs::path& path, Coordinator& coordinator)
{
    ResetSettingsPath();
    SettingsPath() = path;
    std::string reason;
    if (path.has_parent_path() && !CreateFolder(path.parent_path(), reason))
    {
        RunWithoutSaving(coordinator, "Settings folder " + reason);
        return {};
    }
    if (!LockSettingsFolder(path))
    {
        SettingsPath().clear();
        ApplyDefaultSettings(coordinator);
        return {};
    }
    // The lock excludes a live writer: a temporary file beside the settings is a dead game's.
    if (State().lock.Held())
        RemoveLeftoverTemporaries(path);

    std::string text;
    const SettingsRead read = ReadSettingsText(path, text, reason);
    if (read == SettingsRead::Unreadable)
    {
        RunWithoutSaving(coordinator, "Settings file " + path.string() + " cannot be read: " + reason);
        return {};
    }
    if (read == SettingsRead::Missing)
    {
        ApplyDefaultSettings(coordinator);
        State().onDisk = ProgressOf(coordinator);
        return {};
    }
    SettingsEntries members;
    const std::string problem = text.size() > MostSettingsBytes
                                    ? "is larger than " + std::to_string(MostSettingsBytes) + " bytes"
                                    : ReadSettingsEntries(text, members);
    if (!problem.empty())
    {
        // A damaged file is not the user's fault to fix: the game starts on the defaults.
        ApplyDefaultSettings(coordinator);
        State().onDisk = ProgressOf(coordinator);
        KeepDamagedFile(path, "The settings file " + path.string() + " " + problem +
                                  ": the game starts on the default settings.");
        return {};
    }
    const SettingsReading reading = ReadSettingsInto(members, coordinator);
    State().keptPrefabFile = reading.keptPrefabFile;
    State().onDisk = ProgressOf(coordinator);
    TellWhatTheFileHolds(path, reading.changes);
    return reading.size;
}

std::string SettingsText(Coordinator& coordinator)
{
    const sSoundSystem& sound = SoundOf(coordinator);
    // Losing the focus is not the user's choice: such a mute is saved as the state before it.
    const bool mutedByFocusOnly =
        coordinator.FocusMuted && coordinator.FocusMuteSilenced && sound.Muted && !sound.MutedByUser;
    const bool mute = sound.Muted && !mutedByFocusOnly;
    // A mute is kept beside the volume it silenced, so the next start unmutes to the player's
    // volume and not to silence or the first-run default.
    float master = sound.MasterVolume;
    if (mutedByFocusOnly)
        master = coordinator.MasterVolumeBeforeFocusMute;
    else if (mute)
        master = sound.SavedMasterVolume;

    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    // Every call's answer is kept: a refused value would leave a key without a value behind.
    bool written = true;
    auto check = [&written](bool result) { written = written && result; };
    auto key = [&](const char* name) { check(writer.Key(name)); };
    auto text = [&](const std::string& value) {
        check(writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size())));
    };
    auto flag = [&](bool value) { check(writer.Bool(value)); };
    auto number = [&](double value) { check(writer.Double(value)); };
    auto integer = [&](int value) { check(writer.Int(value)); };
    check(writer.StartObject());
    key("wWidth");
    integer(WindowState::width);
    key("wHeight");
    integer(WindowState::height);
    key("StartingLevel");
    text(coordinator.StartingLevel);
    key("PrefabJSON");
    // A prefab file the settings name stays named while the run uses the shipped one.
    const std::string& kept = State().keptPrefabFile;
    text(!kept.empty() && coordinator.PrefabPath == DefaultPrefabFile ? kept : coordinator.PrefabPath);
    key("PeformanceOutput");
    flag(coordinator.PeformanceOutput);
    key("EnableFullScreen");
    flag(WindowState::fullScreen);
    key("All Vol");
    number(FiniteOr(master, 1.0f));
    key("BGM Vol");
    number(FiniteOr(sound.MusicVolume, 1.0f));
    key("SFX Vol");
    number(FiniteOr(sound.EffectsVolume, 1.0f));
    key("Mute");
    flag(mute);
    key("Unlocked Farmhouse");
    flag(coordinator.LevelUnlocked[1]);
    key("Unlocked Warehouse");
    flag(coordinator.LevelUnlocked[2]);
    key("Unlocked TownHall");
    flag(coordinator.LevelUnlocked[3]);
    for (const CutsceneKey& cutscene : CutsceneKeys)
    {
        key(cutscene.key);
        flag(coordinator.CutsceneCleared[cutscene.name]);
    }
    key("Tutorial 1 Cleared");
    flag(coordinator.TutorialCleared[1]);
    key("Tutorial 2 Cleared");
    flag(coordinator.TutorialCleared[2]);
    key("Allow Cheats");
    flag(coordinator.AllowCheats);
    key("Camera Sensitivity");
    number(FiniteOr(sInputSystem::CameraSensitivity(), sInputSystem::DefaultCameraSensitivity));
    check(writer.EndObject());
    if (!written || !writer.IsComplete())
        return {};
    return std::string(buffer.GetString(), buffer.GetSize());
}

namespace
{
// Replaces the file with the current values; false with the reason when it cannot.
bool TrySave(Coordinator& coordinator, const fs::path& path, std::string& reason)
{
    const std::string text = SettingsText(coordinator);
    // The old file is replaced only by one that reads back.
    rapidjson::Document check;
    reason = "the settings cannot be written as readable text";
    if (text.empty() || !Json::ParseText(text, check).empty() || !check.IsObject() ||
        !ReplaceFileContent(path, text, reason))
        return false;
    State().saveFailing = false;
    State().onDisk = ProgressOf(coordinator);
    return true;
}

// The first of failing saves in a row is told in a box, the next ones on stderr only.
void TellFailedSave(const std::string& message)
{
    if (State().saveFailing)
    {
        std::fprintf(stderr, "%s\n", message.c_str());
        return;
    }
    State().saveFailing = true;
    ReportToUser(SettingsCaption, message);
}

// The progress the file on the disk lacks, each as words ("the win that unlocked the
// Warehouse"); empty when the disk holds it all.
std::vector<std::string> ProgressNotOnDisk(Coordinator& coordinator)
{
    const Progress now = ProgressOf(coordinator);
    const Progress& onDisk = State().onDisk;
    std::vector<std::string> lost;
    for (std::size_t i = 0; i < now.size(); ++i)
        // Where the disk's progress is not known (nothing was read), it is taken as none.
        if (now[i] != (i < onDisk.size() && onDisk[i]))
            lost.push_back(now[i] ? ProgressItems[i].gained
                                  : "the reset of \"" + std::string(ProgressItems[i].key) + "\"");
    return lost;
}
}

void SaveConfig(Coordinator& coordinator)
{
    const fs::path path = SettingsPath();
    std::string reason;
    if (path.empty() || TrySave(coordinator, path, reason))
        return;
    // The game plays on: the next save tries again, and the old file stays whole meanwhile.
    TellFailedSave("The settings cannot be saved to " + path.string() + ": " + reason +
                   ".\nThe game plays on and tries again at the next save; the file keeps what it held before.");
}

void SaveConfigAtQuit(Coordinator& coordinator)
{
    const fs::path path = SettingsPath();
    std::string reason;
    if (path.empty() || TrySave(coordinator, path, reason))
        return;
    const std::string failed = "The settings cannot be saved to " + path.string() + ": " + reason + ".";
    const std::vector<std::string> lost = ProgressNotOnDisk(coordinator);
    if (lost.empty())
    {
        TellFailedSave(failed + "\nThe game ends; the file keeps what it held before.");
        return;
    }
    // Progress is lost whether or not earlier failures were told: this is the last word on it.
    std::string words;
    for (std::size_t i = 0; i < lost.size(); ++i)
        words += (i == 0 ? "" : i + 1 == lost.size() ? " and " : ", ") + lost[i];
    ReportToUser(SettingsCaption, failed + "\nThe game ends without it: " + words +
                                      (lost.size() == 1 ? " is" : " are") +
                                      " not saved, and the file keeps what it held before.");
}
