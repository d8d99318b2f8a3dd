#include "engine/platform/settings/SettingsDefaults.h"

#include "engine/core/Coordinator.h"
#include "engine/platform/sound/sSoundSystem.h"

void ApplyDefaultSettings(Coordinator& coordinator)
{
    coordinator.CurrentScene = DefaultStartingLevel;
    coordinator.StartingLevel = DefaultStartingLevel;
    coordinator.PrefabPath = DefaultPrefabFile;
    coordinator.PeformanceOutput = false;
    coordinator.Settings.window = WindowSettings{};
    sSoundSystem& sound = *coordinator.GetSystem<sSoundSystem>();
    sound.SetMasterVolume(1.0f);
    sound.SetMusicVolume(1.0f);
    sound.SetEffectsVolume(1.0f);
    coordinator.LevelUnlocked[1] = false;
    coordinator.LevelUnlocked[2] = false;
    coordinator.LevelUnlocked[3] = false;
    for (const CutsceneKey& cutscene : CutsceneKeys)
        coordinator.CutsceneCleared[cutscene.name] = false;
    coordinator.TutorialCleared[1] = false;
    coordinator.TutorialCleared[2] = false;
    coordinator.AllowCheats = false;
    coordinator.Settings.cameraSensitivity = DefaultCameraSensitivity;
}
