#include "SettingsTesting.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A settings file far larger than the game reads is kept aside without copying its bytes: a file
// that size could fill the disk, and copying it would hold up every start.

namespace
{
constexpr off_t GiB = off_t{1} << 30;
const std::string Tail = "the file's last bytes";

// A sparse file of `size` bytes that starts with `head` and ends with Tail.
void WriteSparse(const fs::path& path, const std::string& head, off_t size)
{
    const int out = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(out, 0) << path;
    EXPECT_EQ(pwrite(out, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
    EXPECT_EQ(pwrite(out, Tail.data(), Tail.size(), size - static_cast<off_t>(Tail.size())),
              static_cast<ssize_t>(Tail.size()));
    close(out);
}

// The bytes at `offset` of the file.
std::string BytesAt(const fs::path& path, off_t offset, std::size_t count)
{
    std::string bytes(count, '\0');
    const int in = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t read = in < 0 ? -1 : pread(in, bytes.data(), count, offset);
    if (in >= 0)
        close(in);
    bytes.resize(read < 0 ? 0 : static_cast<std::size_t>(read));
    return bytes;
}

// What the files under the folder take on the disk; a file with two names counts once.
std::uintmax_t BytesOnDisk(const fs::path& folder)
{
    std::set<std::pair<dev_t, ino_t>> counted;
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
    {
        struct stat status{};
        if (lstat(entry.path().c_str(), &status) == 0 && counted.insert({status.st_dev, status.st_ino}).second)
            bytes += static_cast<std::uintmax_t>(status.st_blocks) * 512;
    }
    return bytes;
}
}

TEST_F(SettingsTest, AFileFarOverTheReadIsKeptWithoutCopyingItsBytes)
{
    const fs::path dotfiles = folder / "dotfiles";
    const fs::path kept = fs::path(file) += ".damaged";
    for (const bool linked : {false, true})
    {
        SCOPED_TRACE(linked ? "config.json links into another folder" : "a plain config.json");
        fs::remove_all(folder);
        fs::create_directories(file.parent_path());
        fs::create_directories(dotfiles);
        const fs::path holder = linked ? dotfiles / "settings.json" : file;
        if (linked)
            fs::create_symlink("../dotfiles/settings.json", file);
        WriteSparse(holder, PlayedText, GiB);
        const std::uintmax_t before = BytesOnDisk(folder);

        // Two starts before any save (the first was killed): the second keeps what the first kept.
        for (int start = 0; start < 2; ++start)
        {
            Reset();
            boxes.clear();
            coordinator = NewCoordinator();
            LoadConfigAt(file, *coordinator);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_THAT(boxes[0], testing::HasSubstr(" is larger than 1048576 bytes: the game starts on the default "
                                                     "settings.\nThe file as it was is kept as " +
                                                     kept.string() + "."));
        }
        EXPECT_EQ(Names(file.parent_path()), (std::set<std::string>{"config.json", "config.json.damaged"}));
        coordinator->AllowCheats = true;
        SaveConfig(*coordinator);

        EXPECT_LT(BytesOnDisk(folder), before + 1000000) << "the folder gains no copy of the file";
        EXPECT_EQ(fs::file_size(kept), static_cast<std::uintmax_t>(GiB));
        EXPECT_EQ(BytesAt(kept, 0, PlayedText.size()), PlayedText);
        EXPECT_EQ(BytesAt(kept, GiB - static_cast<off_t>(Tail.size()), Tail.size()), Tail);
        EXPECT_NE(ReadFile(holder).find("\"Allow Cheats\": true"), std::string::npos) << "the save is in place";
        EXPECT_EQ(fs::is_symlink(file), linked);
        EXPECT_EQ(Names(file.parent_path()), (std::set<std::string>{"config.json", "config.json.damaged"}));
        EXPECT_EQ(Names(dotfiles), linked ? std::set<std::string>{"settings.json"} : std::set<std::string>{});
        EXPECT_EQ(boxes.size(), 1u);
    }
}
