// Clicks into selection edits: the pick under a click or a rectangle, the
// mouse selection commands and tweak.
#include "scenecore/SceneSelectionManager.h"

#include "display/SceneDisplayManager.h"
#include "scenecore/ManagerAccess.h"
#include "shapes/Shape.h"
#include "tools/SceneToolManager.h"

namespace {

// A click that meets nothing takes the nearest element this close.
constexpr int kClickRadius = 5;
constexpr int kClickSnap = 5;

} // namespace

// A press already consumed is reported as handled and leaves the stored points alone. Otherwise
// both points start at the press, so a region begins with zero size, and the press is still passed
// on as unhandled.
bool SceneSelectionManager::mousePress(int x, int y, int, int, int, bool consumed)
{
    if (consumed)
        return true;
    if (toolManagerOf(*managerTable()).selectionChangeAllowed() == 1) {
        anchorPoint = { x, y };
        currentPoint = { x, y };
    }
    return false;
}

// Passes the same point as both corners, which is how pickForSelection recognises a click, and
// then records in selectingDrag how a following drag edits the selection. Returns true when the
// click met nothing, but false for an unknown style or while the tools hold the selection still.
bool SceneSelectionManager::selectAtPoint(int x, int y, int style, bool through, bool rerender)
{
    if (toolManagerOf(*managerTable()).selectionChangeAllowed() != 1)
        return false;
    selectThrough = through;
    switch (style) {
    case kSelectNew:
        clickSelectNew(x, y, x, y, through, rerender);
        // The drag is stored as adding, so it extends what the click has just chosen instead of
        // replacing it.
        selectingDrag = kSelectAdd;
        break;
    case kSelectAdd:
        clickSelectAdd(x, y, x, y, through, rerender);
        selectingDrag = kSelectAdd;
        break;
    case kSelectSubtract:
        clickSelectSubtract(x, y, x, y, through, rerender);
        selectingDrag = kSelectSubtract;
        break;
    case kSelectComplement: {
        // A paint stroke goes on adding or subtracting as the click did.
        const int answer = clickSelectComplement(x, y, x, y, through, rerender);
        selectingDrag = regionStyle() == kPaintRegion ? answer : kSelectComplement;
        break;
    }
    default:
        return false;
    }
    return lastPick.isEmpty();
}

// Appends what lies under a click or rectangle to out. A click over a hovered element takes that
// element and searches further only when selecting through. While the tools hold the selection
// still, out and lastPick stay as they were.
void SceneSelectionManager::pickForSelection(
    int x0, int y0, int x1, int y1, bool through, bool rerender, Array<Geometry*>& out)
{
    if (toolManagerOf(*managerTable()).selectionChangeAllowed() != 1)
        return;
    SceneDisplayManager& display = displayManagerOf(*managerTable());
    Geometry* picked = nullptr;
    Shape* pickedShape = nullptr;
    const bool click = x0 == x1 && y0 == y1;
    if (click && hoveredElement()) {
        picked = hoveredElement();
        pickedShape = hoverShape;
        if (through)
            display.pickElements(x0, y0, x1, y1, out, true, rerender);
    } else if (through) {
        display.pickElements(x0, y0, x1, y1, out, true, rerender);
    } else {
        // The caller's array may already hold entries, so growth is what counts: 3 before and 3
        // after means nothing was met, and the nearest element is tried.
        const int before = out.count;
        display.pickElements(x0, y0, x1, y1, out, false, rerender);
        if (out.count == before)
            display.findNearestElement(x0, y0, kClickRadius, picked, pickedShape, kClickSnap);
    }
    clickedElement = nullptr;
    if (picked) {
        // Must be read before the edit runs, as the edit changes the flag. It stays null for an
        // element that was already selected.
        if (!picked->isSelected())
            clickedElement = picked;
        // The shape goes in with its element because, outside object mode, the edits unflag
        // elements whose shape is not selected.
        out.append(picked);
        if (pickedShape)
            out.append(pickedShape);
    }
    lastPick = out;
    // Only now, since the hovered element and its shape were read above.
    clearHover();
}

// The edit runs even on an empty pick: replaceSelection then clears, while selectElements and
// deselectElements return without a change.
void SceneSelectionManager::clickSelect(int x0, int y0, int x1, int y1, bool through, bool rerender,
    void (SceneSelectionManager::*edit)(const Array<Geometry*>&))
{
    Array<Geometry*> picked;
    pickForSelection(x0, y0, x1, y1, through, rerender, picked);
    (this->*edit)(picked);
    requestRedraw();
}

void SceneSelectionManager::clickSelectNew(int x0, int y0, int x1, int y1, bool through, bool rerender)
{
    clickSelect(x0, y0, x1, y1, through, rerender, &SceneSelectionManager::replaceSelection);
}

void SceneSelectionManager::clickSelectAdd(int x0, int y0, int x1, int y1, bool through, bool rerender)
{
    clickSelect(x0, y0, x1, y1, through, rerender, &SceneSelectionManager::selectElements);
}

void SceneSelectionManager::clickSelectSubtract(int x0, int y0, int x1, int y1, bool through, bool rerender)
{
    clickSelect(x0, y0, x1, y1, through, rerender, &SceneSelectionManager::deselectElements);
}

int SceneSelectionManager::clickSelectComplement(int x0, int y0, int x1, int y1, bool through, bool rerender)
{
    Array<Geometry*> picked;
    pickForSelection(x0, y0, x1, y1, through, rerender, picked);
    // Read before the edit flips it. A selected first entry gives kSelectSubtract; an unselected
    // one or an empty pick gives kSelectAdd.
    const bool firstWasSelected = !picked.isEmpty() && picked[0]->isSelected();
    // replaceSelection can settle multi mode to the kind that was picked; toggleElements does not
    // do so itself.
    if (mode == kMultiMode)
        replaceSelection(picked);
    else
        toggleElements(picked);
    requestRedraw();
    return firstWasSelected ? kSelectSubtract : kSelectAdd;
}

void SceneSelectionManager::tweak(int x, int y)
{
    SceneToolManager& tools = toolManagerOf(*managerTable());
    // The vertex list also holds the vertices covered by edges, faces or objects, so a selection
    // of those kinds is kept and dragged too.
    if (vertices.isEmpty()) {
        clickSelectNew(x, y, x, y, false, false);
        tweakActive = true;
        tools.setManipulatorsSuppressed(true);
    }
    // The drag that follows moves what is selected in the view plane.
    tools.constrainToScreen();
    // Keeps the drag from being taken as a selecting one.
    selectingDrag = kNoSelectionDrag;
}

Geometry* SceneSelectionManager::elementAt(int x, int y) const
{
    Geometry* element = nullptr;
    Shape* shape = nullptr;
    displayManagerOf(*managerTable()).pickElementAt(x, y, element, shape);
    return element;
}

void SceneSelectionManager::elementAndShapeAt(int x, int y, Geometry*& element, Shape*& shape) const
{
    // Cleared first, so a pick that writes nothing leaves null rather than the caller's old
    // values.
    element = nullptr;
    shape = nullptr;
    displayManagerOf(*managerTable()).pickElementAt(x, y, element, shape);
}
