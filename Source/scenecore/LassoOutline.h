// A lasso drawn in window pixels, turned into one sorted list of outline
// crossings per pixel row, so that testing a point costs one binary search.
#pragma once

#include "core/Array.h"

class LassoOutline {
public:
    // From x, y pairs, the last point joining the first. Points on the row
    // of the point kept before them are dropped first; answers false, and
    // holds no rows, when no point remains (no points, or all on one row).
    bool build(const Array<int>& points);
    // Inside when the crossing count left of or at x on the point's row is
    // odd. Points outside the bounding box are outside.
    bool contains(int x, int y) const;

    int minX() const { return low.x; }
    int minY() const { return low.y; }
    int maxX() const { return high.x; }
    int maxY() const { return high.y; }

private:
    struct Corner {
        int x = 0;
        int y = 0;
    };
    void addCrossing(int row, int x);
    // The rows a segment passes, its end row left to the next segment.
    void addSegment(const Corner& from, const Corner& to, int& lastRowWritten);
    void addExtremes(const Array<Corner>& corners);

    Corner low;
    Corner high;
    // Row r holds the crossings of pixel row minY + r, ascending.
    Array<Array<int>> rows;
};
