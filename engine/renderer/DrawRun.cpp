/*
 * Decides whether two draw states are equal, which is the test for drawing neighbouring queue
 * entries as one run.
 */
#include "engine/renderer/DrawRun.h"

#include <algorithm>

bool DrawState::operator==(const DrawState& other) const
{
    // Built-in arrays have no ==, so the three-float fields are compared element by element.
    auto same3 = [](const float (&a)[3], const float (&b)[3]) { return std::equal(a, a + 3, b); };
    // Every field of DrawState takes part, and floats must match exactly, so any difference in
    // tint or opacity starts a new run.
    return texture == other.texture && repeat == other.repeat && type == other.type &&
           bindToCamera == other.bindToCamera && opacity == other.opacity &&
           lightingFactor == other.lightingFactor && ignoreLighting == other.ignoreLighting &&
           depth == other.depth && same3(tint, other.tint) && animation == other.animation &&
           frameIndex == other.frameIndex && same3(sheet, other.sheet) && tileEnabled == other.tileEnabled &&
           tileSize[0] == other.tileSize[0] && tileSize[1] == other.tileSize[1] &&
           same3(textColour, other.textColour) && fontType == other.fontType && blend == other.blend &&
           lightSet == other.lightSet && cachedLight == other.cachedLight;
}
