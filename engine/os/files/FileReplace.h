#pragma once
#include <cstdint>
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

// Keeps what the file holds now under its own name followed by `suffix` (beside it), so that it
// can be recovered by hand; `keptAs` says where the bytes are kept. The kept name is replaced,
// never written through: what stood there (an older kept file, a symbolic or hard link to another
// file, whose bytes stay as they were) is replaced whole by a rename, or stays as it was when the
// keep fails. False, with the reason in a player's words ("the disk is full", "it is a folder"),
// when the bytes cannot be kept; no temporary file is then left.
// - When the kept name is the same file already (two hard links), it is kept: nothing is written,
//   and the next save gives the file's own name new bytes.
// - A file of at most `mostCopied` bytes is copied to a temporary file beside the file (of the
//   form RemoveLeftoverTemporaries removes), flushed to the disk and renamed over the kept name.
// - A larger one (found so before or while it is copied: never more than `mostCopied` bytes are
//   copied) is kept without copying: the kept name becomes a hard link to the bytes (to a
//   symbolic link's final target, so that no later write through the link changes the kept file;
//   saves replace the file by rename, so the kept name holds the old bytes). Where no hard link
//   can be made, a plain file is renamed to the kept name, and a link's final target is renamed
//   beside itself (<target><suffix>, on its own file system: `keptAs` names it), so that the next
//   save writes a new target through the link. Where that is refused too (or the bytes are no
//   regular file's), nothing changes and the keep fails.
bool KeepFileAs(const std::filesystem::path& file, const std::string& suffix, std::uintmax_t mostCopied,
                std::filesystem::path& keptAs, std::string& reason);

// Removes the temporary files that ReplaceFileContent left beside this file's write target (and
// beside the path itself, where it is a link) when its process died mid-write; returns how many.
// Only for a caller that excludes every live writer of the file (by a lock on its folder).
int RemoveLeftoverTemporaries(const std::filesystem::path& file);

// Where a write to this path lands: the path itself, or the final target of the symbolic links
// it names (which need not exist yet). Empty, with the reason, when the links cannot be followed.
std::filesystem::path WriteTargetOf(const std::filesystem::path& file, std::string& reason);
