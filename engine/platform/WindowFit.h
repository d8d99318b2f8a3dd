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

// The smallest and largest client sizes a stored size may ask for; outside them it is taken as
// damaged and the reference size is asked for instead.
inline constexpr int SmallestWindowWidth = 320;
inline constexpr int SmallestWindowHeight = 180;
inline constexpr int LargestWindowSide = 16384;

// The client size a window opens at for a stored size on this monitor. A size that fits the work
// area with the frame around it is kept as it is. A size that does not fit shrinks to the
// largest 16:9 client area that fits (or to the whole room where even that cannot be 16:9 at the
// smallest size); a zero, negative or absurd size is first replaced by 1920 by 1080. A work area
// without an extent (no window manager publishes one) stands for the whole monitor; without
// either, the size is only made sane.
ClientSize FitWindowToWorkArea(int storedWidth, int storedHeight, DesktopArea monitor, DesktopArea workArea,
                               WindowFrame frame);
