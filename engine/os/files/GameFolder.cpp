#include "engine/os/files/GameFolder.h"

#include <system_error>

namespace fs = std::filesystem;

fs::path& GameFolder()
{
    static fs::path folder;
    return folder;
}

namespace
{
// The program whose folder is the game folder; empty until one is used.
fs::path& ProgramPath()
{
    static fs::path program;
    return program;
}
}

bool UseProgramFolderAsGameFolder()
{
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error || program.empty())
        return false;
    GameFolder() = program.parent_path();
    ProgramPath() = program;
    return true;
}

fs::path GameFilePath(const fs::path& path)
{
    if (path.is_absolute() || path.empty() || GameFolder().empty())
        return path;
    return GameFolder() / path;
}

std::string MissingGameFileReason(const fs::path& path)
{
    const std::string missing = "does not exist";
    if (path.is_absolute() || path.empty())
        return missing;
    const fs::path dataFolder = GameFilePath(*path.begin());
    std::error_code error;
    // A data file alone is missing, or the path names no folder (a file at the top).
    if (*path.begin() == path || fs::is_directory(dataFolder, error))
        return missing;
    const fs::path shown = fs::absolute(dataFolder, error);
    const std::string where = ProgramPath().empty() || GameFolder().empty()
                                  ? "in the working folder " + fs::current_path(error).string()
                                  : "beside the program " + ProgramPath().string();
    return missing + ", because the game's data folder " + (shown.empty() ? dataFolder : shown).string() +
           " is missing " + where;
}
