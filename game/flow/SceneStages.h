#pragma once
#include <string>

class Coordinator;

// Loads the resource stages a scene draws from, before the scene is loaded: the level select
// and the first cutscene need the second stage; anything named a level (the levels and the later
// cutscenes) the third, which brings the second with it. Every other scene draws from the first
// stage alone. The scene is known by its resolved path whatever its letter case
// ("Resources/level_farmhouse.json" is the farmhouse level). Stages already loaded are not
// loaded again.
void LoadStagesFor(Coordinator& coordinator, const std::string& scene);
