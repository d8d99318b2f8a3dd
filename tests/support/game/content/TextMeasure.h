#pragma once
#include "support/game/content/ScreenRect.h"

#include "engine/platform/assets/AssetRecords.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>

class Font;

// Where a text's glyphs land, measured as the renderer draws them: the real font file loaded by
// FreeType at the engine's 48-pixel glyph size, and each glyph placed and the pen moved by the
// renderer's own text layout. Fonts are read once per face and kept.
class TextMeasure
{
public:
    // Fonts are looked up as "<fontsFolder>/<face>.ttf", or ".otf".
    explicit TextMeasure(std::filesystem::path fontsFolder) : fontsFolder(std::move(fontsFolder)) {}

    // The box the glyphs of `message` cover, drawn with the Font's face, scales and layout from
    // the origin (0, 0), y up. False when the face cannot be read or a character has no glyph; a
    // text with no visible glyph covers an empty box at the origin.
    bool Extent(const Font& font, const std::string& message, ScreenRect& out);

private:
    using Face = std::map<char, Glyph>;

    // The face's glyphs ' ' to '~', or null when the file cannot be read.
    const Face* Load(const std::string& face);

    std::filesystem::path fontsFolder;
    std::map<std::string, Face> faces;
    std::set<std::string> unreadable;
};
