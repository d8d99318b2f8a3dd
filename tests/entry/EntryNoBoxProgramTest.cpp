#include "engine/os/messagebox/MessageBox.h"
#include "support/GameOnScreen.h"
#include "support/GamePatience.h"
#include "support/VirtualScreen.h"

#include <gtest/gtest.h>
// Xlib's macros (None, Bool, Status) would break GoogleTest's headers: it comes after them.
#include "support/MessageBoxProbe.h"
#include "support/OwnScreenTest.h"
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

// The game where the box program beside it is missing or cannot be run: it still shows its boxes,
// drawn by its own program started afresh, and says once at start that the box program is
// missing.

namespace fs = std::filesystem;

namespace
{
// The build's program folder again, in a folder of its own: the game (linked, not copied) and its
// data, entry by entry, without the fragment shader, so that the game ends at start with its
// boxes; and no box program, or a file of that name that cannot be run. Removed with the object.
class ProgramFolderWithoutBoxProgram
{
public:
    ProgramFolderWithoutBoxProgram(const std::string& tag, bool fileInItsPlace)
        : folder(fs::temp_directory_path() / ("duskvane_program_folder_" + tag + "_" + std::to_string(getpid())))
    {
        const fs::path build = DUSKVANE_BUILD_DIR;
        fs::remove_all(folder);
        fs::create_directories(folder / "Resources" / "shaders" / "All");
        std::error_code linkError;
        fs::create_hard_link(build / "duskvane", folder / "duskvane", linkError);
        if (linkError)
            fs::copy_file(build / "duskvane", folder / "duskvane");
        for (const fs::directory_entry& entry : fs::directory_iterator(build / "Resources"))
        {
            if (entry.path().filename() != "shaders")
                fs::create_directory_symlink(entry.path(), folder / "Resources" / entry.path().filename());
        }
        fs::create_symlink(build / "Resources" / "shaders" / "All" / "All.vert",
                           folder / "Resources" / "shaders" / "All" / "All.vert");
        if (fileInItsPlace)
        {
            std::ofstream(BoxProgram()) << "not a program\n";
            fs::permissions(BoxProgram(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                              fs::perms::others_read);
        }
    }
    ~ProgramFolderWithoutBoxProgram() { fs::remove_all(folder); }
    ProgramFolderWithoutBoxProgram(const ProgramFolderWithoutBoxProgram&) = delete;
    ProgramFolderWithoutBoxProgram& operator=(const ProgramFolderWithoutBoxProgram&) = delete;

    const fs::path& Folder() const { return folder; }
    fs::path BoxProgram() const { return folder / MessageBoxProgramName; }

private:
    fs::path folder;
};

std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}
}

using EntryNoBoxProgram = OwnScreenTest;

TEST_F(EntryNoBoxProgram, TheGameShowsItsBoxesItselfAndSaysOnceAtStartThatTheBoxProgramIsMissing)
{
    struct Case
    {
        const char* tag;
        bool fileInItsPlace;
        const char* said;
    };
    const Case cases[] = {{"missing", false, "is missing"}, {"not_executable", true, "cannot be run"}};
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.tag);
        const ProgramFolderWithoutBoxProgram folder(each.tag, each.fileInItsPlace);
        GameOnScreen game(screen, FirstRunSettings, std::string("no_box_program_") + each.tag, folder.Folder());
        // Every box answered as a player would, until the game has ended.
        const std::vector<ShownMessageBox> boxes = AnswerMessageBoxesUntil(
            display, game.Pid(), [&] { return !game.Running(); }, static_cast<int>(Patience.count()));
        ASSERT_FALSE(game.Running()) << game.Output();
        game.End();
        EXPECT_EQ(game.LastExitCode(), 1) << game.Output();

        ASSERT_FALSE(boxes.empty()) << "no box was shown:\n" << game.Output();
        const std::string output = game.Output();
        // The words the game wrote on stderr for its first box, in the box.
        EXPECT_EQ(boxes.front().caption, "ASSERT ERROR");
        EXPECT_FALSE(boxes.front().text.empty());
        EXPECT_NE(output.find("ASSERT ERROR: " + boxes.front().text), std::string::npos)
            << boxes.front().text << "\n" << output;
        const std::string line = "The message box program " + folder.BoxProgram().string() + " " + each.said;
        EXPECT_EQ(Occurrences(output, "The message box program "), 1u) << output;
        EXPECT_NE(output.find(line), std::string::npos) << output;
        // Said at start: before the first box's words.
        EXPECT_LT(output.find(line), output.find("ASSERT ERROR")) << output;
    }
}
