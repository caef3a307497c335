// A mesh edit undone by trading the changed elements, and the shape's
// element arrays, with the copies taken before the edit.
#include "core/TopologyEdit.h"
#include "scenecore/URChangeGeometry.h"

#include "core/Edge.h"
#include "core/Face.h"
#include "core/ObjectPool.h"
#include "core/Vertex.h"
#include "shapes/DisplacementSnapshot.h"
#include "shapes/Shape.h"

#include <utility>

namespace {

constexpr int kNotLive = -1;

// The flags that are an element's own state, which an edit may change on
// elements it otherwise leaves alone (hiding spreads over the neighbours of
// what it made). The selection has its own records, the seams come back by
// edge index, and the pool, change and border bits are bookkeeping.
constexpr uint16_t kRestoredFlags = static_cast<uint16_t>(~(kSelected | kPooled | kChanged | kBorder | kSeam));

bool sameFlags(const Geometry& a, const Geometry& b)
{
    return ((a.flags ^ b.flags) & kRestoredFlags) == 0;
}

void takeFlags(Geometry& to, uint16_t from)
{
    to.flags = static_cast<uint16_t>((to.flags & ~kRestoredFlags) | (from & kRestoredFlags));
}

bool sameContent(const Face& a, const Face& b)
{
    return a.mirrorPartner == b.mirrorPartner && sameFlags(a, b) && a.equals(b);
}

bool sameContent(const Edge& a, const Edge& b)
{
    return sameFlags(a, b) && a.equals(b);
}

bool sameContent(const Vertex& a, const Vertex& b)
{
    return a.mirrorPartner == b.mirrorPartner && sameFlags(a, b) && a.x == b.x && a.y == b.y && a.z == b.z;
}

// Copying a face leaves its mirror partner behind; the record keeps it, as
// the edit's re-pairing may have given the face a partner that undo takes out.
Face* copyOf(const Face& face)
{
    Face* copy = ObjectPool<Face>::create(face);
    copy->mirrorPartner = face.mirrorPartner;
    takeFlags(*copy, face.flags);
    return copy;
}

template <class T> T* copyOf(const T& element)
{
    T* copy = ObjectPool<T>::create();
    copy->copyFrom(element);
    takeFlags(*copy, element.flags);
    return copy;
}

template <class T> void copyAll(const Array<T*>& list, Array<T*>& copies)
{
    copies.reserve(list.count);
    for (const T* element : list)
        copies.append(copyOf(*element));
}

template <class T> void swapThrough(T& live, T& stored)
{
    const uint16_t liveFlags = live.flags;
    T held;
    held.copyFrom(live);
    live.copyFrom(stored);
    takeFlags(live, stored.flags);
    stored.copyFrom(held);
    takeFlags(stored, liveFlags);
}

// Each element once, also when listed twice.
void recycleOnce(Array<Geometry*>& list)
{
    for (Geometry* element : list)
        element->key = 0;
    Array<Geometry*> unique;
    for (Geometry* element : list) {
        if (element->key == 0)
            unique.append(element);
        element->key = 1;
    }
    for (Geometry* element : unique)
        element->recycle();
    list.clear();
}

} // namespace

URChangeGeometry::URChangeGeometry(Shape& target, bool owns)
    : snapshot(ObjectPool<Shape>::create())
    , shape(&target)
    , ownsRemoved(owns)
{
    if (target.hasDisplacement())
        displacement = new DisplacementSnapshot(target);
    snapshot->copyFrom(target);
    copyAll(snapshot->faces, faceCopies);
    copyAll(snapshot->edges, edgeCopies);
    copyAll(snapshot->vertices, vertexCopies);
    for (int i = 0; i < snapshot->edges.count; ++i)
        if (snapshot->edges[i]->hasFlag(kSeam))
            seamEdgeIndices.append(i);
}

URChangeGeometry::~URChangeGeometry()
{
    snapshot->vertices.clear();
    snapshot->edges.clear();
    snapshot->faces.clear();
    snapshot->recycle();
    // The stored side holds copies only, the snapshot last.
    for (int i = 0; i + 1 < storedItems.count; ++i)
        storedItems[i]->recycle();
    for (Face* copy : faceCopies)
        copy->recycle();
    for (Edge* copy : edgeCopies)
        copy->recycle();
    for (Vertex* copy : vertexCopies)
        copy->recycle();
    if (ownsRemoved)
        recycleOnce(removedElements);
    delete displacement;
}

void URChangeGeometry::recycleMadeAndDropped(Array<Geometry*>& dropped)
{
    for (Geometry* element : dropped)
        element->key = 0;
    for (Geometry* element : removedElements)
        element->key = 1;
    Array<Geometry*> made;
    for (Geometry* element : dropped) {
        if (element->key == 0)
            made.append(element);
        element->key = 1;
    }
    for (Geometry* element : made)
        element->recycle();
    dropped.clear();
}

template <class T> void URChangeGeometry::compare(const Array<T*>& before, Array<T*>& copies, const Array<T*>& now)
{
    for (T* element : before)
        element->key = kNotLive;
    for (int i = 0; i < now.count; ++i)
        now[i]->key = i;
    const int seen = now.count + 2;
    for (int i = 0; i < before.count; ++i) {
        T* element = before[i];
        T* copy = copies[i];
        const bool gone = element->key == kNotLive;
        if (gone)
            removedElements.append(element);
        // A removed element may have been changed before it went, and
        // comes back as it was.
        if (sameContent(*copy, *element)) {
            copy->recycle();
        } else {
            liveItems.append(element);
            storedItems.append(copy);
        }
        element->key = seen;
    }
    for (T* element : now)
        if (element->key < seen)
            addedElements.append(element);
    copies.clear();
}

bool URChangeGeometry::execute()
{
    compare(snapshot->faces, faceCopies, shape->faces);
    compare(snapshot->edges, edgeCopies, shape->edges);
    compare(snapshot->vertices, vertexCopies, shape->vertices);
    liveItems.append(shape);
    storedItems.append(snapshot);
    return true;
}

void URChangeGeometry::swapPair(Geometry* live, Geometry* stored)
{
    switch (live->elementType()) {
    case ElementType::Vertex:
        swapThrough(*static_cast<Vertex*>(live), *static_cast<Vertex*>(stored));
        break;
    case ElementType::Edge:
        swapThrough(*static_cast<Edge*>(live), *static_cast<Edge*>(stored));
        break;
    case ElementType::Face: {
        auto* liveFace = static_cast<Face*>(live);
        auto* storedFace = static_cast<Face*>(stored);
        swapThrough(*liveFace, *storedFace);
        std::swap(liveFace->mirrorPartner, storedFace->mirrorPartner);
        break;
    }
    case ElementType::Mesh: {
        auto* liveShape = static_cast<Shape*>(live);
        auto* storedShape = static_cast<Shape*>(stored);
        std::swap(liveShape->vertices, storedShape->vertices);
        std::swap(liveShape->edges, storedShape->edges);
        std::swap(liveShape->faces, storedShape->faces);
        break;
    }
    default:
        break;
    }
}

// Pairs made outside any record (Calculate Symmetry, say) may join a live
// element to one this step takes out of the mesh; those pairs go.
void URChangeGeometry::unpairFromRemoved()
{
    const int out = takeFreshMarks();
    for (Geometry* element : removedElements) {
        if (element->elementType() == ElementType::Vertex)
            static_cast<Vertex*>(element)->number = out;
        else if (element->elementType() == ElementType::Face)
            static_cast<Face*>(element)->number = out;
    }
    shape->forgetPartnersMarked(out);
}

bool URChangeGeometry::undo()
{
    if (liveItems.count != storedItems.count)
        return false;
    DisplacementSnapshot* current = displacement ? new DisplacementSnapshot(*shape) : nullptr;
    Array<int> seamsNow;
    for (int i = 0; i < shape->edges.count; ++i)
        if (shape->edges[i]->hasFlag(kSeam))
            seamsNow.append(i);
    {
        TopologyEdit edit(*shape);
        for (int i = 0; i < liveItems.count; ++i)
            swapPair(liveItems[i], storedItems[i]);
        std::swap(removedElements, addedElements);
        for (Geometry* element : removedElements)
            element->clearFlag(kSelected);
        unpairFromRemoved();
        // Edge copies carry no border bit, and the edit may have changed it.
        for (Edge* edge : shape->edges)
            edge->setFlag(kBorder, edge->faces.count < 2);
        // The base alone, as every edit renumbers it: the levels keep their
        // own numbering through the patch that follows, and walking them
        // here cost a pass over every level element on each undo and redo.
        shape->InnerShape::renumberElements();
    }
    if (displacement) {
        displacement->restore();
        delete displacement;
        displacement = current;
    }
    // Edges carry their face lists back but not the border bit that follows
    // from them (an edit that closed or opened a border changed it).
    for (Edge* edge : shape->edges) {
        edge->clearFlag(kSeam);
        edge->setFlag(kBorder, edge->faces.count < 2);
    }
    for (int index : seamEdgeIndices)
        if (index >= 0 && index < shape->edges.count)
            shape->edges[index]->setFlag(kSeam);
    seamEdgeIndices = std::move(seamsNow);
    return true;
}
