#include "game/definitions/GameSounds.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace
{
// Every text of a sound id's form (name_true_SFX_, name_false_gameBGM_, ...) closed by a quote:
// how the game's code and its data files name the sounds they play.
void AddSoundIds(const std::string& text, std::set<std::string>& ids)
{
    for (const char* ending : {"_SFX_\"", "_gameBGM_\""})
    {
        for (std::size_t at = text.find(ending); at != std::string::npos; at = text.find(ending, at + 1))
        {
            std::size_t start = at;
            const auto inId = [&](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
            while (start > 0 && inId(text[start - 1]))
                --start;
            const std::string id = text.substr(start, text.find('"', at) - start);
            const std::size_t loop = id.find('_');
            const std::string loopWord = id.substr(loop + 1, id.find('_', loop + 1) - loop - 1);
            if (start > 0 && text[start - 1] == '"' && loop > 0 && (loopWord == "true" || loopWord == "false"))
                ids.insert(id);
        }
    }
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
}

// The game's list of the sounds it plays, which a loading checks against the audio files, is
// what its code and its data name, and the generated data holds a file of each.
TEST(GameSounds, TheListIsEverySoundTheCodeAndTheDataNameAndTheDataHoldsEach)
{
    const std::set<std::string> listed(GameSoundIds().begin(), GameSoundIds().end());
    EXPECT_EQ(listed.size(), GameSoundIds().size()) << "an id is listed twice";

    std::set<std::string> named;
    for (const char* folder : {"game", "Resources"})
        for (const fs::directory_entry& entry :
             fs::recursive_directory_iterator(fs::path(DUSKVANE_SOURCE_DIR) / folder))
        {
            const fs::path& path = entry.path();
            const bool source = path.extension() == ".cpp" || path.extension() == ".h" || path.extension() == ".json";
            if (entry.is_regular_file() && source && path.filename() != "GameSounds.cpp")
                AddSoundIds(ReadAll(path), named);
        }
    EXPECT_EQ(named, listed);

    std::set<std::string> generated;
    const fs::path audio = fs::path(DUSKVANE_BUILD_DIR) / "Resources/audio";
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(audio))
        if (entry.is_regular_file())
            generated.insert(entry.path().stem().string());
    EXPECT_EQ(generated, listed);
}
