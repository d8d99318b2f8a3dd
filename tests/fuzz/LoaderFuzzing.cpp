#include "fuzz/LoaderFuzzing.h"

#include "engine/core/Assert.h"
#include "engine/core/Coordinator.h"
#include "engine/core/Json.h"
#include "engine/platform/assets/ImageLoading.h"
#include "engine/platform/datafiles/PrefabFile.h"
#include "engine/platform/datafiles/SceneFile.h"
#include "engine/platform/settings/SettingsFile.h"
#include "engine/platform/assets/SpritesheetFiles.h"
#include "engine/platform/audio/AudioDecoding.h"
#include "engine/startup/GameStartUp.h"
#include "game/flow/GameServices.h"
#include "support/ScriptedPlatform.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace fs = std::filesystem;

namespace LoaderFuzzing
{
namespace
{
// A folder of this process, removed when it ends.
struct FuzzFolder
{
    fs::path path;
    ~FuzzFolder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// The input written as a file of its own, in a folder of this process.
std::string AsFile(const char* name, const std::uint8_t* data, std::size_t size)
{
    // In memory where the system offers it: the settings' saves flush every file to the disk,
    // which on a disk costs thirty times the rest of the entry.
    static const FuzzFolder fuzzFolder{
        (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
        ("duskvane_fuzz_" + std::to_string(getpid()))};
    const fs::path& folder = fuzzFolder.path;
    fs::create_directories(folder);
    const fs::path path = folder / name;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                    static_cast<std::streamsize>(size));
    return path.string();
}

std::string TextOf(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Runs a loader; its own error (an assert) is an answer, not a fault.
template <class Work>
int Refusable(Work work)
{
    try
    {
        work();
    }
    catch (const AssertError&)
    {
    }
    return 0;
}

std::unique_ptr<Coordinator> RegisteredCoordinator()
{
    auto coordinator = std::make_unique<Coordinator>();
    coordinator->UseGame(std::make_unique<GameServices>());
    RegisterEngine(*coordinator);
    coordinator->PrefabPath = DUSKVANE_FIXTURES "/Prefab.json";
    return coordinator;
}
}

void Prepare()
{
    static const bool prepared = [] {
        SetAssertReporter([](const std::string&, const std::string&) {});
        ScriptedPlatform::Install();
        return true;
    }();
    (void)prepared;
}

int Settings(const std::uint8_t* data, std::size_t size)
{
    Prepare();
    // Built once: registering the engine costs far more than reading a settings file.
    static const std::unique_ptr<Coordinator> reader = RegisteredCoordinator();
    static const std::unique_ptr<Coordinator> rereader = RegisteredCoordinator();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string path = AsFile("config.json", data, size);
    const std::string kept = path + ".damaged";
    std::error_code ignored;
    fs::remove(kept, ignored);
    int boxes = 0;
    SetAssertReporter([&boxes](const std::string&, const std::string&) { ++boxes; });
    const int result = Refusable([&] {
        LoadConfigAt(path, *reader);
        // At most one box at start, and a copy kept aside holds the file exactly as it was.
        if (boxes > 1 || (fs::exists(kept, ignored) && TextOf(kept) != input))
            __builtin_trap();
        // Whatever was read is written as a file that reads back: the same values, no word.
        const std::string text = SettingsText(*reader);
        rapidjson::Document document;
        if (text.empty() || !Json::ParseText(text, document).empty() || !document.IsObject())
            __builtin_trap();
        SaveConfig(*reader);
        // The next game on the folder starts once this one has ended.
        reader->Settings.lock.Release();
        if (reader->Settings.path.empty())
            return;
        if (TextOf(path) != text)
            __builtin_trap();
        boxes = 0;
        LoadConfigAt(path, *rereader);
        if (boxes != 0 || SettingsText(*rereader) != text)
            __builtin_trap();
    });
    reader->Settings.lock.Release();
    rereader->Settings.lock.Release();
    SetAssertReporter([](const std::string&, const std::string&) {});
    return result;
}

int Scene(const std::uint8_t* data, std::size_t size)
{
    Prepare();
    const std::string path = AsFile("scene.json", data, size);
    std::unique_ptr<Coordinator> coordinator = RegisteredCoordinator();
    return Refusable([&] { LoadScene(path, *coordinator); });
}

int Prefab(const std::uint8_t* data, std::size_t size)
{
    Prepare();
    std::unique_ptr<Coordinator> coordinator = RegisteredCoordinator();
    coordinator->PrefabPath = AsFile("prefab.json", data, size);
    ResetPrefabCache();
    Refusable([&] {
        for (const std::string& name : GetPrefabNames(*coordinator))
            InstantiatePrefab(*coordinator, name);
    });
    ResetPrefabCache();
    return 0;
}

int SpritesheetLayout(const std::uint8_t* data, std::size_t size)
{
    Prepare();
    const std::string path = AsFile("layout.json", data, size);
    return Refusable([&] { ReadSpritesheetLayout(path); });
}

int SpritesheetFormat(const std::uint8_t* data, std::size_t size)
{
    Prepare();
    const std::string path = AsFile("format.json", data, size);
    return Refusable([&] { ReadSpritesheetFormat(path); });
}

int Image(const std::uint8_t* data, std::size_t size)
{
    const DecodedImage image = DecodeImageBytes(data, size, true);
    // A refused image says why; a decoded one has pixels of a size within the limits.
    if (image.pixels ? image.width <= 0 || image.height <= 0 || image.width > MostImageSide ||
                           image.height > MostImageSide
                     : image.error.empty())
        __builtin_trap();
    return 0;
}

int Sound(const std::uint8_t* data, std::size_t size)
{
    const std::string path = AsFile("sound", data, size);
    for (bool loop : {false, true})
    {
        SoundSamples samples;
        std::string error;
        if (!DecodeSoundFile(path, loop, samples, error) && error.find(path) == std::string::npos)
            __builtin_trap();
    }
    return 0;
}

const std::vector<Target>& Targets()
{
    static const std::vector<Target> targets = {
        {"settings", Settings, {}, ".json"},
        {"scene", Scene, {"Resources", DUSKVANE_FIXTURES "/scenes"}, ".json"},
        {"prefab", Prefab, {"Resources/Prefab.json", DUSKVANE_FIXTURES "/Prefab.json"}, ".json"},
        {"layout", SpritesheetLayout, {"Resources/animation"}, "layout.json"},
        {"format", SpritesheetFormat, {"Resources/animation"}, "format.json"},
        {"image", Image, {"Resources/images", "Resources/animation"}, ".png"},
        {"sound", Sound, {"Resources/audio"}, ""},
    };
    return targets;
}

const Target* Find(const std::string& name)
{
    for (const Target& target : Targets())
        if (name == target.name)
            return &target;
    return nullptr;
}
}
