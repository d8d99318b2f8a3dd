/*
 * Measures text the way the renderer lays it out. Load reads a font face once through FreeType and
 * caches its glyph metrics. Extent walks a message through the renderer's GlyphQuad and
 * AdvancePen, growing a box around each visible quad. Faces that fail to load are remembered, so
 * later calls fail at once without reopening the file.
 */
#include "support/game/content/TextMeasure.h"

#include "engine/components/Font.h"
#include "engine/renderer/TextLayout.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace
{
// The size the engine renders every glyph at.
constexpr int GlyphPixelSize = 48;
}

const TextMeasure::Face* TextMeasure::Load(const std::string& face)
{
    // The returned pointer stays valid as more faces are cached, since std::map nodes do not move.
    if (const auto found = faces.find(face); found != faces.end())
        return &found->second;
    if (unreadable.count(face) != 0)
        return nullptr;
    FT_Library library = nullptr;
    FT_Face file = nullptr;
    // The asset scan takes TrueType and OpenType files alike.
    std::filesystem::path path = fontsFolder / (face + ".ttf");
    // The ".ttf" file wins; without it the ".otf" path is tried, and if neither exists FT_New_Face
    // fails below.
    if (!std::filesystem::exists(path))
        path = fontsFolder / (face + ".otf");
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, path.string().c_str(), 0, &file) != 0)
    {
        // Only the library needs freeing here: a face that failed to open was never created.
        if (library != nullptr)
            FT_Done_FreeType(library);
        unreadable.insert(face);
        return nullptr;
    }
    FT_Set_Pixel_Sizes(file, 0, GlyphPixelSize);
    Face glyphs;
    for (int code = ' '; code <= '~'; ++code)
    {
        // A glyph FreeType cannot render is left out, so any later Extent using it returns false.
        if (FT_Load_Char(file, static_cast<FT_ULong>(code), FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot slot = file->glyph;
        Glyph glyph;
        glyph.size = {static_cast<float>(slot->bitmap.width), static_cast<float>(slot->bitmap.rows)};
        glyph.bearing = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)};
        // The advance stays in FreeType's 26.6 fixed-point units; AdvancePen consumes it as the
        // renderer does.
        glyph.advance = static_cast<std::int32_t>(slot->advance.x);
        glyphs[static_cast<char>(code)] = glyph;
    }
    // The metrics are copied out, so the face and library can be freed at once.
    FT_Done_Face(file);
    FT_Done_FreeType(library);
    return &(faces[face] = std::move(glyphs));
}

bool TextMeasure::Extent(const Font& font, const std::string& message, ScreenRect& out)
{
    const Face* glyphs = Load(font.type);
    if (glyphs == nullptr)
        return false;
    bool any = false;
    ScreenRect box;
    Vector2 pen;
    for (char c : message)
    {
        // A character outside ' ' to '~', or one that failed to load, fails the whole measure.
        const auto found = glyphs->find(c);
        if (found == glyphs->end())
            return false;
        const Glyph& glyph = found->second;
        // Blank glyphs (spaces) cover nothing.
        if (glyph.size.x > 0.0f && glyph.size.y > 0.0f)
        {
            float vertices[24];
            GlyphQuad(glyph, {0.0f, 0.0f}, pen, font.xScale, font.yScale, vertices);
            // Vertices 1 and 2 are the quad's lower corners, 0 and 5 its upper ones.
            const ScreenRect quad{vertices[4], vertices[5], vertices[8], vertices[1]};
            box = any ? ScreenRect{std::min(box.left, quad.left), std::min(box.bottom, quad.bottom),
                                   std::max(box.right, quad.right), std::max(box.top, quad.top)}
                      : quad;
            any = true;
        }
        // Spaces still move the pen, so "a b" spans wider than "ab".
        AdvancePen(glyph, font, pen);
    }
    // An empty or all-space message leaves box at its zero default.
    out = box;
    return true;
}
