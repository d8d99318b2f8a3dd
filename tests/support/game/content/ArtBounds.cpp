/*
 * Indexes the PNG files under an images folder by file name without extension, and on request
 * measures the box around a picture's pixels whose alpha is at least 128. The box comes back as
 * shares of the picture from its lower-left corner. Results are cached in shares, and pictures
 * that are unreadable or fully transparent are recorded in unusable, so each file is decoded at
 * most once.
 */
#include "support/game/content/ArtBounds.h"

#include <stb_image.h>

#include <algorithm>

namespace
{
// Alpha from which a pixel counts as part of the picture.
constexpr unsigned char Opaque = 128;
}

ArtBounds::ArtBounds(const std::filesystem::path& imagesFolder)
{
    std::error_code error;
    // A missing folder or an error during the walk ends the scan quietly with whatever has been
    // found; when two files share a stem, the first one found is kept.
    for (auto it = std::filesystem::recursive_directory_iterator(imagesFolder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file() && it->path().extension() == ".png")
            files.emplace(it->path().stem().string(), it->path());
}

bool ArtBounds::VisibleShare(const std::string& texture, ScreenRect& out)
{
    if (const auto known = shares.find(texture); known != shares.end())
    {
        out = known->second;
        return true;
    }
    const auto file = files.find(texture);
    if (file == files.end() || unusable.count(texture) != 0)
        return false;
    int width = 0, height = 0, channels = 0;
    // Asks for four channels, so every pixel is 4 bytes with alpha at offset 3 whatever the file
    // stores.
    unsigned char* pixels = stbi_load(file->second.string().c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr)
    {
        unusable[texture] = true;
        return false;
    }
    int left = width, right = -1, topRow = height, bottomRow = -1;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            if (pixels[(static_cast<std::size_t>(row) * width + column) * 4 + 3] >= Opaque)
            {
                left = std::min(left, column);
                right = std::max(right, column);
                topRow = std::min(topRow, row);
                bottomRow = std::max(bottomRow, row);
            }
    stbi_image_free(pixels);
    // If right is still -1, no pixel reached the threshold.
    if (right < 0)
    {
        unusable[texture] = true;
        return false;
    }
    // Rows run from the top of the picture; the view's y runs up.
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // A 100 by 50 picture with opaque columns 10 to 89 and rows 5 to 24 gives (0.1, 0.5, 0.9,
    // 0.9).
    out = {left / w, 1.0f - (bottomRow + 1) / h, (right + 1) / w, 1.0f - topRow / h};
    shares[texture] = out;
    return true;
}
