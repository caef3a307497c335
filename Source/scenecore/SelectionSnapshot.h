// A stored selection: shapes and elements with enough context to tell, much
// later, whether each is still part of the scene.
#pragma once

#include "core/Array.h"

class Edge;
class Face;
class Geometry;
class Shape;
class Vertex;

// Elements come from pools that hand them out again once recycled, so a
// stored pointer alone cannot tell a live element from a recycled one. Each
// element is stored with the shape that held it and its position in that
// shape's array; it is restored only while that shape is in the scene and
// still holds the very element at that position.
class SelectionSnapshot {
public:
    void addShapes(const Array<Shape*>& shapes);
    void addVertices(const Array<Vertex*>& list);
    void addEdges(const Array<Edge*>& list);
    void addFaces(const Array<Face*>& list);
    // Finds, among the given shapes, the one holding each element added so
    // far and its position there; an element none of them holds is never
    // restored. Overwrites the scratch keys of the shapes' elements.
    void locateElements(const Array<Shape*>& holders);

    // Appends, in stored order, every shape that is still among `space` and
    // may be selected (neither hidden nor locked), then every element still
    // held where it was by one of those shapes and itself neither hidden nor
    // locked. Stale entries are skipped untouched. Overwrites the scratch
    // keys of the shapes of `space`.
    void restorableEntries(const Array<Shape*>& space, Array<Geometry*>& out) const;

    int entryCount() const { return entries.count; }

private:
    enum EntryKind { kShapeEntry, kVertexEntry, kEdgeEntry, kFaceEntry };
    struct Entry {
        Geometry* item = nullptr;
        EntryKind kind = kShapeEntry;
        Shape* holder = nullptr; // elements only; null until located
        int position = -1;
    };

    template <class T> void addElements(const Array<T*>& list, EntryKind kind);
    // The holder's element of the kind at the position, or null.
    static Geometry* heldAt(const Shape& holder, EntryKind kind, int position);
    // The element is still at its place in a holder that carries the mark.
    bool isHeldWhereItWas(const Entry& entry, int holderMark) const;

    Array<Entry> entries;
};
