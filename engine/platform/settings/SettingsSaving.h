#pragma once
#include "engine/core/GameSettings.h"
#include "engine/platform/settings/SettingsProgress.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

class Coordinator;

// The saving of the settings file: the folder's lock, the copy of a damaged file kept aside, and
// what is told when a save fails. Shared by the settings files; the game uses SettingsFile.h.

inline constexpr const char* SettingsCaption = "SETTINGS ERROR";

// One game at a time per settings folder (the folder of settings.path). False when another game
// holds it: then nothing is read or written, and one box says so.
bool LockSettingsFolder(GameSettings& settings);

// A real settings file is well under a kilobyte; anything larger than this is not one, and is
// neither read further nor copied.
constexpr std::size_t MostSettingsBytes = 1 << 20;

// Keeps the file (settings.path) as it was read beside itself as <name>.damaged (replacing the
// name of an older one or of a link there, never writing through it), so that what the next save
// cannot keep can still be recovered by hand, and says so in one box (`what` is what is wrong)
// that names where the file went. The file is copied; one larger than the reader takes is kept
// without copying its bytes (see KeepFileAs: behind a link into another file system, beside the
// link's target as <target>.damaged). When it cannot be kept, the box says why and the game saves
// nothing this run.
void KeepDamagedFile(GameSettings& settings, const std::string& what);

// Replaces the settings file with SettingsText, through a temporary file of its own name that is
// flushed and renamed over the old one (see ReplaceFileContent: a symbolic link is written
// through), so no reader sees a torn file and an interrupted write leaves the old file whole.
// Does nothing without a chosen path. A save that fails (a full disk, a read-only folder) never
// ends the game: the old file stays, one box says why (later failures in a row only go to
// stderr), and the next save tries again.
void SaveConfig(Coordinator& coordinator);

// The save at the game's end (its quit button, the window's close button or a close signal). When
// it fails and progress the file lacks is lost with it, one box says what is lost and why, even
// after earlier failures were told (after a close signal, stderr only, as for every box); when
// nothing of the progress is lost it is told as SaveConfig's failures are.
void SaveConfigAtQuit(Coordinator& coordinator);
