/*
 * Keeps one process-wide game folder, set from the program's own path, and resolves relative paths
 * against it; until it is set, paths pass through unchanged.
 */
#include "engine/platform/native/GameFolder.h"

#include <system_error>

namespace fs = std::filesystem;

fs::path& GameFolder()
{
    static fs::path folder;
    return folder;
}

bool UseProgramFolderAsGameFolder()
{
    std::error_code error;
    // Linux exposes the running executable as this link.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error || program.empty())
        return false;
    GameFolder() = program.parent_path();
    return true;
}

fs::path GameFilePath(const fs::path& path)
{
    if (path.is_absolute() || path.empty() || GameFolder().empty())
        return path;
    return GameFolder() / path;
}
