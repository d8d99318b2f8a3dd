#pragma once

class Coordinator;

// What the settings hold on a first run, and the cutscenes the file keeps by key.

inline constexpr const char* DefaultStartingLevel = "Resources/LogoScene.json";
inline constexpr const char* DefaultPrefabFile = "Resources/Prefab.json";

struct CutsceneKey
{
    const char* key;
    const char* name;
};
inline constexpr CutsceneKey CutsceneKeys[] = {
    {"First Cutscene Cleared", "First Cutscene"},
    {"Second Cutscene Cleared", "Second Cutscene"},
    {"Third Cutscene Cleared", "Third Cutscene"},
    {"Fourth Cutscene Cleared", "Fourth Cutscene"},
};

// The first run's values into the coordinator, its settings and the sound system.
void ApplyDefaultSettings(Coordinator& coordinator);
