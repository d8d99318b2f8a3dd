#include "engine/platform/assets/ImageLoading.h"
#include "support/MachineSkip.h"
#include "support/MemoryLimits.h"
#include "support/TempWorkingFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

namespace
{
std::string BigEndian(std::uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// One PNG chunk; the decoder does not check the CRC, so it is left zero.
std::string Chunk(const char* type, const std::string& data)
{
    return BigEndian(static_cast<std::uint32_t>(data.size())) + type + data + std::string(4, '\0');
}

// The PNG signature and a header for an 8-bit RGBA image of this size.
std::string PngHeader(std::uint32_t width, std::uint32_t height)
{
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", BigEndian(width) + BigEndian(height) + "\x08\x06" + std::string(3, '\0'));
}

std::string Written(const std::string& name, const std::string& bytes)
{
    TempWorkingFolder::WriteText(name, bytes);
    return name;
}

std::string Folder(const std::string& name)
{
    std::filesystem::create_directories(name);
    return name;
}
}

TEST(ImageLoading, HostileFilesAreRefusedBeforeDecodingWithAReasonNamingTheFile)
{
    TempWorkingFolder folder;
    struct Case
    {
        const char* name;
        std::string path;
        const char* reason;
        bool headerRefused = true; // false: only decoding shows the damage
    };
    const Case cases[] = {
        // Decoded by content: these would reach the JPEG and TGA decoders whatever their name.
        {"10-byte JPEG", Written("jpeg.png", std::string("\xFF\xD8\xFF\xC4\x00\x05\x00\xFF\xFF\xFF", 10)),
         "is not a PNG image"},
        {"18-byte TGA claiming 2 GB", Written("claims.tga", std::string("\0\0\x02\0\0\0\0\0\0\0\0\0\xFF\xFF\xFF\xFF\x20\0", 18)),
         "is not a PNG image"},
        {"empty image data chunk", Written("empty.png", PngHeader(1, 1) + Chunk("IDAT", "") + Chunk("IEND", "")),
         "has an empty image data chunk", false},
        {"zero width", Written("zero.png", PngHeader(0, 4) + Chunk("IDAT", "x") + Chunk("IEND", "")), "has no pixels"},
        {"16,777,216 pixels square, header only", Written("huge.png", PngHeader(1u << 24, 1u << 24) + Chunk("IEND", "")),
         "is larger than 8192 pixels on a side"},
        {"too much decoded", Written("wide.png", PngHeader(8000, 8000) + Chunk("IEND", "")),
         "would take more than"},
        {"cut short", Written("short.png", PngHeader(1, 1) + BigEndian(100) + "IDAT" + "xx"), "is cut short", false},
        {"empty file", Written("nothing.png", ""), "is empty"},
        {"missing", "none.png", "does not exist"},
        // A spritesheet's folder without its sheet names the folder itself as its picture.
        {"a folder", Folder("folder.png"), "is a folder, not a picture file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const DecodedImage image = DecodeTextureImage(c.path);
        EXPECT_EQ(image.pixels, nullptr);
        EXPECT_EQ(image.width, 0);
        EXPECT_EQ(image.height, 0);
        EXPECT_NE(image.error.find("Image " + c.path + " "), std::string::npos) << image.error;
        EXPECT_NE(image.error.find(c.reason), std::string::npos) << image.error;
        // The loading estimate reads the header alone: it counts nothing for a file whose header
        // is refused, and at most the size allowed for any other.
        int width = -1;
        int height = -1;
        const bool sized = ReadImageSize(c.path, width, height);
        EXPECT_EQ(sized, width * height > 0);
        EXPECT_LE(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, MostImageBytes);
        EXPECT_EQ(sized, !c.headerRefused);
    }
}

TEST(ImageLoading, APngIsDecodedWhateverItsName)
{
    TempWorkingFolder folder;
    TempWorkingFolder::WritePng("picture.bmp", 3, 2, 0x11223344u);
    const DecodedImage image = DecodeTextureImage("picture.bmp");
    ASSERT_NE(image.pixels, nullptr) << image.error;
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    int width = 0;
    int height = 0;
    EXPECT_TRUE(ReadImageSize("picture.bmp", width, height));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
}

// Memory running short while a picture loads: the picture is left out, and what is said of it
// still names the file, also where the decoder itself gives no reason.
TEST(ImageLoading, WhenMemoryRunsShortTheReasonStillNamesTheFile)
{
    if (SanitizerBuild())
        SKIP_FOR_MACHINE(MachineReason::SanitizerBuild, "its runtime maps beyond any memory limit set here");
    TempWorkingFolder folder;
    const std::string small = "Resources/images/G/S/Small.png";
    const std::string wide = "Resources/images/G/S/Wide.png";
    TempWorkingFolder::WritePng(small, 2, 2);
    // 8 MB of pixels, a few kilobytes in the file.
    TempWorkingFolder::WritePng(wide, 2048, 1024);

    // An address space too short to leave the graphics driver its room: the picture is not even
    // decoded.
    const ChildReport refused = ReportOfChild([&] {
        if (!CutAddressSpace(std::size_t{16} << 20))
            return std::string("the address space could not be cut");
        return DecodeTextureImage(small).error;
    });
    ASSERT_TRUE(refused.clean) << refused.ending;
    EXPECT_EQ(refused.text, "Image " + small + " cannot be loaded: too little memory is left");

    // The decoder's first buffer cannot be had, on a thread where it never failed before: it
    // gives no reason at all.
    const ChildReport unexplained = ReportOfChild([&] {
        std::string error = "not decoded";
        std::thread decoder([&] {
            if (!CutDataMemory(std::size_t{2} << 20))
                error = "the memory could not be cut";
            else
                error = DecodeTextureImage(wide).error;
        });
        decoder.join();
        return error;
    });
    ASSERT_TRUE(unexplained.clean) << unexplained.ending;
    EXPECT_EQ(unexplained.text,
              "Image " + wide + " cannot be decoded: the decoder gave no reason (memory may have run out)");
}
