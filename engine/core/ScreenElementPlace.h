#pragma once
#include "engine/core/ScreenFit.h"

class Coordinator;
class IBehaviour;

// Where a camera-bound screen element is shown on this frame's screen (Coordinator::Screen), read
// from its behaviour's anchoring: PlaceScreenElement with the names of "AnchorTo" found among the
// scene's entities. The found entity is kept in the anchoring and checked again on every use.
ScreenPlacement ScreenElementPlacement(Coordinator& coordinator, const IBehaviour& behaviour);
