/*
 * Exercises the sound loading helpers on an sSoundSystem. CreateAudioSystem must run first: it
 * makes the audio system with 100 voices and the "gameGroup" and "sfxGroup" groups, and a second
 * call keeps the running one. LoadSoundRecord decodes a file to 48 kHz, picks the group from its
 * group word and appends to SfxTable or BgmTable, failing with an assert and box text when there
 * is no system or the file is unreadable. ReleaseSound and ReleaseAudioSystem must stop playing
 * voices in either order and be harmless when nothing started.
 */
#include "engine/platform/sound/SoundLoading.h"
#include "engine/platform/sound/sSoundSystem.h"
#include "support/AssertCapture.h"
#include "support/SoundFiles.h"

#include <sndfile.h>

#include <gtest/gtest.h>

namespace
{
struct SoundLoadingTest : testing::Test
{
    sSoundSystem sound;
    SoundFiles::Folder folder;

    std::string File(const std::string& name)
    {
        // 441 mono samples at 22050 Hz are 20 ms, which is 960 frames at 48 kHz, as checked below.
        return folder.Write(name, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, std::vector<float>(441, 0.5f));
    }
};
}

TEST_F(SoundLoadingTest, CreatesTheAudioSystemWithItsTwoGroups)
{
    CreateAudioSystem(sound);
    ASSERT_NE(sound.Audio, nullptr);
    EXPECT_EQ(sound.Audio->GetVoiceCount(), 100u);
    ASSERT_NE(sound.gameGroup, nullptr);
    ASSERT_NE(sound.sfxGroup, nullptr);
    EXPECT_EQ(sound.gameGroup->GetName(), "gameGroup");
    EXPECT_EQ(sound.sfxGroup->GetName(), "sfxGroup");
    EXPECT_EQ(sound.gameGroup->GetVolume(), 1.0f);

    const std::shared_ptr<AudioSystem> first = sound.Audio;
    CreateAudioSystem(sound);
    // Keeping the same shared pointer shows the second call did not replace the system.
    EXPECT_EQ(sound.Audio, first) << "a second start keeps the running system";
}

TEST_F(SoundLoadingTest, GroupWordChoosesGroupAndTable)
{
    CreateAudioSystem(sound);
    struct Case
    {
        std::string id;
        bool loop;
        std::string group;
        AudioGroup* expectedGroup;
        std::size_t sfx;
        std::size_t bgm;
    };
    // The cases share the tables, so the expected sizes accumulate. A group word of "SFX.wav"
    // matches no group and adds to neither table, and the repeated id appends a second SfxTable
    // entry instead of merging.
    const std::vector<Case> cases = {
        {"Click9_false_SFX_", false, "SFX", sound.sfxGroup, 1, 0},
        {"BGM1_true_gameBGM_", true, "gameBGM", sound.gameGroup, 1, 1},
        {"Door_true_SFX.wav", true, "SFX.wav", nullptr, 1, 1},
        {"Click9_false_SFX_", false, "SFX", sound.sfxGroup, 2, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        std::unique_ptr<AudioSound> loaded = LoadSoundRecord(sound, c.id, File(c.id + ".wav"), c.loop, c.group);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetSoundGroup(), c.expectedGroup);
        EXPECT_EQ(loaded->Loops(), c.loop);
        EXPECT_EQ(loaded->FrameCount(), 960u) << "decoded to 48 kHz";
        EXPECT_EQ(sound.SfxTable.size(), c.sfx);
        EXPECT_EQ(sound.BgmTable.size(), c.bgm);
    }
    EXPECT_EQ(sound.SfxTable.back().id, "Click9_false_SFX_");
    // A loaded entry has no channel until it is played.
    EXPECT_TRUE(sound.SfxTable.back().channel.IsNull());
    EXPECT_EQ(sound.BgmTable.front().id, "BGM1_true_gameBGM_");
}

TEST_F(SoundLoadingTest, UnreadableFileOrNoAudioSystemFailsToCreateTheSound)
{
    // No audio system exists yet, so even a valid file fails.
    const std::string good = File("Good_false_SFX_.wav");
    EXPECT_EQ(AssertMessageOf([&] { LoadSoundRecord(sound, "Good_false_SFX_", good, false, "SFX"); }),
              "Failed to create sound");

    CreateAudioSystem(sound);
    const std::string bad = folder.WriteBytes("Bad_false_SFX_.wav", "not a sound at all");
    EXPECT_EQ(AssertMessageOf([&] { LoadSoundRecord(sound, "Bad_false_SFX_", bad, false, "SFX"); }),
              "Failed to create sound");
    // The boxes name the file below the engine's own text.
    const std::string shown = BoxTextOf([&] { LoadSoundRecord(sound, "Bad_false_SFX_", bad, false, "SFX"); });
    EXPECT_EQ(shown.rfind("Failed to create sound\n", 0), 0u) << shown;
    EXPECT_NE(shown.find(bad), std::string::npos) << shown;
    // The first and last match are the same, so the path appears exactly once.
    EXPECT_EQ(shown.find(bad), shown.rfind(bad)) << "named once: " << shown;
    EXPECT_EQ(AssertMessageOf([&] { LoadSoundRecord(sound, "Gone_false_SFX_", folder.PathOf("gone.ogg"), false, "SFX"); }),
              "Failed to create sound");
    // None of the three failed loads added an entry.
    EXPECT_TRUE(sound.SfxTable.empty()) << "a failed load adds no entry";
}

TEST_F(SoundLoadingTest, ReleaseWhenAudioNeverStartedDoesNothing)
{
    // Both a null sound and a system that was never created must pass through release.
    std::unique_ptr<AudioSound> none;
    ReleaseSound(none);
    ReleaseAudioSystem(sound);
    sound.Exit();
    EXPECT_EQ(sound.Audio, nullptr);
}

TEST_F(SoundLoadingTest, ReleaseInEitherOrderStopsVoicesFirst)
{
    for (bool soundsFirst : {true, false})
    {
        SCOPED_TRACE(soundsFirst ? "sounds, then system" : "system, then sounds");
        sSoundSystem system;
        CreateAudioSystem(system);
        std::unique_ptr<AudioSound> loop = LoadSoundRecord(system, "L_true_SFX_", File("L_true_SFX_.wav"), true, "SFX");
        VoiceHandle voice = system.Audio->PlaySound(*loop, false);
        system.Audio->Mix(10);
        // Covers both release orders while a looping voice is playing, checking each time that the
        // voice has stopped.
        if (soundsFirst)
        {
            ReleaseSound(loop);
            EXPECT_EQ(loop, nullptr);
            EXPECT_FALSE(voice.IsPlaying());
            system.Audio->Mix(10);
            ReleaseAudioSystem(system);
        }
        else
        {
            ReleaseAudioSystem(system);
            EXPECT_FALSE(voice.IsPlaying());
            ReleaseSound(loop);
        }
        EXPECT_EQ(system.Audio, nullptr);
        // A second release of an already released system must do nothing.
        ReleaseAudioSystem(system);
    }
}
