#pragma once
// Xlib's macros (None, Bool, Status) break GoogleTest's headers: include this after them.
#include <X11/Xlib.h>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// The game's message boxes as another X client sees them, and the ways a user closes them.
// A box is known only by what it shows now: X hands a closed window's id to the next window,
// so an id says nothing about which box it is.

// One box on the screen.
struct ShownMessageBox
{
    Window window = 0;
    std::string caption;
    std::string text;
    pid_t program = 0; // the box program's process, 0 when the window does not say

    bool SameAs(const ShownMessageBox& other) const
    {
        return caption == other.caption && text == other.text && program == other.program;
    }
};

// The test's own X connection, closed on every way out of the test. The boxes can go away
// between listing them and asking about them; Xlib's default answer to such a request (ending
// this process) is replaced by an empty answer.
struct DisplayConnection
{
    Display* display = nullptr;
    DisplayConnection();
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;
};

// The window's title, whatever encoding it was stored in.
std::string NameOf(Display* display, Window window);
std::vector<Window> TopLevelWindows(Display* display);
bool IsMapped(Display* display, Window window);
// The process that says it owns the window (_NET_WM_PID); 0 when none does.
pid_t ProcessOf(Display* display, Window window);

// The mapped window with that title, at the top level or inside a window manager's frame; 0 when
// none is.
Window MappedWindowNamed(Display* display, const std::string& title);
// The window of that process (_NET_WM_PID) and title, at the top level or inside a window
// manager's frame, mapped or not; 0 when there is none.
Window WindowOf(Display* display, pid_t process, const std::string& title);
// The names of the window's _NET_WM_STATE atoms ("_NET_WM_STATE_FULLSCREEN" and the like).
std::vector<std::string> WindowStates(Display* display, Window window);
// The window that has the input focus (None, or PointerRoot, when no window has it).
Window FocusedWindow(Display* display);
// Whether the server stacks the upper window above the lower one, each taken with the frame a
// window manager put it in; false when either is gone.
bool StackedAbove(Display* display, Window upper, Window lower);

// The parent of a process; 0 when it cannot be read (the process is gone).
pid_t ParentOf(pid_t process);

// Every message box that the owner process started and that is shown now (in a window manager's
// frame or not), in the order the server stacks them (other programs may show boxes on the same
// display).
std::vector<ShownMessageBox> MessageBoxesShown(Display* display, pid_t owner);

// A user's ways of closing a box: the window's close request, a key, a click on OK.
void RequestClose(Display* display, Window window);
void PressKey(Display* display, Window window, unsigned long keySym);
void ClickOk(Display* display, Window window);

// Closes every box the owner shows, as a user would, until `ended` says the owner is done or the
// patience runs out; returns the boxes in the order they appeared. A box that ignores a close
// request gets another one on the next look.
std::vector<ShownMessageBox> AnswerMessageBoxesUntil(Display* display, pid_t owner,
                                                     const std::function<bool()>& ended, int patienceSeconds);
