// Recording and swapping back a selection.
#include "scenecore/URchangeSelection.h"

#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneSelectionManager.h"

URchangeSelection::URchangeSelection(SceneSelectionManager& selection)
    : manager(selection)
    , mode(selection.selectionMode())
{
    items.addShapes(selection.activeShapes());
    if (mode == kVertexMode)
        items.addVertices(selection.selectedVertices());
    if (mode == kVertexMode || mode == kEdgeMode)
        items.addEdges(selection.selectedEdges());
    if (mode == kVertexMode || mode == kEdgeMode || mode == kFaceMode)
        items.addFaces(selection.selectedFaces());
    items.locateElements(selection.selectedObjects());
}

bool URchangeSelection::undo()
{
    const int presentMode = manager.selectionMode();
    SelectionSnapshot present;
    present.addShapes(manager.selectedObjects());
    if (presentMode == kFaceMode)
        present.addFaces(manager.selectedFaces());
    else if (presentMode == kEdgeMode)
        present.addEdges(manager.selectedEdges());
    else if (presentMode == kVertexMode)
        present.addVertices(manager.selectedVertices());
    present.locateElements(manager.selectedObjects());

    manager.clearSelection();
    manager.setSelectionMode(mode);
    items.selectValidEntries(objectManagerOf(*manager.managerTable()));
    manager.selectionChanged(true);

    items = present;
    mode = presentMode;
    return true;
}
