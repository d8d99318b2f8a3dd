/*
 * Opens an Xlib connection to the named display, loads the XTEST client library at run time and
 * looks up its three fake-event calls. Each input method sends its fake events and then waits in
 * Sync until the server has handled them. On any failure the constructor records why in problem
 * and leaves display or fakeMotion null, which is what Ready() checks; the input methods assume
 * Ready() was true.
 */
#include "support/XTestInput.h"

// Xlib's macros (None, Bool, Status) come after every other header.
#include <dlfcn.h>
#include <X11/Xlib.h>

XTestInput::XTestInput(const std::string& displayName)
{
    // The handler returns 0 for every X error, replacing Xlib's default handler, which exits the
    // process; it is process-wide.
    XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
    display = XOpenDisplay(displayName.c_str());
    if (display == nullptr)
    {
        problem = "no connection to " + displayName;
        return;
    }
    // XTEST's client library is loaded by name: only its three calls are needed.
    xtest = dlopen("libXtst.so.6", RTLD_NOW);
    if (xtest == nullptr)
    {
        problem = "libXtst.so.6 is not installed";
        return;
    }
    fakeMotion = reinterpret_cast<decltype(fakeMotion)>(dlsym(xtest, "XTestFakeMotionEvent"));
    fakeButton = reinterpret_cast<decltype(fakeButton)>(dlsym(xtest, "XTestFakeButtonEvent"));
    fakeKey = reinterpret_cast<decltype(fakeKey)>(dlsym(xtest, "XTestFakeKeyEvent"));
    if (fakeMotion == nullptr || fakeButton == nullptr || fakeKey == nullptr)
    {
        // Clearing fakeMotion alone is enough for Ready() to report false.
        fakeMotion = nullptr;
        problem = "libXtst.so.6 lacks the XTEST calls";
    }
}

XTestInput::~XTestInput()
{
    if (display != nullptr)
        XCloseDisplay(display);
    if (xtest != nullptr)
        dlclose(xtest);
}

void XTestInput::Sync()
{
    // XSync flushes the queued requests and waits for the server's reply, so all of them have been
    // processed; False keeps queued events.
    XSync(display, False);
}

void XTestInput::MovePointer(int x, int y)
{
    // Screen -1 means the display's current screen; delay 0 sends the event at once.
    fakeMotion(display, -1, x, y, 0);
    Sync();
}

void XTestInput::Button(unsigned int button, bool down)
{
    fakeButton(display, button, down ? True : False, 0);
    Sync();
}

void XTestInput::Key(unsigned long keySymbol, bool down)
{
    fakeKey(display, XKeysymToKeycode(display, keySymbol), down ? True : False, 0);
    Sync();
}

void XTestInput::ClickAtOnce(unsigned int button)
{
    // Both requests are queued before the single sync, so they reach the server in one flush.
    fakeButton(display, button, True, 0);
    fakeButton(display, button, False, 0);
    Sync();
}

void XTestInput::TapAtOnce(unsigned long keySymbol)
{
    const unsigned int code = XKeysymToKeycode(display, keySymbol);
    fakeKey(display, code, True, 0);
    fakeKey(display, code, False, 0);
    Sync();
}
