/*
 * Writes and reads test files with POSIX calls. WriteSparse writes only the head at offset 0 and
 * SparseTail at the very end, so the bytes between are never written.
 */
#include "support/SparseFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

void WriteSparse(const std::filesystem::path& path, const std::string& head, off_t size)
{
    const int out = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(out, 0) << path;
    EXPECT_EQ(pwrite(out, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
    // Writing the tail so that it ends at offset size makes the file exactly size bytes long.
    EXPECT_EQ(pwrite(out, SparseTail.data(), SparseTail.size(), size - static_cast<off_t>(SparseTail.size())),
              static_cast<ssize_t>(SparseTail.size()));
    close(out);
}

std::string BytesAt(const std::filesystem::path& path, off_t offset, std::size_t count)
{
    std::string bytes(count, '\0');
    const int in = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A failed open or read yields an empty string, and a short read near the end keeps only the
    // bytes read.
    const ssize_t read = in < 0 ? -1 : pread(in, bytes.data(), count, offset);
    if (in >= 0)
        close(in);
    bytes.resize(read < 0 ? 0 : static_cast<std::size_t>(read));
    return bytes;
}
