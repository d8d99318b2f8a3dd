#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <sys/types.h>

// Files far larger than the disk they lie on: the bytes between their head and their tail are a
// hole, which takes no room.

inline constexpr off_t GiB = off_t{1} << 30;
// The last bytes of every sparse file written here.
inline const std::string SparseTail = "the file's last bytes";

// A sparse file of `size` bytes that starts with `head` and ends with SparseTail.
void WriteSparse(const std::filesystem::path& path, const std::string& head, off_t size);
// The bytes at `offset` of the file (fewer where it ends first, none where it cannot be read).
std::string BytesAt(const std::filesystem::path& path, off_t offset, std::size_t count);
