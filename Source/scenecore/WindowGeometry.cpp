// Fitting a stored main-window geometry to the screen.
#include "scenecore/WindowGeometry.h"

#include <climits>

namespace {

constexpr long long kMinimumSide = 100;

// Settings files may hold any int, so sums and negations run in 64 bits and
// results are brought back into int range.
int toInt(long long value)
{
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

long long magnitude(int value)
{
    const long long wide = value;
    return wide < 0 ? -wide : wide;
}

} // namespace

WindowGeometry fitWindowToScreen(const WindowGeometry& stored, int screenWidth, int screenHeight)
{
    long long x = stored.x;
    long long y = stored.y;
    long long width = magnitude(stored.width);
    long long height = magnitude(stored.height);
    if (x >= screenWidth || y >= screenHeight || x + width <= 0 || y + height <= 0) {
        x = 0;
        y = 0;
    }
    if (x + width > screenWidth)
        width = screenWidth - x;
    if (y + height > screenHeight)
        height = screenHeight - y;
    if (width < kMinimumSide)
        width = kMinimumSide;
    if (height < kMinimumSide)
        height = kMinimumSide;
    return WindowGeometry{toInt(x), toInt(y), toInt(width), toInt(height), stored.maximized};
}
