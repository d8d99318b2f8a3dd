#pragma once
#include "engine/core/EngineTypes.h"

#include <rapidjson/document.h>

#include <string>

// Where a camera-bound screen element (image, button, text) holds on to the window when the
// picture shows more than the 1920 by 1080 reference layout (a wide or a tall window).
enum class ScreenAnchor
{
    Centre,      // keeps its place in the centred 16:9 layout (the default)
    Left,        // keeps its distance to the window's left edge, centred up and down
    Right,
    Top,
    Bottom,
    TopLeft,     // keeps its distance to that corner
    TopRight,
    BottomLeft,
    BottomRight,
    StretchWidth,  // stretched across the window's width, centred up and down
    StretchHeight, // stretched across the window's height, centred across
    Stretch        // stretched over the whole window
};

// A screen element's anchoring as its file declares it: its own anchor ("Anchor", the centre when
// absent) or, instead, the name of the element whose shift it takes ("AnchorTo"), so a screen's
// buttons and texts move with its panel. An empty `anchorTo` means the element's own anchor.
struct ScreenAnchoring
{
    ScreenAnchor anchor = ScreenAnchor::Centre;
    std::string anchorTo;
    // The entity `anchorTo` was last found at; checked on every use (ids are reused).
    mutable Entity anchorToEntity = NO_ENTITY;
};

// The file's spelling of an anchor ("Centre", "Left", ..., "BottomRight", "StretchWidth",
// "StretchHeight", "Stretch").
const char* ScreenAnchorName(ScreenAnchor anchor);
// The anchor a spelling names; false for any other text.
bool ScreenAnchorNamed(const std::string& name, ScreenAnchor& anchor);

// Reads "Anchor" and "AnchorTo" from a behaviour's data; both absent leaves the centre. An anchor
// that is not one of the names above, a key that is not text, an empty "AnchorTo" or both keys at
// once end the read with an error naming the key.
void ReadScreenAnchoring(const rapidjson::Value& object, ScreenAnchoring& anchoring);
// Writes the keys that differ from the default.
void WriteScreenAnchoring(rapidjson::Value& object, const ScreenAnchoring& anchoring,
                          rapidjson::Document::AllocatorType& allocator);
