/*
 * Drives the sound system against a mixer that moves only when a test calls Mix, with no real
 * audio device, playing constant-valued WAV files written per test and loaded through
 * LoadSoundRecord. The fixture keeps the loaded records in its own map and gives the system a
 * FindSound lookup into it. A sound must therefore be loaded before it is played, and its record
 * must stay alive while the system can reach it. Tests step the mixer a counted number of frames
 * and then read the next frame's samples. This checks overlapping plays, stops, fades,
 * cross-fades, group volumes, mutes, early settings, scene swaps and shutdown.
 */
#include "engine/core/Coordinator.h"
#include "engine/platform/sound/SoundLoading.h"
#include "engine/platform/sound/sSoundSystem.h"
#include "support/AssertCapture.h"
#include "support/SoundFiles.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <map>

namespace
{
// Frames in one second at the 48000 rate every test file is written at. Fade checks read samples
// at fractions of it, one frame being one step of a linear fade.
constexpr std::uint64_t Second = 48000;

// A sound system on the hand-stepped mixer, with sounds loaded from real files and looked up
// by id the way the resource store does.
struct SoundSystemTest : testing::Test
{
    Coordinator coordinator;
    // The system under test. SetUp gives it a stepped audio backend; the mute cases build their
    // own systems instead.
    sSoundSystem sound;
    SoundFiles::Folder folder;
    // Owns every loaded record, and FindSound hands the system raw pointers into it. The records
    // have to outlive the system's use of them, which is why the shutdown test clears this map
    // only after Exit.
    std::map<std::string, std::unique_ptr<AudioSound>> sounds;

    void SetUp() override
    {
        CreateAudioSystem(sound);
        // Every frame count below assumes the clock moves only on Mix, which holds only without a
        // real device.
        ASSERT_FALSE(sound.Audio->HasRealDevice());
        // Returns null for an id that was never loaded. The Ghost case relies on that null to
        // reach the "Failed to get audio" assert.
        sound.FindSound = [this](const std::string& id) -> AudioSound* {
            auto found = sounds.find(id);
            return found == sounds.end() ? nullptr : found->second.get();
        };
    }

    // A sound of constant left and right values; the group word and loop flag are the file's.
    void Load(const std::string& id, bool loop, const std::string& group, float left, float right,
              std::size_t frames = 4800)
    {
        // Two channels at 48000 frames per second as 32-bit float, each frame holding left then
        // right. The default 4800 frames last a tenth of a second.
        const std::string path =
            folder.Write(id + ".wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 48000, SoundFiles::Constant(frames, left, right));
        // Loading an id again replaces, and frees, its earlier record.
        sounds[id] = LoadSoundRecord(sound, id, path, loop, group);
    }

    // The returned span holds two floats per mixed frame, left first. Index 0 of a one-frame mix
    // is that frame's left sample and index 1 its right.
    std::span<const float> Mix(std::uint64_t frames) { return sound.Audio->Mix(static_cast<std::size_t>(frames)); }
    // Mixes n frames, then returns the left sample of one more. LeftAfter(n) therefore reads the
    // frame n steps past the current clock, and zero reads the very next frame.
    float LeftAfter(std::uint64_t frames)
    {
        if (frames > 0)
            Mix(frames);
        return Mix(1)[0];
    }
    float NextLeft() { return Mix(1)[0]; }
};
}

TEST_F(SoundSystemTest, OverlappingEffectsAndStopSfxStopsOnlyTheLatest)
{
    Load("Click9_false_SFX_", false, "SFX", 0.25f, 0.25f);
    // Playing the same effect twice gives two independent voices that sum in the mix: 0.25 + 0.25
    // = 0.5 at the starting volumes.
    VoiceHandle first = sound.PlaySfx("Click9_false_SFX_", coordinator);
    Mix(10);
    VoiceHandle second = sound.PlaySfx("Click9_false_SFX_", coordinator);
    EXPECT_TRUE(first.IsPlaying());
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_EQ(NextLeft(), 0.5f) << "two copies overlap";

    // Without a handle, StopSfx stops only the most recent play of the id, so the earlier voice
    // keeps sounding alone at 0.25.
    sound.StopSfx("Click9_false_SFX_");
    EXPECT_TRUE(first.IsPlaying());
    EXPECT_FALSE(second.IsPlaying());
    EXPECT_EQ(NextLeft(), 0.25f);

    // With a handle, it stops exactly that voice.
    sound.StopSfx("Click9_false_SFX_", first);
    EXPECT_FALSE(first.IsPlaying());
}

TEST_F(SoundSystemTest, UnknownIdsPlayNothingButAMissingSoundAsserts)
{
    Load("Door_false_SFX_", false, "SFX", 0.25f, 0.25f);
    // Ids absent from the sound table come back as null handles and start no voice, as the zero
    // count below confirms.
    EXPECT_TRUE(sound.PlaySfx("Nope_false_SFX_", coordinator).IsNull());
    EXPECT_TRUE(sound.PlaySfxIfNotPlaying("Nope_false_SFX_", coordinator).IsNull());
    EXPECT_TRUE(sound.RestartSfxWithFade("Nope_false_SFX_", coordinator).IsNull());
    sound.StopSfx("Nope_false_SFX_");
    EXPECT_FALSE(sound.IsBgmPlaying("Nope_true_gameBGM_"));
    EXPECT_EQ(sound.Audio->PlayingVoiceCount(), 0u);

    // In the table, but not among the loaded sounds.
    sound.SfxTable.push_back({"Ghost_false_SFX_", {}});
    // An id present in SfxTable but unknown to FindSound asserts instead of returning a null
    // handle.
    EXPECT_EQ(AssertMessageOf([&] { sound.PlaySfx("Ghost_false_SFX_", coordinator); }), "Failed to get audio");
    // With no lookup at all, even a loaded sound cannot be reached, so the same assert fires.
    sound.FindSound = nullptr;
    EXPECT_EQ(AssertMessageOf([&] { sound.PlaySfx("Door_false_SFX_", coordinator); }), "Failed to get audio");
}

TEST_F(SoundSystemTest, PlaySfxIfNotPlayingWaitsForTheLatestPlayToEnd)
{
    // Only 100 frames long, so the two mixes of 50 below use it up.
    Load("Slam_false_SFX_", false, "SFX", 0.25f, 0.25f, 100);
    VoiceHandle first = sound.PlaySfxIfNotPlaying("Slam_false_SFX_", coordinator);
    EXPECT_TRUE(first.IsPlaying());
    Mix(50);
    // While the latest play runs, the call returns that same handle and adds no voice.
    EXPECT_EQ(sound.PlaySfxIfNotPlaying("Slam_false_SFX_", coordinator), first);
    EXPECT_EQ(sound.Audio->PlayingVoiceCount(), 1u);
    Mix(50);
    // After 100 mixed frames the sound has ended, so this call starts a fresh voice with a new
    // handle.
    VoiceHandle again = sound.PlaySfxIfNotPlaying("Slam_false_SFX_", coordinator);
    EXPECT_FALSE(again == first);
    EXPECT_TRUE(again.IsPlaying());
}

TEST_F(SoundSystemTest, RestartSfxWithFadeFadesTheOldPlayOutAndTheNewOneIn)
{
    Load("ChargerNearby_true_SFX_", true, "SFX", 0.5f, 0.5f, 480);

    // Not playing: it simply starts, rising from silence over one second.
    VoiceHandle first = sound.RestartSfxWithFade("ChargerNearby_true_SFX_", coordinator);
    // The fade-in gain is frames-since-start over 48000. Frame 0 gives 0.5 × 0 = 0. Frame 24000,
    // reached by LeftAfter mixing 23999 frames and then reading one, gives 0.5 × 0.5 = 0.25. Frame
    // 48000 gives the full 0.5.
    EXPECT_EQ(NextLeft(), 0.0f);
    EXPECT_EQ(LeftAfter(Second / 2 - 1), 0.25f);
    Mix(Second / 2 - 1);
    EXPECT_EQ(NextLeft(), 0.5f);
    // 1 + 23999 + 1 + 23999 + 1 frames have been mixed, so the clock stands at 48001. The checks
    // that follow assume a fully risen play.
    ASSERT_EQ(sound.Audio->GetClock(), Second + 1);

    // Playing: the old play drops to half at once and is gone a quarter second later; the new
    // one rises over a second.
    VoiceHandle second = sound.RestartSfxWithFade("ChargerNearby_true_SFX_", coordinator);
    EXPECT_FALSE(second == first);
    EXPECT_EQ(NextLeft(), 0.25f) << "old at half, new at zero";
    // At frame 6000 after the restart, the old play, falling from half gain to zero over 12000
    // frames, is at 0.25 gain: 0.5 × 0.25. The new play is 6000/48000 up: 0.5 × 0.125. Together
    // they give 0.1875.
    EXPECT_EQ(LeftAfter(Second / 8 - 1), 0.5f * 0.25f + 0.5f * 0.125f);
    Mix(Second / 8 - 1);
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_TRUE(second.IsPlaying());
    // After 12000 frames the old voice is gone, and the new one stands at 12000/48000, a quarter
    // of full gain.
    EXPECT_EQ(NextLeft(), 0.5f * 0.25f) << "only the new play, a quarter of the way up";
    EXPECT_EQ(sound.Audio->PlayingVoiceCount(), 1u);
}

TEST_F(SoundSystemTest, PlayBgmCrossFadesOverOneSecond)
{
    Load("BGM1_true_gameBGM_", true, "gameBGM", 0.5f, 0.0f, 480);
    Load("winbgm_true_gameBGM_", true, "gameBGM", 0.0f, 0.5f, 480);
    // The first track also fades in from silence. The following Mix(Second) lets it reach full
    // before the switch.
    sound.PlayBgm("BGM1_true_gameBGM_", coordinator);
    EXPECT_TRUE(sound.IsBgmPlaying("BGM1_true_gameBGM_"));
    EXPECT_EQ(NextLeft(), 0.0f);
    Mix(Second);

    sound.PlayBgm("winbgm_true_gameBGM_", coordinator);
    struct Point
    {
        std::uint64_t at;
        float left;
        float right;
    };
    // Frames mixed since the switch. Each point mixes up to its frame and reads just that frame.
    // At Second/4 the old track is at 0.75 × 0.5 = 0.375 and the new one at 0.25 × 0.5 = 0.125; at
    // Second−1 the new track is one frame short of full.
    std::uint64_t mixed = 0;
    for (const Point& p : {Point{0, 0.5f, 0.0f}, Point{Second / 4, 0.375f, 0.125f}, Point{Second / 2, 0.25f, 0.25f},
                           Point{Second - 1, 0.5f / Second, 0.5f - 0.5f / Second}})
    {
        Mix(p.at - mixed);
        std::span<const float> frame = Mix(1);
        mixed = p.at + 1;
        EXPECT_FLOAT_EQ(frame[0], p.left) << p.at;
        EXPECT_FLOAT_EQ(frame[1], p.right) << p.at;
    }
    // After Second frames, the old track's fade has finished and its voice has stopped.
    EXPECT_FALSE(sound.IsBgmPlaying("BGM1_true_gameBGM_")) << "the old track has ended";
    EXPECT_TRUE(sound.IsBgmPlaying("winbgm_true_gameBGM_"));
    std::span<const float> frame = Mix(1);
    EXPECT_EQ(frame[0], 0.0f);
    EXPECT_EQ(frame[1], 0.5f);
}

TEST_F(SoundSystemTest, PlayBgmOfTheRunningTrackStartsASecondCopy)
{
    Load("BGM1_true_gameBGM_", true, "gameBGM", 0.25f, 0.0f, 480);
    sound.PlayBgm("BGM1_true_gameBGM_", coordinator);
    Mix(Second);
    // Asking for the track already playing starts another voice rather than returning the running
    // one.
    sound.PlayBgm("BGM1_true_gameBGM_", coordinator);
    EXPECT_EQ(sound.Audio->PlayingVoiceCount(), 2u);
    // Half a second in, the first copy still plays at its full 0.25, while the new copy has risen
    // to 24000/48000 × 0.25 = 0.125.
    EXPECT_EQ(LeftAfter(Second / 2), 0.25f + 0.125f);

    // An id that is not music only fades the playing tracks out: the latest copy here.
    sound.PlayBgm("Nothing_true_gameBGM_", coordinator);
    Mix(Second);
    EXPECT_FALSE(sound.IsBgmPlaying("BGM1_true_gameBGM_"));
    // The one voice still sounding after the fade-out is the first copy.
    EXPECT_EQ(sound.Audio->PlayingVoiceCount(), 1u);
}

TEST_F(SoundSystemTest, MuteAndUnmuteByUserAndByFocus)
{
    enum Step
    {
        UserMute,
        UserUnmute,
        FocusLost,
        FocusBack,
    };
    struct Case
    {
        const char* name;
        float master;
        std::vector<Step> steps;
        bool muted;
        bool mutedByUser;
        float masterAfter;
    };
    // Group volumes are the master times the fixed music 0.5 and effects 0.25, so each case only
    // names the expected master. A user mute over a focus mute is not recorded as the user's. A
    // remembered master of 0, or an unmute with nothing remembered, restores 1.0 rather than 0.
    const std::vector<Case> cases = {
        {"user mute", 0.5f, {UserMute}, true, true, 0.0f},
        {"user mute and unmute restores the master", 0.5f, {UserMute, UserUnmute}, false, false, 0.5f},
        {"focus loss mutes", 0.5f, {FocusLost}, true, false, 0.0f},
        {"focus return restores", 0.5f, {FocusLost, FocusBack}, false, false, 0.5f},
        {"the user's mute survives focus changes", 0.5f, {UserMute, FocusLost, FocusBack}, true, true, 0.0f},
        {"a user mute on a focus mute changes nothing", 0.5f, {FocusLost, UserMute}, true, false, 0.0f},
        {"...so the focus return unmutes", 0.5f, {FocusLost, UserMute, FocusBack}, false, false, 0.5f},
        {"the user may end a focus mute", 0.5f, {FocusLost, UserUnmute}, false, false, 0.5f},
        {"a master of 0 is never remembered", 0.0f, {UserMute, UserUnmute}, false, false, 1.0f},
        {"unmute without a mute still restores", 0.5f, {UserUnmute}, false, false, 1.0f},
    };
    // Each case gets a fresh system, so mute state and the remembered master never carry over
    // between cases.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        sSoundSystem system;
        CreateAudioSystem(system);
        system.SetMusicVolume(0.5f);
        system.SetEffectsVolume(0.25f);
        system.SetMasterVolume(c.master);
        for (Step step : c.steps)
        {
            // The bool marks who acts: true is the user, false a change of window focus.
            if (step == UserMute)
                system.Mute(true);
            else if (step == UserUnmute)
                system.Unmute(true);
            else if (step == FocusLost)
                system.Mute(false);
            else
                system.Unmute(false);
        }
        EXPECT_EQ(system.Muted, c.muted);
        EXPECT_EQ(system.MutedByUser, c.mutedByUser);
        EXPECT_EQ(system.MasterVolume, c.masterAfter);
        EXPECT_EQ(system.gameGroup->GetVolume(), c.masterAfter * 0.5f);
        EXPECT_EQ(system.sfxGroup->GetVolume(), c.masterAfter * 0.25f);
    }
}

TEST_F(SoundSystemTest, UnmuteSetsVolumesRestoredUnlessRefused)
{
    // A focus return after a user mute leaves VolumesRestored false, and the user's own unmute
    // sets it. A focus mute and return, with no user mute in the way, sets it too.
    sound.Mute(true);
    sound.Unmute(false);
    EXPECT_FALSE(sound.VolumesRestored) << "a focus return does not undo the user's mute";
    sound.Unmute(true);
    EXPECT_TRUE(sound.VolumesRestored);
    sound.Mute(false);
    sound.Unmute(false);
    EXPECT_TRUE(sound.VolumesRestored);
}

TEST_F(SoundSystemTest, GroupVolumesAreProductsOfTheSettings)
{
    sound.SetMasterVolume(0.5f);
    sound.SetMusicVolume(0.75f);
    sound.SetEffectsVolume(0.25f);
    // 0.5 × 0.75 = 0.375 and 0.5 × 0.25 = 0.125.
    EXPECT_EQ(sound.gameGroup->GetVolume(), 0.375f);
    EXPECT_EQ(sound.sfxGroup->GetVolume(), 0.125f);
    sound.SetMasterVolume(2.0f);  // not clamped
    EXPECT_EQ(sound.gameGroup->GetVolume(), 1.5f);
    EXPECT_EQ(sound.sfxGroup->GetVolume(), 0.5f);

    // The product reaches the mix.
    Load("Shot_false_SFX_", false, "SFX", 0.5f, 0.5f);
    // The master is set back to 0.5 first, so the shot's 0.5 samples come out scaled by the
    // effects group's 0.125.
    sound.SetMasterVolume(0.5f);
    sound.PlaySfx("Shot_false_SFX_", coordinator);
    EXPECT_EQ(NextLeft(), 0.5f * 0.125f);
}

TEST_F(SoundSystemTest, SettingsBeforeTheGroupsExistWaitForInit)
{
    // There is no CreateAudioSystem yet, so there are no groups. The setters only store their
    // values, and Mute and Unmute run without a group to change.
    sSoundSystem early;
    early.SetMasterVolume(0.5f);
    early.SetMusicVolume(0.5f);
    early.SetEffectsVolume(0.25f);
    early.Mute(false);
    early.Unmute(false);
    EXPECT_EQ(early.MasterVolume, 0.5f);
    EXPECT_EQ(early.MusicVolume, 0.5f);
    EXPECT_EQ(early.EffectsVolume, 0.25f);

    CreateAudioSystem(early);
    // Creating the audio leaves the groups at 1.0. Only Init applies the stored settings: 0.5 ×
    // 0.5 for music and 0.5 × 0.25 for effects.
    EXPECT_EQ(early.gameGroup->GetVolume(), 1.0f);
    early.Init(coordinator);
    EXPECT_EQ(early.gameGroup->GetVolume(), 0.25f);
    EXPECT_EQ(early.sfxGroup->GetVolume(), 0.125f);

    // A start muted by the settings file is a user mute.
    sSoundSystem muted;
    muted.SetMasterVolume(0.5f);
    // StartMuted is acted on at Init, so it is set before Init is called.
    muted.StartMuted = true;
    CreateAudioSystem(muted);
    muted.Init(coordinator);
    EXPECT_TRUE(muted.Muted);
    EXPECT_TRUE(muted.MutedByUser);
    EXPECT_EQ(muted.gameGroup->GetVolume(), 0.0f);
    EXPECT_EQ(muted.sfxGroup->GetVolume(), 0.0f);
    muted.Unmute(true);
    // The user's unmute brings back the master set before Init.
    EXPECT_EQ(muted.MasterVolume, 0.5f);
}

TEST_F(SoundSystemTest, SceneSwapStopsEffectsButNotMusic)
{
    Load("Shot_false_SFX_", false, "SFX", 0.25f, 0.25f);
    Load("Loop_true_SFX_", true, "SFX", 0.25f, 0.25f);
    Load("BGM1_true_gameBGM_", true, "gameBGM", 0.25f, 0.25f);
    VoiceHandle shot = sound.PlaySfx("Shot_false_SFX_", coordinator);
    VoiceHandle loop = sound.PlaySfx("Loop_true_SFX_", coordinator);
    sound.PlayBgm("BGM1_true_gameBGM_", coordinator);
    sound.entities.insert(3);
    // Clears the entity set and stops each effect voice, one-shot and looping alike, but leaves
    // the music track playing.
    sound.ClearEntities();
    EXPECT_TRUE(sound.entities.empty());
    EXPECT_FALSE(shot.IsPlaying());
    EXPECT_FALSE(loop.IsPlaying());
    EXPECT_TRUE(sound.IsBgmPlaying("BGM1_true_gameBGM_"));
}

TEST_F(SoundSystemTest, KeptChannelOfAnEndedEffectCannotStopItsVoicesNextSound)
{
    // A zombie keeps the channel of its nearby loop and stops it later; by then the scene swap
    // has ended the loop and its voice carries another effect.
    Load("ChargerNearby_true_SFX_", true, "SFX", 0.25f, 0.25f);
    Load("Shot_false_SFX_", false, "SFX", 0.5f, 0.5f);
    VoiceHandle nearby = sound.RestartSfxWithFade("ChargerNearby_true_SFX_", coordinator);
    Mix(100);
    sound.ClearEntities();
    VoiceHandle shot = sound.PlaySfx("Shot_false_SFX_", coordinator);
    // The kept handle still names the loop's voice, which ClearEntities ended. Stopping by that
    // stale handle must leave the shot, now the only voice, playing at its 0.5.
    ASSERT_EQ(sound.Audio->PlayingVoiceCount(), 1u);

    sound.StopSfx("ChargerNearby_true_SFX_", nearby);
    EXPECT_TRUE(shot.IsPlaying());
    EXPECT_EQ(NextLeft(), 0.5f);
}

TEST_F(SoundSystemTest, SoundGroupsByName)
{
    // Lookups match the exact names gameGroup and sfxGroup, and GetSoundGroupSlot returns the
    // address of the system's own member pointer. Any other name, the empty one included, asserts.
    EXPECT_EQ(sound.GetSoundGroup("gameGroup")->GetName(), "gameGroup");
    EXPECT_EQ(sound.GetSoundGroup("sfxGroup")->GetName(), "sfxGroup");
    EXPECT_EQ(sound.GetSoundGroupSlot("sfxGroup"), &sound.sfxGroup);
    EXPECT_EQ(AssertMessageOf([&] { sound.GetSoundGroup("musicGroup"); }), "Trying to get non existing sound group");
    EXPECT_EQ(AssertMessageOf([&] { sound.GetSoundGroupSlot(""); }), "Trying to get non existing sound group");
}

TEST_F(SoundSystemTest, ExitReleasesTheAudioAndLeavesKeptHandlesInert)
{
    Load("Loop_true_SFX_", true, "SFX", 0.25f, 0.25f);
    VoiceHandle kept = sound.PlaySfx("Loop_true_SFX_", coordinator);
    sound.Update(coordinator);
    // Exit releases Audio and both groups. Every later call here then runs with Audio null, a kept
    // handle reports not playing, and PlaySfx returns a null handle.
    sound.Exit();
    EXPECT_EQ(sound.Audio, nullptr);
    EXPECT_EQ(sound.gameGroup, nullptr);
    EXPECT_EQ(sound.sfxGroup, nullptr);
    EXPECT_FALSE(kept.IsPlaying());
    sound.StopSfx("Loop_true_SFX_", kept);
    sound.StopSfx("Loop_true_SFX_");
    EXPECT_TRUE(sound.PlaySfx("Loop_true_SFX_", coordinator).IsNull());
    sound.SetMasterVolume(0.5f);
    sound.ClearEntities();
    sound.Update(coordinator);
    sound.Exit();
    sounds.clear();  // sounds released after the system: nothing to reach
}
