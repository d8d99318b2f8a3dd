#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

// The program beside the game that draws a message box.
inline constexpr const char* MessageBoxProgramName = "duskvane-message-box";

// What a box shows, readable by other X clients (assistive tools, the tests): the box window's
// title is the caption, and this UTF-8 property of the window holds the message.
inline constexpr const char* MessageBoxTextProperty = "_DUSKVANE_MESSAGE_TEXT";

// The game's process id, handed to the box program so that a box never outlives the game.
inline constexpr const char* MessageBoxOwnerVariable = "DUSKVANE_MESSAGE_BOX_OWNER";

// The game window's X id (in decimal), handed to the box program so that the box belongs to that
// window: it is transient for it and modal, which a window manager keeps above it, and it puts
// itself back in front of it while it is open. Not set while the game has no window.
inline constexpr const char* MessageBoxOwnerWindowVariable = "DUSKVANE_MESSAGE_BOX_OWNER_WINDOW";

// Where a box puts its OK button: the bottom right corner, MessageBoxMargin in from both edges.
inline constexpr int MessageBoxMargin = 16;
inline constexpr int MessageBoxButtonWidth = 88;
inline constexpr int MessageBoxButtonHeight = 30;

// The most bytes of a message a box is handed (it shows fewer: MessageBoxWindow::MostLines). The
// box program takes its text on the command line, where one argument may hold at most 128 KiB.
inline constexpr std::size_t MostMessageBoxTextBytes = 16384;

// The longest word a box is handed whole; a longer one keeps its first ShortenedWordCharacters.
inline constexpr std::size_t MostMessageBoxWordCharacters = 200;
inline constexpr std::size_t ShortenedWordCharacters = 80;

// The message as a box is handed it: lines whole (the box wraps them between words), every word
// longer than MostMessageBoxWordCharacters shortened to its first characters, "…" and its length
// in characters; then the whole cut to MostMessageBoxTextBytes with a last line saying the whole
// text is on stderr. Cuts fall between characters. A message of ordinary words stays as it is.
std::string TextABoxCanShow(const std::string& message);

// Holds back a little address space (no memory) for the boxes: when memory has run out, the box
// that says so could not start its program. ShowMessageBoxWith lets it go for the box and takes
// it again afterwards. Call once at start. The room is held whether memory is limited or not;
// only under a limit does the address space it takes matter.
void HoldRoomForMessageBoxes();

// A modal message box where a display exists, and always one line on stderr. The box is drawn by
// MessageBoxProgramName from the running program's folder; where that program is missing or
// cannot be started, by the running program itself started afresh under that name when it draws
// boxes (DrawMessageBoxesItselfWhenNeeded), else the line on stderr is all there is.
void ShowMessageBox(const std::string& caption, const std::string& message);

// Runs the given box program (with the text TextABoxCanShow gives) and waits until the box is closed, or until SIGTERM or SIGINT
// asks the game to end, which closes the box at once. The box lives in a process
// started afresh: a process forked from this one, as box libraries do, would inherit the locks
// other threads hold at that moment (a library loading, a locale being read) with no thread
// left to release them, and wait forever. Returns whether the program ran and ended cleanly.
bool ShowMessageBoxWith(const std::filesystem::path& boxProgram, const std::string& caption,
                        const std::string& message);

// The window the boxes belong to, by its X id (see MessageBoxOwnerWindowVariable); 0 for none.
// The window layer names the game window once it is made, and none once it is gone.
void SetMessageBoxOwnerWindow(unsigned long window);

// Whether a program started under this name (its argv[0]) is to draw one box and end
// (RunMessageBoxProgram in MessageBoxProgram.h): the name's last part is MessageBoxProgramName.
bool StartedAsMessageBoxProgram(const char* programName);

// For a program that draws a box itself when started under MessageBoxProgramName (its main asks
// StartedAsMessageBoxProgram first): from now on, where the box program beside it is missing or
// cannot be started, ShowMessageBox starts this program afresh under that name instead, so that
// the box still shows. Says once on stderr when the box program is missing or cannot be run.
// Call once at start.
void DrawMessageBoxesItselfWhenNeeded();
