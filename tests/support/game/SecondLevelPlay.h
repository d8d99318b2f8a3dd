#pragma once
#include "support/game/LevelPlayer.h"
#include "support/game/TestGame.h"

// The second level played as its tutorial teaches throwing: the panel on throwing closes, Q aims
// a grenade at the nearest pack, the click after the second panel throws it (which ends the
// tutorial, saved as cleared) and it kills; then every zombie is hunted down, clearing packs with
// grenades and molotovs. Starts once the level scene is current; fails (gtest assertions) when a
// step does not come.
void PlayTheFarmhouseByItsThrowingTutorial(TestGame& game, LevelPlayer& player);
