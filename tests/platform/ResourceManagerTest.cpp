/*
 * Tests how ResourceManager finds, loads and releases assets from a Resources folder inside a
 * temporary working folder. Images become textures, shader folders become programs and font files
 * become glyph textures, while failed lookups assert with fixed messages. The ResourceLookups
 * fixture needs a ready GL context and a Coordinator with the sound system registered. It loads in
 * the order ScanAssets, InitSoundAndLoad, LoadStage3. Its TearDown releases the manager's GL
 * objects unless a test already did, and several tests end by checking that no GL error is
 * pending.
 */
#include "engine/core/Coordinator.h"
#include "engine/platform/sound/sSoundSystem.h"
#include "engine/platform/assets/AssetScan.h"
#include "engine/platform/assets/ImageLoading.h"
#include "engine/platform/assets/ResourceManager.h"
#include "engine/renderer/GlyphAtlas.h"
#include "support/AssertCapture.h"
#include "support/BoxRecorder.h"
#include "support/GlTestContext.h"
#include "support/TempWorkingFolder.h"

#include <GL/glew.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <memory>

namespace
{
// Gives each test an empty working folder, a Coordinator owning the ResourceManager, and a GL
// context. released records whether the test already called ReleaseAll.
class ResourceLookups : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without a ready GL context the test stops here, before any texture or buffer call.
        ASSERT_TRUE(GlTestContext::Get().Ready());
        coordinator = std::make_unique<Coordinator>();
        // InitSoundAndLoad is handed the coordinator, so the sound system is registered before any
        // load.
        coordinator->SystemManager.RegisterSystem<sSoundSystem>();
    }
    void TearDown() override
    {
        // Skipped once a test has released everything itself, so ReleaseAll does not run twice.
        if (coordinator && !released)
            Resources().ReleaseAll();
    }
    ResourceManager& Resources() { return coordinator->ResourceManager; }
    void ScanAndLoadAll()
    {
        // The scan runs first so the loads know which files exist. The three steps run in this
        // order.
        ScanAssets(Resources());
        Resources().InitSoundAndLoad(*coordinator);
        Resources().LoadStage3(*coordinator);
    }

    // Declared before coordinator, and members are destroyed in reverse order, so the coordinator
    // goes while the folder still exists.
    TempWorkingFolder folder;
    std::unique_ptr<Coordinator> coordinator;
    bool released = false;
};

// A 1 by 2 image: the top row red, the bottom row blue.
void WriteRedOverBlue(const std::string& path)
{
    // Row by row, four bytes per pixel: red (255, 0, 0, 255), then blue (0, 0, 255, 255). The last
    // stbi argument is the row stride, 4 bytes for a one-pixel row.
    const unsigned char pixels[] = {255, 0, 0, 255, 0, 0, 255, 255};
    // stbi_write_png opens the file but makes no folders, so they are created first.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_NE(stbi_write_png(path.c_str(), 1, 2, 4, pixels, 4), 0);
}

// Fixed system font paths. A test copying from them throws if the font is not installed.
const char* BebasNeue = "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf";
const char* DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

TEST(ResourceManagerInstance, FollowsTheOneManager)
{
    {
        // Constructing a manager makes it the one ResourceManagerInstance returns. Destroying it
        // sets that back to null.
        ResourceManager resources;
        EXPECT_EQ(ResourceManagerInstance(), &resources);
        // The asset type names are listed in alphabetical order.
        EXPECT_EQ(resources.AssetTypeNames, (std::vector<std::string>{"Animation", "Audio", "Font", "Image", "Shader"}));
        EXPECT_FALSE(resources.ReloadRequested);
    }
    EXPECT_EQ(ResourceManagerInstance(), nullptr);
}

TEST_F(ResourceLookups, AMissingTextureIsPrintedAndAssertsWithTheStoredKeys)
{
    // B is written before A, yet the log lists A then B: the stored keys come out sorted.
    TempWorkingFolder::WritePng("Resources/images/G/S/B.png", 1, 1);
    TempWorkingFolder::WritePng("Resources/images/G/S/A.png", 1, 1);
    ScanAndLoadAll();

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // BoxTextOf returns the text of the box the assert opens, with stdout and stderr captured
    // around it.
    const std::string shown = BoxTextOf([&] { Resources().GetTexture("Missing"); });
    const std::string logged = testing::internal::GetCapturedStderr();
    // A line of its own, so the assert's line that follows does not run into it.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Missing\n");
    // Every stored key is listed for the log; the box says what is missing.
    EXPECT_EQ(logged, "Failed to get texture: Missing\nTextures found currentlyA\nB\n");
    EXPECT_EQ(shown, "Failed to get texture: Missing\nNo image named \"Missing\" is loaded, and no picture file "
                     "Missing.png is in a folder of Resources/images (the loaded ones are listed on the standard error "
                     "output).");

    testing::internal::CaptureStdout();
    // An empty name returns zero texture and half sizes with nothing printed, unlike a missing
    // name.
    const TextureInfo& none = Resources().GetTexture("");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(none.texture, 0u);
    EXPECT_EQ(none.halfWidth, 0.0f);
    EXPECT_EQ(none.halfHeight, 0.0f);
}

TEST_F(ResourceLookups, OtherMissingKeysAssertWithTheirOwnMessage)
{
    // Nothing is scanned, so each lookup misses and asserts with its own fixed text. An empty
    // sound name asserts too, unlike the empty texture name.
    EXPECT_EQ(AssertMessageOf([&] { Resources().GetShaderProgram("All"); }), "Failed to get shader Prog");
    EXPECT_EQ(AssertMessageOf([&] { Resources().GetSound("Click9_false_SFX_"); }), "Failed to get audio");
    EXPECT_EQ(AssertMessageOf([&] { Resources().GetFont("BebasNeue-Regular"); }), "Failed to get font info");
    EXPECT_EQ(AssertMessageOf([&] { Resources().GetSound(""); }), "Failed to get audio");
}

// A shader folder the scan found without one of its files: the lookup's assert keeps its own
// words and names below them the file that does not exist.
TEST(ResourceManagerShaders, AMissingProgramNamesTheShaderFileOrFolderThatDoesNotExist)
{
    // Minimal vertex and fragment sources. Which one a file gets depends only on whether its path
    // contains .frag.
    const char* const vertex = "#version 450 core\nvoid main() { gl_Position = vec4(0.0); }\n";
    const char* const fragment = "#version 450 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";
    struct Case
    {
        std::vector<std::string> files;
        std::string reason;
    };
    // Cases: no fragment file, no vertex file, a folder with neither, and no folder named All
    // while another shader folder exists.
    const Case cases[] = {
        {{"Resources/shaders/All/All.vert"},
         "The shader file Resources/shaders/All/All.frag does not exist: the folder holds All.vert but no fragment "
         "shader (.frag) to go with it."},
        {{"Resources/shaders/All/All.frag"},
         "The shader file Resources/shaders/All/All.vert does not exist: the folder holds All.frag but no vertex "
         "shader (.vert) to go with it."},
        {{"Resources/shaders/All/notes.txt"},
         "The shader folder Resources/shaders/All holds neither a vertex shader (.vert) nor a fragment shader (.frag)."},
        {{"Resources/shaders/Lit/Lit.vert", "Resources/shaders/Lit/Lit.frag"},
         "No shader program named \"All\" is loaded: the shader folder Resources/shaders/All does not exist."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reason);
        TempWorkingFolder folder;
        for (const std::string& file : c.files)
            TempWorkingFolder::WriteText(file, file.find(".frag") == std::string::npos ? vertex : fragment);
        // Only a scan runs, with no load, so the reason comes from what the scan found. The box
        // text is the assert message, a newline, then that reason.
        ResourceManager resources;
        ScanAssets(resources);
        EXPECT_EQ(BoxTextOf([&] { resources.GetShaderProgram("All"); }), "Failed to get shader Prog\n" + c.reason);
    }
}

TEST_F(ResourceLookups, ImagesBecomeFlippedLinearTexturesWithHalfSizes)
{
    // A 3 by 5 image gives half sizes of 1.5 and 2.5, half its pixel width and height.
    TempWorkingFolder::WritePng("Resources/images/G/S/Odd.png", 3, 5);
    WriteRedOverBlue("Resources/images/G/S/Stripe.png");
    ScanAndLoadAll();

    const TextureInfo odd = Resources().GetTexture("Odd");
    EXPECT_EQ(odd.halfWidth, 1.5f);
    EXPECT_EQ(odd.halfHeight, 2.5f);
    GLint width = 0;
    GLint minFilter = 0;
    GLint maxLevel = -1;
    glGetTextureLevelParameteriv(odd.texture, 0, GL_TEXTURE_WIDTH, &width);
    glGetTextureParameteriv(odd.texture, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTextureParameteriv(odd.texture, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(minFilter, GL_LINEAR); // no mipmaps are made, so none may be asked for
    EXPECT_EQ(maxLevel, 0); // one level, complete without mipmaps

    // Texture row 0 is the image's bottom row.
    unsigned char texels[8] = {};
    // Reads both texels as RGBA: bytes 0 to 3 are texture row 0, bytes 4 to 7 row 1. Row 0 has red
    // 0 and blue 255, the image's bottom row; row 1 has red 255 and blue 0.
    glGetTextureImage(Resources().GetTexture("Stripe").texture, 0, GL_RGBA, GL_UNSIGNED_BYTE, sizeof texels, texels);
    EXPECT_EQ(texels[0], 0);
    EXPECT_EQ(texels[2], 255);
    EXPECT_EQ(texels[4], 255);
    EXPECT_EQ(texels[6], 0);
    // TakeError checks that no GL call above raised an error.
    EXPECT_EQ(GlTestContext::TakeError(), static_cast<unsigned>(GL_NO_ERROR));
}

TEST_F(ResourceLookups, AnImageThatCannotBeUsedIsSkippedWithItsReasonAndKeepsItsKey)
{
    TempWorkingFolder::WritePng("Resources/images/G/S/Good.png", 2, 2);
    // A JPEG under a PNG name, and a header claiming 16,777,216 pixels square.
    TempWorkingFolder::WriteText("Resources/images/G/S/Jpeg.png", std::string("\xFF\xD8\xFF\xC4\x00\x05\x00\xFF\xFF\xFF", 10));
    TempWorkingFolder::WriteText("Resources/images/G/S/Huge.png",
                                 std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\x01\0\0\0\x01\0\0\0\x08\x06\0\0\0\0\0\0\0", 33));
    // BoxRecorder collects every box opened while it lives, in order.
    BoxRecorder shown;
    testing::internal::CaptureStderr();
    // Loading goes on past the bad images: both are named on stderr and the good image still
    // loads.
    ScanAndLoadAll();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_THAT(err, testing::HasSubstr("Image Resources/images/G/S/Jpeg.png is not a PNG image; it is skipped"));
    EXPECT_THAT(err, testing::HasSubstr("Image Resources/images/G/S/Huge.png is larger than 8192 pixels on a side"));
    // The player hears of it too, once for the loading step, and plays on.
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0].first, "ASSET ERROR");
    EXPECT_THAT(shown.boxes[0].second, testing::StartsWith("IMAGES SKIPPED\n"));
    EXPECT_THAT(shown.boxes[0].second, testing::HasSubstr("\nImage Resources/images/G/S/Jpeg.png is not a PNG image\n"));
    EXPECT_THAT(shown.boxes[0].second, testing::HasSubstr("\nImage Resources/images/G/S/Huge.png is larger than 8192 pixels"));
    EXPECT_THAT(shown.boxes[0].second, testing::EndsWith("\nThey show as nothing; the game plays on."));
    // Skipped images keep their keys with zero values, so looking them up returns zeros instead of
    // asserting.
    EXPECT_EQ(Resources().GetTexture("Jpeg").texture, 0u);
    EXPECT_EQ(Resources().GetTexture("Huge").halfWidth, 0.0f);
    EXPECT_NE(Resources().GetTexture("Good").texture, 0u);
}

TEST(IconImage, LoadsUnflippedRgbaAndFrees)
{
    TempWorkingFolder folder;
    WriteRedOverBlue("icons/dvico.png");
    // Icons are read top row first, as RGBA: byte 0 is the red pixel's red and byte 6 is the blue
    // pixel's blue.
    IconImage icon = LoadIconImage("icons/dvico.png");
    ASSERT_NE(icon.pixels, nullptr);
    EXPECT_EQ(icon.width, 1);
    EXPECT_EQ(icon.height, 2);
    EXPECT_EQ(icon.pixels[0], 255); // top row first
    EXPECT_EQ(icon.pixels[6], 255);
    // FreeIconImage also sets pixels back to null and width to 0.
    FreeIconImage(icon);
    EXPECT_EQ(icon.pixels, nullptr);
    EXPECT_EQ(icon.width, 0);

    // A missing file yields an empty image, which may still be passed to FreeIconImage.
    IconImage missing = LoadIconImage("icons/none.png");
    EXPECT_EQ(missing.pixels, nullptr);
    EXPECT_EQ(missing.width, 0);
    FreeIconImage(missing);
}

TEST_F(ResourceLookups, GlyphsAreRasterisedAtLeastAsFineAsTheyShowOnA1440LineScreen)
{
    std::filesystem::create_directories("Resources/fonts");
    std::filesystem::copy_file(BebasNeue, "Resources/fonts/BebasNeue-Regular.otf");
    std::filesystem::copy_file(DejaVuSans, "Resources/fonts/DejaVuSans.ttf");
    ScanAndLoadAll();
    // A screen text at full scale is drawn glyph size x 1 reference units high, and a 1440-line
    // screen shows a reference unit at 1440 / 1080 pixels.
    constexpr float ShownPixelsPerUnit = 1440.0f / 1080.0f;
    // For each font, the region's size in atlas pixels, its fraction times the atlas size, must be
    // at least the glyph size times ShownPixelsPerUnit. For example, a glyph 48 units high needs
    // 64 atlas pixels.
    for (const char* name : {"BebasNeue-Regular", "DejaVuSans"})
    {
        SCOPED_TRACE(name);
        const FontInfo& font = Resources().GetFont(name);
        GlyphAtlas atlas;
        atlas.Build(font);
        GLint atlasWidth = 0;
        GLint atlasHeight = 0;
        glGetTextureLevelParameteriv(atlas.Texture(), 0, GL_TEXTURE_WIDTH, &atlasWidth);
        glGetTextureLevelParameteriv(atlas.Texture(), 0, GL_TEXTURE_HEIGHT, &atlasHeight);
        // Wide capitals, letters that descend below the baseline, digits and a symbol.
        for (const char character : std::string("AHMWgjy08@"))
        {
            GlyphAtlas::Region region;
            ASSERT_TRUE(atlas.Find(character, region)) << character;
            const Glyph& glyph = font.glyphs.at(character);
            // The 0.01 pixel allowance absorbs float rounding in region fraction times atlas size.
            EXPECT_GE(region.height * static_cast<float>(atlasHeight) + 0.01f, glyph.size.y * ShownPixelsPerUnit)
                << character;
            EXPECT_GE(region.width * static_cast<float>(atlasWidth) + 0.01f, glyph.size.x * ShownPixelsPerUnit)
                << character;
        }
        atlas.Release();
    }
}

TEST_F(ResourceLookups, AFontYieldsNinetyFiveGlyphTexturesAndATextQuadBuffer)
{
    std::filesystem::create_directories("Resources/fonts");
    std::filesystem::copy_file(BebasNeue, "Resources/fonts/BebasNeue-Regular.otf");
    std::filesystem::copy_file(DejaVuSans, "Resources/fonts/DejaVuSans.ttf");
    ScanAndLoadAll();

    for (const char* name : {"BebasNeue-Regular", "DejaVuSans"})
    {
        SCOPED_TRACE(name);
        const FontInfo& font = Resources().GetFont(name);
        // Printable ASCII runs from space (32) to tilde (126), which is 95 characters. The map is
        // ordered, so its first and last keys are those two.
        ASSERT_EQ(font.glyphs.size(), 95u);
        EXPECT_EQ(font.glyphs.begin()->first, ' ');
        EXPECT_EQ(font.glyphs.rbegin()->first, '~');
        for (const auto& entry : font.glyphs)
            EXPECT_NE(entry.second.texture, 0u) << entry.first;

        const Glyph& letter = font.glyphs.at('H');
        EXPECT_GT(letter.size.x, 0.0f);
        EXPECT_GT(letter.size.y, 20.0f); // 48-pixel glyphs
        EXPECT_LT(letter.size.y, 49.0f);
        EXPECT_NEAR(letter.bearing.y, letter.size.y, 1.0f); // a capital H sits on the baseline
        // advance counts 1/64 pixels, so an advance at least the glyph's width is at least 64
        // times that width.
        EXPECT_GE(letter.advance, 64 * static_cast<int>(letter.size.x)); // 1/64 pixel
        GLint width = 0;
        glGetTextureLevelParameteriv(letter.texture, 0, GL_TEXTURE_WIDTH, &width);
        // Each glyph texture is exactly as wide as the textureSize the font records for it.
        EXPECT_EQ(width, static_cast<GLint>(letter.textureSize.x));
        // A space must still have a positive advance.
        EXPECT_GT(font.glyphs.at(' ').advance, 0);

        GLint bytes = 0;
        // The font's vertex buffer holds 96 bytes, and its vertex array enables attribute 6.
        glGetNamedBufferParameteriv(font.vertexBuffer, GL_BUFFER_SIZE, &bytes);
        EXPECT_EQ(bytes, 96);
        GLint enabled = 0;
        glGetVertexArrayIndexediv(font.vertexArray, 6, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        EXPECT_EQ(enabled, GL_TRUE);
    }
    std::vector<std::string> loaded;
    // LoadedFonts keeps the file names with their extensions, in the order checked below.
    for (const FontRecord& font : Resources().LoadedFonts)
        loaded.push_back(font.name);
    EXPECT_EQ(loaded, (std::vector<std::string>{"BebasNeue-Regular.otf", "DejaVuSans.ttf"}));
    EXPECT_EQ(GlTestContext::TakeError(), static_cast<unsigned>(GL_NO_ERROR));
}

TEST_F(ResourceLookups, AFontFileFreeTypeCannotReadEndsTheProgram)
{
    // Text that is not a font: the scan accepts it, and the assert comes only from the load step.
    TempWorkingFolder::WriteText("Resources/fonts/Broken.ttf", "not a font");
    ScanAssets(Resources());
    EXPECT_EQ(AssertMessageOf([&] { Resources().InitSoundAndLoad(*coordinator); }),
              "Freetype error: Failed to create font face");
}

TEST_F(ResourceLookups, ReleaseAllDeletesEveryGlObject)
{
    TempWorkingFolder::WritePng("Resources/images/G/S/Tile.png", 2, 2);
    TempWorkingFolder::WritePng("Resources/animation/Player/Run/Run.png", 4, 2);
    // The animation folder holds its spritesheet, a layout.json of frame rectangles and a
    // format.json with the frame delay and sheet size.
    TempWorkingFolder::WriteText("Resources/animation/Player/Run/layout.json",
                                 R"([{"x":0,"y":0,"width":2,"height":2}])");
    TempWorkingFolder::WriteText("Resources/animation/Player/Run/format.json",
                                 R"([{"frameDelay":0.1,"ssWidth":4,"ssHeight":2}])");
    std::filesystem::create_directories("Resources/fonts");
    std::filesystem::copy_file(BebasNeue, "Resources/fonts/BebasNeue-Regular.otf");
    TempWorkingFolder::WriteText("Resources/shaders/Flat/Flat.vert",
                                 "#version 450 core\nvoid main() { gl_Position = vec4(0.0); }\n");
    TempWorkingFolder::WriteText("Resources/shaders/Flat/Flat.frag",
                                 "#version 450 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n");
    ScanAndLoadAll();

    const GLuint tile = Resources().GetTexture("Tile").texture;
    // Spritesheets are keyed by the pair of folder names, here Player and Run.
    const GLuint sheet = Resources().SpritesheetKeys().at({"Player", "Run"});
    const GLuint glyph = Resources().GetFont("BebasNeue-Regular").glyphs.at('A').texture;
    const GLuint buffer = Resources().GetFont("BebasNeue-Regular").vertexBuffer;
    const GLuint program = Resources().GetShaderProgram("Flat").handle;
    // One texture of each kind, a glyph vertex buffer and a shader program all exist before the
    // release.
    for (GLuint texture : {tile, sheet, glyph})
        ASSERT_TRUE(glIsTexture(texture));
    ASSERT_TRUE(glIsProgram(program));

    Resources().ReleaseAll();
    // Marks the release so TearDown does not call ReleaseAll again.
    released = true;
    for (GLuint texture : {tile, sheet, glyph})
        EXPECT_FALSE(glIsTexture(texture));
    EXPECT_FALSE(glIsBuffer(buffer));
    EXPECT_FALSE(glIsProgram(program));
    EXPECT_EQ(GlTestContext::TakeError(), static_cast<unsigned>(GL_NO_ERROR));
}
