#pragma once
#include <gtest/gtest.h>

// The one way a test skips: for a fact of the machine the suite runs on that its set-up cannot
// change. Anything the game or the set-up lacks (a level, a scene file, Xvfb, openbox) fails the
// test instead. tests/tools/SkipsTest.cpp fails on a skip made anywhere else.
enum class MachineReason
{
    // A sanitizer's runtime owns the heap or the address space the test measures.
    SanitizerBuild,
    // The kernel gives ordinary memory no large pages.
    NoLargePages,
    // The kernel refuses the test a mount namespace of its own.
    NoMountNamespace,
    // The account's own settings decide what the test would check.
    AccountFolderSettings,
};

// The words the list of skipped tests shows for the reason.
const char* MachineReasonText(MachineReason reason);

// Whether this build runs under AddressSanitizer or ThreadSanitizer.
constexpr bool SanitizerBuild()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

// Skips the running test for the machine reason, followed by what the test found. GoogleTest's
// skip returns from the test body, so this has to be a macro.
#define SKIP_FOR_MACHINE(reason, found) GTEST_SKIP() << MachineReasonText(reason) << ": " << (found)
