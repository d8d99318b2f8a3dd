#pragma once
#include "support/game/content/ContentCheck.h"

// What the tutorial, the doors, smoke, fog and one-shot effects need of the data:
// - the prefabs they spawn exist with what they touch: "Door_Button" and "SkipTutorial_Button"
//   are buttons acting "Breach" and "SkipTutorial", "Circle_Indicator" is drawn and placed,
//   "pSmoke" is placed, "FogEdge" and "FogEdgeV" have a positive length along their edge;
// - the tutorial panels ("Lvl1Tutorial_" ten, "Lvl2Tutorial_" four, in teaching order) are
//   images hidden at first; those of the steps that only inform (4, 11, 13) switch themselves off
//   after a show time long enough to read them, those of the steps that teach a deed stay up
//   without a show time until it is done, and a queue of theirs starts only when they close;
// - no panel of the first tutorial covers a hint marker of its own step, in a level running that
//   tutorial, with the camera where the tutorial sends it for that step;
// - a tutorial names tutorial 1 or 2;
// - a door carries the tag "DOOR" (soldiers and lights find it by it);
// - a one-shot effect has the Animation whose end removes it.
void AddTutorialRules(ContentCheck& check);
