// Scan-line crossings of a lasso outline and the odd-crossings inside test.
#include "scenecore/LassoOutline.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

constexpr int kNoRow = INT_MIN;

} // namespace

bool LassoOutline::build(const Array<int>& points)
{
    rows.clear();
    const int pointCount = points.count / 2;
    Array<Corner> corners;
    // A point level with the one before it adds no crossing of its own; the
    // first point stands after the last.
    for (int i = 0; i < pointCount; ++i) {
        const int before = corners.isEmpty() ? points[2 * (pointCount - 1) + 1] : corners.lastItem()->y;
        if (points[2 * i + 1] != before)
            corners.append(Corner { points[2 * i], points[2 * i + 1] });
    }
    if (corners.isEmpty())
        return false;

    low = high = corners[0];
    for (const Corner& corner : corners) {
        low.x = std::min(low.x, corner.x);
        low.y = std::min(low.y, corner.y);
        high.x = std::max(high.x, corner.x);
        high.y = std::max(high.y, corner.y);
    }
    low.y = std::max(low.y, 0);
    high.y = std::max(high.y, 0);
    rows.resize(high.y - low.y + 1);

    int lastRowWritten = kNoRow;
    for (int k = 0; k < corners.count; ++k)
        addSegment(corners[k], corners[(k + 1) % corners.count], lastRowWritten);
    addExtremes(corners);
    for (Array<int>& row : rows)
        std::sort(row.begin(), row.end());
    return true;
}

void LassoOutline::addCrossing(int row, int x)
{
    // Rows below the window were cut off with the bounding box.
    if (row >= low.y && row <= high.y)
        rows[row - low.y].append(x);
}

void LassoOutline::addSegment(const Corner& from, const Corner& to, int& lastRowWritten)
{
    const int previousLast = lastRowWritten;
    if (from.y == to.y) {
        if (from.y != previousLast) {
            addCrossing(from.y, from.x);
            lastRowWritten = from.y;
        }
        return;
    }
    const int step = to.y > from.y ? 1 : -1;
    const long long span = std::abs(to.y - from.y);
    const long long dx = to.x - from.x;
    int j = 0;
    for (int row = from.y; row != to.y; row += step, ++j) {
        if (row == previousLast)
            continue;
        addCrossing(row, from.x + static_cast<int>(j * dx / span));
        lastRowWritten = row;
    }
}

void LassoOutline::addExtremes(const Array<Corner>& corners)
{
    // A tip of the outline is met by both of its segments' rows only once,
    // so it counts once more to close it.
    const int n = corners.count;
    for (int k = 0; k < n; ++k) {
        const Corner& before = corners[(k + n - 1) % n];
        const Corner& after = corners[(k + 1) % n];
        const int y = corners[k].y;
        if ((y < before.y && y < after.y) || (y > before.y && y > after.y))
            addCrossing(y, corners[k].x);
    }
}

bool LassoOutline::contains(int x, int y) const
{
    if (rows.isEmpty() || x < low.x || x > high.x || y < low.y || y > high.y)
        return false;
    const Array<int>& row = rows[y - low.y];
    const int* first = std::upper_bound(row.begin(), row.end(), x);
    return first != row.end() && (first - row.begin()) % 2 == 1;
}
