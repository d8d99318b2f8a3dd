#pragma once
#include <string>
#include <utility>
#include <vector>

// The settings file read leniently: its root object's members in file order, each value only
// as far as the settings need it. A number is kept as written (a key decides whether it fits);
// one beyond any key's range (1e400, NaN, Infinity) reads as NaN instead of failing the whole
// text, so one bad value cannot cost the others.
struct SettingsValue
{
    enum class Kind
    {
        Null,
        Bool,
        Number,
        Text,
        // An array or object, whose contents are not kept.
        Container,
    };
    Kind kind = Kind::Null;
    bool flag = false;
    // A string's text, or a number as written ("NaN" for one out of range).
    std::string text;
};

using SettingsEntries = std::vector<std::pair<std::string, SettingsValue>>;

// Reads the root object's members, duplicates included; a UTF-8 byte-order mark before the
// object is skipped. Returns an empty string on success,
// else why the text is no settings file at all (a NUL byte, nesting deeper than Json::MostNesting,
// not JSON, a root that is not an object); `members` is then incomplete.
std::string ReadSettingsEntries(const std::string& text, SettingsEntries& members);

// A number member's value: NaN when it is out of double range or not finite.
double SettingsNumber(const SettingsValue& member);
// Whether a number member is a whole number as written: its digits after the point, once the
// exponent has moved it, are all zeros ("1280", "1280.0", "1e3"; not "1280.5").
bool SettingsNumberIsWhole(const SettingsValue& member);
