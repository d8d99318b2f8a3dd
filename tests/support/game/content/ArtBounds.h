#pragma once
#include "support/game/content/ScreenRect.h"

#include <filesystem>
#include <map>
#include <string>

// The part of each generated picture that shows: the box around its pixels at least half opaque
// (soft shadows and glows around a panel do not count), as shares of the picture from its
// lower-left corner. Pictures are found by texture name under the images folder and read once.
class ArtBounds
{
public:
    explicit ArtBounds(const std::filesystem::path& imagesFolder);

    // The visible share of the texture's picture, (0, 0)-(1, 1) for a picture opaque to its edges.
    // False when no picture has that name or it cannot be read, or nothing of it shows.
    bool VisibleShare(const std::string& texture, ScreenRect& out);

private:
    std::map<std::string, std::filesystem::path> files;
    std::map<std::string, ScreenRect> shares;
    std::map<std::string, bool> unusable;
};
