#include "engine/os/messagebox/MessageBoxFallback.h"
#include "engine/os/messagebox/MessageBox.h"

#include <SDL2/SDL.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <set>
#include <string>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>
#include <vector>
// After SDL: Xlib's macros would clash with names used above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace
{
// How long the watcher looks for the box and asks for its focus, how often it looks, how long it
// leaves a window manager to hand the focus over before it asks again, and how long the box must
// have held the focus before the watcher leaves it (a window manager settling a new window may
// move the focus once more just after handing it over).
constexpr auto WatchAtMost = std::chrono::seconds(60);
constexpr auto LookEvery = std::chrono::milliseconds(10);
constexpr auto AskAgainAfter = std::chrono::milliseconds(250);
constexpr auto HeldFor = std::chrono::milliseconds(500);

// Held while the watcher talks to the X server, and taken around SDL's fork: the process SDL forks
// never starts with a lock of Xlib's that the watcher held at that moment (and nobody would let go).
std::mutex& TalkingToX()
{
    static std::mutex talking;
    return talking;
}

pid_t boxProgram = 0;

void BeforeFork()
{
    TalkingToX().lock();
}

void AfterForkInParent()
{
    TalkingToX().unlock();
}

// SDL's box process ends with this program, as this program ends with the game.
void AfterForkInChild()
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != boxProgram)
        _exit(1);
}

// A request about a window that is already gone (the box closed meanwhile) is no reason to end:
// Xlib's default answer to any error is exit(1).
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

std::vector<Window> ChildrenOf(Display* display, Window parent)
{
    std::vector<Window> children;
    Window root = 0;
    Window up = 0;
    Window* list = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &up, &list, &count) != 0 && list != nullptr)
        children.assign(list, list + count);
    if (list != nullptr)
        XFree(list);
    return children;
}

// The screen's top-level windows and, where a window manager frames them, the windows inside
// the frames.
std::set<Window> ShownWindows(Display* display)
{
    std::set<Window> windows;
    for (Window top : ChildrenOf(display, DefaultRootWindow(display)))
    {
        windows.insert(top);
        for (Window inner : ChildrenOf(display, top))
            windows.insert(inner);
    }
    return windows;
}

// The property's bytes where it holds 8-bit items; empty otherwise. Whether it exists at all.
std::string PropertyText(Display* display, Window window, Atom property, bool& exists)
{
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string text;
    exists = false;
    if (XGetWindowProperty(display, window, property, 0, 4096, False, AnyPropertyType, &type, &format, &items, &after,
                           &data) == Success)
    {
        exists = type != 0;
        if (data != nullptr && format == 8)
            text.assign(reinterpret_cast<const char*>(data), items);
    }
    if (data != nullptr)
        XFree(data);
    return text;
}

class BoxWatcher
{
public:
    BoxWatcher(std::string caption, std::string message) : caption(std::move(caption)), message(std::move(message))
    {
        display = XOpenDisplay(nullptr);
        if (display == nullptr)
            return;
        pidAtom = XInternAtom(display, "_NET_WM_PID", False);
        nameAtom = XInternAtom(display, "_NET_WM_NAME", False);
        textAtom = XInternAtom(display, MessageBoxTextProperty, False);
        utf8Atom = XInternAtom(display, "UTF8_STRING", False);
        activeAtom = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
        // Every window shown before the box asks, so that only a new one can be taken for it.
        before = ShownWindows(display);
        watcher = std::thread([this] { Watch(); });
    }
    ~BoxWatcher()
    {
        done = true;
        if (watcher.joinable())
            watcher.join();
        if (display != nullptr)
            XCloseDisplay(display);
    }
    BoxWatcher(const BoxWatcher&) = delete;
    BoxWatcher& operator=(const BoxWatcher&) = delete;

private:
    void Watch()
    {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point giveUp = Clock::now() + WatchAtMost;
        Clock::time_point nextAsk = Clock::now();
        Window box = 0;
        // When the box last took the focus; the epoch while it does not hold it.
        Clock::time_point focusedSince{};
        while (!done && Clock::now() < giveUp)
        {
            {
                const std::lock_guard<std::mutex> talking(TalkingToX());
                if (box == 0 && (box = FindBox()) != 0)
                    Publish(box);
                if (box != 0 && Focused(box))
                {
                    // Once the box has held the focus a moment, where it goes is the player's
                    // affair.
                    if (focusedSince == Clock::time_point{})
                        focusedSince = Clock::now();
                    if (Clock::now() - focusedSince >= HeldFor)
                        return;
                }
                else
                {
                    focusedSince = Clock::time_point{};
                    if (box != 0 && Clock::now() >= nextAsk && AskForFocus(box))
                        nextAsk = Clock::now() + AskAgainAfter;
                }
            }
            std::this_thread::sleep_for(LookEvery);
        }
    }

    // A window that was not shown before, has the box's caption and names no process: SDL's box.
    Window FindBox()
    {
        for (Window window : ShownWindows(display))
        {
            if (before.count(window) != 0)
                continue;
            bool claimed = false;
            PropertyText(display, window, pidAtom, claimed);
            bool named = false;
            const bool captioned = PropertyText(display, window, nameAtom, named) == caption ||
                                   PropertyText(display, window, XA_WM_NAME, named) == caption;
            if (!claimed && captioned)
                return window;
        }
        return 0;
    }

    // As a lettered box does: its text and its process for whoever reads the screen. The process
    // comes last: whoever finds it may read the text at once.
    void Publish(Window box)
    {
        XChangeProperty(display, box, textAtom, utf8Atom, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(message.data()), static_cast<int>(message.size()));
        XSync(display, False);
        const long process = static_cast<long>(getpid());
        XChangeProperty(display, box, pidAtom, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&process), 1);
        XFlush(display);
    }

    bool Focused(Window box)
    {
        Window focus = 0;
        int revertTo = 0;
        XGetInputFocus(display, &focus, &revertTo);
        return focus == box;
    }

    // Asks once the box is shown: a window manager hands the focus out as asked, and without one
    // the box takes it itself. False while the box is not shown yet.
    bool AskForFocus(Window box)
    {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, box, &attributes) == 0 || attributes.map_state != IsViewable)
            return false;
        XRaiseWindow(display, box);
        XEvent activate{};
        activate.xclient.type = ClientMessage;
        activate.xclient.window = box;
        activate.xclient.message_type = activeAtom;
        activate.xclient.format = 32;
        activate.xclient.data.l[0] = 1; // an application asks
        activate.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &activate);
        XSetInputFocus(display, box, RevertToParent, CurrentTime);
        XSync(display, False);
        return true;
    }

    std::string caption;
    std::string message;
    Display* display = nullptr;
    Atom pidAtom = 0;
    Atom nameAtom = 0;
    Atom textAtom = 0;
    Atom utf8Atom = 0;
    Atom activeAtom = 0;
    std::set<Window> before;
    std::atomic<bool> done{false};
    std::thread watcher;
};
}

bool ShowFallbackBox(const char* caption, const char* message)
{
    // The watcher's connection and SDL's are used side by side.
    XInitThreads();
    XSetErrorHandler(IgnoreXError);
    boxProgram = getpid();
    static const bool followed = pthread_atfork(BeforeFork, AfterForkInParent, AfterForkInChild) == 0;
    static_cast<void>(followed);
    const BoxWatcher watcher(caption, message);
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, message, nullptr) == 0;
}
