// Selecting with the mouse: the selection commands bound to clicks, tweak,
// and the drag after a selecting press (paint strokes, rectangles, lassos)
// with the release that applies it. The selection manager owns the picker
// and hands it the viewport input; the edits themselves are the manager's.
#pragma once

#include "core/Array.h"

class Geometry;
class LassoOutline;
class SceneSelectionManager;
class Vertex;

// Window pixels, y counted from the bottom.
struct PixelPoint {
    int x = 0;
    int y = 0;
};

// How a selecting press edits the selection; a drag that follows goes on in
// the style the press left behind.
enum SelectionStyle : int {
    kNoSelectionDrag = 0,
    kSelectNew = 1,
    kSelectAdd = 2,
    kSelectSubtract = 3,
    kSelectComplement = 4,
};

// What a drag after a selecting press does: a rectangle applied at the
// release, a stroke that selects as it goes, or a free outline.
enum RegionStyle : int {
    kAreaRegion = 0,
    kPaintRegion = 1,
    kLassoRegion = 2,
};

class SelectionPicker {
public:
    // The owner's selection and its mode, which a vertex pick of a region
    // switches for the pick's duration; both outlive the picker.
    SelectionPicker(SceneSelectionManager& owner, int& mode);
    SelectionPicker(const SelectionPicker&) = delete;
    SelectionPicker& operator=(const SelectionPicker&) = delete;

    // --- Viewport input. A press only notes where a drag starts and is never
    // consumed: the command bound to it does the selecting (selectAtPoint).
    // Drags and releases do nothing while the tools refuse selection changes.
    bool mousePress(int x, int y, bool consumed);
    bool mouseDrag(int x, int y);
    bool mouseRelease(int x, int y);
    // The rectangle or the lasso being dragged, in window pixels.
    void drawRegion() const;

    // The mouse selection commands: edits by style (SelectionStyle) with
    // what lies under the point, through the model or visible only, and
    // leaves the style for the drag that may follow. Answers true when the
    // click met nothing to select; false too while the tools refuse
    // selection changes.
    bool selectAtPoint(int x, int y, int style, bool through, bool rerender);
    // Without a selection, selects the element under the point for the drag
    // that follows; the release then deselects it again.
    void tweak(int x, int y);
    // Choosing the style in force switches back to the one used before it.
    void setRegionStyle(int style);
    // The stored "Selection Style"; paint when the store has no such item.
    int regionStyle() const;
    int dragStyle() const { return selectingDrag; }

private:
    // Appends what a click (x0 = x1, y0 = y1) or a rectangle selects:
    // elements, each followed by its shape except for picks through the
    // model. A click takes the hovered element, or the nearest within 5
    // pixels when nothing lies under it. Forgets the hover.
    void pickForSelection(int x0, int y0, int x1, int y1, bool through, bool rerender, Array<Geometry*>& out);
    // Pick, edit the selection with it, redraw.
    void clickSelect(int x0, int y0, int x1, int y1, bool through, bool rerender,
        void (SceneSelectionManager::*edit)(const Array<Geometry*>&));
    // Pick, then replace, add to or subtract from the selection.
    void clickSelectNew(int x0, int y0, int x1, int y1, bool through, bool rerender);
    void clickSelectAdd(int x0, int y0, int x1, int y1, bool through, bool rerender);
    void clickSelectSubtract(int x0, int y0, int x1, int y1, bool through, bool rerender);
    // Pick, then complement (a new selection in multi mode). Answers
    // kSelectSubtract when the first entry picked was selected before,
    // else kSelectAdd, so that a paint stroke goes on the same way.
    int clickSelectComplement(int x0, int y0, int x1, int y1, bool through, bool rerender);
    // Applies the rectangle from the press to the release, or the lasso,
    // with the style. A lasso without points changes nothing.
    void selectInRegion(int style, bool lasso);
    // Region parts (SelectionPickerRegion.cpp). Each fills region with
    // shapes and elements; false when there is nothing to apply.
    bool collectArea(Array<Geometry*>& region);
    bool collectLasso(Array<Geometry*>& region);
    // Lasso and fully enclosed areas: the faces or edges whose vertices
    // carry the inside mark, or the inside vertices themselves.
    void addWholeElements(int insideMark, const Array<Vertex*>& inside, Array<Geometry*>& region) const;
    // The picked vertices inside the lasso, tested where the shown level puts them.
    void lassoInsideVertices(const Array<Geometry*>& picked, const LassoOutline& outline, Array<Vertex*>& inside) const;
    // Vertex-mode pick of the rectangle over the current candidates; the
    // mode is put back afterwards (object mode picks objects).
    void pickVerticesInRectangle(int x0, int y0, int x1, int y1, Array<Geometry*>& picked);
    // Drag steps.
    void dropClickedElementOnceRegionIsClear(int x, int y);
    bool paintStroke(int x, int y);
    void extendLasso(int x, int y);

    SceneSelectionManager& owner;
    int& mode;
    int selectingDrag = kNoSelectionDrag;
    int previousRegionStyle = kAreaRegion;
    PixelPoint anchorPoint;
    PixelPoint currentPoint;
    PixelPoint releasePoint;
    bool tweakActive = false;
    bool selectThrough = false;
    // The element the last click took while it was not yet selected.
    Geometry* clickedElement = nullptr;
    Array<Geometry*> lastPick;
    // x, y pairs.
    Array<int> lassoPoints;
};
