/*
 * Turns a stored window size into the client rectangle a window opens with. StoredWindowSize
 * replaces a damaged size with 1920 by 1080, UsableStoredSize raises that to the minimum, and
 * FitWindowToWorkArea shrinks it to the work area less the frame. PlaceWindow then centres the
 * framed window on the monitor inside the work area, or covers the monitor for full screen,
 * carrying the stored size through untouched apart from damage.
 */
#include "engine/platform/window/WindowFit.h"

#include <algorithm>

namespace
{
constexpr int ReferenceWidth = 1920;
constexpr int ReferenceHeight = 1080;

bool Sane(int width, int height)
{
    return width >= 1 && height >= 1 && width <= LargestWindowSide && height <= LargestWindowSide;
}

// The largest 16:9 size within the room, in whole pixels.
ClientSize WidestSixteenByNine(int roomWidth, int roomHeight)
{
    // Room 1200 by 700: 700*16/9 is 1244, so width is 1200 and height 1200*9/16 is 675; long long
    // keeps the products from overflowing int.
    const long long byHeight = static_cast<long long>(roomHeight) * 16 / 9;
    const int width = static_cast<int>(std::min<long long>(roomWidth, byHeight));
    return {width, static_cast<int>(static_cast<long long>(width) * 9 / 16)};
}
}

ClientSize StoredWindowSize(int storedWidth, int storedHeight)
{
    if (!Sane(storedWidth, storedHeight))
        return {ReferenceWidth, ReferenceHeight};
    return {storedWidth, storedHeight};
}

ClientSize UsableStoredSize(int storedWidth, int storedHeight)
{
    const ClientSize stored = StoredWindowSize(storedWidth, storedHeight);
    return {std::max(stored.width, MinimumWindowWidth), std::max(stored.height, MinimumWindowHeight)};
}

ClientSize FitWindowToWorkArea(int storedWidth, int storedHeight, DesktopArea monitor, DesktopArea workArea,
                               WindowFrame frame)
{
    const ClientSize wanted = UsableStoredSize(storedWidth, storedHeight);
    const DesktopArea& area = workArea.width > 0 && workArea.height > 0 ? workArea : monitor;
    if (area.width <= 0 || area.height <= 0)
        return wanted;
    const int roomWidth = std::max(1, area.width - std::max(0, frame.left) - std::max(0, frame.right));
    const int roomHeight = std::max(1, area.height - std::max(0, frame.top) - std::max(0, frame.bottom));
    if (wanted.width <= roomWidth && wanted.height <= roomHeight)
        return wanted;
    const ClientSize shrunk = WidestSixteenByNine(roomWidth, roomHeight);
    if (shrunk.width >= SmallestWindowWidth && shrunk.height >= SmallestWindowHeight)
        return shrunk;
    // Room 300 by 170 gives 16:9 at 300 by 168, under the smallest 320 by 180, so each wanted side
    // is only capped at the room instead.
    return {std::min(wanted.width, roomWidth), std::min(wanted.height, roomHeight)};
}

// The start of a span of this length centred on `around`, then moved inside `within` where it can
// be (a span longer than `within` starts with it).
static int CentredInside(int length, int aroundStart, int aroundLength, int withinStart, int withinLength)
{
    // Integer halving: a 1000 span centred on 0 to 1920 starts at 460; the min then max keep it
    // inside `within`, and for a longer span the max wins, starting it at withinStart.
    int start = aroundStart + (aroundLength - length) / 2;
    if (withinLength > 0)
    {
        start = std::min(start, withinStart + withinLength - length);
        start = std::max(start, withinStart);
    }
    return start;
}

WindowPlacement PlaceWindow(int storedWidth, int storedHeight, DesktopArea monitor, DesktopArea workArea,
                            WindowFrame frame, bool fullScreen)
{
    WindowPlacement placement;
    placement.stored = StoredWindowSize(storedWidth, storedHeight);
    // A monitor without a positive extent takes the windowed path even when full screen is asked
    // for.
    if (fullScreen && monitor.width > 0 && monitor.height > 0)
    {
        placement.x = monitor.x;
        placement.y = monitor.y;
        placement.width = monitor.width;
        placement.height = monitor.height;
        return placement;
    }
    const ClientSize client = FitWindowToWorkArea(storedWidth, storedHeight, monitor, workArea, frame);
    placement.width = client.width;
    placement.height = client.height;
    const DesktopArea& work = workArea.width > 0 && workArea.height > 0 ? workArea : monitor;
    const DesktopArea& screen = monitor.width > 0 && monitor.height > 0 ? monitor : work;
    const int left = std::max(0, frame.left);
    const int top = std::max(0, frame.top);
    const int outerWidth = client.width + left + std::max(0, frame.right);
    const int outerHeight = client.height + top + std::max(0, frame.bottom);
    // The centring works on the outer frame; adding the left (and top) frame back gives the client
    // area's corner inside it.
    placement.x = CentredInside(outerWidth, screen.x, screen.width, work.x, work.width) + left;
    placement.y = CentredInside(outerHeight, screen.y, screen.height, work.y, work.height) + top;
    return placement;
}
