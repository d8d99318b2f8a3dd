#pragma once
#include "support/game/content/ContentCheck.h"

#include <filesystem>

// Where the screen's pictures and texts sit, measured on the real generated art (the part of
// each picture at least half opaque) and the real fonts (FreeType on the font files, glyphs placed
// by the renderer's own text layout), in the 1920 by 1080 reference layout, then placed as each
// window shape shows it (1280 x 1024, 1920 x 1200, 1920 x 1080, 3440 x 1440, 5120 x 1440,
// 1000 x 1000 and 1024 x 576) through the elements' anchoring, by the function drawing and
// picking use. The screen of a file is every element of a menu scene (its camera stays on the
// reference view and its picture keeps 16:9) and the camera-bound elements of a level or the prefab
// file (a level fills the window); elements an effect moves or grows are left out, and texts fed
// from the game are measured with wide digits (three for rounds, two for counts).
// At every shape:
// - every element lies inside the window;
// - a text lies, with a margin, inside its box: the smallest picture seen with it (shown at first
//   with it, or in one list of a button's screens or an element's queue), drawn under it, as wide
//   and as tall as it and holding its middle (pictures covering most of the view are backgrounds, not
//   boxes);
// - a button lies, with a margin, inside its panel, found the same way among pictures that are not
//   buttons;
// - no two buttons shown on one screen (shown at first, or started by one list that shows things)
//   have hit boxes that overlap; a soldier's portrait stands in its slot of a full row.
// An "AnchorTo" must lead, through names of screen elements, to an anchor.
// `assetRoot` is the folder holding the generated "Resources".
void AddScreenLayoutRules(ContentCheck& check, const std::filesystem::path& assetRoot);
