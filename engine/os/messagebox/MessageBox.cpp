#include "engine/os/messagebox/MessageBox.h"
#include "engine/os/seam/CloseSignals.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

extern char** environ;

static fs::path RunningProgramFolder()
{
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : program.parent_path();
}

namespace
{
// Enough for the box program's start (its stack, its arguments) and the text built for it.
constexpr std::size_t BoxRoomBytes = std::size_t{4} << 20;
std::atomic<void*> boxRoom{nullptr};

// Lends the held room to a box: gives it back to the system for the box to use, and takes it
// again once the box is done.
struct BoxRoomLent
{
    const bool held;
    BoxRoomLent() : held(boxRoom.load() != nullptr)
    {
        if (void* room = boxRoom.exchange(nullptr))
            munmap(room, BoxRoomBytes);
    }
    ~BoxRoomLent()
    {
        if (held)
            HoldRoomForMessageBoxes();
    }
    BoxRoomLent(const BoxRoomLent&) = delete;
    BoxRoomLent& operator=(const BoxRoomLent&) = delete;
};
}

void HoldRoomForMessageBoxes()
{
    if (boxRoom.load() != nullptr)
        return;
    void* room = mmap(nullptr, BoxRoomBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED)
        return;
    void* none = nullptr;
    if (!boxRoom.compare_exchange_strong(none, room))
        munmap(room, BoxRoomBytes);
}

namespace
{
// The length of the text cut to at most `most` bytes, backed off to the first byte of a UTF-8
// sequence so that no character is split.
std::size_t CutAt(const std::string& text, std::size_t most)
{
    std::size_t end = std::min(most, text.size());
    while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

bool StartsACharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// The word as a box shows it: whole, or, past MostMessageBoxWordCharacters, its first
// characters, "…" and how many characters it has.
void AppendWord(std::string& shown, const std::string& text, std::size_t begin, std::size_t end)
{
    std::size_t characters = 0;
    std::size_t keptEnd = begin;
    for (std::size_t i = begin; i < end; ++i)
    {
        if (!StartsACharacter(text[i]))
            continue;
        if (characters == ShortenedWordCharacters)
            keptEnd = i;
        ++characters;
    }
    if (characters <= MostMessageBoxWordCharacters)
        shown.append(text, begin, end - begin);
    else
        shown.append(text, begin, keptEnd - begin)
            .append("\xE2\x80\xA6 (")
            .append(std::to_string(characters))
            .append(" characters)");
}
}

std::string TextABoxCanShow(const std::string& message)
{
    // The box wraps the lines itself, between words. Only a word too long to read (a name of
    // 200,000 letters) is shortened: whole, it would take every line the box has, and the lines
    // below it, which name the file, would not be seen.
    std::string shown;
    shown.reserve(std::min(message.size(), MostMessageBoxTextBytes * 2));
    std::size_t at = 0;
    while (at < message.size())
    {
        const char byte = message[at];
        if (byte == ' ' || byte == '\t' || byte == '\n')
        {
            shown += byte;
            ++at;
            continue;
        }
        std::size_t end = message.find_first_of(" \t\n", at);
        if (end == std::string::npos)
            end = message.size();
        AppendWord(shown, message, at, end);
        at = end;
    }
    if (shown.size() <= MostMessageBoxTextBytes)
        return shown;
    const std::string notice = "\n(cut short here: the whole text is on the standard error output)";
    return shown.substr(0, CutAt(shown, MostMessageBoxTextBytes - notice.size())) + notice;
}

namespace
{
// The game's own program, which draws a box when started under MessageBoxProgramName. Named
// through the process's own link, which still reaches the program when its file has been replaced
// or removed since the game started.
constexpr const char* ThisProgram = "/proc/self/exe";

// The game window the boxes belong to; 0 for none.
std::atomic<unsigned long> ownerWindow{0};
// Whether this program draws its boxes itself where the box program cannot be started.
std::atomic<bool> drawsBoxesItself{false};

enum class BoxEnd
{
    NotStarted, // the program is missing, cannot be run, or could not load
    Failed,     // it ran but showed no box, or the game was asked to end meanwhile
    Closed,     // the user closed the box
};

// The exit code of a program whose file ran but could not load (a library missing).
constexpr int CouldNotLoad = 127;

// The program started as `name CAPTION MESSAGE` with the text TextABoxCanShow gives, and waited
// for.
BoxEnd ShowBox(const std::string& program, const std::string& name, const std::string& caption,
               const std::string& message)
{
    if (access(program.c_str(), X_OK) != 0)
        return BoxEnd::NotStarted;
    // A longer text would not fit the command line, and the box would not show at all.
    const std::string shown = TextABoxCanShow(message);
    const std::string title = TextABoxCanShow(caption);
    char* arguments[] = {const_cast<char*>(name.c_str()), const_cast<char*>(title.c_str()),
                         const_cast<char*>(shown.c_str()), nullptr};
    // The box program ends with this process: it is told whose box it is, and which window of
    // this process it belongs to.
    const std::string ownerPrefix = std::string(MessageBoxOwnerVariable) + "=";
    const std::string windowPrefix = std::string(MessageBoxOwnerWindowVariable) + "=";
    const std::string owner = ownerPrefix + std::to_string(getpid());
    const unsigned long window = ownerWindow.load();
    const std::string ownerWindowEntry = windowPrefix + std::to_string(window);
    std::vector<char*> environment;
    for (char** variable = environ; *variable != nullptr; ++variable)
    {
        const std::string_view entry(*variable);
        if (entry.substr(0, ownerPrefix.size()) != ownerPrefix && entry.substr(0, windowPrefix.size()) != windowPrefix)
            environment.push_back(*variable);
    }
    environment.push_back(const_cast<char*>(owner.c_str()));
    if (window != 0)
        environment.push_back(const_cast<char*>(ownerWindowEntry.c_str()));
    environment.push_back(nullptr);
    // posix_spawn only execs in the new process; it takes none of this process's locks.
    pid_t child = -1;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environment.data()) != 0)
        return BoxEnd::NotStarted;
    // Polled rather than blocked on: a close signal arriving just before a blocking wait would
    // leave the game waiting on the box, the very thing the signal asks to end.
    int status = 0;
    const timespec pause{0, 20'000'000};
    for (;;)
    {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child)
            break;
        if (ended == -1 && errno != EINTR)
            return BoxEnd::Failed;
        if (CloseSignalArrived())
        {
            kill(child, SIGKILL);
            while (waitpid(child, &status, 0) == -1 && errno == EINTR)
            {
            }
            return BoxEnd::Failed;
        }
        nanosleep(&pause, nullptr);
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == CouldNotLoad)
        return BoxEnd::NotStarted;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? BoxEnd::Closed : BoxEnd::Failed;
}
}

void ShowMessageBox(const std::string& caption, const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), message.c_str());
    std::fflush(stderr);
    const char* display = std::getenv("DISPLAY");
    // Once the user asked the game to end, no box stands in the way.
    if (display == nullptr || *display == '\0' || CloseSignalArrived())
        return;
    // Finding the box program takes memory too.
    const BoxRoomLent room;
    try
    {
        const fs::path folder = RunningProgramFolder();
        const std::string boxProgram = (folder / MessageBoxProgramName).string();
        if (!folder.empty() && ShowBox(boxProgram, boxProgram, caption, message) != BoxEnd::NotStarted)
            return;
        if (drawsBoxesItself.load())
            ShowBox(ThisProgram, MessageBoxProgramName, caption, message);
    }
    catch (const std::bad_alloc&)
    {
        // Even the lent room was taken (by another thread): the line above has said it.
    }
}

bool ShowMessageBoxWith(const fs::path& boxProgram, const std::string& caption, const std::string& message)
{
    const BoxRoomLent room;
    try
    {
        const std::string program = boxProgram.string();
        return ShowBox(program, program, caption, message) == BoxEnd::Closed;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

void SetMessageBoxOwnerWindow(unsigned long window)
{
    ownerWindow.store(window);
}

bool StartedAsMessageBoxProgram(const char* programName)
{
    return programName != nullptr && fs::path(programName).filename() == MessageBoxProgramName;
}

void DrawMessageBoxesItselfWhenNeeded()
{
    drawsBoxesItself.store(true);
    const fs::path folder = RunningProgramFolder();
    if (folder.empty())
        return;
    const fs::path boxProgram = folder / MessageBoxProgramName;
    if (access(boxProgram.c_str(), X_OK) == 0)
        return;
    const int reason = errno;
    if (reason == ENOENT)
        std::fprintf(stderr, "The message box program %s is missing: the game shows its boxes itself\n",
                     boxProgram.c_str());
    else
        std::fprintf(stderr, "The message box program %s cannot be run (%s): the game shows its boxes itself\n",
                     boxProgram.c_str(), std::strerror(reason));
    std::fflush(stderr);
}
