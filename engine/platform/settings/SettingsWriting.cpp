#include "engine/platform/settings/SettingsWriting.h"

#include "engine/core/Coordinator.h"
#include "engine/platform/settings/SettingsDefaults.h"
#include "engine/platform/settings/SettingsProgress.h"
#include "engine/platform/sound/sSoundSystem.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>

namespace
{
// JSON has no word for a non-finite number (the writer would leave the file unreadable): such a
// value is written as the first run's default.
double FiniteOr(float value, float fallback)
{
    return static_cast<double>(std::isfinite(value) ? value : fallback);
}
}

std::string SettingsText(Coordinator& coordinator)
{
    const sSoundSystem& sound = *coordinator.GetSystem<sSoundSystem>();
    // Losing the focus is not the user's choice: such a mute is saved as the state before it.
    const bool mutedByFocusOnly =
        coordinator.FocusMuted && coordinator.FocusMuteSilenced && sound.Muted && !sound.MutedByUser;
    // A stored mute the sound system has not applied yet (the game closed while it loaded) is
    // still the player's, beside the stored volume the master holds until then.
    const bool mute = (sound.Muted && !mutedByFocusOnly) || sound.StartMuted;
    // A mute is kept beside the volume it silenced, so the next start unmutes to the player's
    // volume and not to silence or the first-run default.
    float master = sound.MasterVolume;
    if (mutedByFocusOnly)
        master = coordinator.MasterVolumeBeforeFocusMute;
    else if (sound.Muted)
        master = sound.SavedMasterVolume;

    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    // Every call's answer is kept: a refused value would leave a key without a value behind.
    bool written = true;
    auto check = [&written](bool result) { written = written && result; };
    auto key = [&](const char* name) { check(writer.Key(name)); };
    auto text = [&](const std::string& value) {
        check(writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size())));
    };
    auto flag = [&](bool value) { check(writer.Bool(value)); };
    auto number = [&](double value) { check(writer.Double(value)); };
    auto integer = [&](int value) { check(writer.Int(value)); };
    check(writer.StartObject());
    key("wWidth");
    integer(coordinator.Settings.window.width);
    key("wHeight");
    integer(coordinator.Settings.window.height);
    key("StartingLevel");
    text(coordinator.StartingLevel);
    key("PrefabJSON");
    // A prefab file the settings name stays named while the run uses the shipped one.
    const std::string& kept = coordinator.Settings.keptPrefabFile;
    text(!kept.empty() && coordinator.PrefabPath == DefaultPrefabFile ? kept : coordinator.PrefabPath);
    key("PeformanceOutput");
    flag(coordinator.PeformanceOutput);
    key("EnableFullScreen");
    flag(coordinator.Settings.window.fullScreen);
    key("All Vol");
    number(FiniteOr(master, 1.0f));
    key("BGM Vol");
    number(FiniteOr(sound.MusicVolume, 1.0f));
    key("SFX Vol");
    number(FiniteOr(sound.EffectsVolume, 1.0f));
    key("Mute");
    flag(mute);
    for (const ProgressFlag& progress : ProgressFlags())
    {
        key(progress.key);
        flag(progress.held(coordinator));
    }
    key("Allow Cheats");
    flag(coordinator.AllowCheats);
    key("Camera Sensitivity");
    number(FiniteOr(coordinator.Settings.cameraSensitivity, DefaultCameraSensitivity));
    check(writer.EndObject());
    if (!written || !writer.IsComplete())
        return {};
    return std::string(buffer.GetString(), buffer.GetSize());
}
