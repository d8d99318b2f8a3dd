/*
 * Walks the Resources folders and Editor_Resources and fills the resource manager's pending lists:
 * spritesheets per animation tag and state folder, sounds with ids read from their file names,
 * fonts, images and shader pairs. A directory entry counts as a folder when its name has no dot.
 * Image order matters, because later loading stages are indices into the image list, so
 * unsupported images still take a slot. ListResourceImages and ListResourceSounds rerun the image
 * and audio scans into fresh lists with logging off.
 */
#include "engine/platform/assets/AssetScan.h"
#include "engine/core/Assert.h"
#include "engine/os/files/DirectoryListing.h"
#include "engine/os/files/GameFolder.h"
#include "engine/platform/assets/ResourceManager.h"
#include "engine/platform/assets/SpritesheetFiles.h"

#include <initializer_list>

namespace
{
// Folder entries have no "." in their name; file entries have one.
bool IsFolderEntry(const std::string& name)
{
    // So a file without an extension is walked into as a folder, and a folder whose name has a dot
    // is treated as a file.
    return name.find('.') == std::string::npos;
}

std::string FirstDotField(const std::string& name)
{
    // "Wall.old.png" gives "Wall"; a name with no dot comes back whole.
    return name.substr(0, name.find('.'));
}

// The extension test reads the last four characters; a shorter name cannot hold a base name
// and an extension, and is skipped before the test would read outside it. A name of exactly
// four is kept: dropping it would shift the index of every later image, and indices pick
// the load stage.
bool TooShortForExtension(const std::string& name, const char* kind, bool complain = true)
{
    // "a.png" and ".bmp" are kept; "ab" is skipped.
    if (name.size() >= 4)
        return false;
    if (complain)
        Log(std::string("Skipped ") + kind + " file with too short a name: " + name);
    return true;
}

bool HasExtension(const std::string& name, std::initializer_list<const char*> extensions)
{
    // A plain case-sensitive match of the last four characters, so ".PNG" and ".jpeg" do not
    // match.
    const std::string last = name.substr(name.size() - 4);
    for (const char* extension : extensions)
    {
        if (last == extension)
            return true;
    }
    return false;
}

void ScanAnimations(ResourceManager& resources)
{
    const std::string root = "Resources/animation";
    for (const std::string& tag : ListDirectory(GameFilePath(root).string()))
    {
        if (!IsFolderEntry(tag))
            continue;
        const std::string tagFolder = root + "/" + tag;
        for (const std::string& state : ListDirectory(GameFilePath(tagFolder).string()))
        {
            if (!IsFolderEntry(state))
                continue;
            const std::string stateFolder = tagFolder + "/" + state;
            std::string sheetName;
            bool hasMetadata = false;
            for (const std::string& name : ListDirectory(GameFilePath(stateFolder).string()))
            {
                if (IsFolderEntry(name) || TooShortForExtension(name, "animation"))
                    continue;
                // With several images in one state folder, the last one listed becomes the sheet.
                if (HasExtension(name, {".png", ".bmp"}))
                    sheetName = name;
                else if (name == "layout.json" || name == "format.json")
                    hasMetadata = true;
                else
                    Log("Unsupported Animation Texture found (Use png/bmp): " + name);
            }
            // A record is pushed for each state folder; with no image found, the path ends in the
            // folder's slash and the data stays at its defaults.
            SpritesheetRecord record;
            record.key = {tag, state};
            record.path = stateFolder + "/" + sheetName;
            // Either file calls for both: a layout without its format is a broken folder.
            if (hasMetadata)
            {
                record.data = ReadSpritesheetLayout(stateFolder + "/layout.json");
                const SpritesheetTiming timing = ReadSpritesheetFormat(stateFolder + "/format.json");
                record.data.frameDelay = timing.frameDelay;
                record.data.ssWidth = timing.ssWidth;
                record.data.ssHeight = timing.ssHeight;
            }
            resources.PendingSpritesheets.push_back(std::move(record));
        }
    }
}

// Reads the "_" fields of an audio file name: base, loop word, group word, rest. The id is
// base_loop_group_ for the usual name; fields past the fourth are dropped.
SoundRecord SoundRecordFromName(const std::string& name)
{
    // "jump_false_SFX_.wav" splits into jump, false, SFX and .wav, giving id "jump_false_SFX_",
    // loop off and group SFX. "theme_true_BGM.ogg" has three fields, so its id is
    // "theme_true_BGM.ogg" and its group "BGM.ogg", both keeping the extension.
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t underscore = name.find('_', start);
        // On the last field the underscore is npos, and substr with that huge length takes the
        // rest of the name.
        fields.push_back(name.substr(start, underscore - start));
        if (underscore == std::string::npos)
            break;
        start = underscore + 1;
    }
    SoundRecord record;
    if (fields.size() < 2)
        return record; // no "_": no id
    record.id = fields[0] + "_" + fields[1];
    // Only the exact word true loops; "True" or "1" do not.
    record.loop = fields[1] == "true";
    if (fields.size() >= 3)
    {
        record.id += "_" + fields[2];
        record.group = fields[2];
    }
    if (fields.size() >= 4)
        record.id += "_";
    return record;
}

// complain is false only for ListResourceSounds, which lists without logging.
void ScanAudio(std::vector<SoundRecord>& sounds, bool complain)
{
    const std::string root = "Resources/audio";
    for (const std::string& folder : ListDirectory(GameFilePath(root).string()))
    {
        if (!IsFolderEntry(folder))
            continue;
        for (const std::string& name : ListDirectory(GameFilePath(root + "/" + folder).string()))
        {
            if (IsFolderEntry(name) || TooShortForExtension(name, "audio", complain))
                continue;
            if (!HasExtension(name, {".wav", ".ogg"}))
            {
                if (complain)
                    Log("Unsupported Audio Format found (Use wav/ogg): " + name);
                continue;
            }
            SoundRecord record = SoundRecordFromName(name);
            if (record.id.empty())
            {
                if (complain)
                    Log("Audio file name carries no sound id (Use name_loop_group_.wav): " + name);
                continue;
            }
            // Stored relative to the game folder, without GameFilePath, the same form the other
            // scans store.
            record.path = root + "/" + folder + "/" + name;
            sounds.push_back(std::move(record));
        }
    }
}

void ScanFonts(ResourceManager& resources)
{
    const std::string root = "Resources/fonts";
    for (const std::string& name : ListDirectory(GameFilePath(root).string()))
    {
        if (IsFolderEntry(name) || TooShortForExtension(name, "font"))
            continue;
        if (!HasExtension(name, {".ttf", ".otf"}))
        {
            Log("Unsupported font format found (Use ttf/otf): " + name);
            continue;
        }
        // The font key is the name before its first dot, so "Title.Bold.ttf" is keyed Title.
        resources.PendingFonts.push_back(FontRecord{FirstDotField(name), root + "/" + name});
    }
}

// Unsupported images keep their place in the list (as texture 0 once loaded), because the
// loading stages are indices into it.
void AddImage(std::vector<ImageRecord>& images, const std::string& folder, const std::string& name,
              std::initializer_list<const char*> extensions, const std::string& complaint, bool complain = true)
{
    // The image is listed even when its extension is unsupported; only the complaint depends on
    // the test.
    if (complain && !HasExtension(name, extensions))
        Log(complaint + name);
    images.push_back(ImageRecord{FirstDotField(name), folder + "/" + name});
}

void ScanImages(std::vector<ImageRecord>& images, bool complain)
{
    const std::string root = "Resources/images";
    for (const std::string& group : ListDirectory(GameFilePath(root).string()))
    {
        if (!IsFolderEntry(group))
            continue;
        for (const std::string& subgroup : ListDirectory(GameFilePath(root + "/" + group).string()))
        {
            if (!IsFolderEntry(subgroup))
                continue;
            const std::string folder = root + "/" + group + "/" + subgroup;
            for (const std::string& name : ListDirectory(GameFilePath(folder).string()))
            {
                // A folder among the images ends this folder's listing.
                if (IsFolderEntry(name))
                    break;
                // Too-short names are the one case that drops a file from the image list here.
                if (TooShortForExtension(name, "image", complain))
                    continue;
                AddImage(images, folder, name, {".png", ".bmp", ".cur"},
                         "Unsupported Image Texture found (Use png/bmp): ", complain);
            }
        }
    }
}

// The kind of a shader file is its extension, so that a copy such as "All.vert.bak" is not
// taken for a stage.
std::string LastDotField(const std::string& name)
{
    // "All.vert.bak" yields "bak" and is logged as unsupported; a name without a dot would come
    // back whole, but folder entries are skipped first.
    return name.substr(name.rfind('.') + 1);
}

void ScanShaders(ResourceManager& resources)
{
    const std::string root = "Resources/shaders";
    for (const std::string& folder : ListDirectory(GameFilePath(root).string()))
    {
        if (!IsFolderEntry(folder))
            continue;
        const std::string path = root + "/" + folder;
        std::string vertexPath;
        std::string fragmentPath;
        std::string lastName;
        for (const std::string& name : ListDirectory(GameFilePath(path).string()))
        {
            // Recorded before the folder test, so the message below names whatever the listing
            // ended on, folder entries included.
            lastName = name;
            if (IsFolderEntry(name))
                continue;
            const std::string kind = LastDotField(name);
            if (kind == "frag")
                fragmentPath = path + "/" + name;
            else if (kind == "vert")
                vertexPath = path + "/" + name;
            else
                Log("Unsupported shader file found (Use frag/vert): " + name);
        }
        // A second .vert or .frag in the same folder replaces the first one found.
        if (!vertexPath.empty() && !fragmentPath.empty())
        {
            resources.PendingShaderPairs.push_back(ShaderPairRecord{folder, vertexPath, fragmentPath});
            // Removes any incomplete record already kept under this folder name.
            resources.IncompleteShaderPairs.erase(folder);
        }
        else
        {
            Log("Add in the other half of the shader pair (Use frag/vert): " + lastName);
            // Kept so that asking for the program can name the file that is missing.
            resources.IncompleteShaderPairs[folder] = ShaderPairRecord{folder, vertexPath, fragmentPath};
        }
    }
}

void ScanEditorResources(ResourceManager& resources)
{
    // Only png and bmp pass without a complaint here; other files, .cur included, are still
    // listed.
    const std::string root = "Editor_Resources";
    for (const std::string& name : ListDirectory(GameFilePath(root).string()))
    {
        if (IsFolderEntry(name) || TooShortForExtension(name, "image"))
            continue;
        AddImage(resources.PendingImages, root, name, {".png", ".bmp"},
                 "Unsupported Editor_Resources Image Texture found (Use png/bmp): ");
    }
}
}

// The call order sets where editor images land in the image list: after every Resources image.
void ScanAssets(ResourceManager& resources)
{
    ScanAnimations(resources);
    ScanAudio(resources.PendingSounds, true);
    ScanFonts(resources);
    ScanImages(resources.PendingImages, true);
    ScanShaders(resources);
    ScanEditorResources(resources);
    Log("Done with Assets Dir Scanning");
}

// Images come only from Resources/images, not Editor_Resources, with no log lines, and the
// resource manager is not touched.
std::vector<ImageRecord> ListResourceImages()
{
    std::vector<ImageRecord> images;
    ScanImages(images, false);
    return images;
}

// The same for sounds: a fresh list from Resources/audio with nothing logged.
std::vector<SoundRecord> ListResourceSounds()
{
    std::vector<SoundRecord> sounds;
    ScanAudio(sounds, false);
    return sounds;
}
