#include "engine/platform/settings/SettingsReading.h"

#include "engine/core/Coordinator.h"
#include "engine/platform/window/WindowFit.h"
#include "engine/os/files/CaseInsensitivePath.h"
#include "engine/os/files/GameFolder.h"
#include "engine/platform/settings/SettingsProgress.h"
#include "engine/platform/sound/sSoundSystem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <limits>
#include <map>

namespace
{
// Every key the file holds besides the progress flags; any other key is named as unknown.
constexpr const char* KnownKeys[] = {
    "wWidth", "wHeight", "StartingLevel", "PrefabJSON", "PeformanceOutput", "EnableFullScreen", "All Vol",
    "BGM Vol", "SFX Vol", "Mute", "Allow Cheats", "Camera Sensitivity",
};

bool IsKnownKey(const std::string& key)
{
    const auto named = [&key](const char* name) { return key == name; };
    return std::any_of(std::begin(KnownKeys), std::end(KnownKeys), named) ||
           std::any_of(ProgressFlags().begin(), ProgressFlags().end(),
                       [&named](const ProgressFlag& flag) { return named(flag.key); });
}

// Text as a box can show it, quoted: printable ASCII, at most `most` characters.
std::string Quoted(const std::string& text, std::size_t most = 40)
{
    std::string shown;
    for (const char c : text.substr(0, most))
        shown += c >= ' ' && c <= '~' ? c : '?';
    return "\"" + shown + (text.size() > most ? "...\"" : "\"");
}

std::string SizeText(int width, int height)
{
    return std::to_string(width) + "x" + std::to_string(height);
}

// The settings are read leniently: a value that is missing or of the wrong kind reads as that
// key's default, never as an error, so a hand-edited or older file cannot keep the game from
// starting, nor start it silent or with a camera that never pans. Every value the next save
// would not write back as the file holds it is noted with what became of it.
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
                Note(key, "appears more than once", SettingsFate::LastOneCounts);
            if (!IsKnownKey(key) && counts[key] == 1)
                Note(key, "is not a setting", SettingsFate::Ignored);
        }
    }

    // The key's value (the last, when it appears more than once), or null when it is missing.
    const SettingsValue* Find(const char* key) const
    {
        const auto found = last.find(key);
        return found == last.end() ? nullptr : found->second;
    }
    void Note(const std::string& key, std::string problem, SettingsFate fate, std::string instead = {})
    {
        changes.push_back({Quoted(key), std::move(problem), fate, std::move(instead)});
    }
    std::vector<SettingsChange> changes;

private:
    std::map<std::string, const SettingsValue*> last;
};

bool FlagOf(SettingsReader& root, const char* key, bool fallback = false)
{
    const SettingsValue* value = root.Find(key);
    if (value == nullptr)
        return fallback;
    if (value->kind == SettingsValue::Kind::Bool)
        return value->flag;
    root.Note(key, "is not true or false", SettingsFate::ReadsAsDefault);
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
        root.Note(key, "is not a number", SettingsFate::ReadsAsDefault);
        return fallback;
    }
    const double number = SettingsNumber(*value);
    if (!(std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max())))
    {
        root.Note(key, "is out of range", SettingsFate::ReadsAsDefault);
        return fallback;
    }
    return static_cast<float>(number);
}

float VolumeOf(SettingsReader& root, const char* key)
{
    const float volume = NumberOf(root, key, 1.0f);
    if (volume < 0.0f || volume > 1.0f)
        root.Note(key, "is outside 0 to 1", SettingsFate::Clamped);
    return std::clamp(volume, 0.0f, 1.0f);
}

// A side that is a whole number from 1 to LargestWindowSide; 0 for one that is missing, and for
// one that is damaged (noted).
std::int32_t SideOf(SettingsReader& root, const char* key)
{
    const SettingsValue* value = root.Find(key);
    if (value == nullptr)
        return 0;
    const double number = SettingsNumber(*value);
    if (SettingsNumberIsWhole(*value) && number >= 1 && number <= LargestWindowSide)
        return static_cast<std::int32_t>(number);
    root.Note(key, "is not a whole number from 1 to " + std::to_string(LargestWindowSide),
              SettingsFate::BothSidesDefault);
    return 0;
}

// The two sides are one size: when either cannot be used, both read as the default, so a
// damaged width never pairs with the stored height into a shape nobody chose.
void ReadWindowSize(SettingsReader& root, WindowSettings& window)
{
    const std::int32_t width = SideOf(root, "wWidth");
    const std::int32_t height = SideOf(root, "wHeight");
    if (width > 0 && height > 0)
    {
        const ClientSize opened = UsableStoredSize(width, height);
        if (opened.width != width || opened.height != height)
            root.Note("wWidth", "and \"wHeight\" are smaller than the least window", SettingsFate::WindowRaised,
                      SizeText(opened.width, opened.height));
        window.width = width;
        window.height = height;
        return;
    }
    // One side alone would be dropped by the next save (a damaged other side says so itself).
    if ((width > 0 && root.Find("wHeight") == nullptr) || (height > 0 && root.Find("wWidth") == nullptr))
        root.Note(width > 0 ? "wWidth" : "wHeight", std::string("has no ") + (width > 0 ? "\"wHeight\"" : "\"wWidth\"") +
                                                        " beside it",
                  SettingsFate::BothSidesDefault);
    window.width = WindowSettings{}.width;
    window.height = WindowSettings{}.height;
}

std::string TextOf(SettingsReader& root, const char* key, const char* fallback)
{
    const SettingsValue* value = root.Find(key);
    if (value == nullptr)
        return fallback;
    if (value->kind == SettingsValue::Kind::Text)
        return value->text;
    root.Note(key, "is not text", SettingsFate::ReadsAsDefault);
    return fallback;
}

// The game's file a path names: the named one, the default one, or one to be told as missing
// (or as no file: a folder, a device). A file that no longer exists would end every start until
// the settings were edited by hand: the run uses the default file and the settings keep the name.
// A file that exists but is damaged is left for the loader's error to name.
std::string UsableFile(SettingsReader& root, const char* key, const std::string& named, const char* fallback)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_type type = fs::status(GameFilePath(ResolvePathIgnoringCase(named)), error).type();
    if (named == fallback || type == fs::file_type::regular)
        return named;
    SettingsFate fate = SettingsFate::NotAFile;
    std::string what;
    if (type == fs::file_type::not_found)
    {
        fate = SettingsFate::FileMissing;
        what = "which does not exist";
    }
    else if (type == fs::file_type::directory)
        what = "which is a folder, not a file";
    else if (type == fs::file_type::character || type == fs::file_type::block)
        what = "which is a device, not a file";
    else if (type == fs::file_type::none)
        what = "which cannot be reached (" + error.message() + ")";
    else
        what = "which is not a regular file";
    root.Note(key, "names " + Quoted(named, 120) + ", " + what, fate, fallback);
    return fallback;
}

const char* FateText(SettingsFate fate)
{
    switch (fate)
    {
    case SettingsFate::ReadsAsDefault:
        return "reads as its default";
    case SettingsFate::LastOneCounts:
        return "the last one counts";
    case SettingsFate::Clamped:
        return "clamped to 0-1";
    case SettingsFate::Ignored:
        return "ignored";
    case SettingsFate::BothSidesDefault:
        return "both sides read as 1920x1080";
    case SettingsFate::FileMissing:
    case SettingsFate::NotAFile:
    case SettingsFate::WindowRaised:
        break;
    }
    return "";
}

sSoundSystem& SoundOf(Coordinator& coordinator)
{
    return *coordinator.GetSystem<sSoundSystem>();
}
}

bool IsDamage(SettingsFate fate)
{
    return fate != SettingsFate::FileMissing && fate != SettingsFate::NotAFile && fate != SettingsFate::WindowRaised;
}

std::string ChangeLine(const SettingsChange& change)
{
    std::string fate = FateText(change.fate);
    if (change.fate == SettingsFate::FileMissing || change.fate == SettingsFate::NotAFile)
        fate = "this run uses \"" + change.instead + "\" and the file keeps the name";
    else if (change.fate == SettingsFate::WindowRaised)
        fate = "the window opens at " + change.instead + " and the file keeps the size";
    return change.key + " " + change.problem + ": " + fate + ".";
}

SettingsReading ReadSettingsInto(const SettingsEntries& members, Coordinator& coordinator)
{
    SettingsReader root(members);
    SettingsReading reading;
    ReadWindowSize(root, coordinator.Settings.window);
    // The starting scene as the file holds it is what the next save writes; the run may start
    // another.
    coordinator.StartingLevel = TextOf(root, "StartingLevel", DefaultStartingLevel);
    coordinator.CurrentScene = UsableFile(root, "StartingLevel", coordinator.StartingLevel, DefaultStartingLevel);
    const std::string prefabFile = TextOf(root, "PrefabJSON", DefaultPrefabFile);
    coordinator.PrefabPath = UsableFile(root, "PrefabJSON", prefabFile, DefaultPrefabFile);
    if (coordinator.PrefabPath != prefabFile)
        reading.keptPrefabFile = prefabFile;
    coordinator.PeformanceOutput = FlagOf(root, "PeformanceOutput");
    coordinator.Settings.window.fullScreen = FlagOf(root, "EnableFullScreen", true);

    sSoundSystem& sound = SoundOf(coordinator);
    sound.SetMasterVolume(VolumeOf(root, "All Vol"));
    sound.SetMusicVolume(VolumeOf(root, "BGM Vol"));
    sound.SetEffectsVolume(VolumeOf(root, "SFX Vol"));

    // The last level's unlock is kept like the others so that it stays open after a restart;
    // older files without its key read it as locked.
    for (const ProgressFlag& flag : ProgressFlags())
        flag.held(coordinator) = FlagOf(root, flag.key);
    if (coordinator.LevelUnlocked[3])
        coordinator.HighestUnlockedLevel = 3;
    else if (coordinator.LevelUnlocked[2])
        coordinator.HighestUnlockedLevel = 2;
    else if (coordinator.LevelUnlocked[1])
        coordinator.HighestUnlockedLevel = 1;

    coordinator.AllowCheats = FlagOf(root, "Allow Cheats");
    if (FlagOf(root, "Mute"))
        sound.StartMuted = true;
    coordinator.Settings.cameraSensitivity = NumberOf(root, "Camera Sensitivity", DefaultCameraSensitivity);
    reading.changes = std::move(root.changes);
    return reading;
}
