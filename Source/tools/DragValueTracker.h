// Turns a mouse drag into a whole number: the value follows the axis with
// the largest travel so far, with a dead zone around the start.
#pragma once

class DragValueTracker {
public:
    // pixelsPerUnit is positive; the dead zone is truncated to whole pixels.
    DragValueTracker(float pixelsPerUnit, float deadZone);

    // A new drag from (x, y), following x until y travels further.
    void begin(int x, int y);
    // The value at (x, y): travel along the followed axis (x to the right,
    // y downwards, because y counts from the bottom) beyond the dead zone,
    // in units, truncated towards zero. The followed axis switches only
    // when the other axis reaches a new largest travel; a tie keeps y.
    int valueAt(int x, int y);

    bool followsX() const { return horizontal; }

private:
    int startX = 0;
    int startY = 0;
    int largestDisplacement = 0;
    bool horizontal = true;
    float pixelsPerUnit;
    int deadZone;
};

// Resizes the displacement brush with a middle-button drag: a pixel a unit.
extern DragValueTracker brushSizeTracker;
// Drags the value of a numeric entry field: two pixels a unit after five
// still pixels.
extern DragValueTracker numberFieldTracker;
