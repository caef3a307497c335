// Recording and swapping back a selection.
#include "scenecore/URchangeSelection.h"

#include "core/Vertex.h"
#include "scenecore/SceneSelectionManager.h"

namespace {

// Soft selection follows the vertex list with its weighted neighbours; a
// stored selection keeps only what the user selected, so that bringing it
// back does not select the neighbours for good.
Array<Vertex*> selectedOnly(const Array<Vertex*>& list)
{
    Array<Vertex*> selected;
    for (Vertex* vertex : list)
        if (vertex->isSelected())
            selected.append(vertex);
    return selected;
}

} // namespace

URchangeSelection::URchangeSelection(SceneSelectionManager& selection)
    : manager(selection)
    , stored(storedFrom(selection))
{
}

URchangeSelection::Stored URchangeSelection::storedFrom(const SceneSelectionManager& selection)
{
    Stored out;
    out.mode = selection.selectionMode();
    out.multiChosen = selection.multiModeChosen();
    // The active set, not the shapes holding selected elements: a component
    // mode with nothing selected yet must come back with the same objects
    // editable.
    out.items.addShapes(selection.selectedObjects());
    if (out.mode == kVertexMode)
        out.items.addVertices(selectedOnly(selection.selectedVertices()));
    else if (out.mode == kEdgeMode)
        out.items.addEdges(selection.selectedEdges());
    else if (out.mode == kFaceMode)
        out.items.addFaces(selection.selectedFaces());
    out.items.locateElements(selection.selectedObjects());
    return out;
}

bool URchangeSelection::undo()
{
    Stored present = storedFrom(manager);
    manager.restoreSelection(stored.mode, stored.multiChosen, stored.items);
    stored = present;
    return true;
}
