#pragma once
#include "support/game/content/ContentCheck.h"

#include <filesystem>

// The game's demands on its data, beside the engine's: each part of the game that makes demands
// on scenes or prefabs adds its rules in a file of its own (<Topic>ContentRules.cpp) and one call
// here.
void AddGameRules(ContentCheck& check);

// The whole content check: the engine's rules, then the game's, then where the screens' pictures and
// texts sit, measured on the generated art and fonts under `assetRoot`.
ContentCheck GameContentCheck(const std::filesystem::path& assetRoot);
