/*
 * Picks the client size a window opens at. A stored size outside the sane range becomes 1920 by
 * 1080. A size that fits the work area less the frame is kept. One that does not fit shrinks to
 * the widest 16:9 area that fits, or to the room itself when that area would fall below the
 * smallest size.
 */
#include "engine/platform/WindowFit.h"

#include <algorithm>

namespace
{
constexpr int ReferenceWidth = 1920;
constexpr int ReferenceHeight = 1080;

bool Sane(int width, int height)
{
    return width >= SmallestWindowWidth && height >= SmallestWindowHeight && width <= LargestWindowSide &&
           height <= LargestWindowSide;
}

// The largest 16:9 size within the room, in whole pixels.
ClientSize WidestSixteenByNine(int roomWidth, int roomHeight)
{
    const long long byHeight = static_cast<long long>(roomHeight) * 16 / 9;
    const int width = static_cast<int>(std::min<long long>(roomWidth, byHeight));
    return {width, static_cast<int>(static_cast<long long>(width) * 9 / 16)};
}
}

ClientSize FitWindowToWorkArea(int storedWidth, int storedHeight, DesktopArea monitor, DesktopArea workArea,
                               WindowFrame frame)
{
    ClientSize wanted = Sane(storedWidth, storedHeight) ? ClientSize{storedWidth, storedHeight}
                                                        : ClientSize{ReferenceWidth, ReferenceHeight};
    const DesktopArea& area = workArea.width > 0 && workArea.height > 0 ? workArea : monitor;
    if (area.width <= 0 || area.height <= 0)
        return wanted;
    // Negative frame sides count as zero, and the room is at least one pixel each way.
    const int roomWidth = std::max(1, area.width - std::max(0, frame.left) - std::max(0, frame.right));
    const int roomHeight = std::max(1, area.height - std::max(0, frame.top) - std::max(0, frame.bottom));
    if (wanted.width <= roomWidth && wanted.height <= roomHeight)
        return wanted;
    // For a 1366 by 768 work area with a 30-pixel top frame, the room is 1366 by 738; 738 x 16 / 9
    // = 1312, so 1920 by 1080 becomes 1312 by 738.
    const ClientSize shrunk = WidestSixteenByNine(roomWidth, roomHeight);
    if (shrunk.width >= SmallestWindowWidth && shrunk.height >= SmallestWindowHeight)
        return shrunk;
    return {std::min(wanted.width, roomWidth), std::min(wanted.height, roomHeight)};
}
