// The undo step of a mesh edit: a snapshot of the shape's element arrays
// taken before the edit, reduced when recorded to the elements the edit
// changed, removed or added.
#pragma once

#include "core/Array.h"
#include "scenecore/UndoCommand.h"

class DisplacementSnapshot;
class Edge;
class Face;
class Geometry;
class Shape;
class Vertex;

// Build it before the edit and record it after: execute compares. Undo and
// redo are one routine that trades the live and the stored state, so the
// elements the edit removed come back and those it added go out (and are no
// longer selected). The record owns the elements it holds out of the mesh
// when built with ownsRemoved, and recycles them only when it dies; the
// edit must then hand its dropped elements over instead of recycling them.
class URChangeGeometry : public UndoCommand {
public:
    URChangeGeometry(Shape& shape, bool ownsRemoved);
    ~URChangeGeometry() override;

    bool execute() override;
    bool undo() override;
    bool redo() override { return undo(); }

    // The elements now out of the mesh, and those the last step put in.
    const Array<Geometry*>& removed() const { return removedElements; }
    const Array<Geometry*>& added() const { return addedElements; }
    // After execute: recycles, once each, the dropped elements the record
    // does not hold, those the edit made and dropped again (a duplicate edge
    // a rebuild took out); they never were in the snapshot. Empties the list.
    void recycleMadeAndDropped(Array<Geometry*>& dropped);
    // Changed elements kept with their other state, the shape included.
    int changedCount() const { return liveItems.count; }

private:
    // One pass of execute over one element kind.
    template <class T> void compare(const Array<T*>& before, Array<T*>& copies, const Array<T*>& now);
    void swapPair(Geometry* live, Geometry* stored);
    void unpairFromRemoved();
    void swapSeams();

    Array<Geometry*> liveItems;
    Array<Geometry*> storedItems;
    Array<Geometry*> removedElements;
    Array<Geometry*> addedElements;
    Shape* snapshot;
    Array<Edge*> edgeCopies;
    Array<Face*> faceCopies;
    Array<Vertex*> vertexCopies;
    Shape* shape;
    bool ownsRemoved;
    DisplacementSnapshot* displacement = nullptr;
    Array<int> seamEdgeIndices;
};
