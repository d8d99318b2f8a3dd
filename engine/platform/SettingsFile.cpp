#include "engine/platform/SettingsFile.h"

#include "engine/core/Assert.h"
#include "engine/core/Coordinator.h"
#include "engine/core/Json.h"
#include "engine/platform/SettingsEntries.h"
#include "engine/platform/native/CaseInsensitivePath.h"
#include "engine/platform/native/FileReplace.h"
#include "engine/platform/native/Folders.h"
#include "engine/platform/native/GameFolder.h"
#include "engine/platform/native/WindowState.h"
#include "engine/platform/sInputSystem.h"
#include "engine/platform/sSoundSystem.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
const char* const DefaultStartingLevel = "Resources/LogoScene.json";
const char* const DefaultPrefabFile = "Resources/Prefab.json";
// A real settings file is well under a kilobyte; anything this large is not one.
constexpr std::size_t MostSettingsBytes = 1 << 20;

// A box names at most this many of a file's problems: a hostile file can hold thousands.
constexpr std::size_t MostProblemsNamed = 8;
const char* const SettingsCaption = "SETTINGS ERROR";

// What the process knows of its settings file besides the path.
struct SettingsState
{
    // The settings folder, locked for the game's life so that a second game on it cannot
    // write back an older copy of the progress over this one's.
    FolderLock lock;
    bool heldByAnotherGame = false;
    // The last save failed and said so in a box; the next failures only go to stderr.
    bool saveFailing = false;
};

SettingsState& State()
{
    static SettingsState state;
    return state;
}

struct CutsceneKey
{
    const char* key;
    const char* name;
};
constexpr CutsceneKey CutsceneKeys[] = {
    {"First Cutscene Cleared", "First Cutscene"},
    {"Second Cutscene Cleared", "Second Cutscene"},
    {"Third Cutscene Cleared", "Third Cutscene"},
    {"Fourth Cutscene Cleared", "Fourth Cutscene"},
};

sSoundSystem& SoundOf(Coordinator& coordinator)
{
    return *coordinator.GetSystem<sSoundSystem>();
}

void ApplyDefaults(Coordinator& coordinator)
{
    coordinator.CurrentScene = DefaultStartingLevel;
    coordinator.StartingLevel = DefaultStartingLevel;
    coordinator.PrefabPath = DefaultPrefabFile;
    coordinator.PeformanceOutput = false;
    WindowState::fullScreen = true;
    sSoundSystem& sound = SoundOf(coordinator);
    sound.SetMasterVolume(1.0f);
    sound.SetMusicVolume(1.0f);
    sound.SetEffectsVolume(1.0f);
    coordinator.LevelUnlocked[1] = false;
    coordinator.LevelUnlocked[2] = false;
    coordinator.LevelUnlocked[3] = false;
    for (const CutsceneKey& cutscene : CutsceneKeys)
        coordinator.CutsceneCleared[cutscene.name] = false;
    coordinator.TutorialCleared[1] = false;
    coordinator.TutorialCleared[2] = false;
    coordinator.AllowCheats = false;
    sInputSystem::CameraSensitivity() = sInputSystem::DefaultCameraSensitivity;
}

// Every key the file holds; any other key is named as unknown.
constexpr const char* KnownKeys[] = {
    "wWidth", "wHeight", "StartingLevel", "PrefabJSON", "PeformanceOutput", "EnableFullScreen", "All Vol",
    "BGM Vol", "SFX Vol", "Mute", "Unlocked Farmhouse", "Unlocked Warehouse", "Unlocked TownHall",
    "First Cutscene Cleared", "Second Cutscene Cleared", "Third Cutscene Cleared", "Fourth Cutscene Cleared",
    "Tutorial 1 Cleared", "Tutorial 2 Cleared", "Allow Cheats", "Camera Sensitivity",
};

// A key as a box can show it: printable ASCII, not too long.
std::string Printable(const std::string& key)
{
    std::string shown;
    for (const char c : key.substr(0, 40))
        shown += c >= ' ' && c <= '~' ? c : '?';
    return "\"" + shown + (key.size() > 40 ? "...\"" : "\"");
}

// The settings are read leniently: a value that is missing or of the wrong kind reads as that
// key's default, never as an error, so a hand-edited or older file cannot keep the game from
// starting, nor start it silent or with a camera that never pans. Every value that cannot be
// read as written (and every duplicate or unknown key) is noted, because the next save would
// lose it: the file is then kept aside and the player told.
class SettingsReader
{
public:
    explicit SettingsReader(const SettingsEntries& members)
    {
        std::map<std::string, int> counts;
        for (const auto& entry : members)
        {
            const std::string& key = entry.first;
            last[key] = &entry.second;
            if (++counts[key] == 2)
                Note(Printable(key) + " appears more than once (the last one counts)");
            const bool known = std::any_of(std::begin(KnownKeys), std::end(KnownKeys),
                                           [&key](const char* name) { return key == name; });
            if (!known && counts[key] == 1)
                Note(Printable(key) + " is not a setting");
        }
    }

    // The key's value (the last, when it appears more than once), or null when it is missing.
    const SettingsValue* Find(const char* key) const
    {
        const auto found = last.find(key);
        return found == last.end() ? nullptr : found->second;
    }
    void Refuse(const char* key, const char* why) { Note(Printable(key) + " " + why); }
    const std::vector<std::string>& Problems() const { return problems; }

private:
    std::map<std::string, const SettingsValue*> last;
    std::vector<std::string> problems;

    void Note(std::string problem) { problems.push_back(std::move(problem)); }
};

bool FlagOf(SettingsReader& root, const char* key, bool fallback = false)
{
    const SettingsValue* value = root.Find(key);
    if (value == nullptr)
        return fallback;
    if (value->kind == SettingsValue::Kind::Bool)
        return value->flag;
    root.Refuse(key, "is not true or false");
    return fallback;
}

// A number beyond float range would read as infinity (and could never be written back): it
// reads as the key's default.
float NumberOf(SettingsReader& root, const char* key, float fallback)
{
    const SettingsValue* value = root.Find(key);
    if (value == nullptr)
        return fallback;
    if (value->kind != SettingsValue::Kind::Number)
    {
        root.Refuse(key, "is not a number");
        return fallback;
    }
    const double number = SettingsNumber(*value);
    if (!(std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max())))
    {
        root.Refuse(key, "is out of range");
        return fallback;
    }
    return static_cast<float>(number);
}

float VolumeOf(SettingsReader& root, const char* key)
{
    const float volume = NumberOf(root, key, 1.0f);
    if (volume < 0.0f || volume > 1.0f)
        root.Refuse(key, "is outside 0 to 1");
    return std::clamp(volume, 0.0f, 1.0f);
}

// A width or height that is a positive whole number; 0 for one that is missing or unusable.
std::int32_t SizeOf(SettingsReader& root, const char* key)
{
    const SettingsValue* value = root.Find(key);
    if (value == nullptr)
        return 0;
    const double number = SettingsNumber(*value);
    if (SettingsNumberIsWhole(*value) && number > 0 && number <= std::numeric_limits<std::int32_t>::max())
        return static_cast<std::int32_t>(number);
    root.Refuse(key, "is not a positive whole number");
    return 0;
}

std::string TextOf(SettingsReader& root, const char* key, const char* fallback)
{
    const SettingsValue* value = root.Find(key);
    if (value == nullptr)
        return fallback;
    if (value->kind == SettingsValue::Kind::Text)
        return value->text;
    root.Refuse(key, "is not text");
    return fallback;
}

// A starting scene that no longer exists would end every start until the file is edited by
// hand: it reads as the default (and the next save writes the default). One that exists but is
// damaged still ends the start, naming the file.
std::string StartingLevelOf(SettingsReader& root, const fs::path& settings)
{
    const std::string level = TextOf(root, "StartingLevel", DefaultStartingLevel);
    std::error_code error;
    if (level == DefaultStartingLevel || fs::is_regular_file(GameFilePath(ResolvePathIgnoringCase(level)), error))
        return level;
    std::fprintf(stderr, "Settings file %s: the starting scene \"%s\" does not exist; \"%s\" is used\n",
                 settings.c_str(), level.c_str(), DefaultStartingLevel);
    return DefaultStartingLevel;
}

SettingsWindowSize ReadSettings(SettingsReader& root, const fs::path& path, Coordinator& coordinator)
{
    // The two sides are one size: when either cannot be used, both read as the default, so a
    // damaged width never pairs with the stored height into a shape nobody chose.
    SettingsWindowSize size;
    const std::int32_t width = SizeOf(root, "wWidth");
    const std::int32_t height = SizeOf(root, "wHeight");
    if (width > 0 && height > 0)
        size = {width, height};
    coordinator.CurrentScene = StartingLevelOf(root, path);
    coordinator.StartingLevel = coordinator.CurrentScene;
    coordinator.PrefabPath = TextOf(root, "PrefabJSON", DefaultPrefabFile);
    coordinator.PeformanceOutput = FlagOf(root, "PeformanceOutput");
    WindowState::fullScreen = FlagOf(root, "EnableFullScreen", true);

    sSoundSystem& sound = SoundOf(coordinator);
    sound.SetMasterVolume(VolumeOf(root, "All Vol"));
    sound.SetMusicVolume(VolumeOf(root, "BGM Vol"));
    sound.SetEffectsVolume(VolumeOf(root, "SFX Vol"));

    coordinator.LevelUnlocked[1] = FlagOf(root, "Unlocked Farmhouse");
    coordinator.LevelUnlocked[2] = FlagOf(root, "Unlocked Warehouse");
    // Kept like the others so that the last level stays open after a restart; older files
    // without the key read it as locked.
    coordinator.LevelUnlocked[3] = FlagOf(root, "Unlocked TownHall");
    if (coordinator.LevelUnlocked[3])
        coordinator.HighestUnlockedLevel = 3;
    else if (coordinator.LevelUnlocked[2])
        coordinator.HighestUnlockedLevel = 2;
    else if (coordinator.LevelUnlocked[1])
        coordinator.HighestUnlockedLevel = 1;

    for (const CutsceneKey& cutscene : CutsceneKeys)
        coordinator.CutsceneCleared[cutscene.name] = FlagOf(root, cutscene.key);
    coordinator.TutorialCleared[1] = FlagOf(root, "Tutorial 1 Cleared");
    coordinator.TutorialCleared[2] = FlagOf(root, "Tutorial 2 Cleared");
    coordinator.AllowCheats = FlagOf(root, "Allow Cheats");
    if (FlagOf(root, "Mute"))
        sound.StartMuted = true;
    sInputSystem::CameraSensitivity() =
        NumberOf(root, "Camera Sensitivity", sInputSystem::DefaultCameraSensitivity);
    return size;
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
    ApplyDefaults(coordinator);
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

// Lists the problems for a box, the first few of them.
std::string ProblemList(const std::vector<std::string>& problems)
{
    std::string list;
    for (std::size_t i = 0; i < problems.size() && i < MostProblemsNamed; ++i)
        list += (i > 0 ? "; " : "") + problems[i];
    if (problems.size() > MostProblemsNamed)
        list += "; and " + std::to_string(problems.size() - MostProblemsNamed) + " more";
    return list;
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
        ApplyDefaults(coordinator);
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
        ApplyDefaults(coordinator);
        return {};
    }

    std::string text;
    const SettingsRead read = ReadSettingsText(path, text, reason);
    if (read == SettingsRead::Unreadable)
    {
        RunWithoutSaving(coordinator, "Settings file " + path.string() + " cannot be read: " + reason);
        return {};
    }
    if (read == SettingsRead::Missing)
    {
        ApplyDefaults(coordinator);
        return {};
    }
    SettingsEntries members;
    const std::string problem = text.size() > MostSettingsBytes
                                    ? "is larger than " + std::to_string(MostSettingsBytes) + " bytes"
                                    : ReadSettingsEntries(text, members);
    if (!problem.empty())
    {
        // A damaged file is not the user's fault to fix: the game starts on the defaults.
        ApplyDefaults(coordinator);
        KeepDamagedFile(path, "The settings file " + path.string() + " " + problem +
                                  ": the game starts on the default settings.");
        return {};
    }
    SettingsReader root(members);
    const SettingsWindowSize size = ReadSettings(root, path, coordinator);
    if (!root.Problems().empty())
        KeepDamagedFile(path, "The settings file " + path.string() + " holds what the game cannot use: " +
                                  ProblemList(root.Problems()) + ". Those keys read as their defaults.");
    return size;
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
    text(coordinator.PrefabPath);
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

void SaveConfig(Coordinator& coordinator)
{
    const fs::path path = SettingsPath();
    if (path.empty())
        return;
    const std::string text = SettingsText(coordinator);
    // The old file is replaced only by one that reads back.
    rapidjson::Document check;
    std::string reason = "the settings cannot be written as readable text";
    if (!text.empty() && Json::ParseText(text, check).empty() && check.IsObject() &&
        ReplaceFileContent(path, text, reason))
    {
        State().saveFailing = false;
        return;
    }
    // The game plays on: the next save tries again, and the old file stays whole meanwhile.
    const std::string message = "The settings cannot be saved to " + path.string() + ": " + reason +
                                ".\nThe game plays on and tries again at the next save; the file keeps what it "
                                "held before.";
    if (State().saveFailing)
    {
        std::fprintf(stderr, "%s\n", message.c_str());
        return;
    }
    State().saveFailing = true;
    ReportToUser(SettingsCaption, message);
}
