#include "SettingsTesting.h"
#include "engine/os/files/FileReplace.h"
#include "support/SparseFile.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A settings file far larger than the game reads is kept aside without copying its bytes: a file
// that size could fill the disk, and copying it would hold up every start.

namespace
{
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
            NewGame();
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
        EXPECT_EQ(BytesAt(kept, GiB - static_cast<off_t>(SparseTail.size()), SparseTail.size()), SparseTail);
        EXPECT_NE(ReadFile(holder).find("\"Allow Cheats\": true"), std::string::npos) << "the save is in place";
        EXPECT_EQ(fs::is_symlink(file), linked);
        EXPECT_EQ(Names(file.parent_path()), (std::set<std::string>{"config.json", "config.json.damaged"}));
        EXPECT_EQ(Names(dotfiles), linked ? std::set<std::string>{"settings.json"} : std::set<std::string>{});
        EXPECT_EQ(boxes.size(), 1u);
    }
}

TEST_F(SettingsTest, TheSameFileUnderBothNamesIsKeptAlreadyAndSavesGoOn)
{
    // A game that kept the file by a hard link was killed before its first save.
    const fs::path kept = fs::path(file) += ".damaged";
    const std::string text = PlayedWith("Camera Sensitivity", "1e400");
    Write(text);
    fs::create_hard_link(file, kept);
    struct stat before{};
    ASSERT_EQ(lstat(kept.c_str(), &before), 0);

    LoadConfigAt(file, *coordinator);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(boxes[0], testing::EndsWith("\nThe file as it was is kept as " + kept.string() + "."));
    struct stat after{};
    ASSERT_EQ(lstat(kept.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the kept name already held these bytes: nothing is written";

    coordinator->AllowCheats = false;
    SaveConfig(*coordinator);
    EXPECT_NE(Read().find("\"Allow Cheats\": false"), std::string::npos) << "the save replaced the file's name";
    EXPECT_EQ(ReadFile(kept), text);
    EXPECT_EQ(Names(file.parent_path()), (std::set<std::string>{"config.json", "config.json.damaged"}));
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(SettingsTest, AWholeDocumentFollowedByNulBytesKeepsItsProgress)
{
    const fs::path kept = fs::path(file) += ".damaged";
    const std::string padding(4096, '\0');
    const std::string cut = PlayedText.substr(0, 200);
    std::string inside = PlayedText;
    inside.insert(inside.find("\"Allow Cheats\""), 1, '\0');
    const std::string left = " after its settings (as a crash can leave): the settings were read, and the bytes "
                             "after their end were left out.";
    const std::string damaged = ": the game starts on the default settings.";
    struct Case
    {
        const char* name;
        std::string text;
        bool read;
        // What the box says after "The settings file <file>", before where the file is kept.
        std::string said;
    };
    const Case cases[] = {
        {"a page of NUL bytes", PlayedText + padding, true, " ends in 4096 NUL bytes" + left},
        {"a line end and one NUL byte", PlayedText + "\n" + '\0', true, " ends in 1 NUL byte" + left},
        {"and a value the game cannot use", PlayedWith("Camera Sensitivity", "1e400") + padding, true,
         " ends in 4096 NUL bytes" + left +
             "\nIt also holds what the game cannot use:\n\"Camera Sensitivity\" is out of range: reads as its default."},
        {"a document cut short", cut + padding, false, " holds a NUL byte at offset 200" + damaged},
        {"a NUL inside the document", inside + padding, false,
         " holds a NUL byte at offset " + std::to_string(inside.find('\0')) + damaged},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        fs::remove_all(folder);
        NewGame();
        Write(test.text);

        LoadConfigAt(file, *coordinator);
        EXPECT_EQ(coordinator->AllowCheats, test.read);
        EXPECT_EQ(coordinator->HighestUnlockedLevel, test.read ? 2 : 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], "SETTINGS ERROR\nThe settings file " + file.string() + test.said +
                                "\nThe file as it was is kept as " + kept.string() + ".");
        EXPECT_EQ(ReadFile(kept), test.text);
        SaveConfig(*coordinator);
        EXPECT_EQ(Read().find('\0'), std::string::npos);
        EXPECT_EQ(Read().find("\"Allow Cheats\": true") != std::string::npos, test.read);
    }
}

// What stands at the file's name when it is kept may hold more than the reader took (it grew since,
// or another thing was put there): the keep never copies more than that.
TEST_F(SettingsTest, AKeepCopiesNoMoreThanTheReadWhateverTheFileHoldsByThen)
{
    const fs::path kept = fs::path(file) += ".damaged";
    const std::size_t read = 100;
    fs::path keptAs;
    std::string reason;

    // Grown past the read: kept as another name of its bytes.
    Write(std::string(1000, 'x'));
    ASSERT_TRUE(KeepFileAs(file, ".damaged", read, keptAs, reason)) << reason;
    EXPECT_EQ(keptAs, kept);
    struct stat own{};
    struct stat keptStatus{};
    ASSERT_EQ(lstat(file.c_str(), &own), 0);
    ASSERT_EQ(lstat(kept.c_str(), &keptStatus), 0);
    EXPECT_EQ(keptStatus.st_ino, own.st_ino) << "not a copy";

    // A pipe holding more than the read, its writer still there: no more than the read is taken
    // from it, and what is not a file's bytes is not kept.
    fs::remove_all(folder);
    fs::create_directories(file.parent_path());
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    const int pipe = open(file.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(pipe, 0);
    const std::string held(2 * read, 'y');
    ASSERT_EQ(write(pipe, held.data(), held.size()), static_cast<ssize_t>(held.size()));
    EXPECT_FALSE(KeepFileAs(file, ".damaged", read, keptAs, reason));
    EXPECT_EQ(reason, "it is not a regular file");
    close(pipe);
    EXPECT_EQ(Names(file.parent_path()), (std::set<std::string>{"config.json"})) << "no copy, no temporary";
}
