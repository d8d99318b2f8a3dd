#pragma once
#include "engine/platform/settings/SettingsSaving.h"
#include "engine/platform/settings/SettingsWriting.h"

#include <filesystem>
#include <string>

class Coordinator;

// The user's settings and progress: one JSON object in <Documents>/Duskvane/<file name>, read
// once at start-up and rewritten whole whenever something changes it and at shut-down.

// Chooses <Documents>/Duskvane/<fileName> (creating the folder) and reads it as LoadConfigAt
// does. Without a Documents folder the defaults apply and the settings are never written.
void LoadConfig(const std::string& fileName, Coordinator& coordinator);

// Chooses this file as the coordinator's settings file (Coordinator::Settings, forgetting any
// earlier one, its lock and its save failures; creating its folder), locks its folder for the
// game's life (one game at a time: when another process holds the lock, heldByAnotherGame is set,
// nothing is read and the path stays empty; a lock that cannot be taken at all is only noted on
// stderr) and fills the coordinator's settings and progress, the sound system's volumes and
// start-muted flag, the window's size and full-screen flag and the camera sensitivity.
// - A missing file reads as the defaults (1920 by 1080, full screen, volumes 1, sensitivity 15,
//   "Resources/LogoScene.json", "Resources/Prefab.json", nothing unlocked).
// - A file that does not parse (nesting too deep, NUL bytes, over a megabyte) or whose root is
//   not an object reads as the defaults. A whole document followed only by NUL bytes (what a
//   crash can leave after a file's end) is read, the bytes after it left out; a NUL inside the
//   document is damage.
// - A UTF-8 byte-order mark at the start is skipped (saves leave it out).
// - In a readable file a missing key reads as its default. A value that cannot be used as
//   written also reads as its key's default: a bool that is not a JSON bool, a number beyond
//   float range (1e400 and NaN included), a volume outside [0, 1] (clamped), a width or height
//   that is not a whole number from 1 to 16384 (both then read as 1920 by 1080; 1280.0 and 1e3
//   are whole numbers), text that is not a string. Of a key given twice the last counts; unknown
//   keys are ignored.
// - A damaged file, and one with any value, duplicate or unknown key or NUL padding the next save
//   would drop, is first kept as <file>.damaged (copied; a file over the megabyte read is
//   hard-linked, or renamed, never copied: behind a link into another file system its target is
//   renamed beside itself), and one box (and stderr) says per problem what became of it and where
//   it is kept. When it cannot be kept, the box says why and nothing is saved this run.
// - What the file keeps as written though this run cannot use it: a starting scene or prefab
//   file that does not exist, or that is a folder or a device (the run uses the default; one box
//   and a stderr line at every start), and a window smaller than the least window (it opens
//   larger; stderr only).
// - Under the folder's lock, temporary files that a game killed while saving left beside the
//   file (or beside a link's target) are removed.
// - A file that exists but cannot be read at all (no permission, a link loop, a folder, a
//   pipe), or a folder that cannot be created, is never written over: the defaults apply,
//   nothing is saved, and the reason is reported once (stderr and a box).
// Nothing but the .damaged file is written here (and what dead games left is removed).
void LoadConfigAt(const std::filesystem::path& path, Coordinator& coordinator);
