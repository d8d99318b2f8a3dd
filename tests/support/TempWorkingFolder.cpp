/*
 * Gives a test a fresh folder under the system temp directory as its working directory for the
 * object's lifetime, and writes fixture files (text, PNG, sound) into it by relative paths. The
 * constructor remembers the previous working directory and switches into the new folder. The
 * destructor switches back and then deletes the whole tree. The writers take relative paths, so
 * their files land in the folder only while it is the current directory.
 */
#include "support/TempWorkingFolder.h"

#include <sndfile.h>
#include <cmath>
#include <vector>

#include <stb/stb_image_write.h>

#include <fstream>
#include <random>
#include <stdexcept>

TempWorkingFolder::TempWorkingFolder() : previous(std::filesystem::current_path())
{
    std::random_device device;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    // create_directory returns false when the name already exists, so a collision on the random
    // suffix tries another, up to 100 times before throwing.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const std::filesystem::path candidate = base / ("duskvane-test-" + std::to_string(device()));
        if (std::filesystem::create_directory(candidate))
        {
            root = candidate;
            break;
        }
    }
    if (root.empty())
        throw std::runtime_error("cannot create a temporary folder");
    std::filesystem::current_path(root);
}

TempWorkingFolder::~TempWorkingFolder()
{
    // The error_code overloads keep the destructor from throwing. Leaving the folder before
    // remove_all means the process is not left inside a deleted directory.
    std::error_code error;
    std::filesystem::current_path(previous, error);
    std::filesystem::remove_all(root, error);
}

void TempWorkingFolder::MakeFolder(const std::string& relativePath)
{
    std::filesystem::create_directories(relativePath);
}

void TempWorkingFolder::WriteText(const std::string& relativePath, const std::string& text)
{
    const std::filesystem::path path(relativePath);
    // Missing parent folders are created first, so a path like a/b/c.txt works in an empty folder.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file << text;
}

void TempWorkingFolder::WritePng(const std::string& relativePath, int width, int height, unsigned int rgba)
{
    const std::filesystem::path path(relativePath);
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * 4));
    for (std::size_t i = 0; i < pixels.size(); i += 4)
    {
        // Red is in the top byte: 0xFF000080 gives each pixel the bytes FF, 00, 00, 80 in RGBA
        // order.
        pixels[i + 0] = static_cast<unsigned char>(rgba >> 24);
        pixels[i + 1] = static_cast<unsigned char>(rgba >> 16);
        pixels[i + 2] = static_cast<unsigned char>(rgba >> 8);
        pixels[i + 3] = static_cast<unsigned char>(rgba);
    }
    // Rows are packed tightly, width * 4 bytes apart.
    if (stbi_write_png(relativePath.c_str(), width, height, 4, pixels.data(), width * 4) == 0)
        throw std::runtime_error("cannot write " + relativePath);
}

void TempWorkingFolder::WriteSound(const std::string& relativePath)
{
    std::filesystem::create_directories(std::filesystem::path(relativePath).parent_path());
    // The suffix check is case-sensitive, so a name ending in .OGG is written as WAV, and so is a
    // name of four characters or fewer.
    const bool ogg = relativePath.size() > 4 && relativePath.compare(relativePath.size() - 4, 4, ".ogg") == 0;
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 1;
    info.format = ogg ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    SNDFILE* file = sf_open(relativePath.c_str(), SFM_WRITE, &info);
    // When libsndfile cannot open the file, nothing is written and no error is raised.
    if (file == nullptr)
        return;
    // 4800 mono frames at 48000 Hz make 0.1 s of a quiet sine wave with amplitude 0.1.
    std::vector<float> samples(4800);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.1f * static_cast<float>(std::sin(static_cast<double>(i) * 0.05));
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
}
