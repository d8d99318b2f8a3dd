#pragma once
#include "engine/core/GameSettings.h"

#include <span>

class Coordinator;

// The progress the settings file keeps, one table for all who need it: each flag's key in the
// file (in the file's order), the words a box names it by, and where the Coordinator holds it.
// A flag is added as one row; a row without words does not build.

struct ProgressFlag
{
    // The settings key, as "Second Cutscene Cleared".
    const char* key;
    // The flag gained, in a player's words: "the second cutscene seen".
    const char* gained;
    // The Coordinator's value of the flag.
    bool& (*held)(Coordinator& coordinator);
};

// Every progress flag, in the file's order.
std::span<const ProgressFlag> ProgressFlags();

// The words for progress reset by a new game, however many flags it reset.
inline constexpr const char* ProgressResetWords = "the new game's reset of your progress";

// The coordinator's progress as the file keeps it, in the table's order.
SettingsProgress ProgressOf(Coordinator& coordinator);
