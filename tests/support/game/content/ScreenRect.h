#pragma once

// An axis-aligned box of the 1920 by 1080 reference view, y up.
struct ScreenRect
{
    float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;

    float Area() const { return (right - left) * (top - bottom); }
    bool Contains(float x, float y) const { return x >= left && x <= right && y >= bottom && y <= top; }
    // True when `inner` lies within this box shrunk by `margin` on every side.
    bool Holds(const ScreenRect& inner, float margin) const
    {
        return inner.left >= left + margin && inner.right <= right - margin && inner.bottom >= bottom + margin &&
               inner.top <= top - margin;
    }
    ScreenRect Moved(float x, float y) const { return {left + x, bottom + y, right + x, top + y}; }
};
