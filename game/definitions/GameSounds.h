#pragma once
#include <string>
#include <vector>

// The id of every sound the game plays: those its code names and those its data files (scenes,
// the prefab file) name. Each is an audio file of a folder under Resources/audio named after it
// (<id>.wav or <id>.ogg). A sound the game starts to play joins this list.
const std::vector<std::string>& GameSoundIds();
