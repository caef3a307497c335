// Clicks into selection edits: the pick under a click or a rectangle, the
// mouse selection commands and tweak.
#include "scenecore/SelectionPicker.h"

#include "display/SceneDisplayManager.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionHover.h"
#include "shapes/Shape.h"
#include "tools/SceneToolManager.h"

namespace {

// A click that meets nothing takes the nearest element this close.
constexpr int kClickRadius = 5;
constexpr int kClickSnap = 5;

} // namespace

SelectionPicker::SelectionPicker(SceneSelectionManager& owner, int& mode)
    : owner(owner)
    , mode(mode)
{
}

bool SelectionPicker::mousePress(int x, int y, bool consumed)
{
    // A consumed press leaves both points as they were, so it sets no new start for a region.
    if (consumed)
        return true;
    if (toolManagerOf(*owner.managerTable()).selectionChangeAllowed() == 1) {
        // Both points start at the press: the anchor stays put until the next press while
        // currentPoint follows the drag, so a rectangle's fixed corner and the first segment of a
        // paint stroke both begin here.
        anchorPoint = { x, y };
        currentPoint = { x, y };
    }
    return false;
}

bool SelectionPicker::selectAtPoint(int x, int y, int style, bool through, bool rerender)
{
    if (toolManagerOf(*owner.managerTable()).selectionChangeAllowed() != 1)
        return false;
    // Kept for the drag and the release, which take no such argument: paintStroke and the region
    // picks read it back.
    selectThrough = through;
    switch (style) {
    case kSelectNew:
        clickSelectNew(x, y, x, y, through, rerender);
        // The click has already replaced the selection, so the drag adds to it; carried on as
        // kSelectNew, each paint segment would throw away what the one before it picked.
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
        // Rectangles and lassos keep kSelectComplement, since selectInRegion toggles their whole
        // content once at the release; paintStroke has no case for that style.
        selectingDrag = regionStyle() == kPaintRegion ? answer : kSelectComplement;
        break;
    }
    default:
        return false;
    }
    // The command above went through pickForSelection, which stored this click's pick here.
    return lastPick.isEmpty();
}

void SelectionPicker::pickForSelection(
    int x0, int y0, int x1, int y1, bool through, bool rerender, Array<Geometry*>& out)
{
    if (toolManagerOf(*owner.managerTable()).selectionChangeAllowed() != 1)
        return;
    SceneDisplayManager& display = displayManagerOf(*owner.managerTable());
    Geometry* picked = nullptr;
    Shape* pickedShape = nullptr;
    const bool click = x0 == x1 && y0 == y1;
    SelectionHover& hover = owner.hover();
    // A click on a hovered element needs no visible pick. With through set, the picks through the
    // model go into out first and the hovered element follows them.
    if (click && hover.element()) {
        picked = hover.element();
        pickedShape = hover.anyShape();
        if (through)
            display.pickElements(x0, y0, x1, y1, out, true, rerender);
    } else if (through) {
        display.pickElements(x0, y0, x1, y1, out, true, rerender);
    } else {
        // The list may arrive with entries in it, so the fallback compares counts instead of
        // testing for an empty list.
        const int before = out.count;
        display.pickElements(x0, y0, x1, y1, out, false, rerender);
        if (out.count == before)
            display.findNearestElement(x0, y0, kClickRadius, picked, pickedShape, kClickSnap);
    }
    // Reset at each pick, so that a later drag cannot take back an element from an earlier click.
    clickedElement = nullptr;
    if (picked) {
        // The flag has to be read here, before the caller's edit changes it: a drag may undo what
        // this click added, but must leave alone an element that was selected before the press.
        if (!picked->isSelected())
            clickedElement = picked;
        out.append(picked);
        if (pickedShape)
            out.append(pickedShape);
    }
    lastPick = out;
    hover.clear();
}

void SelectionPicker::clickSelect(int x0, int y0, int x1, int y1, bool through, bool rerender,
    void (SceneSelectionManager::*edit)(const Array<Geometry*>&))
{
    Array<Geometry*> picked;
    pickForSelection(x0, y0, x1, y1, through, rerender, picked);
    (owner.*edit)(picked);
    owner.requestRedraw();
}

void SelectionPicker::clickSelectNew(int x0, int y0, int x1, int y1, bool through, bool rerender)
{
    clickSelect(x0, y0, x1, y1, through, rerender, &SceneSelectionManager::replaceSelection);
}

void SelectionPicker::clickSelectAdd(int x0, int y0, int x1, int y1, bool through, bool rerender)
{
    clickSelect(x0, y0, x1, y1, through, rerender, &SceneSelectionManager::selectElements);
}

void SelectionPicker::clickSelectSubtract(int x0, int y0, int x1, int y1, bool through, bool rerender)
{
    clickSelect(x0, y0, x1, y1, through, rerender, &SceneSelectionManager::deselectElements);
}

int SelectionPicker::clickSelectComplement(int x0, int y0, int x1, int y1, bool through, bool rerender)
{
    Array<Geometry*> picked;
    pickForSelection(x0, y0, x1, y1, through, rerender, picked);
    // Read before the edit below, which changes the flag. An empty pick counts as not selected and
    // answers kSelectAdd.
    const bool firstWasSelected = !picked.isEmpty() && picked[0]->isSelected();
    if (mode == kMultiMode)
        owner.replaceSelection(picked);
    else
        owner.toggleElements(picked);
    owner.requestRedraw();
    return firstWasSelected ? kSelectSubtract : kSelectAdd;
}

void SelectionPicker::tweak(int x, int y)
{
    SceneToolManager& tools = toolManagerOf(*owner.managerTable());
    if (owner.selectedVertices().isEmpty()) {
        clickSelectNew(x, y, x, y, false, false);
        // Set even when the pick met nothing, but not when a selection existed already: the
        // release clears the selection and gives the manipulators back in the first case, and
        // keeps the user's selection in the second.
        tweakActive = true;
        tools.setManipulatorsSuppressed(true);
    }
    // The drag that follows moves what is selected in the view plane.
    tools.constrainToScreen();
    // mouseDrag turns away at this value, so the movement starts no rectangle, lasso or stroke,
    // whatever style an earlier click left.
    selectingDrag = kNoSelectionDrag;
}
