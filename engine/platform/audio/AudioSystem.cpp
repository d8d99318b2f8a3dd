/*
 * Builds the audio layer around one mixer and one output device picked by mode, and runs every
 * game-thread call that touches voices through Locked, so the device cannot mix while the mixer
 * changes. Create builds the system first and opens the output afterwards, because the device is
 * handed a reference to the system's own mixer. Sounds and voice handles hold a weak reference
 * from weak_from_this, which works only because Create puts the object in a shared_ptr. Release
 * closes the device and then stops every voice; the destructor calls it, and the released flag
 * makes later calls do nothing.
 */
#include "engine/platform/audio/AudioSystem.h"

#include "engine/platform/audio/AudioDecoding.h"
#include "engine/platform/audio/AudioFormat.h"
#include "engine/platform/audio/NullAudioDevice.h"
#include "engine/platform/audio/SdlAudioDevice.h"

#include <cstdio>

namespace
{
// Automatic tries a real card and falls back to a silent device keeping wall-clock time; Silent
// goes straight to that; Manual gets a silent device with a null clock instead.
std::unique_ptr<AudioOutputDevice> OpenOutput(AudioMixer& mixer, AudioOutputMode mode)
{
    switch (mode)
    {
    case AudioOutputMode::Automatic:
        if (std::unique_ptr<SdlAudioDevice> card = SdlAudioDevice::Open(mixer))
            return card;
        std::fprintf(stderr, "No sound device could be opened: the game runs without sound\n");
        return std::make_unique<NullAudioDevice>(mixer, NullAudioDevice::WallClock());
    case AudioOutputMode::Silent:
        return std::make_unique<NullAudioDevice>(mixer, NullAudioDevice::WallClock());
    case AudioOutputMode::Manual:
        break;
    }
    // Reached by Manual, and by any mode value outside the listed cases.
    return std::make_unique<NullAudioDevice>(mixer, nullptr);
}
}

std::shared_ptr<AudioSystem> AudioSystem::Create(std::size_t voiceCount, AudioOutputMode mode)
{
    // Plain new, because the constructor is private and make_shared cannot reach it; the
    // shared_ptr must own the object before anything calls weak_from_this.
    std::shared_ptr<AudioSystem> system(new AudioSystem(voiceCount));
    // The device is opened only now, since it keeps a reference to the mixer, which must already
    // sit in its final place.
    system->device = OpenOutput(system->mixer, mode);
    return system;
}

AudioSystem::AudioSystem(std::size_t voiceCount) : mixer(voiceCount) {}

AudioSystem::~AudioSystem()
{
    Release();
}

AudioGroup* AudioSystem::CreateSoundGroup(const std::string& name)
{
    groups.push_back(std::make_unique<AudioGroup>(*this, name));
    return groups.back().get();
}

std::unique_ptr<AudioSound> AudioSystem::CreateSound(const std::string& path, bool loop, std::string& error)
{
    SoundSamples samples;
    if (!DecodeSoundFile(path, loop, samples, error))
        return nullptr;
    return CreateSound(std::move(samples), loop);
}

std::unique_ptr<AudioSound> AudioSystem::CreateSound(SoundSamples samples, bool loop)
{
    return std::make_unique<AudioSound>(std::move(samples), loop, weak_from_this());
}

std::unique_ptr<AudioSound> AudioSystem::CreateSound(std::vector<float> stereo, bool loop)
{
    return std::make_unique<AudioSound>(std::move(stereo), loop, weak_from_this());
}

VoiceHandle AudioSystem::PlaySound(AudioSound& sound, bool paused)
{
    // After Release no voice can start, even though the mixer still exists.
    if (released)
        return {};
    VoiceId id;
    Locked([&] { id = mixer.Start(sound, paused); });
    // A zero generation is the mixer's answer when it started nothing, and becomes a null handle.
    if (id.generation == 0)
        return {};
    return VoiceHandle(weak_from_this(), id);
}

int AudioSystem::GetOutputRate() const
{
    return AudioFormat::OutputRate;
}

std::uint64_t AudioSystem::GetClock() const
{
    std::uint64_t clock = 0;
    Locked([&] { clock = mixer.Clock(); });
    return clock;
}

bool AudioSystem::HasRealDevice() const
{
    return device != nullptr && device->IsReal();
}

std::size_t AudioSystem::PlayingVoiceCount() const
{
    std::size_t count = 0;
    Locked([&] { count = mixer.PlayingCount(); });
    return count;
}

void AudioSystem::Update()
{
    if (device)
        device->Pump();
}

std::span<const float> AudioSystem::Mix(std::size_t frames)
{
    std::span<const float> out;
    Locked([&] { out = mixer.Mix(frames); });
    return out;
}

void AudioSystem::Release()
{
    if (released)
        return;
    // Set first, so a second call, including the destructor's, returns at once.
    released = true;
    // Closing the device before StopAll means no mixing callback can run while the voices are
    // ended.
    device.reset();
    mixer.StopAll();
}
