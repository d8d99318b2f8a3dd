#include "engine/platform/settings/SettingsSaving.h"

#include "engine/core/Assert.h"
#include "engine/core/Coordinator.h"
#include "engine/core/Json.h"
#include "engine/os/files/FileReplace.h"
#include "engine/platform/settings/SettingsWriting.h"

#include <cstdio>

namespace fs = std::filesystem;

void KeepDamagedFile(GameSettings& settings, const std::string& what)
{
    const fs::path path = settings.path;
    fs::path kept;
    std::string reason;
    // A file far larger than a settings file could fill the disk if copied at every start.
    if (!KeepFileAs(path, ".damaged", MostSettingsBytes, kept, reason))
    {
        settings.path.clear();
        ReportToUser(SettingsCaption, what + "\nIt cannot be kept as " + kept.string() + " (" + reason +
                                          "), so the game saves no settings this run: the file stays as it is at " +
                                          path.string() + ".");
        return;
    }
    ReportToUser(SettingsCaption, what + "\nThe file as it was is kept as " + kept.string() + ".");
}

bool LockSettingsFolder(GameSettings& settings)
{
    const fs::path& path = settings.path;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string reason;
    switch (settings.lock.Take(folder, reason))
    {
    case FolderLock::Outcome::Held:
        return true;
    case FolderLock::Outcome::Unavailable:
        std::fprintf(stderr, "The settings folder %s; a second game on it would not be noticed\n", reason.c_str());
        return true;
    case FolderLock::Outcome::HeldElsewhere:
        break;
    }
    settings.heldByAnotherGame = true;
    ReportToUser(SettingsCaption, "Duskvane is already running.\nAnother game uses the settings in " +
                                      folder.string() + "; this one ends without changing them.");
    return false;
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
    coordinator.Settings.saveFailing = false;
    coordinator.Settings.onDisk = ProgressOf(coordinator);
    return true;
}

// The first of failing saves in a row is told in a box, the next ones on stderr only.
void TellFailedSave(GameSettings& settings, const std::string& message)
{
    if (settings.saveFailing)
    {
        std::fprintf(stderr, "%s\n", message.c_str());
        return;
    }
    settings.saveFailing = true;
    ReportToUser(SettingsCaption, message);
}

// The progress the file on the disk lacks, each as a player's words ("the win that unlocked the
// Warehouse"); empty when the disk holds it all. Only a new game resets progress: however many
// flags it reset, it is named once, before what was gained.
std::vector<std::string> ProgressNotOnDisk(Coordinator& coordinator)
{
    const SettingsProgress& onDisk = coordinator.Settings.onDisk;
    std::vector<std::string> lost;
    bool reset = false;
    std::size_t i = 0;
    for (const ProgressFlag& flag : ProgressFlags())
    {
        // Where the disk's progress is not known (nothing was read), it is taken as none.
        const bool saved = i < onDisk.size() && onDisk[i];
        ++i;
        if (flag.held(coordinator) && !saved)
            lost.push_back(flag.gained);
        reset = reset || (saved && !flag.held(coordinator));
    }
    if (reset)
        lost.insert(lost.begin(), ProgressResetWords);
    return lost;
}
}

void SaveConfig(Coordinator& coordinator)
{
    const fs::path path = coordinator.Settings.path;
    std::string reason;
    if (path.empty() || TrySave(coordinator, path, reason))
        return;
    // The game plays on: the next save tries again, and the old file stays whole meanwhile.
    TellFailedSave(coordinator.Settings, "The settings cannot be saved to " + path.string() + ": " + reason +
                   ".\nThe game plays on and tries again at the next save; the file keeps what it held before.");
}

void SaveConfigAtQuit(Coordinator& coordinator)
{
    const fs::path path = coordinator.Settings.path;
    std::string reason;
    if (path.empty() || TrySave(coordinator, path, reason))
        return;
    const std::string failed = "The settings cannot be saved to " + path.string() + ": " + reason + ".";
    const std::vector<std::string> lost = ProgressNotOnDisk(coordinator);
    if (lost.empty())
    {
        TellFailedSave(coordinator.Settings, failed + "\nThe game ends; the file keeps what it held before.");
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
