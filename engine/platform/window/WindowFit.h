#pragma once

// A rectangle of the desktop in screen coordinates.
struct DesktopArea
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The window manager's decorations around the client area, in screen pixels.
struct WindowFrame
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A window's client area, the size its picture is drawn at.
struct ClientSize
{
    int width = 0;
    int height = 0;
};

// A stored side is a whole number from 1 to this; any other is taken as damaged and the
// reference size is asked for instead.
inline constexpr int LargestWindowSide = 16384;
// No window is made smaller than this (where the work area has the room).
inline constexpr int MinimumWindowWidth = 1024;
inline constexpr int MinimumWindowHeight = 576;
// Where the work area is too small for 16:9 at this size, the window takes the whole room.
inline constexpr int SmallestWindowWidth = 320;
inline constexpr int SmallestWindowHeight = 180;

// A stored size as it stays to be saved: a damaged one (see above) is 1920 by 1080, any other
// is kept as it is.
ClientSize StoredWindowSize(int storedWidth, int storedHeight);
// A stored size as the window may use it: StoredWindowSize with each side at least the minimum.
ClientSize UsableStoredSize(int storedWidth, int storedHeight);

// Where a window's client area goes, in screen coordinates, and the stored windowed size that
// stays to be saved.
struct WindowPlacement
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    ClientSize stored;
};

// The window for a stored size. Full screen: the whole monitor. Windowed: the client size of
// FitWindowToWorkArea, with the frame around it centred on the monitor and moved inside the work
// area where centring would leave it. Either way the stored size stays as it was (only a
// damaged one is replaced): only the player resizing the window changes it.
WindowPlacement PlaceWindow(int storedWidth, int storedHeight, DesktopArea monitor, DesktopArea workArea,
                            WindowFrame frame, bool fullScreen);

// The client size a window opens at for a stored size on this monitor. A size that fits the work
// area with the frame around it is kept as it is. A size that does not fit shrinks to the
// largest 16:9 client area that fits (or to the whole room where even that cannot be 16:9 at the
// smallest size); a zero, negative or absurd size is first replaced by 1920 by 1080, and a small
// one raised to the minimum. A work area
// without an extent (no window manager publishes one) stands for the whole monitor; without
// either, the size is only made sane.
ClientSize FitWindowToWorkArea(int storedWidth, int storedHeight, DesktopArea monitor, DesktopArea workArea,
                               WindowFrame frame);
