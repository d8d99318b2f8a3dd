#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

// Whether the machine has the reason, by a probe of the helper's own, never the test's check:
// - a sanitizer build: the build's own flags name a sanitizer whose runtime owns the heap or the
//   address space (address, thread, memory, hwaddress);
// - no large pages: the kernel's transparent large-page file is missing or set to "never";
// - no mount namespace: a child process is refused one both alone (unshare -m) and inside a user
//   namespace of its own (unshare -Urm);
// - the account's folder settings: the account's home (from the password database, whatever HOME
//   says) holds a .config/user-dirs.dirs that sets a folder.
// `seen` says what the probe found, either way.
bool MachineHasReason(MachineReason reason, std::string& seen);

// The probes of MachineHasReason on what they read: the build's flags, the transparent
// large-page file, the account's home.
bool SanitizerFlagsOwnTheHeap(const std::string& flags, std::string& seen);
bool LargePagesFileSaysNone(const std::filesystem::path& file, std::string& seen);
bool HomeHoldsFolderSettings(const std::filesystem::path& home, std::string& seen);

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

// What SKIP_FOR_MACHINE returns from the test with: a skip for the reason where the machine has
// it, "reason: what the test found"; else a fatal failure that names the reason and what the
// probe saw.
inline ::testing::internal::AssertHelper MachineSkipReport(MachineReason reason, const std::string& found,
                                                           const char* file, int line)
{
    std::string seen;
    if (MachineHasReason(reason, seen))
        return ::testing::internal::AssertHelper(::testing::TestPartResult::kSkip, file, line,
                                                 (std::string(MachineReasonText(reason)) + ": " + found).c_str());
    const std::string words = std::string("the reason given for the skip, ") + MachineReasonText(reason) +
                              ", does not hold on this machine (" + seen + "); the test found: " + found;
    return ::testing::internal::AssertHelper(::testing::TestPartResult::kFatalFailure, file, line, words.c_str());
}

// Skips the running test for the machine reason, followed by what the test found; where the
// machine does not have the reason, the test fails instead. GoogleTest's skip returns from the
// test body, so this has to be a macro.
#define SKIP_FOR_MACHINE(reason, found) \
    return MachineSkipReport((reason), (found), __FILE__, __LINE__) = ::testing::Message()
