// Panes of a layout: ownership, the current pane and border drags.
#include "display/ViewportLayout.h"

#include "display/Viewport.h"

namespace {

bool isNear(int edge, int press, int reach)
{
    // Both ends are exclusive: with reach 5 a press at 100 takes edges from 96 to 104.
    return press - reach < edge && edge < press + reach;
}

} // namespace

ViewportLayout::ViewportLayout(int number)
    : layoutNumber(number)
{
}

ViewportLayout::~ViewportLayout()
{
    // The layout owns its panes, so a pane must be added to one layout only and not be deleted
    // elsewhere.
    for (int i = 0; i < panes.count; ++i)
        delete panes.items[i];
}

void ViewportLayout::addPane(Viewport* pane)
{
    panes.append(pane);
    current = pane;
}

void ViewportLayout::resize(int windowWidth, int windowHeight)
{
    for (int i = 0; i < panes.count; ++i)
        panes.items[i]->resize(windowWidth, windowHeight);
}

void ViewportLayout::setCurrentPane(int i)
{
    // Only the upper end is tested, so i must not be negative; the same holds for applyPane.
    if (i < panes.count)
        current = panes.items[i];
}

void ViewportLayout::applyPane(int i) const
{
    if (i < panes.count)
        panes.items[i]->apply();
}

Viewport* ViewportLayout::pane(int i) const
{
    if (panes.count == 0)
        return nullptr;
    return i >= 0 && i < panes.count ? panes.items[i] : panes.items[0];
}

Viewport* ViewportLayout::paneAt(int x, int y) const
{
    // Panes include their edges, so a point on a shared edge lies in both neighbours; the one
    // added first wins.
    for (int i = 0; i < panes.count; ++i)
        if (panes.items[i]->contains(x, y))
            return panes.items[i];
    return nullptr;
}

// Gathers pointers to the borders themselves, so that moveBorders can write through them; they
// hold only while the panes live. Here vertical has borderRef's meaning: true compares bottoms and
// tops, false lefts and rights.
void ViewportLayout::collectEqualBorders(float value, bool vertical, Array<float*>& out) const
{
    for (int i = 0; i < panes.count; ++i) {
        // Both sides are compared because one pane's right is its neighbour's left: with two panes
        // split at 50, both values of 50 are found.
        for (int side = 0; side < 2; ++side) {
            float* border = panes.items[i]->borderRef(vertical, side);
            // Exact comparison suffices for borders that were dragged together, since moveBorders
            // gives them the identical float. The same border can turn up again through the
            // neighbouring pane, hence appendUnique.
            if (*border == value)
                out.appendUnique(border);
        }
    }
}

bool ViewportLayout::collectBordersAt(int x, int y, int windowWidth, int windowHeight, int reach, int margin,
    Array<float*>& vertical, Array<float*>& horizontal) const
{
    vertical.count = 0;
    horizontal.count = 0;
    // The low edges are tested with margin and the high edges with reach. With margin 6, reach 5
    // and a window 800 wide, x from 6 to 794 passes.
    if (x < margin || x + reach >= windowWidth || y < margin || y + reach >= windowHeight)
        return false;
    for (int i = 0; i < panes.count; ++i) {
        Viewport& pane = *panes.items[i];
        if (!pane.contains(x, y))
            continue;
        const PaneBounds b = pane.bounds();
        // The flag and the list names run opposite ways: false asks for left and right borders,
        // whose lines stand upright and so go into the list called vertical.
        if (isNear(b.x0, x, reach))
            collectEqualBorders(pane.left, false, vertical);
        if (isNear(b.x1, x, reach))
            collectEqualBorders(pane.right, false, vertical);
        if (isNear(b.y0, y, reach))
            collectEqualBorders(pane.bottom, true, horizontal);
        if (isNear(b.y1, y, reach))
            collectEqualBorders(pane.top, true, horizontal);
    }
    return vertical.count > 0 || horizontal.count > 0;
}

void ViewportLayout::moveBorders(
    int x, int y, int windowWidth, int windowHeight, const Array<float*>& vertical, const Array<float*>& horizontal)
{
    // A window without width gives no percentage, so these borders then keep their values.
    // Otherwise x = 200 in a window 800 wide sets each of them to 25.
    if (windowWidth > 0)
        for (int i = 0; i < vertical.count; ++i)
            *vertical.items[i] = float(x) * 100 / windowWidth;
    if (windowHeight > 0)
        for (int i = 0; i < horizontal.count; ++i)
            *horizontal.items[i] = float(y) * 100 / windowHeight;
    // The pixel rectangles are derived from the percentages, so all panes are computed again.
    // Borders are not limited here; Viewport::resize turns crossed ones into an empty pane.
    resize(windowWidth, windowHeight);
}
