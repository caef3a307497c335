// What a base edit changed since the levels last followed the base, and
// whether a local patch of the levels can follow it: the base side of the
// patch, shared by every kind of level storage.
#pragma once

#include "core/Array.h"
#include "core/LargeStorage.h"

#include <unordered_map>

class Edge;
class Face;
class InnerShape;
class Vertex;
class FaceSnapshot;
class PatchClassification;
struct VertexFaceRuns;

// Whether the element stands in the list at its own index; a recycled
// element is read through its header alone.
template <class Element> bool isListed(const Array<Element*>& list, const Element* element)
{
    return element && list.isValidIndex(element->index) && list[element->index] == element;
}

// Gives the elements from first on the index of their slot.
template <class Element> void numberFrom(Array<Element*>& list, int first)
{
    for (int i = first; i < list.count; ++i)
        list[i]->index = i;
}

// The rim of a region of base faces, whose children keep their stencils
// when the region's are made again: the edges used by fewer of the listed
// faces than they have faces, and the corners that faces outside the list
// also use (fans that may meet the region at the vertex alone, where no rim
// edge ends, yet the vertex's own rule reads the outside fans). Writes the
// keys and number fields of the base's elements. around, when given, tells
// the faces at each corner (PatchClassification::appendFacesAt).
void collectRegionRim(const InnerShape& base, const Array<Face*>& faces, Array<Edge*>& rimEdges,
    Array<Vertex*>& sharedCorners, const PatchClassification* around = nullptr);

// The base elements the levels' maps were made from, by map slot, and
// which of them were on no face's outer loop then (read from level 1).
struct PatchBaseOrder {
    Array<Edge*> edges;
    Array<Vertex*> vertices;
    Array<char> looseEdges;
    Array<char> looseVertices;
};

// Marks live in the base elements' number fields and keys; faces and
// elements the edit may have recycled are only ever read through their
// header (key, index), which the pool leaves intact.
class PatchClassification {
public:
    // mayDiffer, when given, lists every base face the edit may have
    // changed (its region): the others that kept their entry and place
    // are taken as unchanged without comparing them with the snapshot.
    // facesBefore, when given, lists the faces at each vertex of order as
    // the snapshot holds them.
    PatchClassification(InnerShape& base, const FaceSnapshot& snapshot, const PatchBaseOrder& order,
        const Array<Face*>* mayDiffer = nullptr, const VertexFaceRuns* facesBefore = nullptr);

    // Whether the run can tell the corners at each vertex, and that no
    // element was or is on no face's outer loop, from facesBefore and the
    // region alone: the snapshot held no hole and no vertex without faces
    // or at an edge without faces, and the vertices the base kept stand
    // where order has them. Otherwise run reads order's loose elements.
    bool knowsNothingIsLoose() const { return nothingLoose; }

    // Classifies the faces and runs every check on the base. Answers false
    // when only a rebuild can follow the edit; the base then keeps its
    // elements and flags (marks and keys aside).
    bool run();
    bool changesFaces() const { return !changed.isEmpty() || !removedEntries.isEmpty(); }
    // Once run has classified: whether the faces the edit changed, made or
    // took out outnumber those it left, before and after it together.
    // Splicing the children of each into every level then costs many times
    // what making the levels anew costs, in time and in memory.
    bool changesMostFaces() const;
    // Border bits of the base as refinement would set them: the patch rules
    // read them, and the edit may have opened or closed borders. Runs once
    // the base is renumbered.
    void rederiveBaseBorders();
    // Whether the fans of faces at every corner the region's normals sum
    // stay whole. Runs once the base is renumbered.
    bool fansAreWhole() const;
    // Fills refreshed with the affected faces and, from level 2 up to top,
    // a further ring per level: the faces whose children the patch may have
    // moved. An edit that moves a touched corner (a merge) moves the rim's
    // points on level 1, which the next level's faces outside the region
    // read.
    void collectRefreshedFaces(int top);

    InnerShape& base;
    const FaceSnapshot& snapshot;
    const PatchBaseOrder& order;
    const Array<Face*>* mayDiffer;
    const VertexFaceRuns* facesBefore;

    // Whether the base kept each element of order it still holds in its
    // slot there (taking some off the end, appending others): then an
    // element's index, which the edit keeps current, is that slot.
    const bool edgesKeptSlots;
    const bool verticesKeptSlots;
    Array<int> cornerUses; // per base vertex: the outer-loop corners at it
    bool everyEdgeOnLoop = false; // on some face's outer loop; set with the loose elements' check
    Array<int> entryOfFace; // per base face: its snapshot entry, -1 for a new face
    Array<int> removedEntries; // snapshot entries of changed and deleted faces
    Array<int> keptNeighbourEntries; // snapshot entries of the affected unchanged faces
    Array<Face*> changed; // changed faces, then new ones
    Array<Face*> retextured; // unchanged faces with new texture or material
    Array<Face*> affected; // changed list, then unchanged faces with a touched corner
    Array<Face*> refreshed; // see collectRefreshedFaces
    Array<Edge*> seamEdges;
    Array<int> seamSlots; // each seam edge's slot in the levels' edge maps
    // Per base vertex and edge in base order, once run has passed: whether
    // it is on no face's outer loop (the next patch's base order).
    Array<char> looseVerticesNow;
    Array<char> looseEdgesNow;

    // Listed in the base at its slot (slotOf).
    bool isLiveVertex(const Vertex* vertex) const;
    // Once run has passed, where knowsNothingIsLoose: appends the base faces
    // with an outer corner at the vertex (listed in the base), once per such
    // corner, unchanged faces first; false, appending nothing, otherwise.
    bool appendFacesAt(const Vertex* vertex, Array<Face*>& out) const;

private:
    // Counts the face's outer-loop corners at their vertices and lists it
    // if it has holes.
    // A base vertex's place in the base: its key, which run sets, or its
    // index where knowsNothingIsLoose.
    int slotOf(const Vertex* vertex) const { return nothingLoose ? vertex->index : vertex->key; }
    void countCorners(const Face& face);
    template <class Element> static bool keptSlots(const Array<Element*>& before, const Array<Element*>& now);
    bool nothingWasLoose() const;
    // cornerUses from facesBefore, followed through the changed and removed faces.
    void countCornersAroundRegion();
    // verticesKeepTheirFaces where nothing was loose: only the vertices the
    // edit touched or made can have lost or lack every face.
    bool regionVerticesKeepFaces() const;
    void touchCorners(const Face& face);
    // The corners snapshot entry entry had.
    void touchCorners(int entry);
    void classifyFaces();
    bool patchInputIsSound() const;
    bool holesStayApart() const;
    bool verticesKeepTheirFaces() const;
    void collectAffected();
    void collectAffectedAround();
    void rederiveBordersAround();
    bool collectSeamEdges();
    bool looseElementsStayLoose();
    bool sharedCornersEndSeams() const;
    bool everyEdgeHasAFace() const;

    Array<const Face*> facesWithHoles;
    bool nothingLoose = false;
    enum : char { kEntryGone = 0, kEntryKept, kEntryChanged };
    SparseTable<char> entryState; // per snapshot entry; gone until classified
    std::unordered_map<const Vertex*, Array<Face*>> changedFacesAt; // where knowsNothingIsLoose
    int touched = 0;
    int unchangedFace = 0;
    int changedFace = 0;
};
