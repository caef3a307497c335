// Combines several meshes into this one by moving their elements over.
#include "core/InnerShape.h"
#include "core/TopologyEdit.h"

namespace {

// Hands the donor's elements to the mesh in their order and leaves the donor empty.
template <class T> void moveElements(Array<T*>& into, Array<T*>& from)
{
    into.ensureCapacity(into.count + from.count);
    for (T* element : from)
        into.append(element);
    from.clear();
}

} // namespace

void InnerShape::combineShapes(const Array<InnerShape*>& shapes)
{
    TopologyEdit edit(*this);
    edit.leaveNormals();
    const int seen = takeFreshMarks();
    key = seen;
    Array<InnerShape*> donors;
    Array<InnerShape*> temporaries;
    for (InnerShape* shape : shapes) {
        if (!shape || shape->key == seen)
            continue;
        shape->key = seen;
        // An instance owns no elements; a placed copy of its source stands in.
        InnerShape* placed = shape->newPlacedMesh();
        if (placed)
            temporaries.append(placed);
        donors.append(placed ? placed : shape);
    }
    for (InnerShape* donor : donors) {
        donor->markChanged();
        moveElements(vertices, donor->vertices);
        moveElements(edges, donor->edges);
        moveElements(faces, donor->faces);
    }
    for (InnerShape* temporary : temporaries)
        temporary->recycle();
    centerAxisOnBounds();
}
