#pragma once
#include "engine/os/files/FolderLock.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// What one game holds of its settings file besides the values the Coordinator and the sound
// system keep: the file, its folder's lock, how saving goes, and the values that belong to the
// window and the input. Made with the Coordinator, one per game; engine/platform/settings reads
// and writes it.

inline constexpr float DefaultCameraSensitivity = 15.0f;

// The progress the file keeps, flag by flag in the file's order.
using SettingsProgress = std::vector<bool>;

// The window as the settings keep it.
struct WindowSettings
{
    // The stored windowed client size: the settings' size (made usable), changed only by the
    // player resizing the window. A window that does not fit the work area opens smaller without
    // changing it, and full-screen switches keep it.
    std::int32_t width = 1920;
    std::int32_t height = 1080;
    bool fullScreen = true;
};

struct GameSettings
{
    // The settings file in use; empty until a load has chosen one, and then nothing is written.
    std::filesystem::path path;
    // The settings folder, locked for the game's life so that a second game on it cannot write
    // back an older copy of the progress over this one's.
    FolderLock lock;
    // The load found the folder held by another running game: it read nothing, chose no path and
    // said so in one box; the game is to end without writing anything.
    bool heldByAnotherGame = false;
    // The last save failed and said so in a box; the next failures only go to stderr.
    bool saveFailing = false;
    // Whether what the player does now may not reach the disk: the last save failed, or this run
    // saves nothing (no settings file chosen, or one the game must not write over).
    bool SavesFailing() const { return saveFailing || path.empty(); }
    // The prefab file the settings name while the run uses the shipped one: saves keep it.
    std::string keptPrefabFile;
    // The progress as the file on the disk holds it (as read at start, or as last saved).
    SettingsProgress onDisk;

    WindowSettings window;
    // Edge-pan speed in world units per frame ("Camera Sensitivity").
    float cameraSensitivity = DefaultCameraSensitivity;
};
