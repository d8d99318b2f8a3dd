/*
 * Decides whether a reason a test gives for skipping really holds on this machine, with a probe
 * for each reason. The probes read the build's sanitizer flags, the kernel's transparent
 * large-page switch and the account's XDG folder file. For mount namespaces, a throwaway child
 * tries two kinds. Each probe writes what it found to `seen`, whether the answer is yes or no, so
 * that both a skip and a refused skip can say why.
 */
#include "support/MachineSkip.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <pwd.h>
#include <sched.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// The kernel's switch for transparent large pages.
const fs::path LargePagesFile = "/sys/kernel/mm/transparent_hugepage/enabled";

// A child tries for a mount namespace of its own as `unshare -m` does, then as `unshare -Urm`
// does; the test's process is left as it was. True when the kernel refuses both.
bool ChildRefusedAMountNamespace(std::string& seen)
{
    // The pipe carries the child's two errno values back to the parent.
    int channel[2];
    if (pipe(channel) != 0)
    {
        seen = std::string("no pipe to a child: ") + std::strerror(errno);
        return false;
    }
    const pid_t child = fork();
    if (child < 0)
    {
        seen = std::string("no child process: ") + std::strerror(errno);
        close(channel[0]);
        close(channel[1]);
        return false;
    }
    if (child == 0)
    {
        // Only calls that are safe in the child of a process with threads.
        close(channel[0]);
        int refusals[2] = {0, 0};
        // Exit codes 0 and 1 mean a namespace was given; 2 means both refusals were written to the
        // pipe, and 3 that the write fell short.
        if (unshare(CLONE_NEWNS) == 0)
            _exit(0);
        refusals[0] = errno;
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0)
            _exit(1);
        refusals[1] = errno;
        const ssize_t written = write(channel[1], refusals, sizeof refusals);
        _exit(written == static_cast<ssize_t>(sizeof refusals) ? 2 : 3);
    }
    // Closing the parent's write end lets read see end of file, rather than block, when the child
    // exits without writing.
    close(channel[1]);
    int refusals[2] = {0, 0};
    const ssize_t got = read(channel[0], refusals, sizeof refusals);
    close(channel[0]);
    int status = 0;
    // Retried on EINTR so that a signal to the test process still leaves the child reaped and its
    // status read.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 0)
        seen = "a child process was given one (unshare -m)";
    else if (code == 1)
        seen = "a child process was given one inside a user namespace of its own (unshare -Urm)";
    else if (code == 2 && got == static_cast<ssize_t>(sizeof refusals))
    {
        seen = std::string("a child process was refused one: unshare -m: ") + std::strerror(refusals[0]) +
               "; unshare -Urm: " + std::strerror(refusals[1]);
        return true;
    }
    else
        seen = "the child process that tried unshare ended without an answer";
    return false;
}
}

const char* MachineReasonText(MachineReason reason)
{
    switch (reason)
    {
    case MachineReason::SanitizerBuild:
        return "a sanitizer build";
    case MachineReason::NoLargePages:
        return "a kernel without large pages for ordinary memory";
    case MachineReason::NoMountNamespace:
        return "a kernel that refuses a mount namespace";
    case MachineReason::AccountFolderSettings:
        return "the account's own folder settings";
    }
    // Reached only for a value outside the named enumerators, since the switch returns for each of
    // them.
    return "a reason of the machine";
}

bool SanitizerFlagsOwnTheHeap(const std::string& flags, std::string& seen)
{
    const std::string prefix = "-fsanitize=";
    std::istringstream words(flags);
    for (std::string word; words >> word;)
    {
        if (word.rfind(prefix, 0) != 0)
            continue;
        std::istringstream names(word.substr(prefix.size()));
        // Flags are split on commas after the prefix. `-fsanitize=undefined,thread` matches on
        // thread, while `-fsanitize=undefined` alone does not.
        for (std::string name; std::getline(names, name, ',');)
            if (name == "address" || name == "thread" || name == "memory" || name == "hwaddress")
            {
                seen = "the build's flags hold " + word;
                return true;
            }
    }
    seen = "the build's flags name no sanitizer of the heap" + (flags.empty() ? std::string() : " (" + flags + ")");
    return false;
}

bool LargePagesFileSaysNone(const fs::path& file, std::string& seen)
{
    std::ifstream in(file);
    std::string line;
    // A file that is missing or empty counts as no large pages.
    if (!in || !std::getline(in, line))
    {
        seen = "no " + file.string();
        return true;
    }
    seen = file.string() + " reads \"" + line + "\"";
    // The kernel brackets the chosen mode, so `always madvise [never]` gives true and `always
    // [madvise] never` gives false.
    const std::size_t open = line.find('[');
    // A search from npos yields npos, so a line without '[' ends in false.
    const std::size_t close = line.find(']', open);
    return open != std::string::npos && close != std::string::npos &&
           line.substr(open + 1, close - open - 1) == "never";
}

bool HomeHoldsFolderSettings(const fs::path& home, std::string& seen)
{
    const fs::path file = home / ".config" / "user-dirs.dirs";
    std::ifstream in(file);
    if (!in)
    {
        seen = "no " + file.string();
        return false;
    }
    for (std::string line; std::getline(in, line);)
    {
        const std::size_t start = line.find_first_not_of(" \t");
        // Blank lines, comment lines and other keys fail the XDG_ prefix test.
        if (start == std::string::npos || line.compare(start, 4, "XDG_") != 0)
            continue;
        const std::size_t equals = line.find('=', start);
        // At least 8 characters before '=' keep `XDG_` and `_DIR` from overlapping, so
        // `XDG_DOCUMENTS_DIR="$HOME/Docs"` counts while `XDG_DIR=` does not.
        if (equals != std::string::npos && equals >= start + 8 && line.compare(equals - 4, 4, "_DIR") == 0)
        {
            seen = file.string() + " sets " + line.substr(start, equals - start);
            return true;
        }
    }
    seen = file.string() + " sets no folder";
    return false;
}

bool MachineHasReason(MachineReason reason, std::string& seen)
{
    switch (reason)
    {
    case MachineReason::SanitizerBuild:
        return SanitizerFlagsOwnTheHeap(DUSKVANE_SANITIZER_FLAGS, seen);
    case MachineReason::NoLargePages:
        return LargePagesFileSaysNone(LargePagesFile, seen);
    case MachineReason::NoMountNamespace:
        return ChildRefusedAMountNamespace(seen);
    case MachineReason::AccountFolderSettings:
    {
        // The home comes from the password database entry of the real user id, whatever HOME
        // holds.
        const passwd* account = getpwuid(getuid());
        if (account == nullptr || account->pw_dir == nullptr)
        {
            seen = "the account has no entry in the password database";
            return false;
        }
        return HomeHoldsFolderSettings(account->pw_dir, seen);
    }
    }
    seen = "a reason the helper does not know";
    return false;
}
