#pragma once
#include "engine/platform/assets/AssetDecodeQueue.h"
#include "engine/platform/assets/AssetRecords.h"
#include "engine/platform/assets/ImageResidency.h"
#include "engine/platform/assets/ShaderProgram.h"

#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class AudioSystem;
class Coordinator;
class HeapReserve;

// Every loaded asset of the program, by name: textures, shader programs, sounds, fonts and
// spritesheets, plus the records the asset scan found (pending) and those loaded so far.
// Every store keeps the first entry of a key. The manager owns every GL object and sound it
// stores until ReleaseAll. There is one, a member of the Coordinator; its constructor
// publishes it through ResourceManagerInstance().
class ResourceManager
{
public:
    ResourceManager();
    // Frees the members only: no GL or audio call (ReleaseAll has done those).
    ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // --- Lookups -----------------------------------------------------------------------------
    // The texture of that key. An empty name gives texture 0 of size 0; any other missing name
    // is printed to stdout and asserts with the list of stored keys, saying too when no picture
    // file of that name was found.
    const TextureInfo& GetTexture(const std::string& name);
    // A copy of the stored program; asserts "Failed to get shader Prog" when missing, naming
    // below it the shader file (or folder) that does not exist when that is why.
    ShaderProgram GetShaderProgram(const std::string& name) const;
    // The stored sound; asserts "Failed to get audio" when missing.
    AudioSound*& GetSound(const std::string& id);
    // Asserts "Failed to get font info" when missing.
    const FontInfo& GetFont(const std::string& name);
    // Fills the manager's one answer record and returns it (the next call overwrites it).
    // Past the last frame: "ONESHOT" sets finished, a held state stops on the last frame, any
    // other state wraps to 0. A key that is not stored, or whose sheet has no frames or no
    // size, is reported as not found and leaves frameIndex and finished untouched.
    SpritesheetResult* GetSpritesheet(const SpritesheetKey& key, int& frameIndex, bool& finished, bool holdState);

    // Deletes every GL object and releases every sound; called once at shut-down, with the
    // GL context and the audio system still alive. The stores keep the stale names.
    void ReleaseAll();

    // --- Staged loading ------------------------------------------------------------------------
    // Every stage decodes its image and sound files on worker threads and takes the results in
    // scan order on the calling thread, which alone touches GL, the stores and the lists.

    // Starts decoding the images and sounds that stage 1 will load, as the asset folders hold
    // them now, and opening the audio output, so that start-up can open the window meanwhile;
    // the folders are listed and the requests made on a thread of their own.
    // Changes nothing that can be seen: stage 1 still scans, checks and loads every record
    // itself and drops whatever it did not use, and InitSoundAndLoad takes the audio system
    // where it would have made one.
    void PrefetchStage1();
    // Start-up's form of PrefetchStage1 (before InitSoundAndStartStage1): the same, but of the
    // files only the sounds, which the first scene may play; the images are decoded after the
    // first frame, which draws few of them.
    void PrefetchForFirstFrame();
    // Creates the audio system and loads stage 1. Called once, after ScanAssets.
    void InitSoundAndLoad(Coordinator& coordinator);
    // The first 92 images and 10 sounds, every shader program and every font.
    void LoadStage1(Coordinator& coordinator);
    // Start-up's form of InitSoundAndLoad: the first frame waits only for what the first scene
    // draws. The audio system, every shader program and stage 1's sounds are loaded now; stage
    // 1's images and fonts are owed: one is loaded as soon as something asks for it, the frames
    // after the first drawn one load the rest a few at a time (ContinueStage1), and FinishStage1
    // loads whatever is still owed before anything else needs it. Stage 1's other work (the list
    // reserves, the unpack alignment) is done now.
    void InitSoundAndStartStage1(Coordinator& coordinator);
    // Called once at the end of every frame's systems. From the second frame's end on (its
    // renderer has shown the first frame's picture): asks for the owed images' decoding (once),
    // then loads one owed font a frame while any is left, then up to OwedImagesPerFrame owed
    // images a frame; once none is left it finishes stage 1 as FinishStage1 does. Nothing when
    // nothing is owed.
    void ContinueStage1();
    // Loads everything stage 1 still owes (its images in scan order, then its fonts) and shows
    // the boxes for its skipped images and missing sounds, as the end of LoadStage1 does.
    // Called before a scene swap and by every later stage; nothing when nothing is owed.
    void FinishStage1();
    bool Stage1Owed() const { return owed.active; }
    static constexpr std::size_t OwedImagesPerFrame = 16;

    // Images 92 to 205 and the sounds from 10 on (level select and cutscenes).
    void LoadStage2(Coordinator& coordinator);
    // Stage 2's work (a no-op when it ran), then the remaining images and every spritesheet.
    void LoadStage3(Coordinator& coordinator);
    // Loads everything pending that the already-loaded test does not find.
    void ReloadAll(Coordinator& coordinator);
    // The already-loaded test: by the path's asset folder, whether a loaded record has this
    // file name. Files are recognised by file name alone.
    bool FindLoadedResource(const std::string& fileName, const std::string& path) const;

    // --- Images the scenes no longer draw (see ImageResidency) -------------------------------
    // The texture to draw now (`inLevel`: while a level is played), its pixels read again first
    // when a scene swap gave them back.
    std::uint32_t TextureToDraw(std::uint32_t texture, bool inLevel) { return residency.ToDraw(texture, inLevel); }
    // The image of that name (if any) counts as drawn by the scene being left: the next scene
    // names it, so it is not given back only to be read again at once.
    void KeepImage(const std::string& name);
    // Called as a scene is left: the images it neither drew, loaded nor kept give their pixels
    // back. Returns how many did.
    std::size_t SceneLeft() { return residency.SceneLeft(); }
    bool ImageReleased(const std::string& name) const;

    // --- Read-only views of the stores ---------------------------------------------------------
    const std::map<std::string, TextureInfo>& Textures() const { return textures; }
    const std::map<std::string, ShaderProgram>& ShaderPrograms() const { return shaderPrograms; }
    const std::map<std::string, SoundInfo>& Sounds() const { return sounds; }
    const std::map<std::string, FontInfo>& Fonts() const { return fonts; }
    const std::map<SpritesheetKey, std::uint32_t>& SpritesheetKeys() const { return spritesheetKeys; }

    // --- Scan and load lists ---------------------------------------------------------------------
    // Found by ScanAssets and not yet loaded, in scan order; a stage takes records by index.
    std::vector<ImageRecord> PendingImages;
    std::vector<ShaderPairRecord> PendingShaderPairs;
    std::vector<SoundRecord> PendingSounds;
    std::vector<FontRecord> PendingFonts;
    std::vector<SpritesheetRecord> PendingSpritesheets;
    // Shader folders a scan found without both of their files (until a later scan finds both),
    // by program name: the record holds the path of the half it found, the other is empty.
    // Asking for such a program names the file that is missing.
    std::map<std::string, ShaderPairRecord> IncompleteShaderPairs;
    // Copies of the records loaded so far (images and fonts under their whole file name).
    std::vector<ImageRecord> LoadedImages;
    std::vector<ShaderPairRecord> LoadedShaderPairs;
    std::vector<SoundRecord> LoadedSounds;
    std::vector<FontRecord> LoadedFonts;
    std::vector<SpritesheetRecord> LoadedSpritesheets;

    std::vector<std::string> AssetTypeNames;
    // When set, the frame update rescans and reloads, then clears it.
    bool ReloadRequested = false;

private:
    // Whether the scan found an image file of that texture key (loaded or not).
    bool ImageScanned(const std::string& name) const;
    // Why no program of that name is stored, for the lookup's assert: the file missing from its
    // shader folder, the folder missing, or else the programs that are loaded.
    std::string MissingShaderReason(const std::string& name) const;
    void ReserveLoadedLists();
    void LoadImageRange(std::size_t first, std::size_t end);
    void LoadSoundRange(Coordinator& coordinator, std::size_t first, std::size_t end);
    void LoadAllShaderPairs();
    void LoadAllFonts();
    void LoadAllSpritesheets();
    // Asks the decode queue for the files of these records that loading them will read.
    void RequestImageDecodes(std::size_t first, std::size_t end);
    void RequestSoundDecodes(std::size_t first, std::size_t end);
    // The record's file decoded (by a worker when one was asked to, else here) in a new texture;
    // its storage comes from the reserve when one is given.
    std::uint32_t CreateTexture(const std::string& path, int& width, int& height, HeapReserve* reserve);
    // An image or spritesheet left out (it shows as nothing): the reason, which names the file,
    // goes to stderr and into the loading's box.
    void TellSkippedImage(const std::string& reason);
    // Notes the sounds the game plays (IGameServices::SoundsPlayed) that no scanned audio file
    // provides and that were not noted before: each is told once, and stays silent.
    void NoteMissingSounds(Coordinator& coordinator);
    // One box for the images a loading step skipped (they show as nothing and the game plays
    // on), naming each file and why, and one for the sounds it found missing (they stay
    // silent); nothing when none was. A stage loaded inside another (stage 3 loads stage 2,
    // which finishes stage 1) leaves what it found to the outer stage's boxes: one loading, one
    // box of each kind.
    void ReportLeftOutFiles();
    // Marks a stage's loading for as long as it lives (see ReportLeftOutFiles).
    struct StageLoading
    {
        explicit StageLoading(int& depth) : depth(depth) { ++depth; }
        ~StageLoading() { --depth; }
        StageLoading(const StageLoading&) = delete;
        StageLoading& operator=(const StageLoading&) = delete;
        int& depth;
    };
    int stagesLoading = 0;

    void LoadImage(ImageRecord record, HeapReserve* reserve);
    void LoadShaderPair(const ShaderPairRecord& record);
    void LoadSound(Coordinator& coordinator, const SoundRecord& record);
    void LoadFont(FontRecord record);
    void LoadSpritesheet(const SpritesheetRecord& record, HeapReserve* reserve);

    // --- Audio seams: the only places the audio layer is reached -------------------------------
    // Creates the audio system with 100 voices and its groups "gameGroup" and "sfxGroup".
    void CreateAudioSystem(Coordinator& coordinator);
    // Creates one sound (looping or not), puts it in the group its group word names and adds
    // its channel-table entry; asserts "Failed to create sound" on failure.
    SoundInfo LoadSoundRecord(Coordinator& coordinator, const SoundRecord& record);
    // Releases one stored sound.
    void ReleaseSound(AudioSound* sound);

    std::map<std::string, TextureInfo> textures;
    std::map<std::string, ShaderProgram> shaderPrograms;
    std::map<std::string, SoundInfo> sounds;
    std::map<std::string, FontInfo> fonts;
    std::map<SpritesheetKey, std::uint32_t> spritesheetKeys;
    std::map<std::uint32_t, SpritesheetData> spritesheetData;
    SpritesheetResult spritesheetAnswer;
    ImageResidency residency;
    // Set while the start-up stage's images load: they are not held for the scene after.
    bool loadingStartUpImages = false;
    TextureInfo emptyTexture;
    AssetDecodeQueue decodeQueue;
    // Why each image skipped since the last report could not be used.
    std::vector<std::string> skippedImages;
    // The sounds found missing since the last report, and every sound ever found missing.
    std::vector<std::string> missingSounds;
    std::set<std::string> toldMissingSounds;
    // Heap memory warmed for stage 1's textures while the window opens.
    std::unique_ptr<HeapReserve> stage1Reserve;
    // What start-up left of stage 1 for after the first frame (InitSoundAndStartStage1).
    struct OwedStage1
    {
        bool active = false;
        // Whether each of stage 1's images (by its index in the pending list) is still to be
        // loaded; the next index that ContinueStage1 looks at.
        std::vector<bool> imageOwed;
        std::size_t nextImage = 0;
        // The pending font that ContinueStage1 loads next.
        std::size_t nextFont = 0;
        // Ends of frames seen while owing.
        std::size_t framesEnded = 0;
        // The stage-1 reserve's warmed memory has been handed to the heap (after the first
        // frame's picture): owed images are uploaded from it from then on.
        bool warmedReleased = false;
    };
    OwedStage1 owed;
    // Loads the owed image record at that index (when still owed), with the stage-1 reserve.
    void LoadOwedImage(std::size_t index);
    // Loads the owed images stored under that name, in scan order.
    void LoadOwedImagesNamed(const std::string& name);
    void ReleaseWarmedStage1Reserve();
    void LoadOwedFont(std::size_t index);
    void LoadOwedFonts();
    // Stage 1 is whole: its lists and reserve are done with and its skipped images and missing
    // sounds shown.
    void EndStage1();
    std::future<std::shared_ptr<AudioSystem>> openingAudio;
    // PrefetchStage1's listing and requests, on a thread of their own; the stages wait for it
    // before they touch the reserve or take a decode (a failure there is thrown then). Declared
    // last: it is joined before the queue and the reserve it uses go.
    std::future<void> prefetching;
    void PrefetchStage1Files(bool images);
    void RequestStage1ImageDecodes();
    void RequestStage1SoundDecodes();
    void AwaitPrefetch();
};

// The one resource manager, for code without a Coordinator at hand; null when none exists.
// Set by the manager's constructor and cleared by its destructor.
ResourceManager*& ResourceManagerInstance();
