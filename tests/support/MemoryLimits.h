#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

// Memory running short, made real in a child process of the test (never in the test process
// itself: the limits are process-wide and stay). Not for sanitizer builds, whose runtimes map far
// beyond any such limit.

// Limits the address space (RLIMIT_AS) to what the process maps now plus `room` bytes: every
// mapping counts, a new thread's stack too: new threads get stacks larger than the room, so no
// thread can start from then on. False when the limit could not be set.
bool CutAddressSpace(std::size_t room);
// Limits private writable memory (RLIMIT_DATA: the heap and anonymous mappings) to what the
// process uses now plus `room` bytes. The address space stays unlimited, so code that reads its
// address-space limit sees none.
bool CutDataMemory(std::size_t room);

// What a child reported, and how it ended.
struct ChildReport
{
    // Ended by itself with exit code 0 after writing its text.
    bool clean = false;
    // How it ended, for a failure message ("exit 125", "signal 11 (Segmentation fault)").
    std::string ending;
    std::string text;
};
// Runs `body` in a child process (ChildProcess) and hands back the text it returns. A body that
// throws, crashes or hangs past `patience` is not clean.
ChildReport ReportOfChild(const std::function<std::string()>& body,
                          std::chrono::seconds patience = std::chrono::seconds(120));
