/*
 * Inspects the windows of other X clients from the test's own connection and acts on them as a
 * user would. TopLevelWindows and TopLevelAndFramedWindows list candidate windows, which
 * MappedWindowNamed, WindowOf and MessageBoxesShown filter by title, _NET_WM_PID and a published
 * text property. ParentOf then ties each box's process to its owner through /proc. RequestClose,
 * PressKey and ClickOk send synthetic events and flush them at once, and AnswerMessageBoxesUntil
 * repeats listing and closing every 50 ms. Buffers handed out by Xlib are freed with XFree before
 * each function returns.
 */
#include "support/MessageBoxProbe.h"
#include "engine/os/messagebox/MessageBox.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace
{
// A property's bytes when it has the given type, else empty.
std::string PropertyText(Display* display, Window window, const char* name, Atom type)
{
    // Passing False creates the atom if it does not exist yet, so an unknown name simply yields a
    // property that no window has.
    const Atom property = XInternAtom(display, name, False);
    Atom actualType = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string text;
    // The length is counted in 32-bit units, so up to 4 MiB are read; False leaves the property in
    // place.
    if (XGetWindowProperty(display, window, property, 0, 1 << 20, False, type, &actualType, &format, &items, &after,
                           &data) == Success &&
        data != nullptr)
    {
        // When the type differs, Xlib reports the actual type and no items but can still hand back
        // a buffer, so the free below runs either way.
        if (actualType == type && format == 8)
            text.assign(reinterpret_cast<const char*>(data), items);
        XFree(data);
    }
    return text;
}

bool HasProperty(Display* display, Window window, const char* name)
{
    const Atom property = XInternAtom(display, name, False);
    int count = 0;
    // XListProperties returns null with a count of 0 when the window has no properties or is gone;
    // the loop then never runs.
    Atom* properties = XListProperties(display, window, &count);
    bool found = false;
    for (int i = 0; i < count && !found; ++i)
        found = properties[i] == property;
    if (properties != nullptr)
        XFree(properties);
    return found;
}

// Where a point of the window lies on the root window.
void RootPosition(Display* display, Window window, int x, int y, int& rootX, int& rootY)
{
    Window child = 0;
    // The child under the point is a required output that is never used.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
}
}

DisplayConnection::DisplayConnection()
{
    // XSetErrorHandler is process-wide. Returning 0 ignores errors such as BadWindow from boxes
    // that vanish mid-query, so a failing request only leaves its outputs unset.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    // A null name makes Xlib read DISPLAY, which OwnScreenTest sets to its own screen before this
    // member is built; display stays null when the open fails.
    display = XOpenDisplay(nullptr);
}

DisplayConnection::~DisplayConnection()
{
    if (display != nullptr)
        XCloseDisplay(display);
}

std::string NameOf(Display* display, Window window)
{
    // An empty _NET_WM_NAME counts as absent and falls through to WM_NAME.
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const std::string utf8Name = PropertyText(display, window, "_NET_WM_NAME", utf8);
    if (!utf8Name.empty())
        return utf8Name;
    // WM_NAME as a text property (STRING, COMPOUND_TEXT or UTF8_STRING, which XFetchName skips).
    XTextProperty property{};
    if (XGetWMName(display, window, &property) == 0 || property.value == nullptr)
        return "";
    std::string text;
    char** list = nullptr;
    int count = 0;
    // The conversion returns Success, a positive count of unconvertible characters, or a negative
    // error, so ">= Success" keeps partly converted titles.
    if (Xutf8TextPropertyToTextList(display, &property, &list, &count) >= Success && list != nullptr)
    {
        if (count > 0)
            text = list[0];
        XFreeStringList(list);
    }
    XFree(property.value);
    return text;
}

std::vector<Window> TopLevelWindows(Display* display)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> windows;
    // A failed query leaves the list empty; the server gives the children in stacking order from
    // the bottom.
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0)
        windows.assign(children, children + count);
    if (children != nullptr)
        XFree(children);
    return windows;
}

// The top-level windows and, where a window manager frames them, the windows inside the frames.
static std::vector<Window> TopLevelAndFramedWindows(Display* display)
{
    std::vector<Window> windows;
    for (Window top : TopLevelWindows(display))
    {
        // Each top-level window comes before its own children, and only one level down is
        // searched, which is where a reparenting window manager puts the client.
        windows.push_back(top);
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, top, &root, &parent, &children, &count) != 0 && children != nullptr)
            windows.insert(windows.end(), children, children + count);
        if (children != nullptr)
            XFree(children);
    }
    return windows;
}

bool IsMapped(Display* display, Window window)
{
    XWindowAttributes attributes{};
    // IsViewable needs the window and all its ancestors mapped; a gone window fails the query and
    // counts as unmapped.
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

pid_t ProcessOf(Display* display, Window window)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    pid_t pid = 0;
    // Format-32 items reach the client as longs, hence the read through unsigned long below.
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) ==
            Success &&
        data != nullptr)
    {
        // A missing property or one that is not CARDINAL gives 0 items and so pid 0.
        if (items == 1)
            pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
    }
    return pid;
}

Window MappedWindowNamed(Display* display, const std::string& title)
{
    for (Window window : TopLevelAndFramedWindows(display))
        if (IsMapped(display, window) && NameOf(display, window) == title)
            return window;
    return 0;
}

Window WindowOf(Display* display, pid_t process, const std::string& title)
{
    for (Window window : TopLevelAndFramedWindows(display))
        if (ProcessOf(display, window) == process && NameOf(display, window) == title)
            return window;
    return 0;
}

std::vector<std::string> WindowStates(Display* display, Window window)
{
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<std::string> names;
    // At most 64 atoms are read, each held in an Atom-sized slot as Xlib stores format-32 data.
    if (XGetWindowProperty(display, window, state, 0, 64, False, XA_ATOM, &type, &format, &items, &after, &data) ==
            Success &&
        data != nullptr)
    {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < items; ++i)
            if (char* name = XGetAtomName(display, atoms[i]))
            {
                names.emplace_back(name);
                XFree(name);
            }
        XFree(data);
    }
    return names;
}

Window FocusedWindow(Display* display)
{
    Window focus = 0;
    int revertTo = 0;
    XGetInputFocus(display, &focus, &revertTo);
    return focus;
}

// The window's ancestor just below the root: the window itself, or a window manager's frame; 0
// when it is gone.
static Window TopLevelOf(Display* display, Window window)
{
    // Climbs parent by parent until the next step would be the root.
    for (;;)
    {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
            return 0;
        if (children != nullptr)
            XFree(children);
        // The root's own parent is 0, so the root itself is returned unchanged.
        if (parent == root || parent == 0)
            return window;
        window = parent;
    }
}

bool StackedAbove(Display* display, Window upper, Window lower)
{
    const Window upperTop = TopLevelOf(display, upper);
    const Window lowerTop = TopLevelOf(display, lower);
    // The root's children come from the bottom of the stack to its top.
    int upperAt = -1;
    int lowerAt = -1;
    const std::vector<Window> stack = TopLevelWindows(display);
    for (int i = 0; i < static_cast<int>(stack.size()); ++i)
    {
        if (stack[i] == upperTop)
            upperAt = i;
        if (stack[i] == lowerTop)
            lowerAt = i;
    }
    return upperTop != 0 && lowerTop != 0 && lowerAt >= 0 && upperAt > lowerAt;
}

pid_t ParentOf(pid_t process)
{
    if (process <= 0)
        return 0;
    // An unreadable file leaves the text empty, and the missing ')' then yields 0.
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string text;
    std::getline(stat, text);
    // "pid (name) state parent ...": the name may hold spaces, so read on from its end.
    const std::size_t nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos)
        return 0;
    std::istringstream rest(text.substr(nameEnd + 1));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    // A zombie has already ended, so its box no longer counts as the owner's.
    return state == 'Z' ? 0 : parent;
}

std::vector<ShownMessageBox> MessageBoxesShown(Display* display, pid_t owner)
{
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    std::vector<ShownMessageBox> boxes;
    for (Window window : TopLevelAndFramedWindows(display))
    {
        // The game's boxes publish their text; where the box program could not letter its own
        // box, SDL's plain one stands in, known by its caption.
        const std::string caption = NameOf(display, window);
        const bool published = HasProperty(display, window, MessageBoxTextProperty);
        // Boxes shown by SDL carry no published text, so their text stays empty below.
        if ((!published && caption != "ASSERT ERROR" && caption != "ERROR") || !IsMapped(display, window))
            continue;
        const pid_t program = ProcessOf(display, window);
        // The box runs in a child process of the owner, so the owner must be its parent; a window
        // without _NET_WM_PID gives ParentOf(0), which is 0.
        if (ParentOf(program) == owner)
            boxes.push_back({window, caption, PropertyText(display, window, MessageBoxTextProperty, utf8), program});
    }
    return boxes;
}

void RequestClose(Display* display, Window window)
{
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    // WM_PROTOCOLS with WM_DELETE_WINDOW is the message a window manager sends when its close
    // button is pressed.
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    // NoEventMask delivers the event to the client that created the window.
    XSendEvent(display, window, False, NoEventMask, &close);
    XFlush(display);
}

void PressKey(Display* display, Window window, unsigned long keySym)
{
    // Focus is set first, so the box takes the keys as typed into it; an unmapped keysym gives
    // keycode 0.
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    for (int type : {KeyPress, KeyRelease})
    {
        XEvent key{};
        key.xkey.type = type;
        key.xkey.display = display;
        key.xkey.window = window;
        key.xkey.root = DefaultRootWindow(display);
        key.xkey.time = CurrentTime;
        key.xkey.same_screen = True;
        key.xkey.keycode = XKeysymToKeycode(display, keySym);
        XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &key);
    }
    XFlush(display);
}

void ClickOk(Display* display, Window window)
{
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0)
        return;
    // The OK button sits in the bottom-right corner, inset by the margin. Example: width 400,
    // margin 10 and button width 80 give x = 400 - 10 - 40 = 350.
    const int x = attributes.width - MessageBoxMargin - MessageBoxButtonWidth / 2;
    const int y = attributes.height - MessageBoxMargin - MessageBoxButtonHeight / 2;
    int rootX = 0;
    int rootY = 0;
    RootPosition(display, window, x, y, rootX, rootY);
    // Moving the real pointer keeps pointer queries in line with the synthetic events.
    XWarpPointer(display, 0, DefaultRootWindow(display), 0, 0, 0, 0, rootX, rootY);

    XEvent motion{};
    motion.xmotion.type = MotionNotify;
    motion.xmotion.display = display;
    motion.xmotion.window = window;
    motion.xmotion.root = DefaultRootWindow(display);
    motion.xmotion.x = x;
    motion.xmotion.y = y;
    motion.xmotion.x_root = rootX;
    motion.xmotion.y_root = rootY;
    motion.xmotion.same_screen = True;
    // The motion comes first, so a box that tracks hovering sees the pointer over the button
    // before the press.
    XSendEvent(display, window, True, PointerMotionMask, &motion);
    for (int type : {ButtonPress, ButtonRelease})
    {
        XEvent button{};
        button.xbutton.type = type;
        button.xbutton.display = display;
        button.xbutton.window = window;
        button.xbutton.root = DefaultRootWindow(display);
        button.xbutton.x = x;
        button.xbutton.y = y;
        button.xbutton.x_root = rootX;
        button.xbutton.y_root = rootY;
        button.xbutton.button = Button1;
        // On the release the button counts as still held, as the server reports it.
        button.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        button.xbutton.same_screen = True;
        XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &button);
    }
    XFlush(display);
}

std::vector<ShownMessageBox> AnswerMessageBoxesUntil(Display* display, pid_t owner,
                                                     const std::function<bool()>& ended, int patienceSeconds)
{
    using namespace std::chrono_literals;
    std::vector<ShownMessageBox> seen;
    std::vector<ShownMessageBox> previous;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(patienceSeconds);
    while (!ended() && std::chrono::steady_clock::now() < deadline)
    {
        const std::vector<ShownMessageBox> shown = MessageBoxesShown(display, owner);
        for (const ShownMessageBox& box : shown)
        {
            bool wasShown = false;
            for (const ShownMessageBox& before : previous)
                wasShown = wasShown || before.SameAs(box);
            if (!wasShown)
                seen.push_back(box);
            // Every box, seen before or not, is asked to close on each look, so one that ignored
            // the request gets another.
            RequestClose(display, box.window);
        }
        previous = shown;
        std::this_thread::sleep_for(50ms);
    }
    return seen;
}
