#include "support/FullFolder.h"
#include "support/GameOnScreen.h"
#include "support/GamePatience.h"
#include "support/GeneratedAssets.h"
#include "support/MachineSkip.h"
#include "support/SparseFile.h"
#include "support/VirtualScreen.h"

#include <gtest/gtest.h>
// Xlib's macros (None, Bool, Status) would break GoogleTest's headers: it comes after them.
#include "support/MessageBoxProbe.h"
#include "support/OwnScreenTest.h"
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/mount.h>
#include <sys/statvfs.h>

// The real game keeping a damaged settings file as config.json.damaged: the kept name is
// replaced, never written through; an older kept file is replaced whole or not at all; and a
// file far over what the game reads is never copied.

namespace fs = std::filesystem;

namespace
{
// The game's first box once it shows one; a box with no caption when the game ended first or
// never showed one.
ShownMessageBox FirstBox(Display* display, GameOnScreen& game)
{
    std::vector<ShownMessageBox> boxes;
    WaitFor([&] { return !(boxes = MessageBoxesShown(display, game.Pid())).empty() || !game.Running(); }, Patience);
    return boxes.empty() ? ShownMessageBox{} : boxes.front();
}

std::set<std::string> Names(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A tmpfs of its own over the folder while the object lives (in the test's mount namespace).
class SmallDisk
{
public:
    explicit SmallDisk(const fs::path& folder) : folder(folder)
    {
        fs::create_directories(folder);
        mounted = mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16m") == 0;
    }
    ~SmallDisk()
    {
        if (mounted)
            umount2(folder.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted; }
    bool MakeReadOnly() const
    {
        return mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=16m") == 0;
    }
    // The bytes its files take.
    std::uintmax_t Used() const
    {
        struct statvfs status{};
        statvfs(folder.c_str(), &status);
        return static_cast<std::uintmax_t>(status.f_blocks - status.f_bfree) * status.f_frsize;
    }

private:
    fs::path folder;
    bool mounted = false;
};

// The first settings cut short: a damaged file with nothing the game can read.
const std::string CutShort = std::string(FirstRunSettings).substr(0, 120);
}

using EntryKeptSettings = OwnScreenTest;

TEST_F(EntryKeptSettings, AKeptFileReplacesALinkAtItsNameAndLeavesTheFileItLinksTo)
{
    const std::string notes = "Warehouse: take the left door first.\n";
    for (const bool symbolic : {true, false})
    {
        SCOPED_TRACE(symbolic ? "a symbolic link" : "a hard link");
        GameOnScreen game(CutShort, "kept_link");
        const fs::path kept = fs::path(game.SettingsFile()) += ".damaged";
        const fs::path notesFile = game.Home() / "Documents" / "notes.txt";
        std::ofstream(notesFile, std::ios::binary) << notes;
        if (symbolic)
            fs::create_symlink("../notes.txt", kept);
        else
            fs::create_hard_link(notesFile, kept);

        game.Start(screen);
        const ShownMessageBox box = FirstBox(display, game);
        EXPECT_EQ(box.caption, "SETTINGS ERROR") << game.Output();
        EXPECT_NE(box.text.find("\nThe file as it was is kept as " + kept.string() + "."), std::string::npos)
            << box.text;
        EXPECT_EQ(ReadWholeFile(notesFile), notes) << "the keep wrote through the link";
        EXPECT_EQ(fs::hard_link_count(notesFile), 1u);
        EXPECT_FALSE(fs::is_symlink(kept));
        EXPECT_EQ(ReadWholeFile(kept), CutShort);
        EXPECT_TRUE(game.End()) << game.Output();
        EXPECT_EQ(ReadWholeFile(notesFile), notes);
    }
}

TEST_F(EntryKeptSettings, OnAFullDiskAnOlderKeptFileStaysWholeAndTheBoxSaysTheDiskIsFull)
{
    std::string problem;
    if (!OwnMountNamespace(problem))
        SKIP_FOR_MACHINE(MachineReason::NoMountNamespace, problem);
    ASSERT_TRUE(MakeMountsPrivate(problem)) << problem;

    // Pages larger than the older kept file: a write over that file could fill the page it frees.
    const std::string damaged = std::string(FirstRunSettings) + std::string(20000, ' ') + "{";
    const std::string older = "{\"an older damaged file\": ";
    GameOnScreen game(damaged, "kept_full");
    const fs::path file = game.SettingsFile();
    const fs::path kept = fs::path(file) += ".damaged";
    std::ofstream(kept, std::ios::binary) << older;
    const FullFolder disk(file.parent_path(), {file, kept});
    ASSERT_TRUE(disk.Mounted()) << std::strerror(errno);

    game.Start(screen);
    const ShownMessageBox box = FirstBox(display, game);
    EXPECT_EQ(box.caption, "SETTINGS ERROR") << game.Output();
    EXPECT_NE(box.text.find("\nIt cannot be kept as " + kept.string() +
                            " (the disk is full), so the game saves no settings this run"),
              std::string::npos)
        << box.text;
    EXPECT_EQ(ReadWholeFile(kept), older);
    EXPECT_EQ(Names(file.parent_path()), (std::set<std::string>{"config.json", "config.json.damaged", "filler"}))
        << "a temporary file is left";
    EXPECT_TRUE(game.End()) << game.Output();
    EXPECT_EQ(ReadWholeFile(kept), older);
    EXPECT_EQ(ReadWholeFile(file), damaged);
}

TEST_F(EntryKeptSettings, AHugeFileBehindALinkIntoAnotherFileSystemIsRenamedBesideItselfNeverCopied)
{
    std::string problem;
    if (!OwnMountNamespace(problem))
        SKIP_FOR_MACHINE(MachineReason::NoMountNamespace, problem);
    ASSERT_TRUE(MakeMountsPrivate(problem)) << problem;

    for (const bool readOnly : {false, true})
    {
        SCOPED_TRACE(readOnly ? "the link's file system is read-only" : "the link's file system is writable");
        GameOnScreen game(FirstRunSettings, "kept_huge");
        const fs::path file = game.SettingsFile();
        // The settings on a file system of their own, config.json a link into the player's
        // dotfiles on another.
        const SmallDisk settingsDisk(file.parent_path());
        const SmallDisk dotfilesDisk(game.Home() / "dotfiles");
        ASSERT_TRUE(settingsDisk.Mounted() && dotfilesDisk.Mounted()) << std::strerror(errno);
        const fs::path target = fs::canonical(game.Home() / "dotfiles") / "settings.json";
        WriteSparse(target, FirstRunSettings, GiB);
        fs::create_symlink("../../dotfiles/settings.json", file);
        if (readOnly)
        {
            ASSERT_TRUE(dotfilesDisk.MakeReadOnly()) << std::strerror(errno);
        }
        const std::uintmax_t settingsUsed = settingsDisk.Used();
        const std::uintmax_t dotfilesUsed = dotfilesDisk.Used();

        const auto started = std::chrono::steady_clock::now();
        game.Start(screen);
        const ShownMessageBox box = FirstBox(display, game);
        const std::chrono::duration<double> tillTheBox = std::chrono::steady_clock::now() - started;
        std::printf("The box came %.1f s after the start.\n", tillTheBox.count());
        EXPECT_EQ(box.caption, "SETTINGS ERROR") << game.Output();
        EXPECT_NE(box.text.find(" is larger than 1048576 bytes: the game starts on the default settings."),
                  std::string::npos)
            << box.text;
        // Nothing is copied anywhere.
        EXPECT_LT(settingsDisk.Used(), settingsUsed + 1000000);
        EXPECT_LT(dotfilesDisk.Used(), dotfilesUsed + 1000000);
        const fs::path kept = fs::path(target) += ".damaged";
        const fs::path holder = readOnly ? target : kept;
        if (readOnly)
        {
            EXPECT_NE(box.text.find("\nIt cannot be kept as " + file.string() +
                                    ".damaged (it is too large to copy and cannot be renamed where it lies: the "
                                    "disk is read-only), so the game saves no settings this run"),
                      std::string::npos)
                << box.text;
        }
        else
        {
            EXPECT_NE(box.text.find("\nThe file as it was is kept as " + kept.string() + "."), std::string::npos)
                << box.text;
        }
        std::error_code missing;
        EXPECT_EQ(fs::file_size(holder, missing), static_cast<std::uintmax_t>(GiB)) << holder;
        EXPECT_EQ(BytesAt(holder, 0, 20), std::string(FirstRunSettings).substr(0, 20));
        EXPECT_EQ(BytesAt(holder, GiB - static_cast<off_t>(SparseTail.size()), SparseTail.size()), SparseTail);
        EXPECT_EQ(Names(file.parent_path()), std::set<std::string>{"config.json"});

        // The game's save at its end writes a new file through the link; the link stays.
        EXPECT_TRUE(game.End()) << game.Output();
        EXPECT_TRUE(fs::is_symlink(file));
        if (readOnly)
        {
            EXPECT_EQ(fs::file_size(target, missing), static_cast<std::uintmax_t>(GiB));
        }
        else
        {
            EXPECT_NE(ReadWholeFile(target).find("\"wWidth\": 1920"), std::string::npos) << game.Output();
        }
        EXPECT_LT(settingsDisk.Used(), settingsUsed + 1000000);
        EXPECT_LT(dotfilesDisk.Used(), dotfilesUsed + 1000000);
    }
}
