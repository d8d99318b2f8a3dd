#include "engine/os/messagebox/MessageBoxWindow.h"
#include "engine/os/messagebox/MessageBox.h"

#include <SDL2/SDL_syswm.h>
// After SDL: Xlib's macros would clash with names used above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>
#include <sstream>

namespace
{
constexpr int WidestText = 760;
constexpr int NarrowestBox = 320;
// How far a box sits from another one down and to the right when the screen has no free place.
constexpr int BoxOffset = 36;
// The free space kept between two boxes, and the steps in which places are tried.
constexpr int BoxGap = 8;
constexpr int PlaceStep = 8;
constexpr SDL_Color Background{236, 236, 236, 255};
constexpr SDL_Color Ink{20, 20, 20, 255};
constexpr SDL_Color ButtonFace{250, 250, 250, 255};
constexpr SDL_Color ButtonEdge{90, 90, 90, 255};
// How often an open box looks whether the owner window was raised over it, in turns of its event
// loop.
constexpr int LookAtOwnerEvery = 10;

// A request about a window that is already gone (the box closing while the server still sends
// it events) is no reason to end with failure: Xlib's default answer to any error is exit(1).
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// The box's window as X knows it: the connection SDL drew it through and the window's id.
struct X11Window
{
    Display* display = nullptr;
    ::Window id = 0;
};

// None where SDL does not draw the window through X.
std::optional<X11Window> X11WindowOf(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    return X11Window{info.info.x11.display, info.info.x11.window};
}

Uint32 ColourOn(SDL_Surface* surface, SDL_Color colour)
{
    return SDL_MapRGB(surface->format, colour.r, colour.g, colour.b);
}

std::string Utf8Of(char32_t point)
{
    std::string text;
    if (point < 0x80)
        text += static_cast<char>(point);
    else if (point < 0x800)
        text += {static_cast<char>(0xC0 | (point >> 6)), static_cast<char>(0x80 | (point & 0x3F))};
    else if (point < 0x10000)
        text += {static_cast<char>(0xE0 | (point >> 12)), static_cast<char>(0x80 | ((point >> 6) & 0x3F)),
                 static_cast<char>(0x80 | (point & 0x3F))};
    else
        text += {static_cast<char>(0xF0 | (point >> 18)), static_cast<char>(0x80 | ((point >> 12) & 0x3F)),
                 static_cast<char>(0x80 | ((point >> 6) & 0x3F)), static_cast<char>(0x80 | (point & 0x3F))};
    return text;
}

// Splits one line at spaces so that each piece fits the width; a word wider than the width is
// cut between letters.
void WrapLine(const std::string& line, int width, MessageBoxLettering& lettering, std::vector<std::string>& out)
{
    std::string current;
    std::istringstream words(line);
    std::string word;
    while (words >> word)
    {
        const std::string joined = current.empty() ? word : current + " " + word;
        if (lettering.Width(joined) <= width)
        {
            current = joined;
            continue;
        }
        if (!current.empty())
            out.push_back(current);
        current.clear();
        for (char32_t point : MessageBoxLettering::CodePoints(word))
        {
            const std::string letter = Utf8Of(point);
            if (!current.empty() && lettering.Width(current + letter) > width)
            {
                out.push_back(current);
                current.clear();
            }
            current += letter;
        }
    }
    out.push_back(current);
}
}

MessageBoxWindow::MessageBoxWindow(std::string caption, std::string message, MessageBoxLettering& lettering,
                                   unsigned long ownerWindow)
    : caption(std::move(caption)), message(std::move(message)), lettering(lettering), ownerWindow(ownerWindow)
{
}

MessageBoxWindow::~MessageBoxWindow()
{
    if (window != nullptr)
        SDL_DestroyWindow(window);
    SDL_Quit();
}

std::vector<std::string> MessageBoxWindow::LinesToShow(const std::string& message, int width,
                                                       MessageBoxLettering& lettering)
{
    std::vector<std::string> lines;
    std::istringstream text(message);
    std::string line;
    while (std::getline(text, line))
        WrapLine(line, width, lettering, lines);
    if (static_cast<int>(lines.size()) > MostLines)
    {
        lines.resize(MostLines - 1);
        lines.push_back("(more on the standard error output)");
    }
    return lines;
}

bool MessageBoxWindow::Run()
{
    if (!Open())
        return false;
    // Polled: SDL's waiting wakes itself through a message to the window from a second
    // connection, which can reach the window after it is gone and end the program with an X
    // error, so that a box the user closed would report failure.
    const Uint32 pause = 10;
    for (int turn = 0;; ++turn)
    {
        if (turn % LookAtOwnerEvery == 0)
            KeepAboveOwner();
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0)
        {
            if (Closes(event))
                return true;
        }
        SDL_Delay(pause);
    }
}

bool MessageBoxWindow::Open()
{
    // The game ends a box with a signal; SDL would turn it into a quit event instead.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Drawn into plain memory: an accelerated surface would bring up OpenGL for a few letters
    // and make the window anew, without the text published on it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The game shows boxes only on an X display; without one SDL would settle for a driver that
    // shows nothing, and the box would wait for a user who cannot see it.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // A click on OK closes the box even when that click is what gives the box the focus.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return false;
    XSetErrorHandler(IgnoreXError);
    lines = LinesToShow(message, WidestText, lettering);
    int widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, lettering.Width(line));
    width = std::max(NarrowestBox, widest + 2 * MessageBoxMargin);
    height = MessageBoxMargin + static_cast<int>(lines.size()) * lettering.LineHeight() + MessageBoxMargin +
             MessageBoxButtonHeight + MessageBoxMargin;
    window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_HIDDEN);
    if (window == nullptr)
        return false;
    if (SDL_GetWindowSurface(window) == nullptr)
        return false;
    // Readable before the window is mapped, so whoever sees the box can read it.
    PublishText();
    BelongToOwner();
    PlaceApartFromOtherBoxes();
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    Draw();
    return true;
}

void MessageBoxWindow::PlaceApartFromOtherBoxes()
{
    const std::optional<X11Window> x11 = X11WindowOf(window);
    if (!x11)
        return;
    Display* display = x11->display;
    const ::Window own = x11->id;
    const Atom property = XInternAtom(display, MessageBoxTextProperty, False);
    const ::Window root = DefaultRootWindow(display);
    // Where every other box (of this game or another) lies on the screen. A window manager puts
    // each box inside a frame of its own: the frames' children are looked at too.
    std::vector<SDL_Rect> others;
    const auto note = [&](::Window candidate) {
        if (candidate == own)
            return;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, candidate, property, 0, 0, False, AnyPropertyType, &type, &format, &items,
                               &after, &data) == Success && data != nullptr)
            XFree(data);
        int x = 0;
        int y = 0;
        ::Window child = 0;
        XWindowAttributes attributes;
        if (type != 0 && XTranslateCoordinates(display, candidate, root, 0, 0, &x, &y, &child) &&
            XGetWindowAttributes(display, candidate, &attributes) != 0)
            others.push_back({x, y, attributes.width, attributes.height});
    };
    ::Window rootReturn = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) == 0)
        return;
    for (unsigned int i = 0; i < count; ++i)
    {
        note(children[i]);
        ::Window frameRoot = 0;
        ::Window frameParent = 0;
        ::Window* inner = nullptr;
        unsigned int innerCount = 0;
        if (XQueryTree(display, children[i], &frameRoot, &frameParent, &inner, &innerCount) != 0)
        {
            for (unsigned int j = 0; j < innerCount; ++j)
                note(inner[j]);
            if (inner != nullptr)
                XFree(inner);
        }
    }
    if (children != nullptr)
        XFree(children);

    SDL_Rect screen{0, 0, width, height};
    SDL_GetDisplayBounds(0, &screen);
    const SDL_Point place = PlaceBeside(others, screen, width, height);
    SDL_SetWindowPosition(window, place.x, place.y);
}

SDL_Point MessageBoxWindow::PlaceBeside(const std::vector<SDL_Rect>& others, const SDL_Rect& screen, int width,
                                        int height)
{
    const int centreX = screen.x + (screen.w - width) / 2;
    const int centreY = screen.y + (screen.h - height) / 2;
    const auto overlaps = [&](int x, int y) {
        // A small gap all round, so that no edge of one box hides a letter of another.
        const SDL_Rect mine{x - BoxGap, y - BoxGap, width + 2 * BoxGap, height + 2 * BoxGap};
        return std::any_of(others.begin(), others.end(),
                           [&](const SDL_Rect& other) { return SDL_HasIntersection(&mine, &other) == SDL_TRUE; });
    };
    // The place on the screen nearest its centre that covers no other box, its text or its OK:
    // the places tried step outwards from the centre in rings.
    const int reach = std::max(screen.w, screen.h);
    for (int ring = 0; ring <= reach; ring += PlaceStep)
    {
        std::optional<SDL_Point> best;
        long bestDistance = 0;
        const auto consider = [&](int dx, int dy) {
            const int x = centreX + dx;
            const int y = centreY + dy;
            if (x < screen.x || y < screen.y || x + width > screen.x + screen.w || y + height > screen.y + screen.h)
                return;
            const long distance = static_cast<long>(dx) * dx + static_cast<long>(dy) * dy;
            if ((best && distance >= bestDistance) || overlaps(x, y))
                return;
            best = SDL_Point{x, y};
            bestDistance = distance;
        };
        // The ring's top and bottom rows, then its sides.
        for (int d = -ring; d <= ring; d += PlaceStep)
        {
            consider(d, -ring);
            consider(d, ring);
        }
        for (int d = -ring + PlaceStep; d < ring; d += PlaceStep)
        {
            consider(-ring, d);
            consider(ring, d);
        }
        if (best)
            return *best;
    }
    // The screen is full of boxes: down the diagonal from the centre, so that each shows a corner.
    for (int step = 0; step < 64; ++step)
    {
        const int x = std::max(screen.x, std::min(centreX + step * BoxOffset, screen.x + screen.w - width));
        const int y = std::max(screen.y, std::min(centreY + step * BoxOffset, screen.y + screen.h - height));
        const bool taken = std::any_of(others.begin(), others.end(), [&](const SDL_Rect& other) {
            return std::abs(other.x - x) < BoxOffset / 2 && std::abs(other.y - y) < BoxOffset / 2;
        });
        if (!taken)
            return {x, y};
    }
    return {centreX, centreY};
}

void MessageBoxWindow::PublishText()
{
    const std::optional<X11Window> x11 = X11WindowOf(window);
    if (!x11)
        return;
    Display* display = x11->display;
    const Atom property = XInternAtom(display, MessageBoxTextProperty, False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, x11->id, property, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(message.data()), static_cast<int>(message.size()));
    XFlush(display);
}

void MessageBoxWindow::BelongToOwner()
{
    const std::optional<X11Window> x11 = X11WindowOf(window);
    if (ownerWindow == 0 || !x11)
        return;
    Display* display = x11->display;
    XWindowAttributes attributes;
    // A window that is gone (its game ended meanwhile), or never was one: the box stands alone.
    if (XGetWindowAttributes(display, ownerWindow, &attributes) == 0)
    {
        ownerWindow = 0;
        return;
    }
    const ::Window own = x11->id;
    XSetTransientForHint(display, own, ownerWindow);
    // Set before the window is mapped, as a window manager reads it then.
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom modal = XInternAtom(display, "_NET_WM_STATE_MODAL", False);
    XChangeProperty(display, own, state, XA_ATOM, 32, PropModeAppend, reinterpret_cast<const unsigned char*>(&modal),
                    1);
    XFlush(display);
}

namespace
{
// The window's ancestor just below the root: the window itself, or the frame a window manager put
// it in; 0 when it is gone.
::Window TopLevelOf(Display* display, ::Window window)
{
    for (;;)
    {
        ::Window root = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
            return 0;
        if (children != nullptr)
            XFree(children);
        if (parent == root || parent == 0)
            return window;
        window = parent;
    }
}
}

void MessageBoxWindow::KeepAboveOwner()
{
    const std::optional<X11Window> x11 = X11WindowOf(window);
    if (ownerWindow == 0 || !x11)
        return;
    Display* display = x11->display;
    const ::Window own = x11->id;
    const ::Window boxTop = TopLevelOf(display, own);
    const ::Window ownerTop = TopLevelOf(display, ownerWindow);
    if (boxTop == 0 || ownerTop == 0 || boxTop == ownerTop)
        return;
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return;
    // The server lists the root's children from the bottom of the stack to its top.
    bool boxSeen = false;
    bool ownerAbove = false;
    for (unsigned int i = 0; i < count; ++i)
    {
        if (children[i] == boxTop)
            boxSeen = true;
        else if (children[i] == ownerTop && boxSeen)
            ownerAbove = true;
    }
    if (children != nullptr)
        XFree(children);
    if (!ownerAbove)
        return;
    // A window manager is asked (it may keep its own order); without one the box simply rises.
    XRaiseWindow(display, own);
    XFlush(display);
}

void MessageBoxWindow::Draw()
{
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr)
        return;
    SDL_FillRect(surface, nullptr, ColourOn(surface, Background));
    int y = MessageBoxMargin;
    for (const std::string& line : lines)
    {
        lettering.Draw(surface, MessageBoxMargin, y, line, Ink);
        y += lettering.LineHeight();
    }
    const SDL_Rect edge{width - MessageBoxMargin - MessageBoxButtonWidth,
                        height - MessageBoxMargin - MessageBoxButtonHeight, MessageBoxButtonWidth,
                        MessageBoxButtonHeight};
    const SDL_Rect face{edge.x + 1, edge.y + 1, edge.w - 2, edge.h - 2};
    SDL_FillRect(surface, &edge, ColourOn(surface, ButtonEdge));
    SDL_FillRect(surface, &face, ColourOn(surface, ButtonFace));
    const int labelWidth = lettering.Width("OK");
    lettering.Draw(surface, edge.x + (edge.w - labelWidth) / 2, edge.y + (edge.h - lettering.LineHeight()) / 2, "OK",
                   Ink);
    SDL_UpdateWindowSurface(window);
}

bool MessageBoxWindow::OnOkButton(int x, int y) const
{
    const int left = width - MessageBoxMargin - MessageBoxButtonWidth;
    const int top = height - MessageBoxMargin - MessageBoxButtonHeight;
    return x >= left && x < left + MessageBoxButtonWidth && y >= top && y < top + MessageBoxButtonHeight;
}

bool MessageBoxWindow::Closes(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_QUIT:
        return true;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            return true;
        if (event.window.event == SDL_WINDOWEVENT_SHOWN && !focused)
        {
            // Nobody else hands out the focus on a bare X server: Return and Escape need it.
            focused = true;
            SDL_SetWindowInputFocus(window);
        }
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN)
            Draw();
        return false;
    case SDL_KEYDOWN:
        return event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER ||
               event.key.keysym.sym == SDLK_ESCAPE;
    case SDL_MOUSEBUTTONDOWN:
        pressedOnOk = event.button.button == SDL_BUTTON_LEFT && OnOkButton(event.button.x, event.button.y);
        return false;
    case SDL_MOUSEBUTTONUP:
        // As with any button, letting go elsewhere takes the press back.
        return event.button.button == SDL_BUTTON_LEFT && pressedOnOk && OnOkButton(event.button.x, event.button.y);
    default:
        return false;
    }
}
