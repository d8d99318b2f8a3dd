/*
 * Starts xmessage on the virtual screen, waits for its window titled "Another program" to be
 * mapped, can give it the focus through xdotool, and kills it on End.
 */
#include "support/AnotherProgram.h"

#include "support/GameOnScreen.h"
#include "support/GamePatience.h"

#include <string>
// Xlib's macros come after every other header.
#include "support/MessageBoxProbe.h"

AnotherProgram::AnotherProgram(const VirtualScreen& screen, _XDisplay* display)
    : screen(screen),
      program(screen.StartProgram({"xmessage", "-geometry", "+0+0", "-title", "Another program", "hello"}))
{
    // The lambda stores the found id in window; if the patience runs out it stays 0.
    WaitFor([&] { return (window = MappedWindowNamed(display, "Another program")) != 0; }, Patience);
}

bool AnotherProgram::TakeTheFocus() const
{
    return window != 0 && screen.RunTool({"xdotool", "windowfocus", "--sync", std::to_string(window)});
}

void AnotherProgram::End()
{
    program->Kill();
}
