#pragma once
#include <SDL2/SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Letters a message box's text with a font file of the game's own, so a box reads the same on
// every machine, whatever fonts its X server has (SDL's plain boxes need the server's).
class MessageBoxLettering
{
public:
    // Opens the font at the given pixel height; Ready tells whether it could.
    MessageBoxLettering(const std::string& fontFile, int pixelHeight);
    ~MessageBoxLettering();
    MessageBoxLettering(const MessageBoxLettering&) = delete;
    MessageBoxLettering& operator=(const MessageBoxLettering&) = delete;

    bool Ready() const { return face != nullptr; }
    // Distance from one line's top to the next one's.
    int LineHeight() const { return lineHeight; }
    // Width in pixels of the UTF-8 text on one line.
    int Width(const std::string& text);
    // Draws the UTF-8 text with its line's top at (x, y), blended over what the surface holds.
    // The surface must be 32-bit ARGB.
    void Draw(SDL_Surface* surface, int x, int y, const std::string& text, SDL_Color colour);

    // The text's code points; a byte that starts no valid UTF-8 sequence reads as '?'.
    static std::vector<char32_t> CodePoints(const std::string& text);

private:
    struct Glyph
    {
        std::vector<std::uint8_t> coverage;
        int width = 0;
        int rows = 0;
        int left = 0;
        int top = 0;
        int advance = 0;
    };
    const Glyph& GlyphOf(char32_t codePoint);

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int lineHeight = 0;
    int ascent = 0;
    std::map<char32_t, Glyph> glyphs;
};
