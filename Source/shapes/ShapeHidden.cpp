// Hidden flags: spread over the base from its faces and corners; the
// levels show them through their base elements.
#include "shapes/Shape.h"

#include "core/EditRegion.h"

namespace {

template <class Element> bool anyHidden(const Array<Element*>& list)
{
    for (const Element* element : list)
        if (element->isHidden())
            return true;
    return false;
}

} // namespace

bool Shape::baseHoldsHidden() const
{
    return anyHidden(faces) || anyHidden(edges) || anyHidden(vertices);
}

// Level elements take their hidden bits from their base elements when
// drawn, so only the base has flags to spread.
void Shape::propagateHidden()
{
    if (!faces.isEmpty() && baseHoldsHidden())
        propagateHiddenOnBase();
}

// Spreading is settled once done: an edit can only unsettle it where a
// hidden element meets what the edit changed.
void Shape::propagateHiddenAfterEdit(const EditRegion* region)
{
    if (!region || region->holdsHidden())
        propagateHidden();
}

void Shape::propagateHiddenOnBase()
{
    for (Face* face : faces) {
        if (face->isHidden())
            continue;
        for (const FaceCorner& corner : face->corners) {
            if (corner.vertex->isHidden() || (corner.edge && corner.edge->isHidden())) {
                face->setFlag(kHidden);
                break;
            }
        }
    }
    for (Edge* edge : edges) {
        if (edge->faces.isEmpty())
            continue;
        bool allHidden = true;
        for (const Face* face : edge->faces)
            allHidden = allHidden && face->isHidden();
        edge->setFlag(kHidden, allHidden);
    }
    // A vertex ends hidden exactly when all its edges are; one without edges keeps its flag.
    clearVertexMarks();
    for (Edge* edge : edges) {
        for (Vertex* end : { edge->vertex1, edge->vertex2 }) {
            if (!edge->isHidden()) {
                ++end->number;
                end->clearFlag(kHidden);
            } else if (end->number == 0) {
                end->setFlag(kHidden);
            }
        }
    }
}
