#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <initializer_list>

// Every unrecoverable error of the engine is an assert: the message is reported (message box
// and stderr by default), ErrorFlag is raised and an AssertError carrying the message is thrown.
// Only the program entry catches it.
//
// The message is the engine's own short text ("JSON ERROR"); an assert that knows more (the
// file, the key, what is wrong) carries that as its detail, which the boxes show below the
// message: a player started from a desktop sees no stderr.
class AssertError : public std::runtime_error
{
public:
    explicit AssertError(const std::string& message, std::string detail = "")
        : std::runtime_error(message), detail(std::move(detail))
    {
    }
    const std::string& Detail() const { return detail; }

private:
    std::string detail;
};

// What a box shows for the message and its detail: the message, then the detail on the next line.
std::string BoxText(const std::string& message, const std::string& detail);
// What the entry's box shows for an exception that ends the game; for one that is not an assert
// (memory running out), where the loading stopped when it came during one (see LoadingPlace.h).
std::string BoxText(const std::exception& error);

// Set by the first assert and never cleared; while it is set, Log writes nothing.
bool& ErrorFlag();

// Shows an assert message to the user. The default shows a message box through the platform
// (CurrentPlatform): where a display exists a box, and always one line on stderr; tests install
// a quiet one.
using AssertReporter = std::function<void(const std::string& caption, const std::string& message)>;
void SetAssertReporter(AssertReporter reporter);
// Back to the default reporter.
void ResetAssertReporter();
void ReportToUser(const std::string& caption, const std::string& message);
// The box for an exception that ends the game (or a step of its shut-down), and the line in the
// log. Never throws: where memory has run out even for the words, the box says only that.
void ReportEndingError(const std::exception& error) noexcept;

[[noreturn]] void Assert(const std::string& message);
// An assert whose box shows the detail below the message; what() stays the message alone.
[[noreturn]] void Assert(const std::string& message, const std::string& detail);
void AssertFail(bool failed, const std::string& message);

// Feeds the in-engine log console when one exists; nothing here creates one.
void Log(const std::string& message);

// Joins text pieces in order with nothing between them.
void ComposeMessage(std::string& out, std::initializer_list<std::string> pieces);
