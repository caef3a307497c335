// The level stack: stepping up and down, building a missing level,
// rebuilding every level while keeping displacement, and the lookups from
// base elements to their children on a level.
#include "shapes/SubdivisionLevels.h"

#include "core/CoreSettings.h"
#include "shapes/DisplacementSnapshot.h"
#include "shapes/Shape.h"

#include <algorithm>

namespace {

// A guard far below any level a mesh could hold: 4^15 children per face
// already overflows memory, and keeps the powers within an int.
constexpr int kDeepestCountableLevel = 15;

void detachFaceFromEdges(Face* face)
{
    auto detach = [face](const Array<FaceCorner>& corners) {
        for (const FaceCorner& corner : corners)
            if (corner.edge)
                while (corner.edge->faces.removeFirst(face)) { }
    };
    detach(face->corners);
    for (const Face& hole : face->holes)
        detach(hole.corners);
}

// Refinement indexes its tables by the positions of the corner vertices and
// edges; an element a face refers to but the mesh does not list would send
// it out of its tables. One pass over the faces of three or more corners
// (those with fewer leave the mesh on the way) adopts such vertices and
// answers whether a corner lacks its edge or has one the mesh does not list,
// in which case the edges are rebuilt. dropped and adopted tell what changed.
bool dropShortFacesAndAdoptStrays(InnerShape& mesh, bool& dropped, bool& adopted)
{
    const int listed = takeFreshMarks();
    for (Vertex* vertex : mesh.vertices)
        vertex->number = listed;
    for (Edge* edge : mesh.edges)
        edge->number = listed;
    adopted = false;
    auto adopt = [&](Vertex* vertex) {
        if (vertex->number == listed)
            return;
        vertex->number = listed;
        mesh.vertices.append(vertex);
        adopted = true;
    };
    bool strayEdges = false;
    auto visit = [&](const Array<FaceCorner>& corners) {
        for (const FaceCorner& corner : corners) {
            adopt(corner.vertex);
            if (!corner.edge || corner.edge->number != listed)
                strayEdges = true;
        }
    };
    int kept = 0;
    for (Face* face : mesh.faces) {
        if (face->corners.count < 3) {
            detachFaceFromEdges(face);
            face->recycle();
            continue;
        }
        mesh.faces[kept++] = face;
        visit(face->corners);
        for (const Face& hole : face->holes)
            visit(hole.corners);
    }
    dropped = kept < mesh.faces.count;
    mesh.faces.resize(kept);
    for (const Edge* edge : mesh.edges) {
        adopt(edge->vertex1);
        adopt(edge->vertex2);
    }
    return strayEdges;
}

// The slot of a base element in a list: the element's index when that slot
// holds it (the common case after renumbering), else a search.
template <class Element, class BaseAt>
int slotOf(int count, const Element* element, BaseAt baseAt)
{
    const int guess = element->index;
    if (guess >= 0 && guess < count && baseAt(guess) == element)
        return guess;
    for (int i = 0; i < count; ++i)
        if (baseAt(i) == element)
            return i;
    return -1;
}

} // namespace

SubdivisionLevels::SubdivisionLevels()
{
    reset();
}

SubdivisionLevels::~SubdivisionLevels()
{
    release();
}

void SubdivisionLevels::setOwner(Shape* owner)
{
    shape = owner;
    reset();
}

void SubdivisionLevels::reset()
{
    dropLevelsAbove(0);
    if (records.isEmpty())
        records.append(&baseRecord);
    shownLevel = 0;
}

void SubdivisionLevels::release()
{
    for (int i = 1; i < records.count; ++i)
        delete records[i];
    records.clear();
    faceSnapshot.clear();
    seenEdges.clear();
    seenVertices.clear();
    seenLooseEdges.clear();
    seenLooseVertices.clear();
    seenLooseStamp = 0;
    upkeep.release();
    patched.clear();
    patchedWhole = true;
    shownLevel = 0;
}

void SubdivisionLevels::dropLevelsAbove(int level)
{
    if (level == -1)
        level = shownLevel;
    if (level < 0 || level >= records.count)
        return;
    upkeep.forgetShownCurrent();
    for (int i = level + 1; i < records.count; ++i)
        delete records[i];
    records.resize(level + 1);
    shownLevel = std::min(shownLevel, level);
}

int SubdivisionLevels::levelUp()
{
    if (!shape)
        return shownLevel;
    if (records.isEmpty())
        reset();
    upkeep.forgetShownCurrent();
    if (shownLevel < topLevel()) {
        ++shownLevel;
        reevaluatePositions(shownLevel);
        updateLevelNormals(shownLevel, records[shownLevel]->shadingMode);
        return shownLevel;
    }
    return buildNextLevel();
}

int SubdivisionLevels::buildNextLevel()
{
    // Refinement reads every slot of the level below and sums each new
    // row's terms in the order those slots list them: levels a patch left
    // out of creation order (freed slots among them) are rebuilt first, so
    // the new level holds a rebuild's sums to the bit.
    if (shownLevel > 0 && slotsReordered)
        rebuild();
    // A base as users leave it is almost always fit to refine as it stands:
    // refinement checks it on its own passes, so the base is prepared, and
    // walked once more, only when refinement refuses it.
    takeFaceSnapshot();
    if (!refineShownLevel() && shownLevel == 0) {
        prepareBaseForRefinement();
        takeFaceSnapshot();
        refineShownLevel();
    }
    return shownLevel;
}

void SubdivisionLevels::takeFaceSnapshot()
{
    faceSnapshot.take(shape->faces);
}

bool SubdivisionLevels::refineShownLevel()
{
    LevelRecord* levelRecord = new LevelRecord;
    if (!spareArrays.empty()) {
        levelRecord->arrays = std::move(spareArrays.back());
        spareArrays.pop_back();
    }
    LevelArrays& arrays = levelRecord->arrays;
    if (shownLevel == 0) {
        if (!arrays.refineFrom(*shape)) {
            delete levelRecord;
            return false;
        }
        seenEdges = shape->edges;
        seenVertices = shape->vertices;
        levelRecord->shadingMode = shape->shadingMode();
    } else {
        LevelRecord& below = *records[shownLevel];
        arrays.refineFrom(below.arrays);
        levelRecord->shadingMode = below.shadingMode;
    }
    // Refinement sums smooth vertex normals; a flat level has none.
    if (!InnerShape::isSmoothMode(levelRecord->shadingMode))
        arrays.renewNormals(false);
    records.append(levelRecord);
    upkeep.markCurrent(records.count - 1);
    shownLevel = records.count - 1;
    return true;
}

void SubdivisionLevels::prepareBaseForRefinement()
{
    InnerShape& base = *shape;
    bool dropped = false;
    bool adopted = false;
    const bool rebuilt = dropShortFacesAndAdoptStrays(base, dropped, adopted);
    if (rebuilt)
        base.buildEdgesFromFaces();
    if (dropped || adopted || rebuilt) {
        base.markChanged();
        base.InnerShape::renumberElements();
    }
}

int SubdivisionLevels::levelDown(bool propagate)
{
    if (shownLevel <= 0 || records.count <= 1)
        return 0;
    upkeep.forgetShownCurrent();
    if (propagate) {
        const bool displaced = holdsDisplacement();
        const CoreSettings& settings = coreSettings();
        if (displaced && settings.propagateDisplacementToBase)
            propagateDisplacementDown(shownLevel, 0);
        else if (displaced && settings.propagateDisplacementToLowerSubdivisions)
            propagateDisplacementDown(shownLevel, 1);
    }
    --shownLevel;
    shape->renewNormals();
    return shownLevel;
}

void SubdivisionLevels::rebuild()
{
    if (!shape)
        return;
    DisplacementSnapshot snapshot(*shape);
    const int formerTop = topLevel();
    const int formerShown = shownLevel;
    // The same levels are refined again: their arrays keep their storage.
    for (int level = formerTop; level >= 1; --level)
        spareArrays.push_back(std::move(records[level]->arrays));
    reset();
    slotsReordered = false;
    for (int i = 0; i < formerTop; ++i)
        levelUp();
    // Shapes live in a pool that never destroys them: nothing may stay
    // allocated here between rebuilds.
    std::vector<LevelArrays>().swap(spareArrays);
    // A whole update of the levels runs in the mode of the one shown now, the top.
    const int mode = shape->effectiveShadingMode();
    const bool reevaluated = snapshot.restore();
    if (!reevaluated && topLevel() > 0)
        keepRefinedLevels(mode);
    const int top = topLevel();
    if (formerShown <= top)
        shownLevel = formerShown;
    // Shown below the top, a level is drawn from its own normals.
    if (top > 0 && (!reevaluated || shownLevel < top))
        updateStaleNormals(shownLevel);
}

// Refinement leaves every level at its row sums, with face normals and,
// when it is smooth shaded, vertex normals summed as a whole pass sums them
// (otherwise zero normals, as a flat pass leaves them): a whole update would
// only repeat that. What it would change
// is done here: the base's normals in mode, and the normals of levels refined
// smooth for a flat mode or flat for a smooth one (the top's at once, the
// others' when next read).
void SubdivisionLevels::keepRefinedLevels(int mode)
{
    shape->InnerShape::renewNormals(mode);
    const bool smooth = InnerShape::isSmoothMode(mode);
    for (int level = 1; level <= topLevel(); ++level)
        if (InnerShape::isSmoothMode(records[level]->shadingMode) != smooth)
            upkeep.markStale(level, mode);
    updateStaleNormals(topLevel());
}

void SubdivisionLevels::update(const EditRegion* region)
{
    if (!shape)
        return;
    patchedWhole = true;
    patched.resize(0);
    if (topLevel() > shownLevel) {
        int highestDisplaced = -1;
        for (int level = topLevel(); level > shownLevel && highestDisplaced < 0; --level)
            if (records[level]->arrays.holdsDisplacement())
                highestDisplaced = level;
        if (highestDisplaced < 0)
            dropLevelsAbove(shownLevel);
        else if (highestDisplaced < topLevel())
            dropLevelsAbove(highestDisplaced);
    }
    if (topLevel() == 0) {
        if (!region)
            shape->InnerShape::renumberElements();
        return;
    }
    if (!patchLevels(region))
        rebuild();
}

int SubdivisionLevels::childEdgeCountAt(int level)
{
    if (level <= 0)
        return 1;
    return level > kDeepestCountableLevel ? 0 : 1 << level;
}

LevelRun SubdivisionLevels::faceRunOf(int baseFace, int level) const
{
    if (level == 0)
        return shape && shape->faces.isValidIndex(baseFace) ? LevelRun { baseFace, 1 } : LevelRun {};
    const LevelRecord* levelRecord = record(level);
    if (!levelRecord || level > kDeepestCountableLevel || baseFace < 0
        || baseFace >= levelRecord->arrays.mappedBaseFaceCount())
        return LevelRun {};
    const LevelArrays& arrays = levelRecord->arrays;
    const int first = arrays.firstChildFace(baseFace);
    return first < 0 ? LevelRun {} : LevelRun { first, arrays.baseFaceCornerCount(baseFace) << (2 * (level - 1)) };
}

LevelRun SubdivisionLevels::edgeRunOf(int baseEdge, int level) const
{
    if (level == 0)
        return shape && shape->edges.isValidIndex(baseEdge) ? LevelRun { baseEdge, 1 } : LevelRun {};
    const LevelRecord* levelRecord = record(level);
    if (!levelRecord || baseEdge < 0 || baseEdge >= levelRecord->arrays.mappedBaseEdgeCount())
        return LevelRun {};
    const int first = levelRecord->arrays.firstChildEdge(baseEdge);
    return first < 0 ? LevelRun {} : LevelRun { first, childEdgeCountAt(level) };
}

int SubdivisionLevels::vertexOf(int baseVertex, int level) const
{
    if (level == 0)
        return shape && shape->vertices.isValidIndex(baseVertex) ? baseVertex : -1;
    const LevelRecord* levelRecord = record(level);
    if (!levelRecord || baseVertex < 0 || baseVertex >= levelRecord->arrays.mappedBaseVertexCount())
        return -1;
    return levelRecord->arrays.counterpartOf(baseVertex);
}

int SubdivisionLevels::baseFaceSlotOf(const Face* baseFace) const
{
    return slotOf(faceSnapshot.count(), baseFace, [this](int k) { return faceSnapshot.face(k); });
}

int SubdivisionLevels::baseVertexSlotOf(const Vertex* baseVertex) const
{
    return slotOf(seenVertices.count, baseVertex, [this](int k) { return seenVertices[k]; });
}
