// The resource manager's staged loading: which pending records each stage takes, and in what
// order their files are decoded.
#include "engine/core/Coordinator.h"
#include "engine/os/memory/HeapReserve.h"
#include "engine/os/memory/RunAlongside.h"
#include "engine/platform/assets/AssetFileNames.h"
#include "engine/platform/assets/AssetScan.h"
#include "engine/platform/assets/ImageLoading.h"
#include "engine/platform/assets/ResourceManager.h"
#include "engine/platform/audio/AudioSystem.h"
#include "engine/platform/sound/SoundLoading.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <limits>

namespace
{
// Stage boundaries, as indices into the pending lists in scan order.
constexpr std::size_t Stage1ImageEnd = 92;
constexpr std::size_t Stage2ImageEnd = 206;
constexpr std::size_t Stage1SoundEnd = 10;
constexpr std::size_t ListEnd = std::numeric_limits<std::size_t>::max();
// The heap set up for large pages before start-up allocates: the window's buffers, the decoded
// first stage and its textures fit (about 110 MB); past it the heap grows with small pages.
constexpr std::size_t Stage1LargePageHeap = 128u * 1024u * 1024u;
// Decoding threads while the window opens (measured on a software-rendered virtual machine:
// two to four open the window fastest; every core, 60-150 ms slower).
constexpr std::size_t WindowOpeningDecoders = 3;
// The most heap warmed ahead of the first stage's textures, whatever the image headers claim:
// a few times what the game's first stage needs, far below what could exhaust the machine.
constexpr std::size_t MostWarmedTextureBytes = 4 * Stage1LargePageHeap;

// The RGBA storage a texture of this image file takes, with room for the allocator's alignment.
std::size_t TextureBytesOf(const std::string& path)
{
    int width = 0;
    int height = 0;
    if (!ReadImageSize(path, width, height))
        return 0;
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 + 128;
}

// The text of a box that lists files left out: the heading, a line for each file (the first ten;
// stderr has them all) and what it means for the game.
std::string LeftOutText(const std::string& heading, const std::vector<std::string>& lines, const std::string& meaning)
{
    constexpr std::size_t MostListed = 10;
    std::string text = heading;
    for (std::size_t i = 0; i < lines.size() && i < MostListed; ++i)
        text += "\n" + lines[i];
    if (lines.size() > MostListed)
        text += "\n... and " + std::to_string(lines.size() - MostListed) +
                " more (all are listed on the standard error output)";
    return text + "\n" + meaning;
}
}

// --- Stages -------------------------------------------------------------------------------------

void ResourceManager::PrefetchStage1()
{
    PrefetchStage1Files(true);
}

void ResourceManager::PrefetchForFirstFrame()
{
    PrefetchStage1Files(false);
}

void ResourceManager::PrefetchStage1Files(bool images)
{
    // A few decoders keep up with the window's opening; more would slow the opening itself
    // (they compete with the driver's loading for the machine) for no gain.
    decodeQueue.SetWorkerLimit(WindowOpeningDecoders);
    // Before any worker allocates: the decoders' buffers, the driver's and the textures all come
    // from the one large-page heap.
    stage1Reserve = std::make_unique<HeapReserve>();
    HeapReserve::GrowWithLargePages(Stage1LargePageHeap);
    // Opening the output can take a while (a sound server is looked for); it needs nothing
    // from the window.
    if (!openingAudio.valid())
        openingAudio = RunAlongside([] { return AudioSystem::Create(SoundVoiceCount); });
    // Listing the folders and reading every image's header takes a while on a busy machine; the
    // window need not wait for it.
    if (!prefetching.valid())
        prefetching = RunAlongside([this, images] {
            if (images)
                RequestStage1ImageDecodes();
            RequestStage1SoundDecodes();
        });
}

void ResourceManager::RequestStage1ImageDecodes()
{
    const std::vector<ImageRecord> images = ListResourceImages();
    std::size_t textureBytes = 0;
    for (std::size_t i = 0; i < std::min(Stage1ImageEnd, images.size()); ++i)
    {
        if (!IsSupportedImage(FileNameOf(images[i].path)))
            continue;
        decodeQueue.RequestImage(images[i].path);
        textureBytes += TextureBytesOf(images[i].path);
    }
    stage1Reserve->WarmInBackground(std::min(textureBytes, MostWarmedTextureBytes));
}

void ResourceManager::RequestStage1SoundDecodes()
{
    const std::vector<SoundRecord> sounds = ListResourceSounds();
    for (std::size_t i = 0; i < std::min(Stage1SoundEnd, sounds.size()); ++i)
        decodeQueue.RequestSound(sounds[i].path, sounds[i].loop);
}

void ResourceManager::AwaitPrefetch()
{
    if (prefetching.valid())
        prefetching.get();
}

void ResourceManager::InitSoundAndLoad(Coordinator& coordinator)
{
    AwaitPrefetch();
    CreateAudioSystem(coordinator);
    LoadStage1(coordinator);
}

void ResourceManager::LoadStage1(Coordinator& coordinator)
{
    const StageLoading loading(stagesLoading);
    decodeQueue.SetWorkerLimit(0);
    ReserveLoadedLists();
    loadingStartUpImages = true;
    LoadImageRange(0, Stage1ImageEnd);
    loadingStartUpImages = false;
    LoadAllShaderPairs();
    LoadSoundRange(coordinator, 0, Stage1SoundEnd);
    // Glyph bitmaps are tightly packed rows of bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    LoadAllFonts();
    ReportLeftOutFiles();
}

// --- Stage 1 around the first frame -------------------------------------------------------------

void ResourceManager::InitSoundAndStartStage1(Coordinator& coordinator)
{
    AwaitPrefetch();
    CreateAudioSystem(coordinator);
    ReserveLoadedLists();
    // The first frame draws with the shaders, and the first scene starts its music as it loads;
    // sounds were decoded while the window opened and cost little more to store.
    LoadAllShaderPairs();
    LoadSoundRange(coordinator, 0, Stage1SoundEnd);
    // Glyph bitmaps are tightly packed rows of bytes; the first frame's own uploads expect it too.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    owed = OwedStage1{};
    owed.active = true;
    owed.imageOwed.assign(std::min(Stage1ImageEnd, PendingImages.size()), true);
}

void ResourceManager::ContinueStage1()
{
    if (!owed.active)
        return;
    // The first frame's picture is shown by the next frame's renderer: nothing may come between,
    // not even decoders competing with it for the machine.
    if (++owed.framesEnded < 2)
        return;
    if (owed.framesEnded == 2)
    {
        ReleaseWarmedStage1Reserve();
        RequestImageDecodes(owed.nextImage, owed.imageOwed.size());
    }
    // The fonts first, one a frame: their glyphs are laid out here while the images decode.
    if (owed.nextFont < PendingFonts.size())
    {
        LoadOwedFont(owed.nextFont++);
        return;
    }
    for (std::size_t loaded = 0; owed.nextImage < owed.imageOwed.size() && loaded < OwedImagesPerFrame; ++owed.nextImage)
    {
        if (!owed.imageOwed[owed.nextImage])
            continue;
        LoadOwedImage(owed.nextImage);
        ++loaded;
    }
    if (owed.nextImage >= owed.imageOwed.size())
        EndStage1();
}

void ResourceManager::FinishStage1()
{
    if (!owed.active)
        return;
    const StageLoading loading(stagesLoading);
    ReleaseWarmedStage1Reserve();
    // The frames wait for this: every core decodes.
    decodeQueue.SetWorkerLimit(0);
    RequestImageDecodes(owed.nextImage, owed.imageOwed.size());
    for (; owed.nextImage < owed.imageOwed.size(); ++owed.nextImage)
        LoadOwedImage(owed.nextImage);
    LoadOwedFonts();
    EndStage1();
}

void ResourceManager::LoadOwedImage(std::size_t index)
{
    if (index >= owed.imageOwed.size() || !owed.imageOwed[index])
        return;
    owed.imageOwed[index] = false;
    // What the first frame asks for does not wait for the reserve's warming to end.
    loadingStartUpImages = true;
    LoadImage(PendingImages[index], owed.warmedReleased ? stage1Reserve.get() : nullptr);
    loadingStartUpImages = false;
}

void ResourceManager::ReleaseWarmedStage1Reserve()
{
    if (owed.warmedReleased)
        return;
    owed.warmedReleased = true;
    if (stage1Reserve)
        stage1Reserve->ReleaseWarmed();
}

void ResourceManager::LoadOwedImagesNamed(const std::string& name)
{
    for (std::size_t i = 0; i < owed.imageOwed.size(); ++i)
        if (owed.imageOwed[i] && PendingImages[i].name == name)
            LoadOwedImage(i);
}

void ResourceManager::LoadOwedFont(std::size_t index)
{
    // The shadowing test reads the pending list while a font loads: a copy.
    const FontRecord record = PendingFonts[index];
    LoadFont(record);
}

void ResourceManager::LoadOwedFonts()
{
    for (; owed.nextFont < PendingFonts.size(); ++owed.nextFont)
        LoadOwedFont(owed.nextFont);
}

void ResourceManager::EndStage1()
{
    owed.active = false;
    owed.imageOwed.clear();
    PendingFonts.clear();
    stage1Reserve.reset();
    decodeQueue.SetWorkerLimit(0);
    ReportLeftOutFiles();
}

void ResourceManager::LoadStage2(Coordinator& coordinator)
{
    const StageLoading loading(stagesLoading);
    FinishStage1();
    LoadImageRange(Stage1ImageEnd, Stage2ImageEnd);
    LoadSoundRange(coordinator, Stage1SoundEnd, ListEnd);
    PendingSounds.clear();
    decodeQueue.Finish();
    ReportLeftOutFiles();
}

void ResourceManager::LoadStage3(Coordinator& coordinator)
{
    const StageLoading loading(stagesLoading);
    // A returning player can enter a level (or a level-named cutscene) without passing the
    // level select; stage 2's images and sounds must be there too. Loading is idempotent.
    LoadStage2(coordinator);
    LoadImageRange(Stage2ImageEnd, ListEnd);
    PendingImages.clear();
    LoadAllSpritesheets();
    decodeQueue.Finish();
    ReportLeftOutFiles();
}

void ResourceManager::ReloadAll(Coordinator& coordinator)
{
    const StageLoading loading(stagesLoading);
    FinishStage1();
    ReserveLoadedLists();
    LoadImageRange(0, ListEnd);
    PendingImages.clear();
    LoadAllShaderPairs();
    LoadSoundRange(coordinator, 0, ListEnd);
    PendingSounds.clear();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    LoadAllFonts();
    LoadAllSpritesheets();
    decodeQueue.Finish();
    ReportLeftOutFiles();
    Log("Done reloading");
}

void ResourceManager::ReserveLoadedLists()
{
    LoadedImages.reserve(LoadedImages.size() + PendingImages.size());
    LoadedShaderPairs.reserve(LoadedShaderPairs.size() + PendingShaderPairs.size());
    LoadedSounds.reserve(LoadedSounds.size() + PendingSounds.size());
    LoadedFonts.reserve(LoadedFonts.size() + PendingFonts.size());
    LoadedSpritesheets.reserve(LoadedSpritesheets.size() + PendingSpritesheets.size());
}

void ResourceManager::LoadImageRange(std::size_t first, std::size_t end)
{
    end = std::min(end, PendingImages.size());
    RequestImageDecodes(first, end);
    std::unique_ptr<HeapReserve> reserve = first == 0 && stage1Reserve ? std::move(stage1Reserve)
                                                                        : std::make_unique<HeapReserve>();
    reserve->ReleaseWarmed();
    for (std::size_t i = first; i < end; ++i)
        LoadImage(PendingImages[i], reserve.get());
}

void ResourceManager::LoadSoundRange(Coordinator& coordinator, std::size_t first, std::size_t end)
{
    end = std::min(end, PendingSounds.size());
    RequestSoundDecodes(first, end);
    for (std::size_t i = first; i < end; ++i)
        LoadSound(coordinator, PendingSounds[i]);
    NoteMissingSounds(coordinator);
}

void ResourceManager::RequestImageDecodes(std::size_t first, std::size_t end)
{
    for (std::size_t i = first; i < end; ++i)
    {
        const ImageRecord& record = PendingImages[i];
        const std::string fileName = FileNameOf(record.path);
        if (IsSupportedImage(fileName) && textures.count(record.name) == 0 && !FindLoadedResource(fileName, record.path))
            decodeQueue.RequestImage(record.path);
    }
}

void ResourceManager::RequestSoundDecodes(std::size_t first, std::size_t end)
{
    for (std::size_t i = first; i < end; ++i)
    {
        const SoundRecord& record = PendingSounds[i];
        if (sounds.count(record.id) == 0 && !FindLoadedResource(FileNameOf(record.path), record.path))
            decodeQueue.RequestSound(record.path, record.loop);
    }
}

std::uint32_t ResourceManager::CreateTexture(const std::string& path, int& width, int& height, HeapReserve* reserve)
{
    std::optional<DecodedImage> decoded = decodeQueue.TakeImage(path);
    if (!decoded)
        decoded = DecodeTextureImage(path);
    // The image is skipped (its key stays, empty); the reason names the file.
    if (!decoded->pixels)
        TellSkippedImage(decoded->error);
    if (reserve != nullptr)
        reserve->Ensure(static_cast<std::size_t>(decoded->width) * static_cast<std::size_t>(decoded->height) * 4);
    return CreateTextureFromImage(*decoded, width, height);
}

void ResourceManager::TellSkippedImage(const std::string& reason)
{
    std::fprintf(stderr, "%s; it is skipped\n", reason.c_str());
    Log(reason);
    skippedImages.push_back(reason);
}

void ResourceManager::NoteMissingSounds(Coordinator& coordinator)
{
    for (const std::string& id : coordinator.Game().SoundsPlayed())
    {
        if (sounds.count(id) != 0 || toldMissingSounds.count(id) != 0)
            continue;
        const bool scanned = std::any_of(PendingSounds.begin(), PendingSounds.end(),
                                         [&](const SoundRecord& record) { return record.id == id; });
        if (scanned)
            continue;
        toldMissingSounds.insert(id);
        // The scan finds a sound by its file alone, wherever it lies under Resources/audio.
        const std::string reason = "Sound file " + id + ".wav (or .ogg) is in no folder of Resources/audio";
        std::fprintf(stderr, "%s; the sound stays silent\n", reason.c_str());
        Log(reason);
        missingSounds.push_back(reason);
    }
}

void ResourceManager::ReportLeftOutFiles()
{
    if (stagesLoading > 1)
        return;
    // Cleared before the box shows: what it told is not told again.
    if (!skippedImages.empty())
    {
        const std::string text =
            LeftOutText("IMAGES SKIPPED", skippedImages, "They show as nothing; the game plays on.");
        skippedImages.clear();
        ReportToUser("ASSET ERROR", text);
    }
    if (!missingSounds.empty())
    {
        const std::string text = LeftOutText("SOUNDS MISSING", missingSounds, "They stay silent; the game plays on.");
        missingSounds.clear();
        ReportToUser("ASSET ERROR", text);
    }
}

void ResourceManager::LoadAllShaderPairs()
{
    for (const ShaderPairRecord& record : PendingShaderPairs)
        LoadShaderPair(record);
    PendingShaderPairs.clear();
}

void ResourceManager::LoadAllFonts()
{
    // Copies: the shadowing test reads the pending list while a font loads.
    const std::vector<FontRecord> fontsToLoad = PendingFonts;
    for (const FontRecord& record : fontsToLoad)
        LoadFont(record);
    PendingFonts.clear();
}

void ResourceManager::LoadAllSpritesheets()
{
    for (const SpritesheetRecord& record : PendingSpritesheets)
        if (spritesheetKeys.count(record.key) == 0 && !FileNameOf(record.path).empty())
            decodeQueue.RequestImage(record.path);
    HeapReserve reserve;
    for (const SpritesheetRecord& record : PendingSpritesheets)
        LoadSpritesheet(record, &reserve);
    PendingSpritesheets.clear();
}
