/*
 * Puts the first-run settings into the coordinator and the sound system: default scene and prefab
 * files, default window, full volumes, no progress flags held and no cheats.
 */
#include "engine/platform/settings/SettingsDefaults.h"

#include "engine/core/Coordinator.h"
#include "engine/platform/settings/SettingsProgress.h"
#include "engine/platform/sound/sSoundSystem.h"

void ApplyDefaultSettings(Coordinator& coordinator)
{
    coordinator.CurrentScene = DefaultStartingLevel;
    coordinator.StartingLevel = DefaultStartingLevel;
    coordinator.PrefabPath = DefaultPrefabFile;
    coordinator.PeformanceOutput = false;
    coordinator.Settings.window = WindowSettings{};
    // Dereferenced unchecked, so the sound system must be registered before this runs.
    sSoundSystem& sound = *coordinator.GetSystem<sSoundSystem>();
    sound.SetMasterVolume(1.0f);
    sound.SetMusicVolume(1.0f);
    sound.SetEffectsVolume(1.0f);
    for (const ProgressFlag& flag : ProgressFlags())
        flag.held(coordinator) = false;
    coordinator.AllowCheats = false;
    coordinator.Settings.cameraSensitivity = DefaultCameraSensitivity;
}
