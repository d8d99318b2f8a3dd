#pragma once
#include "support/TempWorkingFolder.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// The assets the drawing tests draw with, written into the current (temporary) working folder:
// the committed "All" shaders, solid textures "Red", "Green", "Blue" and "White", "Halves" (left
// half red, right half blue), "Frame" (clear but for a band along its edges and one faint texel
// inside), "Card" (opaque shades inside a half-clear rim, its corners clear), "Puff" (a soft disc
// off the middle of a clear square, faint at its rim), a 2 by 2 spritesheet "Sheet"/"Idle" whose frames 0 to 3 are red,
// green, blue and white (read left to right, top row first), and the font "DejaVuSans".
namespace DrawingAssets
{
inline void WritePixels(const std::string& path, int width, int height, const std::vector<unsigned int>& rgba)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::vector<unsigned char> bytes;
    for (unsigned int pixel : rgba)
        for (int shift : {24, 16, 8, 0})
            bytes.push_back(static_cast<unsigned char>(pixel >> shift));
    if (stbi_write_png(path.c_str(), width, height, 4, bytes.data(), width * 4) == 0)
        throw std::runtime_error("cannot write " + path);
}

inline void Write()
{
    std::filesystem::create_directories("Resources/shaders");
    std::filesystem::copy(std::string(DUSKVANE_SOURCE_DIR) + "/Resources/shaders/All", "Resources/shaders/All");
    TempWorkingFolder::WritePng("Resources/images/Test/Solid/Red.png", 8, 8, 0xFF0000FFu);
    TempWorkingFolder::WritePng("Resources/images/Test/Solid/Green.png", 8, 8, 0x00FF00FFu);
    TempWorkingFolder::WritePng("Resources/images/Test/Solid/Blue.png", 8, 8, 0x0000FFFFu);
    TempWorkingFolder::WritePng("Resources/images/Test/Solid/White.png", 8, 8, 0xFFFFFFFFu);

    std::vector<unsigned int> halves;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            halves.push_back(x < 8 ? 0xFF0000FFu : 0x0000FFFFu);
    WritePixels("Resources/images/Test/Pattern/Halves.png", 16, 16, halves);

    // Clear but for a band along the edges and one faint texel inside.
    std::vector<unsigned int> frame;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const bool band = x < 6 || y < 6 || x >= 58 || y >= 58;
            frame.push_back(band ? 0x20C040C8u : x == 40 && y == 30 ? 0xFFFFFF03u : 0u);
        }
    WritePixels("Resources/images/Test/Pattern/Frame.png", 64, 64, frame);

    // Opaque shades inside a half-clear rim two texels wide, its corners clear, as a card is.
    std::vector<unsigned int> card;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            const int fromEdge = std::min(std::min(x, 31 - x), std::min(y, 31 - y));
            const bool corner = std::min(x, 31 - x) + std::min(y, 31 - y) < 4;
            const unsigned int shade = static_cast<unsigned int>(x * 8) << 24 | static_cast<unsigned int>(y * 8) << 16 | 0x8000u;
            card.push_back(corner ? 0u : fromEdge < 2 ? shade | 0x80u : shade | 0xFFu);
        }
    WritePixels("Resources/images/Test/Pattern/Card.png", 32, 32, card);

    // A soft disc in a clear square, as a puff of smoke is: its alpha falls to 1 at its rim.
    std::vector<unsigned int> puff;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - 30.0f, static_cast<float>(y) + 0.5f - 34.0f);
            const int alpha = d < 25.0f ? std::max(1, static_cast<int>((25.0f - d) * 12.0f)) : 0;
            const unsigned int shade = static_cast<unsigned int>(x * 4) << 24 | static_cast<unsigned int>(200 - y * 2) << 16 | 0x6000u;
            puff.push_back(shade | static_cast<unsigned int>(std::min(alpha, 255)));
        }
    WritePixels("Resources/images/Test/Pattern/Puff.png", 64, 64, puff);

    // Image rows run from the top: the top-left quadrant is frame 0.
    std::vector<unsigned int> sheet;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const int frame = (y < 32 ? 0 : 2) + (x < 32 ? 0 : 1);
            const unsigned int colours[4] = {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu, 0xFFFFFFFFu};
            sheet.push_back(colours[frame]);
        }
    WritePixels("Resources/animation/Sheet/Idle/Sheet.png", 64, 64, sheet);
    TempWorkingFolder::WriteText("Resources/animation/Sheet/Idle/layout.json",
                                 R"([{"x":0,"y":0,"width":32,"height":32},{"x":32,"y":0,"width":32,"height":32},
                                     {"x":0,"y":32,"width":32,"height":32},{"x":32,"y":32,"width":32,"height":32}])");
    TempWorkingFolder::WriteText("Resources/animation/Sheet/Idle/format.json",
                                 R"([{"frameDelay":0.25,"ssWidth":64,"ssHeight":64}])");

    std::filesystem::create_directories("Resources/fonts");
    std::filesystem::copy("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "Resources/fonts/DejaVuSans.ttf");
}
}
