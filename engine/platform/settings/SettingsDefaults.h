#pragma once

class Coordinator;

// What the settings hold on a first run.

inline constexpr const char* DefaultStartingLevel = "Resources/LogoScene.json";
inline constexpr const char* DefaultPrefabFile = "Resources/Prefab.json";

// The first run's values into the coordinator, its settings and the sound system.
void ApplyDefaultSettings(Coordinator& coordinator);
