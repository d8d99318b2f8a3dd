#include "engine/core/Assert.h"
#include "engine/core/LoadingPlace.h"
#include "engine/core/LogConsole.h"
#include "engine/platform/native/Platform.h"

#include <cstdio>
#include <new>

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

std::string BoxText(const std::exception& error)
{
    if (const auto* assertion = dynamic_cast<const AssertError*>(&error))
        return BoxText(assertion->what(), assertion->Detail());
    // Not the engine's own error: its text alone ("std::bad_alloc") would say nothing of where.
    const std::string place = LoadingPlace::WhereLoadingStopped();
    const bool memory = dynamic_cast<const std::bad_alloc*>(&error) != nullptr;
    if (memory)
        return place.empty() ? "OUT OF MEMORY\nThe game ran out of memory."
                             : "OUT OF MEMORY\nThe game ran out of memory while loading " + place + ".";
    return place.empty() ? std::string(error.what())
                         : BoxText(error.what(), "The error came while loading " + place + ".");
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
