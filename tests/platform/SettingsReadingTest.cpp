/*
 * Runs each kind of settings file through a load, a save and a second load, and checks each step
 * against a table row: what the run uses, what stderr and the box say, whether the original bytes
 * are set aside as config.json.damaged, and what text the save writes. Two helpers build the
 * variants from PlayedText: one rewrites a key's value in place, the other inserts an extra line
 * near its start. Each row starts from a removed folder and a fresh game, so nothing carries
 * between rows. Within a row the window size is normalised before saving, since the save writes
 * whatever the settings hold.
 */
#include "SettingsTesting.h"
#include "engine/platform/window/WindowFit.h"
#include "support/BoxWords.h"

#include <gmock/gmock.h>

// What each kind of settings file reads as, what the first save writes over it, whether the
// file is kept aside first and what the box says.

namespace
{
std::string With(std::string text, const std::string& key, const std::string& value)
{
    // The key must appear in text. The value starts after the quote, the key, the quote, the colon
    // and the space, so for "wWidth" start is the match position plus 6 + 4 = 10.
    const std::size_t start = text.find("\"" + key + "\": ") + key.size() + 4;
    // The value ends at the next comma or line end, so the last key in the document, which has no
    // comma after it, is rewritten too.
    return text.replace(start, text.find_first_of(",\n", start) - start, value);
}

std::string Inserted(const std::string& line)
{
    std::string text = PlayedText;
    // The line goes in at offset 2 of PlayedText, indented four spaces and followed by a comma, so
    // it stands ahead of the original keys. For a repeated key the original therefore comes last
    // and wins, which is why that row saves Played unchanged.
    return text.insert(2, "    " + line + ",\n");
}

// The text a game that read PlayedText writes back: all of it, the stored mute too, before the
// sound system has taken the mute over (a game that ends while it loads).
const std::string Played = PlayedText;
}

TEST_F(SettingsTest, EachFileReadsSavesAndIsToldAsItsRowSays)
{
    const std::string name = file.string();
    // Heading line for boxes about damaged values; each such box also ends with the kept line.
    const std::string holds = "The settings file " + name + " holds what the game cannot use:";
    const std::string names = "The settings file " + name + " names files that do not exist:";
    const std::string kept = "The file as it was is kept as " + name + ".damaged.";
    const std::string gonePrefab = "\"PrefabJSON\" names \"Resources/Gone_Prefab.json\", which does not exist: "
                                   "this run uses \"Resources/Prefab.json\" and the file keeps the name.";
    const std::string goneScene = "\"StartingLevel\" names \"Resources/Level_Gone.json\", which does not exist: "
                                  "this run uses \"Resources/LogoScene.json\" and the file keeps the name.";
    // Tail for every rejected width: both sides fall back to 1920x1080 together, which is why
    // those rows save that size.
    const std::string reference = "both sides read as 1920x1080.";
    const std::string cannotUse = "The settings file " + name + " names files the game cannot use:";
    // Shared ending for the folder and device rows, where the scene falls back to the logo scene.
    const std::string logoInstead = ": this run uses \"Resources/LogoScene.json\" and the file keeps the name.";
    const struct Row
    {
        const char* name;
        std::string text;
        // What the run uses.
        ClientSize window;
        const char* scene;
        const char* prefabFile;
        // What the first save writes; whether the file was kept aside before it.
        std::string saved;
        bool damaged;
        // The box's lines (none: no box), and a line stderr must hold.
        std::vector<std::string> box;
        // An empty said checks nothing on stderr, since every string holds the empty one.
        std::string said;
    } rows[] = {
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + PlayedText, {1280, 720}, "Resources/Level_Farmhouse.json",
         "Resources/Other_Prefab.json", Played, false, {}, ""},
        {"a missing prefab file", PlayedWith("PrefabJSON", "\"Resources/Gone_Prefab.json\""), {1280, 720},
         "Resources/Level_Farmhouse.json", "Resources/Prefab.json",
         With(Played, "PrefabJSON", "\"Resources/Gone_Prefab.json\""), false, {names, gonePrefab}, gonePrefab},
        {"a missing starting scene", PlayedWith("StartingLevel", "\"Resources/Level_Gone.json\""), {1280, 720},
         "Resources/LogoScene.json", "Resources/Other_Prefab.json",
         With(Played, "StartingLevel", "\"Resources/Level_Gone.json\""), false, {names, goneScene}, goneScene},
        // Where a file is named, a folder or a device is no file, and is named for what it is.
        {"a starting scene that is a folder", PlayedWith("StartingLevel", "\"Resources\""), {1280, 720},
         "Resources/LogoScene.json", "Resources/Other_Prefab.json", With(Played, "StartingLevel", "\"Resources\""),
         false, {cannotUse, "\"StartingLevel\" names \"Resources\", which is a folder, not a file" + logoInstead},
         "which is a folder, not a file"},
        {"a starting scene that is a device", PlayedWith("StartingLevel", "\"/dev/null\""), {1280, 720},
         "Resources/LogoScene.json", "Resources/Other_Prefab.json", With(Played, "StartingLevel", "\"/dev/null\""),
         false, {cannotUse, "\"StartingLevel\" names \"/dev/null\", which is a device, not a file" + logoInstead},
         "which is a device, not a file"},
        {"800x600", With(PlayedWith("wWidth", "800"), "wHeight", "600"), {1024, 600},
         "Resources/Level_Farmhouse.json", "Resources/Other_Prefab.json",
         With(With(Played, "wWidth", "800"), "wHeight", "600"), false, {},
         "\"wWidth\" and \"wHeight\" are smaller than the least window: the window opens at 1024x600 and the file "
         "keeps the size."},
        {"100x100", With(PlayedWith("wWidth", "100"), "wHeight", "100"), {1024, 576},
         "Resources/Level_Farmhouse.json", "Resources/Other_Prefab.json",
         With(With(Played, "wWidth", "100"), "wHeight", "100"), false, {}, "the window opens at 1024x576"},
        // Whole numbers as some tools write them: the same values, nothing kept aside.
        {"1280.0x72e1", With(PlayedWith("wWidth", "1280.0"), "wHeight", "72e1"), {1280, 720},
         "Resources/Level_Farmhouse.json", "Resources/Other_Prefab.json", Played, false, {}, ""},
        {"1280x1e3", PlayedWith("wHeight", "1e3"), {1280, 1000}, "Resources/Level_Farmhouse.json",
         "Resources/Other_Prefab.json", With(Played, "wHeight", "1000"), false, {}, ""},
        {"a fraction behind an exponent", PlayedWith("wWidth", "128.05e1"), {1920, 1080},
         "Resources/Level_Farmhouse.json", "Resources/Other_Prefab.json",
         With(With(Played, "wWidth", "1920"), "wHeight", "1080"), true,
         {holds, "\"wWidth\" is not a whole number from 1 to 16384: " + reference, kept}, ""},
        {"99999x720", PlayedWith("wWidth", "99999"), {1920, 1080}, "Resources/Level_Farmhouse.json",
         "Resources/Other_Prefab.json", With(With(Played, "wWidth", "1920"), "wHeight", "1080"), true,
         {holds, "\"wWidth\" is not a whole number from 1 to 16384: " + reference, kept}, ""},
        {"a wide window", PlayedWith("wWidth", "\"wide\""), {1920, 1080}, "Resources/Level_Farmhouse.json",
         "Resources/Other_Prefab.json", With(With(Played, "wWidth", "1920"), "wHeight", "1080"), true,
         {holds, "\"wWidth\" is not a whole number from 1 to 16384: " + reference, kept}, ""},
        {"a width without a height", PlayedWithout("wHeight"), {1920, 1080}, "Resources/Level_Farmhouse.json",
         "Resources/Other_Prefab.json", With(With(Played, "wWidth", "1920"), "wHeight", "1080"), true,
         {holds, "\"wWidth\" has no \"wHeight\" beside it: " + reference, kept}, ""},
        {"a volume above one", PlayedWith("BGM Vol", "7"), {1280, 720}, "Resources/Level_Farmhouse.json",
         "Resources/Other_Prefab.json", With(Played, "BGM Vol", "1.0"), true,
         {holds, "\"BGM Vol\" is outside 0 to 1: clamped to 0-1.", kept}, ""},
        {"a number beyond any range", PlayedWith("Camera Sensitivity", "1e400"), {1280, 720},
         "Resources/Level_Farmhouse.json", "Resources/Other_Prefab.json", With(Played, "Camera Sensitivity", "15.0"),
         true, {holds, "\"Camera Sensitivity\" is out of range: reads as its default.", kept}, ""},
        {"a flag as text", PlayedWith("Allow Cheats", "\"true\""), {1280, 720}, "Resources/Level_Farmhouse.json",
         "Resources/Other_Prefab.json", With(Played, "Allow Cheats", "false"), true,
         {holds, "\"Allow Cheats\" is not true or false: reads as its default.", kept}, ""},
        {"a key given twice", Inserted("\"SFX Vol\": 0.125"), {1280, 720}, "Resources/Level_Farmhouse.json",
         "Resources/Other_Prefab.json", Played, true,
         {holds, "\"SFX Vol\" appears more than once: the last one counts.", kept}, ""},
        {"an unknown key", Inserted("\"Hard Mode\": true"), {1280, 720}, "Resources/Level_Farmhouse.json",
         "Resources/Other_Prefab.json", Played, true, {holds, "\"Hard Mode\" is not a setting: ignored.", kept}, ""},
        // Both kinds in one box: the copy, which only the damage needs, named last.
        {"a missing prefab file beside damage", With(PlayedWith("Mute", "1"), "PrefabJSON", "\"Resources/Gone_Prefab.json\""),
         {1280, 720}, "Resources/Level_Farmhouse.json", "Resources/Prefab.json",
         With(With(Played, "Mute", "false"), "PrefabJSON", "\"Resources/Gone_Prefab.json\""), true,
         {holds, "\"Mute\" is not true or false: reads as its default.", "It also names files that do not exist:",
          gonePrefab, kept},
         gonePrefab},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Removing the whole folder drops the config and any .damaged copy left by the row before.
        fs::remove_all(file.parent_path());
        NewGame();
        Write(row.text);
        // Only what the load prints is captured, so said holds exactly this load's messages.
        testing::internal::CaptureStderr();
        LoadConfigAt(file, *coordinator);
        WindowSettings& size = coordinator->Settings.window;
        const std::string said = testing::internal::GetCapturedStderr();

        // The window as the run opens it, and the size as it stays to be saved.
        const ClientSize window = UsableStoredSize(size.width, size.height);
        EXPECT_EQ(window.width, row.window.width);
        EXPECT_EQ(window.height, row.window.height);
        // StoredWindowSize is the size the save keeps. It is written back into the settings so the
        // save writes it: 800x600 stays 800x600, and 99999x720 becomes 1920x1080.
        const ClientSize stored = StoredWindowSize(size.width, size.height);
        size.width = stored.width;
        size.height = stored.height;
        EXPECT_EQ(coordinator->CurrentScene, row.scene);
        EXPECT_EQ(coordinator->PrefabPath, row.prefabFile);
        // Even rows with damage or missing files must still read the other progress.
        EXPECT_TRUE(coordinator->TutorialCleared[1]) << "the rest of the progress is read";

        const fs::path copy = fs::path(file) += ".damaged";
        // A copy exists only when a value was damaged; a missing file, a small window or a variant
        // number format never makes one.
        EXPECT_EQ(fs::exists(copy), row.damaged);
        if (row.damaged)
        {
            // The copy holds the bytes exactly as they were written, byte-order mark and bad
            // values included.
            EXPECT_EQ(ReadFile(copy), row.text);
        }
        if (row.box.empty())
            EXPECT_TRUE(boxes.empty()) << boxes.front();
        else
        {
            ASSERT_EQ(boxes.size(), 1u);
            // The expected lines are the row's box lines under the heading SETTINGS ERROR,
            // compared in order.
            EXPECT_THAT(LinesOf(boxes[0]), testing::ElementsAreArray(
                                             [&] {
                                                 std::vector<std::string> lines = {"SETTINGS ERROR"};
                                                 lines.insert(lines.end(), row.box.begin(), row.box.end());
                                                 return lines;
                                             }()));
        }
        if (!row.said.empty())
        {
            // A row that expects something on stderr also expects it under the settings file's
            // name.
            EXPECT_THAT(said, testing::HasSubstr("Settings file " + name + ": ")) << said;
        }
        EXPECT_THAT(said, testing::HasSubstr(row.said));

        // The save must produce the row's text exactly: damaged values are rewritten, while names
        // of missing files and small sizes are kept.
        SaveConfig(*coordinator);
        EXPECT_EQ(Read(), row.saved);
        // What the file keeps as written is told again at every start, and nothing is kept aside
        // for it.
        fs::remove(copy);
        // The copy is removed, so the check below shows that the second load, reading what the
        // save wrote, makes no new copy.
        NewGame();
        testing::internal::CaptureStderr();
        LoadConfigAt(file, *coordinator);
        const std::string saidAgain = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(fs::exists(copy));
        // A file that names something the game cannot use, whether it is missing, a folder or a
        // device, still opens a box at every start, because the save keeps the name. A kept small
        // window size is only printed to stderr.
        const bool namesAFileItCannotUse = row.said.find("this run uses") != std::string::npos ||
                                           row.said.find(", not a file") != std::string::npos;
        EXPECT_EQ(boxes.size(), namesAFileItCannotUse ? 1u : 0u);
        // Stderr repeats the row's message on the second load, because the saved file still holds
        // what caused it.
        EXPECT_THAT(saidAgain, testing::HasSubstr(row.said));
    }
}
