#include "engine/os/memory/HeapReserve.h"
#include "engine/os/memory/AddressSpace.h"
#include "support/MachineSkip.h"
#include "support/MemoryLimits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
// The kernel's flags for the mapping that holds `address`, as /proc/self/smaps lists them.
std::string MappingFlagsOf(const void* address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line))
    {
        std::uintptr_t begin = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> begin >> dash >> end && dash == '-')
        {
            inside = begin <= at && at < end;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0)
            return line;
    }
    return {};
}
}

// Blocks handed out after the heap was grown for large pages lie in memory the kernel may back
// with them, and are ordinary memory to the program.
TEST(HeapReserve, HeapGrownForLargePagesHandsOutAdvisedMemory)
{
    if (SanitizerBuild())
        SKIP_FOR_MACHINE(MachineReason::SanitizerBuild, "its allocator replaces the heap this tunes");
    if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage/enabled"))
        SKIP_FOR_MACHINE(MachineReason::NoLargePages, "no /sys/kernel/mm/transparent_hugepage/enabled");
    HeapReserve reserve;
    HeapReserve::GrowWithLargePages(64u * 1024u * 1024u);
    constexpr std::size_t Size = 6u * 1024u * 1024u;
    auto* block = static_cast<unsigned char*>(std::malloc(Size));
    ASSERT_NE(block, nullptr);
    std::memset(block, 0x5A, Size);
    EXPECT_EQ(block[Size / 2], 0x5A);
    const std::string flags = MappingFlagsOf(block + Size / 2);
    EXPECT_NE(flags.find(" hg"), std::string::npos) << flags;
    std::free(block);
}

// Under a cut address space the heap takes none of it ahead: what the window's driver and the
// stages need comes first.
TEST(HeapReserve, UnderAnAddressSpaceLimitTheHeapIsNotGrownAhead)
{
    if (SanitizerBuild())
        SKIP_FOR_MACHINE(MachineReason::SanitizerBuild, "a sanitizer's allocator replaces the heap this tunes");
    const ChildReport report = ReportOfChild([] {
        HeapReserve reserve;
        if (!CutAddressSpace(std::size_t{512} << 20))
            return std::string("the address space could not be cut");
        const std::size_t before = AddressSpaceLeft();
        HeapReserve::GrowWithLargePages(std::size_t{128} << 20);
        const std::size_t after = AddressSpaceLeft();
        const std::size_t taken = before > after ? before - after : 0;
        return taken < (std::size_t{16} << 20) ? std::string("not grown") : "grown by " + std::to_string(taken >> 20) + " MB";
    });
    ASSERT_TRUE(report.clean) << report.ending;
    EXPECT_EQ(report.text, "not grown");
}
