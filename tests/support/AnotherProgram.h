#pragma once
#include "support/ChildProcess.h"
#include "support/VirtualScreen.h"

#include <memory>

struct _XDisplay;

// Another program's window on the test's screen, for the focus to go elsewhere than the game:
// xmessage titled "Another program", at the screen's top left. It ends with the object.
class AnotherProgram
{
public:
    // Starts it and waits until its window is mapped (Shown() says whether it was).
    AnotherProgram(const VirtualScreen& screen, _XDisplay* display);

    bool Shown() const { return window != 0; }
    // Gives its window the focus and waits until it has it; whether it did.
    bool TakeTheFocus() const;
    // Ends it: its window goes, and the focus it held with it.
    void End();

private:
    const VirtualScreen& screen;
    std::unique_ptr<ChildProcess> program;
    unsigned long window = 0; // its X id
};
