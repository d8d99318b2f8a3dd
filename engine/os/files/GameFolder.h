#pragma once
#include <filesystem>
#include <string>

// Where the game's own files (Resources, Editor_Resources) are read from. The game names them by
// relative paths ("Resources/LogoScene.json"), which must not depend on the folder it was started
// from: a desktop launcher or a terminal anywhere starts it in some other folder.

// The folder relative paths are resolved against; empty means "as written" (the working
// directory), which is where the tests' own temporary folders put their files.
std::filesystem::path& GameFolder();

// Makes the running program's own folder (from /proc/self/exe) the game folder. Returns false,
// leaving paths as written, when the program's path cannot be read.
bool UseProgramFolderAsGameFolder();

// The path to open for a path the game names: an absolute path as it stands, a relative one
// inside the game folder.
std::filesystem::path GameFilePath(const std::filesystem::path& path);

// Why a game file cannot be found: "does not exist", or, when the data folder that its relative
// path starts with (Resources) is itself missing, that the game's data folder is missing beside
// the program (or in the working folder, where no program folder is used).
std::string MissingGameFileReason(const std::filesystem::path& path);
