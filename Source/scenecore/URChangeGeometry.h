// The undo step of a mesh edit: copies of the elements the edit may change,
// taken before it, reduced when recorded to the elements the edit changed,
// removed or added.
#pragma once

#include "core/Array.h"
#include "scenecore/DisplacementTrade.h"
#include "scenecore/UndoCommand.h"

class Edge;
class Face;
class Geometry;
class Shape;
class Vertex;

// How one of the mesh's element lists changed, for an edit that keeps the
// order of the elements it leaves and appends those it makes.
template <class T> struct ListChange {
    Array<int> takenAt; // ascending positions in the list before the edit
    Array<T*> taken;
    int kept = 0; // the survivors, ahead of the appended elements
    Array<T*> appended;
};

// Build it before the edit and record it after: execute compares. Undo and
// redo are one routine that trades the live and the stored state, so the
// elements the edit removed come back and those it added go out (and are no
// longer selected). The record owns the elements it holds out of the mesh
// when built with ownsRemoved, and recycles them only when it dies; the
// edit must then hand its dropped elements over instead of recycling them.
//
// Without touched elements the record copies the whole mesh. With them, and
// symmetry off, it copies only their region (GeometryRegion.h): the edit
// must change nothing outside it, keep the order of the elements it leaves
// and append those it makes. Where checkRegions is on (the tests), the
// record also copies the whole mesh and counts each edit that broke this.
class URChangeGeometry : public UndoCommand {
public:
    URChangeGeometry(Shape& shape, bool ownsRemoved, const Array<Geometry*>& touched = Array<Geometry*>());
    ~URChangeGeometry() override;

    bool execute() override;
    bool undo() override;
    bool redo() override { return undo(); }
    // removed() and added(): undo and redo leave the selected flags of the
    // elements they keep as they found them.
    bool listElementsInAndOut(ElementsInAndOut& moved) const override;

    // The elements now out of the mesh, and those the last step put in.
    const Array<Geometry*>& removed() const { return removedElements; }
    const Array<Geometry*>& added() const { return addedElements; }
    // After execute: recycles, once each, the dropped elements the record
    // does not hold, those the edit made and dropped again (a duplicate edge
    // a rebuild took out); they never were in the snapshot. Empties the list.
    void recycleMadeAndDropped(Array<Geometry*>& dropped);
    // Changed elements kept with their other state, the shape included when
    // the record keeps its whole element lists.
    int changedCount() const { return liveItems.count; }
    // Elements the record holds copies or lists of: what it costs.
    int heldCount() const;

    static bool checkRegions;
    // Edits, since the program started, that changed an element outside
    // their region or broke the order of the lists (checked records only).
    static int regionViolations;

private:
    struct Whole;
    struct Region;

    void checkRegionAgainstWhole();
    void swapPair(Geometry* live, Geometry* stored);
    void notePartnersBroughtBack();
    void unpairFromRemoved();
    void restoreOrder();
    void renewBorders();
    bool movesOrHidesAVertex() const;
    bool holdsAnEdgeWithoutFaces() const;
    void nameFacesAndEdges(const Array<Geometry*>& list, Array<Geometry*>& named) const;
    Array<int> seamIndices() const;
    void restoreSeams(Array<int>& seamsNow);

    Array<Geometry*> liveItems;
    Array<Geometry*> storedItems;
    Array<Geometry*> removedElements;
    Array<Geometry*> addedElements;
    Whole* whole = nullptr;
    Region* region = nullptr;
    Shape* shape;
    bool ownsRemoved;
    uint16_t restoredFlags;
    DisplacementTrade displacement;
    // The top level of the side the next step brings back: an edit drops
    // the undisplaced levels above the shown one. Levels the user builds
    // later stay.
    int storedTopLevel;
    Array<int> seamEdgeIndices;
};
