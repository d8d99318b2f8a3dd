/*
 * Finds the on-disk spelling of a path one component at a time, asking the folder listing for a
 * case-blind match only where the written spelling does not exist.
 */
#include "engine/os/files/CaseInsensitivePath.h"
#include "engine/os/files/GameFolder.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

static std::string UpperAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

static std::optional<std::string> EntryIgnoringCase(const fs::path& folder, const std::string& name)
{
    const std::string wanted = UpperAscii(name);
    std::optional<std::string> best;
    std::error_code error;
    const fs::path listed = GameFilePath(folder.empty() ? fs::path(".") : folder);
    for (fs::directory_iterator it(listed, error), end; !error && it != end;
         it.increment(error))
    {
        std::string candidate = it->path().filename().string();
        if (UpperAscii(candidate) != wanted)
            continue;
        // All matches share one upper-cased name, so the lowest raw bytes win; a listing error
        // ends the scan with what was found so far.
        if (!best || candidate < *best)
            best = std::move(candidate);
    }
    return best;
}

std::string ResolvePathIgnoringCase(const std::string& path)
{
    std::error_code error;
    if (path.empty() || fs::exists(GameFilePath(path), error))
        return path;
    const fs::path written(path);
    fs::path resolved = written.root_path();
    for (const fs::path& part : written.relative_path())
    {
        const fs::path exact = resolved / part;
        if (part.empty() || part == "." || part == ".." || fs::exists(GameFilePath(exact), error))
        {
            resolved = exact;
            continue;
        }
        std::optional<std::string> entry = EntryIgnoringCase(resolved, part.string());
        // With no match the whole path is returned as written; "Scenes/level1.json" over the
        // entries scenes and Level1.json resolves to "scenes/Level1.json".
        if (!entry)
            return path;
        resolved /= *entry;
    }
    // generic_string joins the parts with forward slashes.
    return resolved.generic_string();
}
