#pragma once

// A cursor position in whole units (window client pixels or world units).
struct CursorPoint
{
    long x = 0;
    long y = 0;
};
