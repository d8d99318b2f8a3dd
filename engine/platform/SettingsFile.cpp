#include "engine/platform/SettingsFile.h"

#include "engine/core/Assert.h"
#include "engine/core/Coordinator.h"
#include "engine/core/Json.h"
#include "engine/platform/WindowState.h"
#include "engine/platform/native/CaseInsensitivePath.h"
#include "engine/platform/native/Folders.h"
#include "engine/platform/native/GameFolder.h"
#include "engine/platform/sInputSystem.h"
#include "engine/platform/sSoundSystem.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <cmath>
#include <cstring>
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

// A damaged file read as the defaults is copied aside before the first save replaces it, so
// the progress it held can still be recovered by hand.
bool& KeepDamagedFileBeforeSaving()
{
    static bool keep = false;
    return keep;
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

// The settings are read leniently: a value that is missing or of the wrong kind reads as that
// key's default, never as an error, so a hand-edited or older file cannot keep the game from
// starting, nor start it silent or with a camera that never pans.
bool FlagOf(const rapidjson::Value& root, const char* key, bool fallback = false)
{
    const rapidjson::Value* value = Json::Find(root, key);
    return value != nullptr && value->IsBool() ? value->IsTrue() : fallback;
}

// A number beyond float range would read as infinity (and could never be written back): it is
// refused like a value of the wrong kind.
float NumberOf(const rapidjson::Value& root, const char* key, float fallback)
{
    const rapidjson::Value* value = Json::Find(root, key);
    if (value == nullptr || !value->IsNumber())
        return fallback;
    const double number = value->GetDouble();
    if (!(std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max())))
        return fallback;
    return static_cast<float>(number);
}

float VolumeOf(const rapidjson::Value& root, const char* key)
{
    return std::clamp(NumberOf(root, key, 1.0f), 0.0f, 1.0f);
}

// A width or height that is not a positive whole number; 0 for one that is unusable.
std::int32_t SizeOf(const rapidjson::Value& root, const char* key)
{
    const rapidjson::Value* value = Json::Find(root, key);
    return value != nullptr && value->IsInt() && value->GetInt() > 0 ? value->GetInt() : 0;
}

std::string TextOf(const rapidjson::Value& root, const char* key, const char* fallback)
{
    const rapidjson::Value* value = Json::Find(root, key);
    if (value == nullptr || !value->IsString())
        return fallback;
    return std::string(value->GetString(), value->GetStringLength());
}

// A starting scene that no longer exists would end every start until the file is edited by
// hand: it reads as the default (and the next save writes the default). One that exists but is
// damaged still ends the start, naming the file.
std::string StartingLevelOf(const rapidjson::Value& root, const fs::path& settings)
{
    const std::string level = TextOf(root, "StartingLevel", DefaultStartingLevel);
    std::error_code error;
    if (level == DefaultStartingLevel || fs::is_regular_file(GameFilePath(ResolvePathIgnoringCase(level)), error))
        return level;
    std::fprintf(stderr, "Settings file %s: the starting scene \"%s\" does not exist; \"%s\" is used\n",
                 settings.c_str(), level.c_str(), DefaultStartingLevel);
    return DefaultStartingLevel;
}

SettingsWindowSize ReadSettings(const rapidjson::Value& root, const fs::path& path, Coordinator& coordinator)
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

// Writes the whole text to the file descriptor; false (errno set) when any write fails.
bool WriteAll(int file, const std::string& text)
{
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0)
    {
        const ssize_t written = ::write(file, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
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

// Copies the damaged file beside itself as <name>.damaged (replacing an older copy). False when
// the copy cannot be made; then the file must not be written over.
bool KeepDamagedFile(const fs::path& path)
{
    fs::path kept = path;
    kept += ".damaged";
    std::error_code error;
    fs::copy_file(path, kept, fs::copy_options::overwrite_existing, error);
    if (error && error != std::errc::no_such_file_or_directory)
    {
        std::fprintf(stderr, "The damaged settings file %s cannot be kept as %s: %s; it is not written over\n",
                     path.c_str(), kept.c_str(), error.message().c_str());
        return false;
    }
    if (!error)
        std::fprintf(stderr, "The damaged settings file is kept as %s\n", kept.c_str());
    return true;
}

[[noreturn]] void FailToWrite(const fs::path& temporary, const std::string& what)
{
    const std::string reason = what + ": " + std::strerror(errno);
    ::unlink(temporary.c_str());
    JsonAssertFail(reason);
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
    KeepDamagedFileBeforeSaving() = false;
}

SettingsWindowSize LoadConfig(const std::string& fileName, Coordinator& coordinator)
{
    const fs::path documents = DocumentsFolder();
    if (documents.empty())
    {
        SettingsPath().clear();
        ApplyDefaults(coordinator);
        return {};
    }
    return LoadConfigAt(documents / "Duskvane" / fileName, coordinator);
}

SettingsWindowSize LoadConfigAt(const fs::path& path, Coordinator& coordinator)
{
    SettingsPath() = path;
    KeepDamagedFileBeforeSaving() = false;
    std::string reason;
    if (path.has_parent_path() && !CreateFolder(path.parent_path(), reason))
    {
        RunWithoutSaving(coordinator, "Settings folder " + reason);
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
    rapidjson::Document document;
    std::string problem = text.size() > MostSettingsBytes
                              ? "is larger than " + std::to_string(MostSettingsBytes) + " bytes"
                              : Json::ParseText(text, document);
    if (problem.empty() && !document.IsObject())
        problem = "does not hold an object";
    if (!problem.empty())
    {
        // A damaged file is not the user's fault to fix: the game starts on the defaults, and the
        // file is kept aside before the next save replaces it.
        std::fprintf(stderr, "Settings file %s %s: the defaults are used\n", path.c_str(), problem.c_str());
        ApplyDefaults(coordinator);
        KeepDamagedFileBeforeSaving() = true;
        return {};
    }
    return ReadSettings(document, path, coordinator);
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
    JsonFileScope scope(path.string());
    // The old file is replaced only by one that reads back.
    rapidjson::Document check;
    if (text.empty() || !Json::ParseText(text, check).empty() || !check.IsObject())
        JsonAssertFail("the settings could not be written as readable text (the old file is kept)");

    if (KeepDamagedFileBeforeSaving())
    {
        if (!KeepDamagedFile(path))
        {
            SettingsPath().clear();
            return;
        }
        KeepDamagedFileBeforeSaving() = false;
    }

    // The new text goes to a file of its own first; only a complete, flushed file replaces the
    // old one, so a crash or a full disk mid-write never costs the user their settings.
    fs::path temporary = path;
    temporary += ".tmp";
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
        FailToWrite(temporary, "cannot be opened for writing");
    if (!WriteAll(file, text) || ::fsync(file) != 0)
    {
        const int error = errno;
        ::close(file);
        errno = error;
        FailToWrite(temporary, "cannot be written");
    }
    if (::close(file) != 0)
        FailToWrite(temporary, "cannot be written");
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        FailToWrite(temporary, "cannot replace the settings file");
    // The rename itself reaches the disk with the folder.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0)
    {
        ::fsync(directory);
        ::close(directory);
    }
}
