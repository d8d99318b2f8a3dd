#pragma once
#include "engine/platform/settings/SettingsDefaults.h"
#include "engine/platform/settings/SettingsEntries.h"
#include "engine/platform/settings/SettingsFile.h"

#include <string>
#include <vector>

class Coordinator;

// The settings file's values as the game takes them, and everything in the file that the next
// save would not write back as it stands.

// What becomes of a value the file holds that cannot be used as written.
enum class SettingsFate
{
    // Damaged: the next save writes something else, so the file is first kept aside.
    ReadsAsDefault,
    LastOneCounts,
    Clamped,
    Ignored,
    BothSidesDefault,
    // Not damaged: the file keeps it as written and this run uses something else. A missing
    // file, or a folder or device where a file is named, is told in a box at every start, a
    // window below the least size only on stderr.
    FileMissing,
    NotAFile,
    WindowRaised,
};

struct SettingsChange
{
    // The key as a box can show it, quoted.
    std::string key;
    // What is wrong with its value ("is not true or false").
    std::string problem;
    SettingsFate fate;
    // What the run uses instead, for the kept fates.
    std::string instead;
};

struct SettingsReading
{
    std::vector<SettingsChange> changes;
    // The prefab file the file names when the run uses the shipped one instead; else empty.
    std::string keptPrefabFile;
};

// Whether the next save would drop or change what the file held.
bool IsDamage(SettingsFate fate);
// One line of the settings box: the key, what is wrong and what became of it.
std::string ChangeLine(const SettingsChange& change);

// Fills the coordinator and its settings (as ApplyDefaultSettings does) from the file's members;
// keys missing read as their defaults without a word. The window size is the file's where it is
// whole from 1 to 16384 on both sides, else 1920 by 1080; the window opens at least at the least
// size.
SettingsReading ReadSettingsInto(const SettingsEntries& members, Coordinator& coordinator);
