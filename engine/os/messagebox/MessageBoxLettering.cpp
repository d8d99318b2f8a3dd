/*
 * Draws UTF-8 text in pixels with FreeType. The constructor opens the library and a face at one
 * pixel height and records the ascent and line height. Width and Draw both decode the text into
 * code points and fetch each glyph through GlyphOf, which renders a code point once and caches its
 * coverage bitmap. Draw blends that coverage into a 32-bit surface. Ready must hold before any
 * glyph is fetched, and Width and Draw check it first.
 */
#include "engine/os/messagebox/MessageBoxLettering.h"

#include <algorithm>

MessageBoxLettering::MessageBoxLettering(const std::string& fontFile, int pixelHeight)
{
    if (FT_Init_FreeType(&library) != 0)
    {
        library = nullptr;
        return;
    }
    // When the face fails, the library stays open for the destructor to release, and Ready reports
    // false because face is null.
    if (FT_New_Face(library, fontFile.c_str(), 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, pixelHeight) != 0)
    {
        if (face != nullptr)
            FT_Done_Face(face);
        face = nullptr;
        return;
    }
    // Metrics are 26.6 fixed point.
    ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    lineHeight = static_cast<int>(face->size->metrics.height >> 6);
    // This is the fallback for a font that reports no height: a pixelHeight of 15 gives 15 + 3 =
    // 18.
    if (lineHeight <= 0)
        lineHeight = pixelHeight + pixelHeight / 4;
}

MessageBoxLettering::~MessageBoxLettering()
{
    if (face != nullptr)
        FT_Done_Face(face);
    if (library != nullptr)
        FT_Done_FreeType(library);
}

std::vector<char32_t> MessageBoxLettering::CodePoints(const std::string& text)
{
    std::vector<char32_t> points;
    for (std::size_t at = 0; at < text.size();)
    {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The lead byte sets the sequence length: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte (10xxxxxx) or 0xF8 and above gives 0.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        bool valid = length > 0 && at + length <= text.size();
        // Keeps the lead byte's payload bits. For "é" (C3 A9): 0xC3 & 0x1F = 3, then (3 << 6) |
        // 0x29 = 0xE9.
        char32_t point = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        for (int i = 1; valid && i < length; ++i)
        {
            const auto next = static_cast<unsigned char>(text[at + i]);
            valid = (next & 0xC0) == 0x80;
            point = (point << 6) | (next & 0x3F);
        }
        points.push_back(valid ? point : U'?');
        // An invalid sequence skips only its first byte, so the next byte is tried as a lead of
        // its own.
        at += valid ? length : 1;
    }
    return points;
}

const MessageBoxLettering::Glyph& MessageBoxLettering::GlyphOf(char32_t codePoint)
{
    const auto known = glyphs.find(codePoint);
    if (known != glyphs.end())
        return known->second;
    Glyph glyph;
    // A glyph that fails to load is still cached, empty with zero advance, so it is not retried
    // and draws nothing.
    if (FT_Load_Char(face, codePoint, FT_LOAD_RENDER) == 0)
    {
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.rows = static_cast<int>(bitmap.rows);
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.advance = static_cast<int>(slot->advance.x >> 6);
        glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.rows);
        for (int row = 0; row < glyph.rows; ++row)
            std::copy_n(bitmap.buffer + row * bitmap.pitch, glyph.width, glyph.coverage.begin() + row * glyph.width);
    }
    // References into a std::map stay valid across later inserts, so the glyph Draw holds survives
    // the next lookup.
    return glyphs.emplace(codePoint, std::move(glyph)).first->second;
}

int MessageBoxLettering::Width(const std::string& text)
{
    int width = 0;
    if (!Ready())
        return width;
    for (char32_t point : CodePoints(text))
        width += GlyphOf(point).advance;
    return width;
}

void MessageBoxLettering::Draw(SDL_Surface* surface, int x, int y, const std::string& text, SDL_Color colour)
{
    if (!Ready() || surface == nullptr || surface->format->BytesPerPixel != 4)
        return;
    SDL_LockSurface(surface);
    // y is the line's top, while glyph.top is measured upward from the baseline.
    const int baseline = y + ascent;
    for (char32_t point : CodePoints(text))
    {
        const Glyph& glyph = GlyphOf(point);
        for (int row = 0; row < glyph.rows; ++row)
        {
            const int py = baseline - glyph.top + row;
            if (py < 0 || py >= surface->h)
                continue;
            auto* row8 = static_cast<std::uint8_t*>(surface->pixels) + py * surface->pitch;
            auto* line = reinterpret_cast<std::uint32_t*>(row8);
            for (int column = 0; column < glyph.width; ++column)
            {
                const int px = x + glyph.left + column;
                const int alpha = glyph.coverage[static_cast<std::size_t>(row) * glyph.width + column];
                if (px < 0 || px >= surface->w || alpha == 0)
                    continue;
                Uint8 r = 0;
                Uint8 g = 0;
                Uint8 b = 0;
                SDL_GetRGB(line[px], surface->format, &r, &g, &b);
                const auto blend = [alpha](int under, int over) {
                    // Worked example: alpha 128 with over 255 and under 0 gives 32640 / 255 = 128.
                    return static_cast<Uint8>((over * alpha + under * (255 - alpha)) / 255);
                };
                line[px] = SDL_MapRGB(surface->format, blend(r, colour.r), blend(g, colour.g), blend(b, colour.b));
            }
        }
        // Draw advances by the same whole-pixel advances that Width sums, so the two agree on the
        // line's extent.
        x += glyph.advance;
    }
    SDL_UnlockSurface(surface);
}
