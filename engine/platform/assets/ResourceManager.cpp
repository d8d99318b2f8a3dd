/*
 * Implements ResourceManager's lookups: textures, shader programs, sounds, fonts and spritesheets
 * are found by name in its maps. A missing texture, font or shader ends in Assert, with a message
 * that explains the likely cause. While start-up's deferred work (owed) is active, a missing
 * texture or font first loads the owed images or fonts and looks again. Image textures go through
 * the residency tracker for keeping and release queries. ReleaseAll deletes the GL objects and
 * sounds, and FindLoadedResource maps a resource path to the loaded record lists.
 */
#include "engine/platform/assets/ResourceManager.h"
#include "engine/platform/assets/AssetFileNames.h"
#include "engine/os/memory/HeapReserve.h"
#include "engine/core/Assert.h"
#include "engine/core/EntityAtWork.h"
#include "engine/os/files/GameFolder.h"

#include <GL/glew.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

// A function-local static is zero-initialized before any constructor can set it.
ResourceManager*& ResourceManagerInstance()
{
    static ResourceManager* instance = nullptr;
    return instance;
}

ResourceManager::ResourceManager() : AssetTypeNames{"Animation", "Audio", "Font", "Image", "Shader"}
{
    // The manager built last becomes the instance, replacing any earlier one.
    ResourceManagerInstance() = this;
}

ResourceManager::~ResourceManager()
{
    // The instance is cleared only while it is still this manager, so destroying an older manager
    // leaves a newer one registered.
    if (ResourceManagerInstance() == this)
        ResourceManagerInstance() = nullptr;
}

const TextureInfo& ResourceManager::GetTexture(const std::string& name)
{
    auto it = textures.find(name);
    if (it != textures.end())
        return it->second;
    if (name.empty())
    {
        // An empty name gives a zeroed record instead of an assert; the same member is reset and
        // returned for every empty name.
        emptyTexture = TextureInfo{};
        return emptyTexture;
    }
    // Stage 1's images that start-up left for later are loaded when first asked for; a name
    // that none of them holds finds the whole stage loaded, as it would have been.
    if (owed.active)
    {
        // Only owed images of this name are tried first; FinishStage1 loads the rest of the stage
        // only when none of them matched.
        LoadOwedImagesNamed(name);
        it = textures.find(name);
        if (it == textures.end())
        {
            FinishStage1();
            it = textures.find(name);
        }
        if (it != textures.end())
            return it->second;
    }
    // A line of its own: stdout and stderr often share one terminal or log, and the assert's
    // line follows at once.
    std::printf("%s\n", name.c_str());
    // Flushed so that the name appears before the stderr text and the assert's output.
    std::fflush(stdout);
    // The list of every texture is for whoever reads the log; the box names who asked.
    std::string found = "Textures found currently";
    for (const auto& entry : textures)
        found += entry.first + "\n";
    std::fprintf(stderr, "Failed to get texture: %s\n%s", name.c_str(), found.c_str());
    std::fflush(stderr);
    std::string detail = "No image named \"" + name + "\" is loaded";
    // This tells a name whose file was never scanned apart from one that was scanned but is not
    // loaded.
    if (!ImageScanned(name))
        detail += ", and no picture file " + name + ".png is in a folder of Resources/images";
    detail += " (the loaded ones are listed on the standard error output).";
    const std::string askedBy = EntityAtWork::AskedBy();
    if (!askedBy.empty())
        detail += "\n" + askedBy + ".";
    Assert("Failed to get texture: " + name, detail);
}

bool ResourceManager::ImageScanned(const std::string& name) const
{
    // Pending records hold the key, while loaded ones are cut at the first dot: "hero.idle.png"
    // matches "hero".
    for (const ImageRecord& record : PendingImages)
        if (record.name == name)
            return true;
    // Loaded records are named by their whole file name.
    for (const ImageRecord& record : LoadedImages)
        if (record.name.substr(0, record.name.find('.')) == name)
            return true;
    return false;
}

void ResourceManager::KeepImage(const std::string& name)
{
    // A name that is not loaded is ignored.
    const auto it = textures.find(name);
    if (it != textures.end())
        residency.Keep(it->second.texture);
}

bool ResourceManager::ImageReleased(const std::string& name) const
{
    const auto it = textures.find(name);
    // A name absent from the texture map reports false.
    return it != textures.end() && residency.Released(it->second.texture);
}

ShaderProgram ResourceManager::GetShaderProgram(const std::string& name) const
{
    auto it = shaderPrograms.find(name);
    // The explanation is only built on a miss.
    if (it == shaderPrograms.end())
        Assert("Failed to get shader Prog", MissingShaderReason(name));
    return it->second;
}

std::string ResourceManager::MissingShaderReason(const std::string& name) const
{
    const std::string folder = "Resources/shaders/" + name;
    // An entry here means the scan found this shader folder without a complete .vert and .frag
    // pair, possibly with neither.
    const auto incomplete = IncompleteShaderPairs.find(name);
    if (incomplete != IncompleteShaderPairs.end())
    {
        const ShaderPairRecord& pair = incomplete->second;
        if (pair.vertexPath.empty() && pair.fragmentPath.empty())
            return "The shader folder " + folder +
                   " holds neither a vertex shader (.vert) nor a fragment shader (.frag).";
        // The file that would complete the pair: the one found, of the other kind.
        const bool vertexFound = !pair.vertexPath.empty();
        const std::string& found = vertexFound ? pair.vertexPath : pair.fragmentPath;
        // Found "Resources/shaders/blur/blur.vert" gives the missing file
        // "Resources/shaders/blur/blur.frag".
        const std::string missing = found.substr(0, found.rfind('.')) + (vertexFound ? ".frag" : ".vert");
        return "The shader file " + missing + " does not exist: the folder holds " + FileNameOf(found) + " but no " +
               (vertexFound ? "fragment shader (.frag)" : "vertex shader (.vert)") + " to go with it.";
    }
    std::error_code error;
    // An error from the check leaves exists false, so it is reported like an absent folder.
    if (!std::filesystem::exists(GameFilePath(folder), error))
        return "No shader program named \"" + name + "\" is loaded: the shader folder " + folder + " " +
               MissingGameFileReason(folder) + ".";
    std::string loaded;
    for (const auto& entry : shaderPrograms)
        loaded += (loaded.empty() ? "" : ", ") + entry.first;
    return "No shader program named \"" + name + "\" is loaded (loaded: " +
           (loaded.empty() ? std::string("none") : loaded) + ").";
}

AudioSound*& ResourceManager::GetSound(const std::string& id)
{
    auto it = sounds.find(id);
    // A reference to the stored pointer is returned, so the caller can replace the sound in place.
    AssertFail(it == sounds.end(), "Failed to get audio");
    return it->second.sound;
}

const FontInfo& ResourceManager::GetFont(const std::string& name)
{
    auto it = fonts.find(name);
    // Fonts that start-up left for later are all loaded when the first one is asked for.
    if (it == fonts.end() && owed.active)
    {
        // All owed fonts load at once, then the name is looked up again.
        LoadOwedFonts();
        it = fonts.find(name);
    }
    // Asked for every text every frame: the message is only built when it is needed.
    if (it == fonts.end())
    {
        std::string loaded;
        for (const auto& entry : fonts)
            loaded += (loaded.empty() ? "" : ", ") + entry.first;
        std::string detail = "No font named \"" + name + "\" is loaded (loaded: " +
                             (loaded.empty() ? std::string("none") : loaded) + ").";
        const std::string askedBy = EntityAtWork::AskedBy();
        if (!askedBy.empty())
            detail += "\n" + askedBy + ".";
        Assert("Failed to get font info", detail);
    }
    return it->second;
}

SpritesheetResult* ResourceManager::GetSpritesheet(const SpritesheetKey& key, int& frameIndex, bool& finished,
                                                   bool holdState)
{
    // The key gives a texture name, which indexes spritesheetData; at() throws if the two maps
    // disagree.
    auto it = spritesheetKeys.find(key);
    if (it == spritesheetKeys.end())
    {
        // Every call fills and returns this same member, so an answer is valid only until the next
        // call.
        spritesheetAnswer.found = false;
        return &spritesheetAnswer;
    }
    const std::uint32_t texture = it->second;
    const SpritesheetData& data = spritesheetData.at(texture);
    // A sheet without frames has no last frame to hold, and one without a size would make the
    // renderer divide by zero: both count as not found.
    if (data.frames.empty() || !(data.ssWidth > 0.0f) || !(data.ssHeight > 0.0f))
    {
        spritesheetAnswer.found = false;
        return &spritesheetAnswer;
    }
    const std::size_t count = data.frames.size();
    // A negative index counts as past the end.
    if (static_cast<std::size_t>(static_cast<unsigned int>(frameIndex)) >= count)
    {
        // With 6 frames and index 6: a one-shot sheet keeps index 6 and reports finished; a held
        // sheet stops at 5 and finished; others wrap to 0.
        if (key.first == "ONESHOT")
        {
            finished = true;
        }
        else if (holdState)
        {
            frameIndex = static_cast<int>(count) - 1;
            finished = true;
        }
        else
        {
            frameIndex = 0;
            finished = false;
        }
    }
    spritesheetAnswer.texture = texture;
    // The frame data is copied into the shared answer.
    spritesheetAnswer.data = data;
    spritesheetAnswer.found = true;
    return &spritesheetAnswer;
}

static void DeleteTexture(std::uint32_t texture)
{
    if (texture == 0)
        return;
    // The contents are invalidated before deletion so the driver need not keep them.
    glInvalidateTexImage(texture, 0);
    glDeleteTextures(1, &texture);
}

void ResourceManager::ReleaseAll()
{
    for (const auto& entry : textures)
        DeleteTexture(entry.second.texture);
    for (const auto& entry : shaderPrograms)
    {
        const GLuint program = entry.second.handle;
        if (program == 0)
            continue;
        // The attached shaders are asked of each program and deleted before it.
        GLint attachedCount = 0;
        glGetProgramiv(program, GL_ATTACHED_SHADERS, &attachedCount);
        std::vector<GLuint> shaders(static_cast<std::size_t>(attachedCount));
        GLsizei returned = 0;
        // For a program with nothing attached the query is skipped, returned stays 0, and the loop
        // does nothing.
        if (attachedCount > 0)
            glGetAttachedShaders(program, attachedCount, &returned, shaders.data());
        for (GLsizei i = 0; i < returned; ++i)
            glDeleteShader(shaders[static_cast<std::size_t>(i)]);
        glDeleteProgram(program);
    }
    // Spritesheet textures live in their own map, apart from the image textures.
    for (const auto& entry : spritesheetKeys)
        DeleteTexture(entry.second);
    for (auto& entry : sounds)
        ReleaseSound(entry.second.sound);
    for (const auto& entry : fonts)
    {
        const FontInfo& font = entry.second;
        if (font.vertexBuffer != 0)
        {
            glInvalidateBufferData(font.vertexBuffer);
            glDeleteBuffers(1, &font.vertexBuffer);
        }
        // Each glyph owns its own texture.
        for (const auto& glyph : font.glyphs)
            DeleteTexture(glyph.second.texture);
        // The vertex array goes with the GL context.
    }
}

// "Resources/images/ui" gives {"Resources", "images", "ui"}; a path without a slash gives one
// field, and "a//b" gives an empty middle field.
static std::vector<std::string> SplitAtSlashes(const std::string& path)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t slash = path.find('/', start);
        // For the last field slash is npos, so npos - start exceeds the remaining length and
        // substr takes the rest.
        fields.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return fields;
}

bool ResourceManager::FindLoadedResource(const std::string& fileName, const std::string& path) const
{
    const std::vector<std::string> fields = SplitAtSlashes(path);
    auto imageLoaded = [&] {
        for (const ImageRecord& image : LoadedImages)
        {
            if (image.name == fileName)
                return true;
        }
        return false;
    };
    // Anything under Editor_Resources counts as an image and is matched by its whole file name.
    if (fields[0] == "Editor_Resources")
        return imageLoaded();
    // A bare "Resources" has no folder to choose a list by.
    if (fields.size() < 2)
        return false;
    const std::string& folder = fields[1];
    if (folder == "images")
        return imageLoaded();
    if (folder == "audio")
    {
        for (const SoundRecord& sound : LoadedSounds)
        {
            // Sounds are matched by the file name of their path, not by their key.
            if (FileNameOf(sound.path) == fileName)
                return true;
        }
        return false;
    }
    if (folder == "fonts")
    {
        for (const FontRecord& font : LoadedFonts)
        {
            if (font.name == fileName)
                return true;
        }
        return false;
    }
    if (folder == "shaders")
    {
        // Shaders are compared with the path's last part, against both files of each loaded pair.
        const std::string wanted = FileNameOf(path);
        for (const ShaderPairRecord& pair : LoadedShaderPairs)
        {
            if (FileNameOf(pair.vertexPath) == wanted || FileNameOf(pair.fragmentPath) == wanted)
                return true;
        }
        return false;
    }
    return false;
}
