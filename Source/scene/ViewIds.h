// The views by number, as cameras and the scene files name them.
#pragma once

// The views; a camera's view id names which one it shows.
enum ViewId {
    kLeftView = 0,
    kRightView = 1,
    kFrontView = 2,
    kBackView = 3,
    kTopView = 4,
    kBottomView = 5,
    kFreeOrthoView = 6,
    kPerspectiveView = 7,
    kUv2DView = 8,
    kUv3DView = 9,
};

// Every camera may hold a reference image, so a scene file may store one
// for any view id; the menu sets them only in the fixed orthographic views,
// the perspective view pins its image to the screen and UV panes draw none.
inline bool isViewId(int viewId)
{
    return viewId >= kLeftView && viewId <= kUv3DView;
}
