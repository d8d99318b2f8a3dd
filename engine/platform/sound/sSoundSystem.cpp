/*
 * Plays effects and music through the audio system and keeps each group's volume at the master
 * volume times its own. Effects are found by id in SfxTable, and the first matching entry holds
 * the voice of its latest play. Music entries in BgmTable are cross-faded by PlayBgm. The sounds
 * themselves come from the FindSound lookup through SoundOf, which asserts on an unknown id. Mute
 * saves the master volume and Unmute restores it, and Init applies the stored mute and volumes
 * once the groups exist.
 */
#include "engine/platform/sound/sSoundSystem.h"

#include "engine/core/Assert.h"
#include "engine/platform/sound/SoundLoading.h"
#include "engine/platform/audio/AudioFormat.h"

namespace
{
// This is a linear search that returns the first match, so a later entry with the same id is never
// reached through it.
SoundChannelEntry* FirstEntry(std::vector<SoundChannelEntry>& table, const std::string& id)
{
    for (SoundChannelEntry& entry : table)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

const SoundChannelEntry* FirstEntry(const std::vector<SoundChannelEntry>& table, const std::string& id)
{
    for (const SoundChannelEntry& entry : table)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

void SetGroupVolume(AudioGroup* group, float volume)
{
    // Null groups are skipped, so setters called before the groups exist only store their values.
    if (group != nullptr)
        group->SetVolume(volume);
}
}

void sSoundSystem::Init(Coordinator&)
{
    // The stored mute, applied once: from here on Muted holds it (SettingsText).
    if (StartMuted)
        Mute(true);
    // It is cleared so that a second Init does not mute again.
    StartMuted = false;
    SetGroupVolume(sfxGroup, MasterVolume * EffectsVolume);
    SetGroupVolume(gameGroup, MasterVolume * MusicVolume);
    // While muted, both groups are silenced whatever the stored volumes say.
    if (Muted)
    {
        SetGroupVolume(sfxGroup, 0.0f);
        SetGroupVolume(gameGroup, 0.0f);
    }
}

void sSoundSystem::Update(Coordinator&)
{
    if (Audio)
        Audio->Update();
}

void sSoundSystem::Exit()
{
    ReleaseAudioSystem(*this);
}

void sSoundSystem::ClearEntities()
{
    entities.clear();
    if (sfxGroup != nullptr)
        sfxGroup->Stop();
}

AudioGroup* sSoundSystem::GetSoundGroup(const std::string& name)
{
    return *GetSoundGroupSlot(name);
}

AudioGroup** sSoundSystem::GetSoundGroupSlot(const std::string& name)
{
    if (name == "gameGroup")
        return &gameGroup;
    if (name == "sfxGroup")
        return &sfxGroup;
    Assert("Trying to get non existing sound group");
}

AudioSound& sSoundSystem::SoundOf(const std::string& id) const
{
    // An unwired lookup counts the same as an unknown id.
    AudioSound* sound = FindSound ? FindSound(id) : nullptr;
    if (sound == nullptr)
        Assert("Failed to get audio");
    return *sound;
}

VoiceHandle sSoundSystem::Start(AudioSound& sound, bool paused)
{
    return Audio ? Audio->PlaySound(sound, paused) : VoiceHandle{};
}

VoiceHandle sSoundSystem::PlaySfx(const std::string& id, Coordinator&)
{
    SoundChannelEntry* entry = FirstEntry(SfxTable, id);
    if (entry == nullptr)
        return {};
    // The new voice replaces the stored handle; an earlier voice plays on, but StopSfx without a
    // handle can no longer reach it.
    entry->channel = Start(SoundOf(id), false);
    return entry->channel;
}

VoiceHandle sSoundSystem::PlaySfxIfNotPlaying(const std::string& id, Coordinator& coordinator)
{
    SoundChannelEntry* entry = FirstEntry(SfxTable, id);
    if (entry == nullptr)
        return {};
    // PlaySfx finds this same entry again and stores the new voice in it, so the return below
    // gives that voice.
    if (!entry->channel.IsPlaying())
        PlaySfx(id, coordinator);
    return entry->channel;
}

VoiceHandle sSoundSystem::RestartSfxWithFade(const std::string& id, Coordinator&)
{
    SoundChannelEntry* entry = FirstEntry(SfxTable, id);
    if (entry == nullptr)
        return {};
    // The rate serves as ticks per second of the parent clock: for a rate of 48000, rate / 4 puts
    // the fade's end 12000 ticks after now.
    const std::uint64_t rate = AudioFormat::OutputRate;
    if (entry->channel.IsPlaying())
    {
        const std::uint64_t now = entry->channel.GetParentClock();
        entry->channel.AddFadePoint(now, 0.5f);
        entry->channel.AddFadePoint(now + rate / 4, 0.0f);
        entry->channel.SetDelayedStop(now + rate / 4);
    }
    entry->channel = Start(SoundOf(id), true);
    const std::uint64_t now = entry->channel.GetParentClock();
    entry->channel.AddFadePoint(now, 0.0f);
    entry->channel.AddFadePoint(now + rate, 1.0f);
    entry->channel.SetPaused(false);
    return entry->channel;
}

void sSoundSystem::PlayBgm(const std::string& id, Coordinator&)
{
    const std::uint64_t rate = AudioFormat::OutputRate;
    for (SoundChannelEntry& entry : BgmTable)
    {
        // Every entry with the id restarts, not only the first.
        if (entry.id == id)
        {
            // A copy still running from an earlier play of this id keeps running; callers that
            // must not restart a track ask IsBgmPlaying first.
            entry.channel = Start(SoundOf(id), true);
            const std::uint64_t now = entry.channel.GetParentClock();
            entry.channel.AddFadePoint(now, 0.0f);
            entry.channel.AddFadePoint(now + rate, 1.0f);
            entry.channel.SetPaused(false);
        }
        else if (entry.channel.IsPlaying())
        {
            const std::uint64_t now = entry.channel.GetParentClock();
            // The fade starts from the voice's current volume, so the level does not jump.
            entry.channel.AddFadePoint(now, entry.channel.GetVolume());
            entry.channel.AddFadePoint(now + rate, 0.0f);
            entry.channel.SetDelayedStop(now + rate);
        }
    }
}

void sSoundSystem::StopSfx(const std::string& id, VoiceHandle channel)
{
    // A given handle takes precedence, and the id is used only when the handle is null.
    if (!channel.IsNull())
    {
        channel.Stop();
        return;
    }
    if (SoundChannelEntry* entry = FirstEntry(SfxTable, id))
        entry->channel.Stop();
}

bool sSoundSystem::IsBgmPlaying(const std::string& id) const
{
    const SoundChannelEntry* entry = FirstEntry(BgmTable, id);
    // The result is false both for an id without a music entry and for one whose latest voice has
    // ended.
    return entry != nullptr && entry->channel.IsPlaying();
}

void sSoundSystem::SetMasterVolume(float volume)
{
    MasterVolume = volume;
    SetGroupVolume(gameGroup, volume * MusicVolume);
    SetGroupVolume(sfxGroup, EffectsVolume * MasterVolume);
}

void sSoundSystem::SetMusicVolume(float volume)
{
    MusicVolume = volume;
    SetGroupVolume(gameGroup, volume * MasterVolume);
}

void sSoundSystem::SetEffectsVolume(float volume)
{
    EffectsVolume = volume;
    SetGroupVolume(sfxGroup, volume * MasterVolume);
}

void sSoundSystem::Mute(bool byUser)
{
    if (Muted)
        return;
    Muted = true;
    // A master of 0 is never remembered, so unmuting never restores silence.
    if (MasterVolume != 0.0f)
        SavedMasterVolume = MasterVolume;
    MasterVolume = 0.0f;
    SetGroupVolume(gameGroup, MusicVolume * MasterVolume);
    SetGroupVolume(sfxGroup, EffectsVolume * MasterVolume);
    // Records who muted, so that Unmute can refuse a call that is not the user's.
    MutedByUser = byUser;
}

void sSoundSystem::Unmute(bool byUser)
{
    if (MutedByUser && !byUser)
        return;
    MasterVolume = SavedMasterVolume;
    Muted = false;
    MutedByUser = false;
    SetGroupVolume(gameGroup, MasterVolume * MusicVolume);
    SetGroupVolume(sfxGroup, EffectsVolume * MasterVolume);
    VolumesRestored = true;
}
