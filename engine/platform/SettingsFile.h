#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

class Coordinator;

// The window size the settings ask for.
struct SettingsWindowSize
{
    std::int32_t width = 1920;
    std::int32_t height = 1080;
};

// The user's settings and progress: one JSON object in <Documents>/Duskvane/<file name>, read
// once at start-up and rewritten whole whenever something changes it and at shut-down.

// The settings file in use; empty until LoadConfig or LoadConfigAt has chosen one, and then
// nothing is ever written.
std::filesystem::path& SettingsPath();
// Forgets the chosen path (for tests).
void ResetSettingsPath();

// Chooses <Documents>/Duskvane/<fileName> (creating the folder) and reads it as LoadConfigAt
// does. Without a Documents folder the defaults apply and the settings are never written.
SettingsWindowSize LoadConfig(const std::string& fileName, Coordinator& coordinator);

// Chooses this file (creating its folder) and fills the coordinator's settings and progress, the
// sound system's volumes and start-muted flag, the full-screen flag and the camera sensitivity.
// A missing file reads as the defaults (1920 by 1080, full screen, volumes 1, sensitivity 15,
// "Resources/LogoScene.json", "Resources/Prefab.json", nothing unlocked). A file that does not
// parse (nesting too deep, NUL bytes, over a megabyte) or whose root is not an object also reads
// as the defaults, and is copied to <file>.damaged before the first save replaces it. A file that
// exists but cannot be read at all (no permission, a link loop, a folder), or a folder that
// cannot be created, is never written over: the defaults apply, nothing is saved, and the reason
// is reported once (stderr and a box). In a readable file every key that is missing or of the
// wrong kind reads as its default; a bool is a JSON bool, a number key takes any number within
// float range (volumes are clamped to [0, 1]), a width and height must both be positive integers (else both
// read as 1920 by 1080), and
// a starting scene that does not exist reads as the default with a note on stderr. Nothing is
// written here.
SettingsWindowSize LoadConfigAt(const std::filesystem::path& path, Coordinator& coordinator);

// The settings file's text for the current values: twenty-one keys in a fixed order, four-space
// indentation. A sound muted only because the window lost the focus is written as the user left
// it (not muted, at the user's master volume). A volume or sensitivity that is not finite is
// written as the first run's default, so the file always reads back. Empty when the JSON writer
// refuses a value.
std::string SettingsText(Coordinator& coordinator);

// Writes SettingsText to a temporary file beside the settings file and renames it over the old
// one, so an interrupted write leaves the old file whole. Does nothing without a chosen path. A
// damaged file read at start is first copied to <file>.damaged (and where is printed); when
// that copy fails, nothing is written over it. A file that cannot be written, or a text that would not read back, is the assert "JSON ERROR"
// (the old file stays).
void SaveConfig(Coordinator& coordinator);
