#pragma once
#include <string>

struct _XDisplay;

// A player's hands on an X server, through its XTEST extension: the pointer moves, mouse buttons
// and keys go down and up. Every call returns once the server has handled it, so the windows it
// reaches have their events waiting for them.
class XTestInput
{
public:
    // Connects to the display of that name (":N"); Ready() says whether XTEST can be driven.
    explicit XTestInput(const std::string& displayName);
    ~XTestInput();
    XTestInput(const XTestInput&) = delete;
    XTestInput& operator=(const XTestInput&) = delete;

    // False when there is no connection or XTEST is missing; Problem() then says why.
    bool Ready() const { return display != nullptr && fakeMotion != nullptr; }
    const std::string& Problem() const { return problem; }
    // The connection, for reading the screen or the focus; null when there is none.
    _XDisplay* Display() const { return display; }

    // The pointer to the screen pixel (y down).
    void MovePointer(int x, int y);
    // Mouse button 1 left, 2 middle, 3 right.
    void Button(unsigned int button, bool down);
    // A key by X key symbol.
    void Key(unsigned long keySymbol, bool down);
    // A press and its release sent together: the windows receive both at once, as from a
    // touchpad's tap, with no time between them for a program to look at the button.
    void ClickAtOnce(unsigned int button);
    void TapAtOnce(unsigned long keySymbol);

private:
    void Sync();

    std::string problem;
    _XDisplay* display = nullptr;
    void* xtest = nullptr;
    int (*fakeMotion)(_XDisplay*, int, int, int, unsigned long) = nullptr;
    int (*fakeButton)(_XDisplay*, unsigned int, int, unsigned long) = nullptr;
    int (*fakeKey)(_XDisplay*, unsigned int, int, unsigned long) = nullptr;
};
