#pragma once
#include <filesystem>
#include <string>

// Replaces the file's whole content so that no reader, and no crash, ever sees a mix of old and
// new: the text goes to a temporary file of a name no other process uses, in the same folder, is
// flushed to the disk and renamed over the file. A symbolic link is written through: the
// temporary file lies beside the link's final target and replaces that target, so the link
// stays. The new file keeps the old one's permissions. On failure the old file is untouched, no
// temporary file is left, and `reason` says what failed with the system's words (as
// "cannot write <file>: No space left on device").
bool ReplaceFileContent(const std::filesystem::path& file, const std::string& text, std::string& reason);

// Keeps what the file holds now under the name `kept` (beside it), replacing an older kept file;
// false with the reason when it cannot (a folder with that name: "it is a folder"). The bytes
// are copied, unless `withoutCopying` (a file too large to copy at every start): then `kept`
// becomes a hard link to them (to a symbolic link's final target, so that no later write through
// the link changes the kept file; saves replace the file by rename, so the kept name holds the
// old bytes); where no hard link can be made, a plain file is renamed to `kept` and a link's
// target is copied.
bool KeepFileAs(const std::filesystem::path& file, const std::filesystem::path& kept, bool withoutCopying,
                std::string& reason);

// Removes the temporary files that ReplaceFileContent left beside this file's write target (and
// beside the path itself, where it is a link) when its process died mid-write; returns how many.
// Only for a caller that excludes every live writer of the file (by a lock on its folder).
int RemoveLeftoverTemporaries(const std::filesystem::path& file);

// Where a write to this path lands: the path itself, or the final target of the symbolic links
// it names (which need not exist yet). Empty, with the reason, when the links cannot be followed.
std::filesystem::path WriteTargetOf(const std::filesystem::path& file, std::string& reason);
