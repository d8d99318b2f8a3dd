/*
 * Holds one compile-time table of progress flags, each pairing a settings key, the words a message
 * box uses for it, and an accessor that returns a reference to the Coordinator's bool. A static
 * check rejects at build time any row with a null or empty key or words. It also rejects any row
 * whose words, or the reset words, contain any row's key. ProgressFlags exposes the table in
 * order, and ProgressOf reads each flag through its accessor in that same order, so entry i of a
 * SettingsProgress always belongs to row i.
 */
#include "engine/platform/settings/SettingsProgress.h"

#include "engine/core/Coordinator.h"

#include <string_view>

namespace
{
// The accessors return references, so the same row serves both reading a flag and assigning it.
constexpr ProgressFlag Flags[] = {
    {"Unlocked Farmhouse", "the win that unlocked the Farmhouse",
     [](Coordinator& c) -> bool& { return c.LevelUnlocked[1]; }},
    {"Unlocked Warehouse", "the win that unlocked the Warehouse",
     [](Coordinator& c) -> bool& { return c.LevelUnlocked[2]; }},
    {"Unlocked TownHall", "the win that unlocked the Town Hall",
     [](Coordinator& c) -> bool& { return c.LevelUnlocked[3]; }},
    {"First Cutscene Cleared", "the first cutscene seen",
     [](Coordinator& c) -> bool& { return c.CutsceneCleared["First Cutscene"]; }},
    {"Second Cutscene Cleared", "the second cutscene seen",
     [](Coordinator& c) -> bool& { return c.CutsceneCleared["Second Cutscene"]; }},
    {"Third Cutscene Cleared", "the third cutscene seen",
     [](Coordinator& c) -> bool& { return c.CutsceneCleared["Third Cutscene"]; }},
    {"Fourth Cutscene Cleared", "the fourth cutscene seen",
     [](Coordinator& c) -> bool& { return c.CutsceneCleared["Fourth Cutscene"]; }},
    {"Tutorial 1 Cleared", "the first tutorial cleared", [](Coordinator& c) -> bool& { return c.TutorialCleared[1]; }},
    {"Tutorial 2 Cleared", "the second tutorial cleared", [](Coordinator& c) -> bool& { return c.TutorialCleared[2]; }},
};

// Every row has its key, its words and its flag, and no words hold a key: a box shows the
// player's words, never the file's.
constexpr bool EveryRowIsComplete()
{
    for (const ProgressFlag& flag : Flags)
    {
        if (flag.key == nullptr || flag.gained == nullptr || flag.held == nullptr ||
            std::string_view(flag.key).empty() || std::string_view(flag.gained).empty())
            return false;
        // A match anywhere fails, so words that held the text "Tutorial 1 Cleared" would stop the
        // build.
        for (const ProgressFlag& other : Flags)
            if (std::string_view(flag.gained).find(other.key) != std::string_view::npos ||
                std::string_view(ProgressResetWords).find(other.key) != std::string_view::npos)
                return false;
    }
    return true;
}
// Checking at compile time makes an incomplete row a build error rather than a blank box at run
// time.
static_assert(EveryRowIsComplete(), "every progress flag needs its key, its words for a box and its flag");
}

std::span<const ProgressFlag> ProgressFlags()
{
    return Flags;
}

SettingsProgress ProgressOf(Coordinator& coordinator)
{
    SettingsProgress progress;
    // Values are pushed in table order, which is what lets savers compare progress by position.
    for (const ProgressFlag& flag : Flags)
        progress.push_back(flag.held(coordinator));
    return progress;
}
