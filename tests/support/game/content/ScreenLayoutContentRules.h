#pragma once
#include "support/game/content/ContentCheck.h"

#include <filesystem>

// Where the screen's pictures and texts sit, measured on the real generated art (the part of
// each picture at least half opaque) and the real fonts (FreeType on the font files, glyphs placed
// by the renderer's own text layout), in the 1920 by 1080 reference view. The screen of a file is
// every element of a menu scene (its camera stays on the reference view) and the camera-bound
// elements of a level or the prefab file; elements an effect moves or grows are left out, and
// texts fed from the game are measured with wide digits (three for rounds, two for counts).
// - every element lies inside the reference view;
// - a text lies, with a margin, inside its box: the smallest picture seen with it (shown at first
//   with it, or in one list of a button's screens or an element's queue), drawn under it, as wide
//   and as tall as it and holding its middle (pictures covering most of the view are backgrounds, not
//   boxes);
// - a button lies, with a margin, inside its panel, found the same way among pictures that are not
//   buttons.
// `assetRoot` is the folder holding the generated "Resources".
void AddScreenLayoutRules(ContentCheck& check, const std::filesystem::path& assetRoot);
