// The six layouts and switching between them.
#include "display/ViewLayouts.h"

#include "display/Camera.h"
#include "display/CameraSet.h"
#include "display/Viewport.h"
#include "display/ViewportLayout.h"

namespace {

// Builds the layouts from a table of panes and keeps track of which one is shown. The constructor
// fills the list, layout() finds an entry by its number and not its position, and select() moves
// between entries. The toggle rests on two numbers: the layout last shown and the alternate to
// return to from the single pane.
constexpr int kSingleLayout = 0;
constexpr int kLayoutCount = 6;

// Borders run from 0 to 100 across the window: in layout 4 the main pane takes 0 to 60 and the two
// UV panes share 60 to 100.
struct PaneRow {
    int layout;
    float left, right, bottom, top;
    int viewId;
};

// In creation order; the first pane of each layout starts a new layout.
const PaneRow kPanes[] = {
    { 0, 0, 100, 0, 100, kPerspectiveView },
    { 4, 0, 60, 0, 100, kPerspectiveView },
    { 4, 60, 100, 0, 50, kUv2DView },
    { 4, 60, 100, 50, 100, kUv3DView },
    { 5, 40, 100, 0, 100, kPerspectiveView },
    { 5, 0, 40, 0, 50, kUv2DView },
    { 5, 0, 40, 50, 100, kUv3DView },
    { 1, 0, 50, 50, 100, kPerspectiveView },
    { 1, 0, 50, 0, 50, kLeftView },
    { 1, 50, 100, 0, 50, kTopView },
    { 1, 50, 100, 50, 100, kRightView },
    { 2, 0, 50, 0, 100, kPerspectiveView },
    { 2, 50, 100, 0, 100, kUv2DView },
    { 3, 0, 100, 0, 50, kPerspectiveView },
    { 3, 0, 100, 50, 100, kTopView },
};

} // namespace

ViewLayouts::ViewLayouts(const CameraSet& cameras)
{
    ViewportLayout* building = nullptr;
    for (const PaneRow& row : kPanes) {
        // A change of number starts a new layout, so the rows of one layout must stay together in
        // the table; split rows would create two layouts of the same number.
        if (!building || building->number() != row.layout)
            building = list.append(new ViewportLayout(row.layout));
        building->addPane(new Viewport(row.left, row.right, row.bottom, row.top, cameras.cameraForView(row.viewId)));
    }
    for (int i = 0; i < list.count; ++i)
        list.items[i]->setCurrentPane(0);
    currentLayout = layout(kSingleLayout);
}

ViewLayouts::~ViewLayouts()
{
    for (int i = 0; i < list.count; ++i)
        delete list.items[i];
}

ViewportLayout* ViewLayouts::layout(int number) const
{
    for (int i = 0; i < list.count; ++i)
        if (list.items[i]->number() == number)
            return list.items[i];
    return nullptr;
}

bool ViewLayouts::select(int number, Camera* paneCamera)
{
    if (number < 0 || number >= kLayoutCount)
        return false;
    if (number != kSingleLayout) {
        currentLayout = layout(number);
        last = number;
    } else if (last != kSingleLayout) {
        // Example: from layout 4, a first 0 stores 4 as the alternate and shows the single pane; a
        // second 0 shows layout 4 again. Choosing 1 to 5 directly leaves the alternate as it was.
        alternate = last;
        // The camera replaces the single pane's own and stays there for later visits; with null
        // the pane keeps the one it had.
        if (paneCamera)
            layout(kSingleLayout)->pane(0)->camera = paneCamera;
        currentLayout = layout(kSingleLayout);
        last = kSingleLayout;
    } else if (alternate != kSingleLayout && layout(alternate)) {
        currentLayout = layout(alternate);
        last = alternate;
    }
    return true;
}
