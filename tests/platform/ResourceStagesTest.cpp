/*
 * Drives the resource manager through staged loading, the already-loaded check, hot reload and the
 * giving back of images as scenes end, using real files and a live GL context. Each test writes
 * files under Resources, calls ScanAssets to fill the pending lists, then calls InitSoundAndLoad
 * or InitSoundAndStartStage1 before LoadStage2 and LoadStage3. The fixture then reads back the
 * textures, the sounds and the loaded and pending lists. The release tests mix TextureToDraw and
 * KeepImage with SceneLeft, which returns how many images a scene end gave back.
 */
#include "engine/core/Coordinator.h"
#include "engine/platform/sound/sSoundSystem.h"
#include "engine/platform/assets/AssetScan.h"
#include "engine/platform/assets/ResourceManager.h"
#include "support/BoxRecorder.h"
#include "support/GlTestContext.h"
#include "support/LogCapture.h"
#include "support/StandInGame.h"
#include "support/TempWorkingFolder.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Formats index into pattern through a 128-byte buffer, so a longer result would be cut short. For
// example, Numbered("img%03d", 7) gives "img007".
std::string Numbered(const char* pattern, int index)
{
    char text[128];
    std::snprintf(text, sizeof text, pattern, index);
    return text;
}

class ResourceStages : public ::testing::Test
{
protected:
    // A GL context must already be current because loading creates textures, and the sound system
    // must be registered before any test calls InitSoundAndLoad.
    void SetUp() override
    {
        ASSERT_TRUE(GlTestContext::Get().Ready());
        coordinator = std::make_unique<Coordinator>();
        coordinator->SystemManager.RegisterSystem<sSoundSystem>();
    }
    // The coordinator is null only if SetUp stopped before making it; otherwise everything loaded
    // is released while the GL context is still current.
    void TearDown() override
    {
        if (coordinator)
            Resources().ReleaseAll();
    }
    ResourceManager& Resources() { return coordinator->ResourceManager; }

    // Images img000.png ... and sounds s00_false_SFX_.wav ..., numbered in scan order.
    static void WriteImagesAndSounds(int images, int sounds)
    {
        for (int i = 0; i < images; ++i)
            TempWorkingFolder::WritePng(Numbered("Resources/images/G/S/img%03d.png", i), 1, 1);
        for (int i = 0; i < sounds; ++i)
            TempWorkingFolder::WriteSound(Numbered("Resources/audio/Fx/s%02d_false_SFX_.wav", i));
    }
    // A texture is keyed by the file name before its first dot, so img005.png is looked up as
    // img005.
    bool HasTexture(int index) { return Resources().Textures().count(Numbered("img%03d", index)) != 0; }
    // A sound is keyed by its file name without the .wav or .ogg ending.
    bool HasSound(int index) { return Resources().Sounds().count(Numbered("s%02d_false_SFX_", index)) != 0; }

    // Loaded counts, store sizes and pending counts in one line, for comparisons.
    std::string Counts()
    {
        // Putting everything in one string lets a failing EXPECT_EQ print all six numbers at once.
        // Pending counts are not loaded counts: after stage one of 300 images, pendingImages still
        // reads 300.
        ResourceManager& r = Resources();
        return "textures=" + std::to_string(r.Textures().size()) + " loadedImages=" +
               std::to_string(r.LoadedImages.size()) + " pendingImages=" + std::to_string(r.PendingImages.size()) +
               " sounds=" + std::to_string(r.Sounds().size()) + " loadedSounds=" +
               std::to_string(r.LoadedSounds.size()) + " pendingSounds=" + std::to_string(r.PendingSounds.size());
    }

    // Declared before coordinator, so it is destroyed after it and the coordinator's resources go
    // first.
    TempWorkingFolder folder;
    std::unique_ptr<Coordinator> coordinator;
};
}

// With 300 images and 15 sounds, stage one loads images 0 to 91 and sounds 0 to 9. Stage two
// reaches image 205 (114 more), loads the last five sounds and empties the pending sounds. Stage
// three loads the remaining 94 images and only then empties the pending images.
TEST_F(ResourceStages, ThreeHundredImagesAndFifteenSoundsSplitAtTheStageBoundaries)
{
    WriteImagesAndSounds(300, 15);
    ScanAssets(Resources());

    Resources().InitSoundAndLoad(*coordinator);
    EXPECT_EQ(Counts(), "textures=92 loadedImages=92 pendingImages=300 sounds=10 loadedSounds=10 pendingSounds=15");
    EXPECT_TRUE(HasTexture(91));
    EXPECT_FALSE(HasTexture(92));
    EXPECT_TRUE(HasSound(9));
    EXPECT_FALSE(HasSound(10));
    EXPECT_EQ(Resources().LoadedImages.front().name, "img000.png"); // the whole file name once loaded

    Resources().LoadStage2(*coordinator);
    EXPECT_EQ(Counts(), "textures=206 loadedImages=206 pendingImages=300 sounds=15 loadedSounds=15 pendingSounds=0");
    EXPECT_TRUE(HasTexture(205));
    EXPECT_FALSE(HasTexture(206));

    Resources().LoadStage3(*coordinator);
    const std::string allLoaded =
        "textures=300 loadedImages=300 pendingImages=0 sounds=15 loadedSounds=15 pendingSounds=0";
    EXPECT_EQ(Counts(), allLoaded);

    // Asking again loads nothing and adds no second sound.
    Resources().LoadStage2(*coordinator);
    Resources().LoadStage3(*coordinator);
    Resources().LoadStage2(*coordinator);
    EXPECT_EQ(Counts(), allLoaded);
}

// Stage three called straight after stage one still loads images 92 to 205, which the loop checks
// one by one, and a later stage two changes nothing.
TEST_F(ResourceStages, StageThreeBeforeStageTwoLoadsStageTwoFirst)
{
    WriteImagesAndSounds(300, 15);
    ScanAssets(Resources());
    Resources().InitSoundAndLoad(*coordinator);

    Resources().LoadStage3(*coordinator);
    const std::string allLoaded =
        "textures=300 loadedImages=300 pendingImages=0 sounds=15 loadedSounds=15 pendingSounds=0";
    EXPECT_EQ(Counts(), allLoaded);
    for (int i = 92; i < 206; ++i)
        ASSERT_TRUE(HasTexture(i)) << i;

    Resources().LoadStage2(*coordinator);
    EXPECT_EQ(Counts(), allLoaded);
}

// Entering a level loads the three stages at once (stage 3 loads stage 2, which finishes the
// first): the pictures any of them had to leave out are named in one box, not one a stage.
TEST_F(ResourceStages, PicturesLeftOutByStagesLoadedTogetherAreNamedInOneBox)
{
    WriteImagesAndSounds(300, 0);
    const std::string notAPicture = std::string("\xFF\xD8\xFF\xC4\x00\x05\x00\xFF\xFF\xFF", 10);
    // One bad file falls in each stage's range: 5 in stage one (0 to 91), 100 in stage two (92 to
    // 205) and 250 in stage three.
    for (int i : {5, 100, 250})
        TempWorkingFolder::WriteText(Numbered("Resources/images/G/S/img%03d.png", i), notAPicture);
    ScanAssets(Resources());
    BoxRecorder shown;
    // Stderr is captured and thrown away only to keep the per-image error messages out of the test
    // output.
    testing::internal::CaptureStderr();
    Resources().InitSoundAndStartStage1(*coordinator);
    Resources().LoadStage3(*coordinator);
    testing::internal::GetCapturedStderr();

    // Exactly one box means the three failures were gathered across stage one, the stage two it
    // triggers and stage three.
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0].first, "ASSET ERROR");
    for (int i : {5, 100, 250})
        EXPECT_NE(shown.boxes[0].second.find(Numbered("Image Resources/images/G/S/img%03d.png is not a PNG image", i)),
                  std::string::npos)
            << shown.boxes[0].second;
}

// The game plays sounds whose files are not there: the first loading names each missing file in
// one box and the game plays on; no later loading, nor a rescan, tells them again, and playing
// them does nothing.
TEST_F(ResourceStages, SoundsTheGamePlaysWithoutAFileAreToldOnceInOneBox)
{
    WriteImagesAndSounds(0, 12);
    auto game = std::make_unique<StandInGame>();
    // A first-stage sound, a second-stage one (the 12th file) and two without a file.
    game->soundsPlayed = {"s03_false_SFX_", "Gone_false_SFX_", "s11_false_SFX_", "Lost_true_gameBGM_"};
    coordinator->UseGame(std::move(game));
    ScanAssets(Resources());
    BoxRecorder shown;
    testing::internal::CaptureStderr();
    Resources().InitSoundAndLoad(*coordinator);
    const std::string logged = testing::internal::GetCapturedStderr();

    // The box names only the two ids with no file; the played ids that exist raise nothing.
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0].first, "ASSET ERROR");
    EXPECT_EQ(shown.boxes[0].second, "SOUNDS MISSING\n"
                                     "Sound file Gone_false_SFX_.wav (or .ogg) is in no folder of Resources/audio\n"
                                     "Sound file Lost_true_gameBGM_.wav (or .ogg) is in no folder of Resources/audio\n"
                                     "They stay silent; the game plays on.");
    EXPECT_NE(logged.find("Sound file Gone_false_SFX_.wav (or .ogg) is in no folder of Resources/audio; the sound "
                          "stays silent\n"),
              std::string::npos)
        << logged;

    // Every later load path, including a rescan followed by ReloadAll, must leave the box count at
    // one, while s11 gets loaded by stage two.
    Resources().LoadStage2(*coordinator);
    Resources().LoadStage3(*coordinator);
    ScanAssets(Resources());
    Resources().ReloadAll(*coordinator);
    EXPECT_EQ(shown.boxes.size(), 1u);
    EXPECT_TRUE(HasSound(11));

    sSoundSystem& sound = *coordinator->GetSystem<sSoundSystem>();
    // Playing a missing id returns a handle that is not playing, and a missing background track
    // never starts.
    EXPECT_FALSE(sound.PlaySfx("Gone_false_SFX_", *coordinator).IsPlaying());
    sound.PlayBgm("Lost_true_gameBGM_", *coordinator);
    EXPECT_FALSE(sound.IsBgmPlaying("Lost_true_gameBGM_"));
}

TEST_F(ResourceStages, SmallListsAreTakenWholeByStageOne)
{
    // 50 images and 7 sounds fit under stage one's limits of 92 and 10, so stage one loads them
    // all. Stage two then empties only the pending sounds, while pendingImages stays at 50.
    WriteImagesAndSounds(50, 7);
    ScanAssets(Resources());
    Resources().InitSoundAndLoad(*coordinator);
    const std::string afterStageOne =
        "textures=50 loadedImages=50 pendingImages=50 sounds=7 loadedSounds=7 pendingSounds=7";
    EXPECT_EQ(Counts(), afterStageOne);
    Resources().LoadStage2(*coordinator);
    EXPECT_EQ(Counts(), "textures=50 loadedImages=50 pendingImages=50 sounds=7 loadedSounds=7 pendingSounds=0");
}

TEST_F(ResourceStages, SoundsKeepTheirGroupWordAndEveryIdIsStoredOnce)
{
    using F = TempWorkingFolder;
    // Five files give three ids: Click9 appears in folders A and B, and Dup appears as both .ogg
    // and .wav.
    F::WriteSound("Resources/audio/A/Click9_false_SFX_.wav");
    F::WriteSound("Resources/audio/A/Dup_false_SFX_.ogg");
    F::WriteSound("Resources/audio/A/Dup_false_SFX_.wav");
    F::WriteSound("Resources/audio/B/Click9_false_SFX_.wav");
    F::WriteSound("Resources/audio/B/Odd_true_Ambience_.wav");
    ScanAssets(Resources());
    // The scan keeps all five files pending; the duplicates are dropped only when loading.
    ASSERT_EQ(Resources().PendingSounds.size(), 5u);
    Resources().InitSoundAndLoad(*coordinator);

    std::vector<std::string> stored;
    // Each id's group is the word between its last two underscores, such as SFX or Ambience.
    for (const auto& entry : Resources().Sounds())
        stored.push_back(entry.first + ":" + entry.second.group);
    EXPECT_EQ(stored, (std::vector<std::string>{"Click9_false_SFX_:SFX", "Dup_false_SFX_:SFX",
                                                "Odd_true_Ambience_:Ambience"}));
    ASSERT_EQ(Resources().LoadedSounds.size(), 3u);
    // The first file seen for an id wins: A's Click9 over B's, and Dup.ogg over Dup.wav.
    EXPECT_EQ(Resources().LoadedSounds[0].path, "Resources/audio/A/Click9_false_SFX_.wav");
    EXPECT_EQ(Resources().LoadedSounds[1].path, "Resources/audio/A/Dup_false_SFX_.ogg");
    EXPECT_NE(Resources().GetSound("Odd_true_Ambience_"), nullptr);
}

TEST_F(ResourceStages, EachTextureKeyIsLoadedOnceAndPlainNamesOwnTheirKey)
{
    using F = TempWorkingFolder;
    F::WritePng("Resources/images/G/A/Tile.png", 3, 5);
    F::WritePng("Resources/images/G/B/Tile.png", 7, 9); // same file name elsewhere: loaded already
    F::WritePng("Resources/images/G/C/Wall.old.png", 3, 5);
    F::WritePng("Resources/images/G/C/Wall.png", 7, 9);
    F::WritePng("Resources/images/G/D/Door.old.png", 3, 5); // alone: loads its own real file
    F::WritePng("Resources/images/G/E/Crate.png", 3, 5);
    F::WritePng("Resources/images/G/E/Crate.bmp", 7, 9);
    F::WriteText("Resources/images/G/F/Sky.jpg", "not read");
    F::WritePng("Resources/images/G/F/Sky.png", 7, 9);
    F::WriteText("Resources/images/G/F/Note.txt", "not read");
    ScanAssets(Resources());
    // There are ten pending entries because the scan lists every file in the image folders,
    // Sky.jpg and Note.txt included; loading decides what is read.
    ASSERT_EQ(Resources().PendingImages.size(), 10u);
    Resources().InitSoundAndLoad(*coordinator);

    // The half widths show which file loaded: 3-wide files give 1.5 and 7-wide ones 3.5. Tile
    // comes from folder A, Wall from Wall.png rather than Wall.old.png, Door from its only file,
    // and Sky from Sky.png, not the text in Sky.jpg.
    EXPECT_FLOAT_EQ(Resources().GetTexture("Tile").halfWidth, 1.5f);
    EXPECT_FLOAT_EQ(Resources().GetTexture("Wall").halfWidth, 3.5f);
    EXPECT_FLOAT_EQ(Resources().GetTexture("Door").halfWidth, 1.5f);
    EXPECT_FLOAT_EQ(Resources().GetTexture("Sky").halfWidth, 3.5f);
    // Crate.bmp is listed first; Crate.png is a second file of that key and is not loaded.
    EXPECT_NE(Resources().GetTexture("Crate").texture, 0u);
    // An unsupported file keeps its key as texture 0.
    EXPECT_EQ(Resources().GetTexture("Note").texture, 0u);
    EXPECT_EQ(Resources().GetTexture("Note").halfWidth, 0.0f);

    // The loaded list holds each key's chosen file once, in pending order, Note.txt included
    // although its texture is 0.
    std::vector<std::string> loaded;
    for (const ImageRecord& image : Resources().LoadedImages)
        loaded.push_back(image.name);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Tile.png", "Wall.png", "Door.old.png", "Crate.bmp", "Note.txt",
                                                "Sky.png"}));
}

TEST_F(ResourceStages, AHotReloadLoadsOnlyWhatIsNew)
{
    WriteImagesAndSounds(3, 2);
    TempWorkingFolder::WriteText("Resources/shaders/Flat/Flat.vert",
                                 "#version 450 core\nvoid main() { gl_Position = vec4(0.0); }\n");
    TempWorkingFolder::WriteText("Resources/shaders/Flat/Flat.frag",
                                 "#version 450 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n");
    ScanAssets(Resources());
    Resources().InitSoundAndLoad(*coordinator);
    Resources().LoadStage3(*coordinator);
    // The handle is taken before the reload to prove that the shader program is not rebuilt.
    const std::uint32_t flat = Resources().GetShaderProgram("Flat").handle;

    TempWorkingFolder::WritePng("Resources/images/G/S/img100.png", 1, 1);
    TempWorkingFolder::WriteSound("Resources/audio/Fx/s50_false_SFX_.wav");
    LogCapture log;
    // The rescan finds the one new image and the one new sound. ReloadAll loads just those, so the
    // counts rise from 3 and 2 to 4 and 3, and every pending list ends empty.
    ScanAssets(Resources());
    Resources().ReloadAll(*coordinator);

    EXPECT_EQ(Counts(), "textures=4 loadedImages=4 pendingImages=0 sounds=3 loadedSounds=3 pendingSounds=0");
    EXPECT_TRUE(HasTexture(100));
    EXPECT_EQ(Resources().LoadedShaderPairs.size(), 1u);
    EXPECT_EQ(Resources().GetShaderProgram("Flat").handle, flat);
    EXPECT_TRUE(Resources().PendingShaderPairs.empty());
    EXPECT_TRUE(Resources().PendingFonts.empty());
    EXPECT_TRUE(Resources().PendingSpritesheets.empty());
    // LogCapture collects the log lines; the reload's last line reports that it finished.
    EXPECT_EQ(log.Lines().back(), "Done reloading");
}

TEST_F(ResourceStages, TheAlreadyLoadedTestGoesByFileNamePerAssetFolder)
{
    ResourceManager& r = Resources();
    // The records are pushed by hand with no files on disk, so the check reads only these lists
    // and the path it is given.
    r.LoadedImages.push_back({"Wall.png", "Resources/images/A/B/Wall.png"});
    r.LoadedSounds.push_back({"Click9_false_SFX_", "Resources/audio/Fx/Click9_false_SFX_.wav", false, "SFX"});
    r.LoadedFonts.push_back({"Bebas.otf", "Resources/fonts/Bebas.otf"});
    r.LoadedShaderPairs.push_back({"All", "Resources/shaders/All/All.vert", "Resources/shaders/All/All.frag"});

    const struct
    {
        const char* fileName;
        const char* path;
        bool found;
    } cases[] = {
        {"Wall.png", "Resources/images/Other/Place/Wall.png", true},
        {"Wall.png", "Editor_Resources/Wall.png", true},
        {"Wall.bmp", "Resources/images/A/B/Wall.bmp", false},
        {"Click9_false_SFX_.wav", "Resources/audio/Music/Click9_false_SFX_.wav", true},
        {"Bebas.otf", "Resources/fonts/Bebas.otf", true},
        {"Bebas", "Resources/fonts/Bebas", false},
        {"All.frag", "Resources/shaders/Copy/All.frag", true},
        {"Lit.vert", "Resources/shaders/Lit/Lit.vert", false},
        {"Wall.png", "Resources/animation/A/B/Wall.png", false},
        {"Wall.png", "Wall.png", false},
    };
    // A file name counts as loaded only if the path belongs to the same asset kind as a record
    // with that name. Wall.png under another images folder, or under Editor_Resources, matches.
    // The same name under Resources/animation, or with no folder, does not. A shader file matches
    // either half of a loaded pair.
    for (const auto& entry : cases)
        EXPECT_EQ(r.FindLoadedResource(entry.fileName, entry.path), entry.found) << entry.path;
}

namespace
{
// Returns the width of mip level 0, queried by handle without binding the texture.
GLint TextureWidth(std::uint32_t texture)
{
    GLint width = 0;
    glGetTextureLevelParameteriv(texture, 0, GL_TEXTURE_WIDTH, &width);
    return width;
}

// Reads level 0 back as 8-bit RGBA, so the vector holds width × height × 4 bytes; a 3×2 texture
// gives 24.
std::vector<unsigned char> Texels(std::uint32_t texture)
{
    GLint width = 0;
    GLint height = 0;
    glGetTextureLevelParameteriv(texture, 0, GL_TEXTURE_WIDTH, &width);
    glGetTextureLevelParameteriv(texture, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<unsigned char> texels(static_cast<std::size_t>(width * height * 4));
    glGetTextureImage(texture, 0, GL_RGBA, GL_UNSIGNED_BYTE, static_cast<GLsizei>(texels.size()), texels.data());
    return texels;
}
}

TEST_F(ResourceStages, ALeftSceneGivesBackTheImagesItNeitherDrewNorNamed)
{
    WriteImagesAndSounds(3, 0);
    // img000 gets its own 3×2 picture, so a reload that read the wrong data would show up in the
    // texel comparison below.
    TempWorkingFolder::WritePng("Resources/images/G/S/img000.png", 3, 2, 0x20406080u);
    ScanAssets(Resources());
    Resources().InitSoundAndLoad(*coordinator);
    const std::uint32_t shown = Resources().GetTexture("img000").texture;
    const std::vector<unsigned char> picture = Texels(shown);

    // The first scene draws one of the three (the start-up stage is not held by its loading).
    EXPECT_EQ(Resources().TextureToDraw(shown, false), shown);
    // The first scene end gives back the two images this scene did not draw.
    EXPECT_EQ(Resources().SceneLeft(), 2u);
    EXPECT_FALSE(Resources().ImageReleased("img000"));
    EXPECT_TRUE(Resources().ImageReleased("img001"));
    EXPECT_EQ(TextureWidth(Resources().GetTexture("img001").texture), 1);

    // A scene that does not draw it gives that one back as well, unless the next scene names
    // it; the size record stays.
    Resources().KeepImage("img000");
    // KeepImage holds img000 through this scene end, so 0 are given back. The next scene neither
    // draws nor names it, so it goes (1). Its 1.5 half width from the 3-wide file survives the
    // release.
    EXPECT_EQ(Resources().SceneLeft(), 0u);
    EXPECT_EQ(Resources().SceneLeft(), 1u);
    EXPECT_TRUE(Resources().ImageReleased("img000"));
    EXPECT_EQ(Resources().GetTexture("img000").halfWidth, 1.5f);

    // Drawn again, it is the same texture with the same picture, and the unit's binding is
    // left alone.
    GLuint other = 0;
    glCreateTextures(GL_TEXTURE_2D, 1, &other);
    glBindTexture(GL_TEXTURE_2D, other);
    // TextureToDraw reads a given-back image into the same handle and returns it. The texture
    // bound beforehand must still be bound afterwards, and the texels must match the first load.
    EXPECT_EQ(Resources().TextureToDraw(shown, false), shown);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), other);
    EXPECT_FALSE(Resources().ImageReleased("img000"));
    EXPECT_EQ(Texels(shown), picture);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &other);
    // Neither the release nor the reload may leave a GL error.
    EXPECT_EQ(GlTestContext::TakeError(), static_cast<unsigned>(GL_NO_ERROR));
}

TEST_F(ResourceStages, TheStartUpStageStaysWhereDrawnOrNamedWhileALaterStageIsHeldForTheSceneItWasLoadedFor)
{
    // Stage one takes the first 92 images, stage two the rest.
    WriteImagesAndSounds(100, 0);
    ScanAssets(Resources());
    Resources().InitSoundAndLoad(*coordinator);
    // Drawing img000 and naming img001 mark the two stage-one images this scene keeps.
    Resources().TextureToDraw(Resources().GetTexture("img000").texture, false);
    Resources().KeepImage("img001");
    // A transition loads stage two for the scene to come.
    Resources().LoadStage2(*coordinator);
    // Stage two's eight images (92 to 99) are held for the scene they were loaded for. Of the 92
    // stage-one images, all but the drawn one and the named one go, which gives 90.
    EXPECT_EQ(Resources().SceneLeft(), 90u);
    EXPECT_FALSE(Resources().ImageReleased("img000"));
    EXPECT_FALSE(Resources().ImageReleased("img001"));
    EXPECT_TRUE(Resources().ImageReleased("img002"));
    EXPECT_TRUE(Resources().ImageReleased("img091"));
    EXPECT_FALSE(Resources().ImageReleased("img092"));
    EXPECT_FALSE(Resources().ImageReleased("img099"));
    // The next scene draws none of them: what it held goes as it is left.
    EXPECT_EQ(Resources().SceneLeft(), 10u);
}

TEST_F(ResourceStages, ALevelsPicturesWaitThroughTheMenusUntilALevelLeavesThemOut)
{
    WriteImagesAndSounds(3, 0);
    ScanAssets(Resources());
    Resources().InitSoundAndLoad(*coordinator);
    const auto texture = [&](int index) { return Resources().GetTexture(Numbered("img%03d", index)).texture; };
    // A first scene draws all three; its end is not checked here.
    for (int i = 0; i < 3; ++i)
        Resources().TextureToDraw(texture(i), false);
    Resources().SceneLeft();

    // A level draws two of them.
    Resources().TextureToDraw(texture(0), true);
    Resources().TextureToDraw(texture(1), true);
    // Only img002 goes now. Images drawn with true then outlast the two scenes that draw nothing,
    // which give back 0. They go only once another scene drawing with true leaves one of them out.
    EXPECT_EQ(Resources().SceneLeft(), 1u);
    // A cutscene and the level select draw neither.
    EXPECT_EQ(Resources().SceneLeft(), 0u);
    EXPECT_EQ(Resources().SceneLeft(), 0u);
    // The next level draws one of them: the other goes as it is left.
    Resources().TextureToDraw(texture(0), true);
    EXPECT_EQ(Resources().SceneLeft(), 1u);
    EXPECT_TRUE(Resources().ImageReleased("img001"));
    EXPECT_FALSE(Resources().ImageReleased("img000"));
}

TEST_F(ResourceStages, AGivenBackImageWhoseFileWentAwayStaysBlankAndIsNotReadAgain)
{
    // One image is given back after two scene ends without a draw, and then its file is deleted.
    WriteImagesAndSounds(1, 0);
    ScanAssets(Resources());
    Resources().InitSoundAndLoad(*coordinator);
    Resources().SceneLeft();
    Resources().SceneLeft();
    ASSERT_TRUE(Resources().ImageReleased("img000"));
    std::filesystem::remove("Resources/images/G/S/img000.png");

    const std::uint32_t texture = Resources().GetTexture("img000").texture;
    testing::internal::CaptureStderr();
    // Drawing it still returns the handle. The failed read is logged with the file name, and the
    // texture is left as one zeroed RGBA texel of 4 bytes.
    EXPECT_EQ(Resources().TextureToDraw(texture, false), texture);
    const std::string complaint = testing::internal::GetCapturedStderr();
    EXPECT_NE(complaint.find("img000.png"), std::string::npos) << complaint;
    EXPECT_EQ(Texels(texture), std::vector<unsigned char>(4, 0));

    // Not given back again, so not read again on every draw.
    Resources().SceneLeft();
    Resources().SceneLeft();
    // After the failed read the image is not marked as given back again, so two more empty scene
    // ends leave it in place and no read repeats.
    EXPECT_FALSE(Resources().ImageReleased("img000"));
    EXPECT_EQ(GlTestContext::TakeError(), static_cast<unsigned>(GL_NO_ERROR));
}
