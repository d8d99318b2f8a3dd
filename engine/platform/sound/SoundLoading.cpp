/*
 * Sets up and tears down the audio side of an sSoundSystem and turns sound files into playable
 * sounds. CreateAudioSystem stores an audio system with SoundVoiceCount voices and fills the
 * "gameGroup" and "sfxGroup" slots from it. LoadSoundRecord depends on that setup: it decodes a
 * file, or takes one decoded already, creates the sound, and files it by group word into a group
 * and an id table. Every failure goes through FailToCreate, which prints the reason to stderr and
 * then asserts.
 */
#include "engine/platform/sound/SoundLoading.h"

#include "engine/core/Assert.h"
#include "engine/platform/audio/AudioDecoding.h"
#include "engine/platform/sound/sSoundSystem.h"

#include <cstdio>

void CreateAudioSystem(sSoundSystem& sound)
{
    if (sound.Audio)
        return;
    // The early return comes first, so no second audio system is opened when one is already held.
    CreateAudioSystem(sound, AudioSystem::Create(SoundVoiceCount));
}

void CreateAudioSystem(sSoundSystem& sound, std::shared_ptr<AudioSystem> opened)
{
    // A null system leaves the sound system without audio, and every later LoadSoundRecord then
    // fails with "the audio system has not been created".
    if (sound.Audio || !opened)
        return;
    // Audio is stored before the groups are made from it, and the groups are written through their
    // slots so that GetSoundGroup returns them afterwards.
    sound.Audio = std::move(opened);
    *sound.GetSoundGroupSlot("gameGroup") = sound.Audio->CreateSoundGroup("gameGroup");
    *sound.GetSoundGroupSlot("sfxGroup") = sound.Audio->CreateSoundGroup("sfxGroup");
}

namespace
{
[[noreturn]] void FailToCreate(const std::string& path, const std::string& reason)
{
    // The decoder's reasons name the file already.
    const std::string detail = reason.find(path) != std::string::npos ? reason : path + ": " + reason;
    std::fprintf(stderr, "Failed to create sound %s\n", detail.c_str());
    // The flush comes before Assert, which never returns here, so the line reaches stderr first.
    std::fflush(stderr);
    Assert("Failed to create sound", detail);
}
}

std::unique_ptr<AudioSound> LoadSoundRecord(sSoundSystem& sound, const std::string& id, const std::string& path,
                                            bool loop, const std::string& groupWord)
{
    if (!sound.Audio)
        FailToCreate(path, "the audio system has not been created");
    DecodedSound decoded;
    // The success flag, samples and error are filled by one call, and the overload below handles
    // both outcomes.
    decoded.decoded = DecodeSoundFile(path, loop, decoded.samples, decoded.error);
    return LoadSoundRecord(sound, id, path, loop, groupWord, std::move(decoded));
}

std::unique_ptr<AudioSound> LoadSoundRecord(sSoundSystem& sound, const std::string& id, const std::string& path,
                                            bool loop, const std::string& groupWord, DecodedSound decoded)
{
    if (!sound.Audio)
        FailToCreate(path, "the audio system has not been created");
    if (!decoded.decoded)
        FailToCreate(path, decoded.error);
    // The samples are moved into the sound, so decoded.samples must not be read after this line.
    std::unique_ptr<AudioSound> loaded = sound.Audio->CreateSound(std::move(decoded.samples), loop);
    AudioGroup* group = nullptr;
    if (groupWord == "gameBGM")
    {
        group = sound.GetSoundGroup("gameGroup");
        // The entry starts with a null voice; loading an id a second time appends a second entry.
        sound.BgmTable.push_back(SoundChannelEntry{id, {}});
    }
    else if (groupWord == "SFX")
    {
        group = sound.GetSoundGroup("sfxGroup");
        sound.SfxTable.push_back(SoundChannelEntry{id, {}});
    }
    // The group is null for any word other than "gameBGM" or "SFX".
    loaded->SetSoundGroup(group);
    return loaded;
}

void ReleaseSound(std::unique_ptr<AudioSound>& sound)
{
    if (sound)
        sound->Release();
    // The reset runs after Release, so the pointer ends up empty and a second call does nothing.
    sound.reset();
}

void ReleaseAudioSystem(sSoundSystem& sound)
{
    if (sound.Audio)
        sound.Audio->Release();
    sound.Audio.reset();
    // These groups belonged to the released audio system; nulling them makes GetSoundGroup return
    // null and the volume setters skip them.
    sound.gameGroup = nullptr;
    sound.sfxGroup = nullptr;
}
