#include "engine/core/Assert.h"
#include "engine/core/LogConsole.h"
#include "engine/platform/native/Platform.h"

#include <cstdio>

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
    const auto* assertion = dynamic_cast<const AssertError*>(&error);
    return assertion != nullptr ? BoxText(assertion->what(), assertion->Detail()) : std::string(error.what());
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
