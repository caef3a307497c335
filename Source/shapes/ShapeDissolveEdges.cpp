// Deletes edges together with the end vertices that are left redundant.
#include "core/TopologyEdit.h"
#include "shapes/Shape.h"

void Shape::dissolveEdges(const Array<Edge*>& list)
{
    // The ends are gathered before the delete: deleted edges go back to
    // their pool, and so do vertices it leaves without an edge.
    Array<Vertex*> ends;
    verticesOfEdges(list, ends);
    TopologyEdit edit(*this);
    DroppedElements dropped;
    deleteEdges(list, &dropped);

    InnerShape::renumberElements();
    setVertexMarks(0);
    for (Edge* edge : edges) {
        ++edge->vertex1->number;
        ++edge->vertex2->number;
    }
    Array<Vertex*> redundant;
    for (Vertex* vertex : ends) {
        // A dropped vertex (or one of another mesh) is not at its index here.
        const bool inMesh = vertices.isValidIndex(vertex->index) && vertices[vertex->index] == vertex;
        if (inMesh && vertex->number < 3)
            redundant.append(vertex);
    }
    for (Geometry* element : dropped)
        element->recycle();
    if (!redundant.isEmpty()) {
        markChanged();
        deleteVertices(redundant);
    }
}
