#include "engine/core/Assert.h"
#include "engine/core/LoadingPlace.h"
#include "engine/core/LogConsole.h"
#include "engine/os/seam/Platform.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <new>
#include <system_error>

bool& ErrorFlag()
{
    static bool flag = false;
    return flag;
}

static void ShowOnPlatform(const std::string& caption, const std::string& message)
{
    CurrentPlatform().ShowMessageBox(caption, message);
}

static AssertReporter& CurrentReporter()
{
    static AssertReporter reporter = ShowOnPlatform;
    return reporter;
}

void SetAssertReporter(AssertReporter reporter)
{
    CurrentReporter() = std::move(reporter);
}

void ResetAssertReporter()
{
    CurrentReporter() = ShowOnPlatform;
}

void ReportToUser(const std::string& caption, const std::string& message)
{
    if (CurrentReporter())
        CurrentReporter()(caption, message);
}

std::string BoxText(const std::string& message, const std::string& detail)
{
    return detail.empty() ? message : message + "\n" + detail;
}

// A thread the system would not start for want of memory or of threads: std::thread and
// std::async report it as EAGAIN (or ENOMEM). Other system errors (a file, a lock) are not
// memory, whatever their number.
static bool ThreadsRanOut(const std::exception& error)
{
    const auto* system = dynamic_cast<const std::system_error*>(&error);
    if (system == nullptr || dynamic_cast<const std::filesystem::filesystem_error*>(&error) != nullptr)
        return false;
    const std::error_code& code = system->code();
    if (code.category() != std::generic_category() && code.category() != std::system_category())
        return false;
    return code.value() == EAGAIN || code.value() == ENOMEM;
}

std::string BoxText(const std::exception& error)
{
    if (const auto* assertion = dynamic_cast<const AssertError*>(&error))
        return BoxText(assertion->what(), assertion->Detail());
    // Not the engine's own error: its text alone ("std::bad_alloc") would say nothing of where.
    const std::string place = LoadingPlace::WhereLoadingStopped();
    const bool threads = ThreadsRanOut(error);
    if (threads || dynamic_cast<const std::bad_alloc*>(&error) != nullptr)
    {
        std::string text = place.empty() ? "OUT OF MEMORY\nThe game ran out of memory."
                                         : "OUT OF MEMORY\nThe game ran out of memory while loading " + place + ".";
        if (threads)
            text += "\nThe system could not start a thread: " + std::string(error.what());
        return text;
    }
    return place.empty() ? std::string(error.what())
                         : BoxText(error.what(), "The error came while loading " + place + ".");
}

namespace
{
// Made at start, while memory is plentiful: telling that it ran out needs none of it later.
const std::string EndingCaption = "ERROR";
const std::string OutOfMemoryText = "OUT OF MEMORY\nThe game ran out of memory.";
}

void ReportEndingError(const std::exception& error) noexcept
{
    const std::string* text = &OutOfMemoryText;
    std::string composed;
    try
    {
        composed = BoxText(error);
        text = &composed;
    }
    catch (...)
    {
        // The words could not be put together: memory ran out while the game was ending.
    }
    try
    {
        ReportToUser(EndingCaption, *text);
    }
    catch (...)
    {
        std::fprintf(stderr, "%s: %s\n", EndingCaption.c_str(), text->c_str());
        std::fflush(stderr);
    }
    try
    {
        Log(error.what());
    }
    catch (...)
    {
        // The log console only mirrors what the box said.
    }
}

void Assert(const std::string& message)
{
    Assert(message, "");
}

void Assert(const std::string& message, const std::string& detail)
{
    ErrorFlag() = true;
    ReportToUser("ASSERT ERROR", BoxText(message, detail));
    throw AssertError(message, detail);
}

void AssertFail(bool failed, const std::string& message)
{
    if (failed)
        Assert(message);
}

void Log(const std::string& message)
{
    LogConsole* console = LogConsole::Instance();
    if (ErrorFlag() || console == nullptr || !console->enabled)
        return;
    console->AddLog("%s", message.c_str());
}

void ComposeMessage(std::string& out, std::initializer_list<std::string> pieces)
{
    out.clear();
    for (const std::string& piece : pieces)
        out += piece;
}
