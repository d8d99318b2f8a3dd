// The resource manager's loading of one record of each kind into its store.
#include "engine/core/Assert.h"
#include "engine/core/Coordinator.h"
#include "engine/core/LoadingPlace.h"
#include "engine/os/files/GameFolder.h"
#include "engine/os/memory/AddressSpace.h"
#include "engine/os/memory/HeapReserve.h"
#include "engine/platform/assets/AssetFileNames.h"
#include "engine/platform/assets/ImageLoading.h"
#include "engine/platform/assets/ResourceManager.h"
#include "engine/platform/sound/SoundLoading.h"
#include "engine/platform/sound/sSoundSystem.h"

#include <GL/glew.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <initializer_list>
#include <new>

namespace
{
// What FreeType's refusal of a font file means to whoever mends it. FreeType's own texts for
// its errors are often not built into the library (FT_Error_String then gives null), so the
// errors a damaged or cut font gives are worded here.
std::string FontFault(FT_Error error)
{
    const std::string damaged = "is damaged or cut short";
    switch (error)
    {
    case FT_Err_Cannot_Open_Resource:
        return "cannot be opened";
    case FT_Err_Unknown_File_Format:
        return "is not a font file";
    case FT_Err_Invalid_File_Format:
    case FT_Err_Invalid_Table:
    case FT_Err_Invalid_Offset:
    case FT_Err_Invalid_Stream_Seek:
    case FT_Err_Invalid_Stream_Skip:
    case FT_Err_Invalid_Stream_Operation:
    case FT_Err_Invalid_Stream_Read:
    case FT_Err_Invalid_Frame_Operation:
    case FT_Err_Invalid_Frame_Read:
        return damaged;
    case FT_Err_Table_Missing:
        return damaged + ": a table the font needs is missing";
    case FT_Err_Horiz_Header_Missing:
        return damaged + ": its horizontal header (hhea) is missing";
    case FT_Err_Locations_Missing:
        return damaged + ": its glyph locations (loca) are missing";
    case FT_Err_Name_Table_Missing:
        return damaged + ": its name table is missing";
    case FT_Err_CMap_Table_Missing:
        return damaged + ": its character map (cmap) is missing";
    case FT_Err_Hmtx_Table_Missing:
        return damaged + ": its horizontal metrics (hmtx) are missing";
    case FT_Err_Post_Table_Missing:
        return damaged + ": its PostScript table (post) is missing";
    case FT_Err_Invalid_Horiz_Metrics:
    case FT_Err_Invalid_Vert_Metrics:
        return damaged + ": its glyph metrics are invalid";
    case FT_Err_Invalid_CharMap_Format:
        return damaged + ": its character map is invalid";
    case FT_Err_Invalid_Post_Table_Format:
    case FT_Err_Invalid_Post_Table:
        return damaged + ": its PostScript table is invalid";
    case FT_Err_Syntax_Error:
    case FT_Err_Stack_Underflow:
        return damaged + ": its outlines cannot be read";
    case FT_Err_Out_Of_Memory:
        return "cannot be loaded: memory ran out";
    default:
        break;
    }
    const char* words = FT_Error_String(error);
    const std::string named = words != nullptr ? ": " + std::string(words) : "";
    return "cannot be used (FreeType error " + std::to_string(error) + named + ")";
}

// Under a memory limit, the room the graphics driver needs to draw stays free: a file whose
// loading would take it ends the game as memory running out, naming what was being loaded. A
// driver that ran out itself (compiling a shader, drawing a frame) would end the program on the
// spot, with nothing said. Pictures are left out instead (see DecodeImageBytes).
void KeepDrawingRoom()
{
    if (!RoomToLoad(0, DriverRoom))
        throw std::bad_alloc();
}

// Texts are laid out in 48-pixel glyphs (their advances in whole pixels of that size), while the
// bitmaps are drawn at twice that: a screen text at full scale shows at 64 pixels on a 1440-line
// screen and must not be magnified there.
constexpr int GlyphPixelSize = 48;
constexpr int GlyphRasterScale = 2;
// Glyphs are drawn GlyphPixelSize * GlyphRasterScale (96) pixels to the em; a real one fits in 200.
constexpr unsigned int MostGlyphSide = 512;
}

// --- One record of each kind ------------------------------------------------------------------

void ResourceManager::LoadImage(ImageRecord record, HeapReserve* reserve)
{
    const LoadingPlace place("the picture " + record.path);
    const std::string fileName = FileNameOf(record.path);
    if (FindLoadedResource(fileName, record.path))
        return;
    if (textures.count(record.name) != 0)
    {
        Log("Texture " + record.name + " is loaded already; skipped " + record.path);
        return;
    }
    const std::initializer_list<const char*> extensions = {".png", ".bmp", ".cur"};
    if (!IsPlainName(fileName, extensions))
    {
        for (const ImageRecord& other : PendingImages)
        {
            if (other.name == record.name && IsPlainName(FileNameOf(other.path), extensions))
            {
                Log("Texture " + record.name + " belongs to " + other.path + "; skipped " + record.path);
                return;
            }
        }
    }
    int width = 0;
    int height = 0;
    std::uint32_t texture = 0;
    // An unsupported file keeps its key as texture 0 of size 0, like a file that cannot be read.
    if (IsSupportedImage(fileName))
        texture = CreateTexture(record.path, width, height, reserve);
    if (texture == 0)
        Log("Image could not be loaded: " + record.path);
    residency.Track(texture, record.path, !loadingStartUpImages);
    textures.emplace(record.name, TextureInfo{texture, static_cast<float>(width) * 0.5f,
                                              static_cast<float>(height) * 0.5f});
    record.name = fileName;
    LoadedImages.push_back(std::move(record));
}

void ResourceManager::LoadShaderPair(const ShaderPairRecord& record)
{
    const LoadingPlace place("the shaders " + record.vertexPath + " and " + record.fragmentPath);
    if (FindLoadedResource(FileNameOf(record.vertexPath), record.vertexPath) ||
        FindLoadedResource(FileNameOf(record.fragmentPath), record.fragmentPath))
        return;
    if (shaderPrograms.count(record.name) != 0)
        return;
    KeepDrawingRoom();
    ShaderProgram program;
    program.CompileLinkValidate({{GL_VERTEX_SHADER, record.vertexPath}, {GL_FRAGMENT_SHADER, record.fragmentPath}});
    if (!program.linked)
    {
        const std::string files = program.failedPath.empty()
                                      ? "The shader files " + record.vertexPath + " and " + record.fragmentPath
                                      : "The shader file " + program.failedPath;
        Assert("Unable to compile/link/validate shader programs", files + ":\n" + program.GetLog());
    }
    shaderPrograms.emplace(record.name, program);
    LoadedShaderPairs.push_back(record);
}

void ResourceManager::LoadSound(Coordinator& coordinator, const SoundRecord& record)
{
    const LoadingPlace place("the sound " + record.path);
    if (FindLoadedResource(FileNameOf(record.path), record.path))
        return;
    // One sound per id: a second file of the same id would add a second channel-table entry.
    if (sounds.count(record.id) != 0)
    {
        Log("Sound " + record.id + " is loaded already; skipped " + record.path);
        return;
    }
    KeepDrawingRoom();
    sounds.emplace(record.id, LoadSoundRecord(coordinator, record));
    LoadedSounds.push_back(record);
}

// Copies the glyph bitmap into rows without padding, as the unpack alignment of 1 expects.
static std::vector<unsigned char> TightRows(const FT_Bitmap& bitmap)
{
    const std::size_t width = bitmap.width;
    std::vector<unsigned char> pixels(width * bitmap.rows);
    const int pitch = bitmap.pitch;
    for (unsigned int row = 0; row < bitmap.rows; ++row)
    {
        const unsigned char* source = pitch >= 0 ? bitmap.buffer + static_cast<std::ptrdiff_t>(row) * pitch
                                                 : bitmap.buffer + static_cast<std::ptrdiff_t>(bitmap.rows - 1 - row) * -pitch;
        std::copy(source, source + width, pixels.begin() + static_cast<std::ptrdiff_t>(row * width));
    }
    return pixels;
}

void ResourceManager::LoadFont(FontRecord record)
{
    const LoadingPlace place("the font " + record.path);
    const std::string fileName = FileNameOf(record.path);
    if (FindLoadedResource(fileName, record.path))
        return;
    if (fonts.count(record.name) != 0)
    {
        Log("Font " + record.name + " is loaded already; skipped " + record.path);
        return;
    }
    const std::initializer_list<const char*> extensions = {".ttf", ".otf"};
    if (!IsPlainName(fileName, extensions))
    {
        for (const FontRecord& other : PendingFonts)
        {
            if (other.name == record.name && IsPlainName(FileNameOf(other.path), extensions))
            {
                Log("Font " + record.name + " belongs to " + other.path + "; skipped " + record.path);
                return;
            }
        }
    }

    KeepDrawingRoom();
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        Assert("Freetype error: Failed to load font library");
    FT_Face face = nullptr;
    const FT_Error opened = FT_New_Face(library, GameFilePath(record.path).c_str(), 0, &face);
    if (opened != 0)
    {
        FT_Done_FreeType(library);
        Assert("Freetype error: Failed to create font face", "The font file " + record.path + " " + FontFault(opened) + ".");
    }
    FontInfo font;
    for (int code = ' '; code <= '~'; ++code)
    {
        FT_Set_Pixel_Sizes(face, 0, GlyphPixelSize);
        const bool laidOut = FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_DEFAULT) == 0;
        const std::int32_t advance = laidOut ? static_cast<std::int32_t>(face->glyph->advance.x) : 0;
        FT_Set_Pixel_Sizes(face, 0, GlyphPixelSize * GlyphRasterScale);
        if (!laidOut || FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER) != 0)
        {
            FT_Done_Face(face);
            FT_Done_FreeType(library);
            Assert("Freetype error: Failed to load Glyph", "The font file " + record.path +
                                                               " has no usable glyph for the character '" +
                                                               std::string(1, static_cast<char>(code)) + "'.");
        }
        const FT_GlyphSlot slot = face->glyph;
        // A glyph drawn far outside its em square would take memory by the square of its reach.
        if (slot->bitmap.width > MostGlyphSide || slot->bitmap.rows > MostGlyphSide)
        {
            const std::string size = std::to_string(slot->bitmap.width) + " by " + std::to_string(slot->bitmap.rows);
            FT_Done_Face(face);
            FT_Done_FreeType(library);
            Assert("Freetype error: Failed to load Glyph",
                   "The font file " + record.path + " draws the character '" + std::string(1, static_cast<char>(code)) +
                       "' " + size + " pixels large; a glyph is at most " + std::to_string(MostGlyphSide) + " by " +
                       std::to_string(MostGlyphSide) + ".");
        }
        const std::vector<unsigned char> pixels = TightRows(slot->bitmap);
        GLuint texture = 0;
        glCreateTextures(GL_TEXTURE_2D, 1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, static_cast<GLsizei>(slot->bitmap.width),
                     static_cast<GLsizei>(slot->bitmap.rows), 0, GL_RED, GL_UNSIGNED_BYTE,
                     pixels.empty() ? nullptr : pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        Glyph glyph;
        glyph.texture = texture;
        constexpr float toLayout = 1.0f / static_cast<float>(GlyphRasterScale);
        glyph.textureSize = {static_cast<float>(slot->bitmap.width), static_cast<float>(slot->bitmap.rows)};
        glyph.size = {glyph.textureSize.x * toLayout, glyph.textureSize.y * toLayout};
        glyph.bearing = {static_cast<float>(slot->bitmap_left) * toLayout, static_cast<float>(slot->bitmap_top) * toLayout};
        glyph.advance = advance;
        font.glyphs.emplace(static_cast<char>(code), glyph);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    // Text is drawn one glyph quad at a time: six vertices of (x, y, u, v) at attribute 6.
    glGenVertexArrays(1, &font.vertexArray);
    glGenBuffers(1, &font.vertexBuffer);
    glBindVertexArray(font.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, font.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, 96, nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, 16, nullptr);

    fonts.emplace(record.name, std::move(font));
    record.name = fileName;
    LoadedFonts.push_back(std::move(record));
}

void ResourceManager::LoadSpritesheet(const SpritesheetRecord& record, HeapReserve* reserve)
{
    const LoadingPlace place("the spritesheet " + record.path);
    if (spritesheetKeys.count(record.key) != 0)
        return;
    // A state folder without a sheet picture gives the folder itself as the record's path.
    if (FileNameOf(record.path).empty())
    {
        const std::string folder = record.path.substr(0, record.path.size() - 1);
        TellSkippedImage("Spritesheet picture of " + folder + " is missing: the folder holds no .png or .bmp file");
        return;
    }
    int width = 0;
    int height = 0;
    const std::uint32_t texture = CreateTexture(record.path, width, height, reserve);
    // Frame data is stored per sheet texture; a sheet that did not load has no texture of its
    // own to keep it under, so its state counts as not found.
    if (texture == 0)
    {
        Log("Spritesheet image could not be loaded: " + record.path);
        return;
    }
    spritesheetKeys.emplace(record.key, texture);
    LoadedSpritesheets.push_back(record);
    spritesheetData.emplace(texture, record.data);
}

// --- Audio ------------------------------------------------------------------------------------

void ResourceManager::CreateAudioSystem(Coordinator& coordinator)
{
    sSoundSystem& sound = *coordinator.GetSystem<sSoundSystem>();
    if (openingAudio.valid())
        ::CreateAudioSystem(sound, openingAudio.get());
    ::CreateAudioSystem(sound);
    sound.FindSound = [this](const std::string& id) -> AudioSound* { return GetSound(id); };
}

SoundInfo ResourceManager::LoadSoundRecord(Coordinator& coordinator, const SoundRecord& record)
{
    sSoundSystem& soundSystem = *coordinator.GetSystem<sSoundSystem>();
    std::optional<DecodedSound> decoded = decodeQueue.TakeSound(record.path, record.loop);
    std::unique_ptr<AudioSound> sound =
        decoded ? ::LoadSoundRecord(soundSystem, record.id, record.path, record.loop, record.group, std::move(*decoded))
                : ::LoadSoundRecord(soundSystem, record.id, record.path, record.loop, record.group);
    return SoundInfo{sound.release(), record.group};
}

void ResourceManager::ReleaseSound(AudioSound* sound)
{
    std::unique_ptr<AudioSound> owned(sound);
    ::ReleaseSound(owned);
}
