// Growing and shrinking the selection by one ring of neighbours, and
// expanding it to everything connected. Neighbourhoods are read through
// fresh marks, so each step is linear in the active shapes.
#include "scenecore/SceneSelectionManager.h"

#include "scenecore/SelectableElements.h"

namespace {

// The unselected faces across the outer-loop edges of the faces.
void unselectedNeighbours(const Array<Face*>& list, Array<Face*>& out)
{
    // Nothing marks a face as taken, so a face that borders two of the listed faces is appended
    // twice; callers must accept duplicates in out.
    for (const Face* face : list)
        for (const FaceCorner& corner : face->corners)
            if (corner.edge)
                for (Face* across : corner.edge->faces)
                    if (!across->isSelected())
                        out.append(across);
}

// The listed faces with an outer-loop edge that passes the test.
template <class Test> void facesWithEdge(const Array<Face*>& list, Test test, Array<Face*>& out)
{
    for (Face* face : list) {
        for (const FaceCorner& corner : face->corners) {
            if (corner.edge && test(corner.edge)) {
                out.append(face);
                // One passing edge is enough. Leaving the corner loop here keeps a face with
                // several such edges from being appended more than once.
                break;
            }
        }
    }
}

// For every edge with one end in the given state (selected or not), its
// other end.
void otherEndsOf(const Array<Shape*>& shapes, bool endSelected, Array<Vertex*>& out)
{
    for (const Shape* shape : shapes) {
        for (Edge* edge : shape->edges) {
            // Both ends are tested independently, so an edge whose two ends are in the state hands
            // over both of them. In a chain a-b-c with a and b selected, asking for selected ends
            // gives b and a from the first edge and c from the second; only c is new to the
            // selection.
            if (edge->vertex1->isSelected() == endSelected)
                out.append(edge->vertex2);
            if (edge->vertex2->isSelected() == endSelected)
                out.append(edge->vertex1);
        }
    }
}

// Reads the vertices' number field, so the caller must have written the mark there earlier in the
// same step.
bool touchesMark(const Edge* edge, int mark)
{
    return edge->vertex1->number == mark || edge->vertex2->number == mark;
}

} // namespace

void SceneSelectionManager::growSelection()
{
    // Object and multi mode match none of the branches below and get nothing but the redraw.
    if (mode == kFaceMode) {
        // Without selected faces the command starts from the hovered face, and with no hovered
        // face either it selects everything.
        if (!faces.isEmpty()) {
            Array<Face*> grown;
            // The ring is gathered in full before anything is selected. Selecting during the walk
            // would change the isSelected answers that decide which faces belong to the ring.
            unselectedNeighbours(faces, grown);
            selectAllowed(grown);
        } else if (Face* hovered = hoverState.face()) {
            selectIfAllowed(hovered);
        } else {
            selectAll();
        }
        selectionChanged(true);
    } else if (mode == kEdgeMode) {
        // The marks record the ends of the edges selected at the start and are not extended while
        // selecting, which limits growth to one ring. In a chain v1-v2-v3-v4 with the first edge
        // selected, v1 and v2 are marked: the second edge touches v2 and is taken, the third has
        // only v3 and v4 and is not.
        const int mark = takeFreshMarks();
        for (Edge* edge : edges)
            edge->vertex1->number = edge->vertex2->number = mark;
        for (Shape* shape : active)
            for (Edge* edge : shape->edges)
                if (touchesMark(edge, mark))
                    selectIfAllowed(edge);
        selectionChanged(true);
    } else if (mode == kVertexMode) {
        Array<Vertex*> grown;
        otherEndsOf(active, true, grown);
        selectAllowed(grown);
        selectionChanged(true);
    }
    requestRedraw();
}

void SceneSelectionManager::shrinkSelection()
{
    if (active.isEmpty()) {
        showStatus("Nothing is selected");
        return;
    }
    if (mode == kFaceMode) {
        // A single face is left as it is, so shrinking does not take away the last one. The edge
        // and vertex branches keep the same rule.
        if (faces.count == 1)
            return;
        Array<Face*> border;
        // The first pass takes faces that have an unselected face across one of their edges. It
        // finishes before any face is deselected, as otherwise each removal would expose the next
        // face and the shrink would run on inward.
        facesWithEdge(
            faces,
            [](const Edge* edge) {
                for (const Face* across : edge->faces)
                    if (!across->isSelected())
                        return true;
                return false;
            },
            border);
        // A selection that covers whole pieces shrinks from the mesh's own border.
        if (border.isEmpty())
            facesWithEdge(
                faces, [](const Edge* edge) { return edge->faces.count < 2; }, border);
        // Border is still empty here when no listed face has an unselected neighbour or an open
        // edge, as on a wholly selected closed mesh; the selection then stays whole.
        deselectAll(border);
        selectionChanged(true);
    } else if (mode == kEdgeMode) {
        if (edges.count == 1)
            return;
        const int mark = takeFreshMarks();
        // Each shape needs two separate passes: first the ends of its unselected edges are marked,
        // then selected edges touching a mark are dropped. Merged, a dropped edge would count as
        // unselected and mark further vertices. With five edges in a row and the middle three
        // selected, the outer two mark their ends, the second and fourth edges are dropped and the
        // third remains.
        for (Shape* shape : active) {
            for (Edge* edge : shape->edges)
                if (!edge->isSelected())
                    edge->vertex1->number = edge->vertex2->number = mark;
            for (Edge* edge : shape->edges)
                if (touchesMark(edge, mark))
                    edge->clearFlag(kSelected);
        }
        selectionChanged(true);
    } else if (mode == kVertexMode) {
        if (vertices.count == 1)
            return;
        Array<Vertex*> border;
        // Collects the vertices that share an edge with an unselected one. Unselected vertices can
        // be in the list too, when both ends of an edge are unselected.
        otherEndsOf(active, false, border);
        deselectAll(border);
        selectionChanged(true);
    }
    requestRedraw();
}

void SceneSelectionManager::expandSelection()
{
    if (active.isEmpty()) {
        showStatus("Nothing is selected");
        return;
    }
    // The listed vertices are the seeds: their number carries the mark that is handed to each
    // active shape below.
    const int mark = takeFreshMarks();
    for (Vertex* vertex : vertices)
        vertex->number = mark;
    for (Shape* shape : active) {
        // Has to run before the tests below, which read their answer from the vertex numbers.
        shape->markConnected(mark);
        if (mode == kFaceMode) {
            // The first corner stands for the whole face, since the corners of one face are
            // connected to each other; the edge branch relies on the same for vertex1. The count
            // test protects corners[0] on a face without corners.
            for (Face* face : shape->faces)
                if (face->corners.count > 0 && face->corners[0].vertex->number == mark)
                    selectIfAllowed(face);
        } else if (mode == kEdgeMode) {
            for (Edge* edge : shape->edges)
                if (edge->vertex1->number == mark)
                    selectIfAllowed(edge);
        } else if (mode == kVertexMode) {
            for (Vertex* vertex : shape->vertices)
                if (vertex->number == mark)
                    selectIfAllowed(vertex);
        }
    }
    selectionChanged(true);
    requestRedraw();
}
