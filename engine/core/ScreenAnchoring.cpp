/*
 * Translates screen anchors between enum values and their spellings in data, and reads and writes
 * a behaviour's Anchor or AnchorTo key. Both name lookups walk one table, so any spelling the
 * table holds is accepted on read and written back unchanged.
 */
#include "engine/core/ScreenAnchoring.h"
#include "engine/core/Json.h"

#include <array>
#include <utility>

namespace
{
constexpr std::array<std::pair<ScreenAnchor, const char*>, 12> AnchorNames = {{
    {ScreenAnchor::Centre, "Centre"},
    {ScreenAnchor::Left, "Left"},
    {ScreenAnchor::Right, "Right"},
    {ScreenAnchor::Top, "Top"},
    {ScreenAnchor::Bottom, "Bottom"},
    {ScreenAnchor::TopLeft, "TopLeft"},
    {ScreenAnchor::TopRight, "TopRight"},
    {ScreenAnchor::BottomLeft, "BottomLeft"},
    {ScreenAnchor::BottomRight, "BottomRight"},
    {ScreenAnchor::StretchWidth, "StretchWidth"},
    {ScreenAnchor::StretchHeight, "StretchHeight"},
    {ScreenAnchor::Stretch, "Stretch"},
}};
}

const char* ScreenAnchorName(ScreenAnchor anchor)
{
    for (const auto& [value, name] : AnchorNames)
        if (value == anchor)
            return name;
    // This is reached only for a value absent from the table, which falls back to the default
    // anchor's spelling.
    return "Centre";
}

bool ScreenAnchorNamed(const std::string& name, ScreenAnchor& anchor)
{
    for (const auto& [value, spelling] : AnchorNames)
        if (name == spelling)
        {
            anchor = value;
            return true;
        }
    return false;
}

void ReadScreenAnchoring(const rapidjson::Value& object, ScreenAnchoring& anchoring)
{
    const bool hasAnchor = Json::Find(object, "Anchor") != nullptr;
    const bool hasAnchorTo = Json::Find(object, "AnchorTo") != nullptr;
    if (hasAnchor && hasAnchorTo)
        Json::Error("AnchorTo", "is given with \"Anchor\": a screen element takes one of the two");
    if (hasAnchor)
    {
        const std::string name = Json::String(object, "Anchor");
        if (!ScreenAnchorNamed(name, anchoring.anchor))
            Json::Error("Anchor", "is \"" + name +
                                      "\", not one of Centre, Left, Right, Top, Bottom, TopLeft, TopRight, "
                                      "BottomLeft, BottomRight, StretchWidth, StretchHeight, Stretch");
        // Clearing anchorTo keeps the two keys exclusive in memory as well, so an element read
        // with Anchor follows no name left over from earlier data.
        anchoring.anchorTo.clear();
    }
    if (hasAnchorTo)
    {
        anchoring.anchorTo = Json::String(object, "AnchorTo");
        if (anchoring.anchorTo.empty())
            Json::Error("AnchorTo", "is empty: it names the element whose shift this one takes");
        // A chained element's own anchor is never used: placement takes the anchor at the chain's
        // end, so it is reset to the default.
        anchoring.anchor = ScreenAnchor::Centre;
    }
    // The cached entity is dropped on every read, so the next placement looks the name up afresh.
    anchoring.anchorToEntity = NO_ENTITY;
}

void WriteScreenAnchoring(rapidjson::Value& object, const ScreenAnchoring& anchoring,
                          rapidjson::Document::AllocatorType& allocator)
{
    // At most one key is written. AnchorTo takes precedence, and a centre anchor writes nothing,
    // so reading the output back gives the same anchoring. StringRef keeps no copy; it points into
    // the static name table.
    if (!anchoring.anchorTo.empty())
        object.AddMember("AnchorTo", rapidjson::Value(anchoring.anchorTo.c_str(), allocator), allocator);
    else if (anchoring.anchor != ScreenAnchor::Centre)
        object.AddMember("Anchor", rapidjson::StringRef(ScreenAnchorName(anchoring.anchor)), allocator);
}
