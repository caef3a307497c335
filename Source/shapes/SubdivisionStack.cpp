// The level stack: stepping up and down, building a missing level,
// rebuilding every level while keeping displacement, and the lookups from
// base elements to their children on a level.
#include "shapes/SubdivisionLevels.h"

#include "core/CoreSettings.h"
#include "shapes/DisplacementSnapshot.h"
#include "shapes/Shape.h"

namespace {

// A guard far below any level a mesh could hold: 4^15 children per face
// already overflows memory, and keeps the powers within an int.
constexpr int kDeepestCountableLevel = 15;

void detachFaceFromEdges(Face* face)
{
    auto detach = [face](const Array<FaceCorner>& corners) {
        for (const FaceCorner& corner : corners)
            if (corner.edge)
                while (corner.edge->faces.removeFirst(face)) {
                }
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

// The slot of a base element in a list or map: the element's index when
// that slot holds it (the common case after renumbering), else a search.
template <class Entry, class Element, class BaseOf>
int slotOf(const Array<Entry>& list, const Element* element, BaseOf baseOf)
{
    const int guess = element->index;
    if (list.isValidIndex(guess) && baseOf(list[guess]) == element)
        return guess;
    for (int i = 0; i < list.count; ++i)
        if (baseOf(list[i]) == element)
            return i;
    return -1;
}

template <class Element>
int slotOf(const Array<Element*>& list, const Element* element)
{
    return slotOf(list, element, [](const Element* entry) { return entry; });
}

// Element i of the base itself, count 1; the array's start and count 0 outside it.
template <class Element>
Element** baseRun(Array<Element*>& base, int i, int& count)
{
    if (!base.isValidIndex(i))
        return base.items;
    count = 1;
    return &base[i];
}

// The run of children starting at first in a level's array, as long as the
// whole run is there; otherwise the base array's start and count 0.
template <class Element>
Element** levelRun(Array<Element*>& base, Array<Element*>& level, const Element* first, int children, int& count)
{
    if (!first || children <= 0)
        return base.items;
    const int start = first->index;
    if (!level.isValidIndex(start) || level[start] != first || start + children > level.count)
        return base.items;
    count = children;
    return &level[start];
}

// keys[i] = j where the child of map entry j stands at position i of the
// level, -1 elsewhere: only the children are visited, not the whole level.
// Where a child's index does not give its position, the level is renumbered
// once; a child the level does not list has no key.
template <class Element, class Entry, class ChildOf>
void keysFromMap(Array<Element*>& level, const Array<Entry>& map, ChildOf childOf, Array<int>& keys)
{
    keys.reserveUninitialized(level.count);
    keys.resize(level.count);
    for (int& key : keys)
        key = -1;
    bool renumbered = false;
    auto positionOf = [&level](const Element* child) {
        const int at = child->index;
        return level.isValidIndex(at) && level[at] == child ? at : -1;
    };
    for (int j = 0; j < map.count; ++j) {
        const Element* child = childOf(map[j]);
        if (!child)
            continue;
        int at = positionOf(child);
        if (at < 0 && !renumbered) {
            for (int i = 0; i < level.count; ++i)
                level[i]->index = i;
            renumbered = true;
            at = positionOf(child);
        }
        if (at >= 0)
            keys[at] = j;
    }
}

} // namespace

LevelRecord::~LevelRecord()
{
    if (!ownsMesh || !mesh)
        return;
    // A level holds millions of elements: they go back to their pools in
    // bulk, in list order, before the emptied mesh follows them.
    Vertex::recycleAll(mesh->vertices);
    Edge::recycleAll(mesh->edges);
    Face::recycleAll(mesh->faces);
    mesh->vertices.clear();
    mesh->edges.clear();
    mesh->faces.clear();
    mesh->recycle();
}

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
    baseRecord.mesh = owner;
    baseRecord.ownsMesh = false;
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
    patched.clear();
    patchedWhole = true;
    normalsCurrentLevel = -1;
    baseRecord.faceMap.clear();
    baseRecord.edgeMap.clear();
    baseRecord.vertexMap.clear();
    shownLevel = 0;
}

void SubdivisionLevels::dropLevelsAbove(int level)
{
    if (level == -1)
        level = shownLevel;
    if (level < 0 || level >= records.count)
        return;
    normalsCurrentLevel = -1;
    for (int i = level + 1; i < records.count; ++i)
        delete records[i];
    records.resize(level + 1);
    shownLevel = level;
}

InnerShape* SubdivisionLevels::meshAt(int level) const
{
    const LevelRecord* levelRecord = record(level);
    return levelRecord && levelRecord->mesh ? levelRecord->mesh : shape;
}

void SubdivisionLevels::meshes(Array<InnerShape*>& out) const
{
    writePendingPositions();
    for (const LevelRecord* levelRecord : records)
        if (levelRecord->mesh)
            out.append(levelRecord->mesh);
}

int SubdivisionLevels::levelUp()
{
    if (!shape)
        return shownLevel;
    if (records.isEmpty())
        reset();
    normalsCurrentLevel = -1;
    if (shownLevel < topLevel()) {
        ++shownLevel;
        reevaluatePositions(shownLevel);
        currentMesh()->updateNormals(true, false, -1);
        return shownLevel;
    }
    return buildNextLevel();
}

int SubdivisionLevels::buildNextLevel()
{
    // A base as users leave it is almost always fit to refine as it stands:
    // refinement checks it on its own passes, so the base is prepared, and
    // walked once more, only when refinement refuses it.
    takeFaceSnapshot();
    if (!refineShownLevel(false) && shownLevel == 0) {
        prepareBaseForRefinement();
        takeFaceSnapshot();
        refineShownLevel(false);
    }
    return shownLevel;
}

void SubdivisionLevels::takeFaceSnapshot()
{
    const Array<Face*>& faces = shape->faces;
    // A rebuild of the same faces overwrites the entries in place instead of
    // destroying every copy and making it again.
    if (faceSnapshot.count != faces.count) {
        faceSnapshot.reserve(faces.count);
        faceSnapshot.resize(faces.count);
    }
    for (int i = 0; i < faces.count; ++i) {
        faceSnapshot[i].face = faces[i];
        faceSnapshot[i].copy = *faces[i];
    }
}

bool SubdivisionLevels::refineShownLevel(bool inputIsPart)
{
    InnerShape& input = *currentMesh();
    LevelKeys keys;
    keysOfShownLevel(keys);

    LevelRecord* levelRecord = new LevelRecord;
    if (!spareRows.empty()) {
        levelRecord->rows = std::move(spareRows.back());
        spareRows.pop_back();
    }
    levelRecord->faceMap.reserve(shape->faces.count);
    for (Face* face : shape->faces) {
        FaceChildren entry;
        entry.base = face;
        entry.cornerCount = face->corners.count;
        levelRecord->faceMap.append(entry);
    }
    levelRecord->edgeMap.reserve(shape->edges.count);
    for (Edge* edge : shape->edges)
        levelRecord->edgeMap.append(PointerPair<Edge>{edge, nullptr});
    levelRecord->vertexMap.reserve(shape->vertices.count);
    for (Vertex* vertex : shape->vertices)
        levelRecord->vertexMap.append(PointerPair<Vertex>{vertex, nullptr});

    InnerShape* mesh = refine(input, *levelRecord, keys, inputIsPart);
    if (!mesh) {
        delete levelRecord;
        return false;
    }
    mesh->setMirrorPlane(shape->symmetryPlane);
    records.append(levelRecord);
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

void SubdivisionLevels::keysOfShownLevel(LevelKeys& keys) const
{
    if (shownLevel == 0)
        return;
    InnerShape& mesh = *currentMesh();
    const LevelRecord& shown = *records[shownLevel];
    keysFromMap(mesh.faces, shown.faceMap, [](const FaceChildren& e) { return e.firstChild; }, keys.faces);
    keysFromMap(mesh.edges, shown.edgeMap, [](const PointerPair<Edge>& e) { return e.second; }, keys.edges);
    keysFromMap(mesh.vertices, shown.vertexMap, [](const PointerPair<Vertex>& e) { return e.second; }, keys.vertices);
}

int SubdivisionLevels::levelDown(bool propagate)
{
    if (shownLevel <= 0 || records.count <= 1)
        return 0;
    normalsCurrentLevel = -1;
    if (propagate) {
        const bool displaced = holdsDisplacement();
        const CoreSettings& settings = coreSettings();
        if (displaced && settings.propagateDisplacementToBase)
            propagateDisplacementDown(shownLevel, 0);
        else if (displaced && settings.propagateDisplacementToLowerSubdivisions)
            propagateDisplacementDown(shownLevel, 1);
    }
    --shownLevel;
    shape->updateNormals(true, false, -1);
    return shownLevel;
}

void SubdivisionLevels::rebuild()
{
    if (!shape)
        return;
    DisplacementSnapshot snapshot(*shape);
    const int formerTop = topLevel();
    const int formerShown = shownLevel;
    // The same levels are refined again: their rows keep their storage.
    for (int level = formerTop; level >= 1; --level)
        spareRows.push_back(std::move(records[level]->rows));
    reset();
    for (int i = 0; i < formerTop; ++i)
        levelUp();
    // Shapes live in a pool that never destroys them: nothing may stay
    // allocated here between rebuilds.
    std::vector<LevelRows>().swap(spareRows);
    // A whole update of the levels runs in the mode of the one shown now, the top.
    const int mode = shape->effectiveShadingMode();
    const bool reevaluated = snapshot.restore();
    if (!reevaluated && topLevel() > 0)
        keepRefinedLevels(mode);
    const int top = topLevel();
    if (formerShown <= top)
        shownLevel = formerShown;
    outOfDate = false;
    // Shown below the top, a level is drawn from its own normals and caches.
    if (top > 0 && (!reevaluated || shownLevel < top)) {
        updateStaleNormals(shownLevel);
        shape->updateVertexArrays();
    }
}

// Refinement leaves every level at its stencil sums, with face normals and,
// when its mesh is smooth shaded, vertex normals summed as the mesh's own
// pass sums them (otherwise the fresh vertices' zero normals, as a flat pass
// leaves them): a whole update would only repeat that. What it would change
// is done here: the base's normals in mode, and the normals of levels refined
// smooth for a flat mode or flat for a smooth one (the top's at once, the
// others' when next read).
void SubdivisionLevels::keepRefinedLevels(int mode)
{
    shape->InnerShape::updateNormals(true, false, mode);
    const bool smooth = InnerShape::isSmoothMode(mode);
    for (int level = 1; level <= topLevel(); ++level)
        if (records[level]->mesh->isSmoothShaded() != smooth)
            markNormalsStale(level, mode);
    updateStaleNormals(topLevel());
}

void SubdivisionLevels::update()
{
    if (!shape)
        return;
    patchedWhole = true;
    patched.resize(0);
    if (topLevel() > shownLevel) {
        int highestDisplaced = -1;
        for (int level = topLevel(); level > shownLevel && highestDisplaced < 0; --level)
            if (records[level]->mesh->hasDisplacement())
                highestDisplaced = level;
        if (highestDisplaced < 0)
            dropLevelsAbove(shownLevel);
        else if (highestDisplaced < topLevel())
            dropLevelsAbove(highestDisplaced);
    }
    if (topLevel() == 0) {
        shape->InnerShape::renumberElements();
        return;
    }
    if (shape->hasEdgeWithoutFaces() || !patchLevels())
        rebuild();
}

int SubdivisionLevels::childEdgeCountAt(int level)
{
    if (level <= 0)
        return 1;
    return level > kDeepestCountableLevel ? 0 : 1 << level;
}

int SubdivisionLevels::childFaceCountAt(int baseFaceIndex, int level) const
{
    if (level == 0)
        return shape && shape->faces.isValidIndex(baseFaceIndex) ? 1 : 0;
    const LevelRecord* levelRecord = level > 0 ? record(level) : nullptr;
    if (!levelRecord || level > kDeepestCountableLevel || !levelRecord->faceMap.isValidIndex(baseFaceIndex))
        return 0;
    const FaceChildren& entry = levelRecord->faceMap[baseFaceIndex];
    return entry.firstChild ? entry.cornerCount << (2 * (level - 1)) : 0;
}

Face** SubdivisionLevels::childFacesAt(int baseFaceIndex, int level, int& count) const
{
    count = 0;
    if (!shape)
        return nullptr;
    if (level == 0)
        return baseRun(shape->faces, baseFaceIndex, count);
    const int children = childFaceCountAt(baseFaceIndex, level);
    if (children == 0)
        return shape->faces.items;
    const LevelRecord& levelRecord = *records[level];
    return levelRun(shape->faces, levelRecord.mesh->faces, levelRecord.faceMap[baseFaceIndex].firstChild, children,
                    count);
}

Edge** SubdivisionLevels::childEdgesAt(int baseEdgeIndex, int level, int& count) const
{
    count = 0;
    if (!shape)
        return nullptr;
    if (level == 0)
        return baseRun(shape->edges, baseEdgeIndex, count);
    const LevelRecord* levelRecord = level > 0 ? record(level) : nullptr;
    if (!levelRecord || !levelRecord->edgeMap.isValidIndex(baseEdgeIndex))
        return shape->edges.items;
    return levelRun(shape->edges, levelRecord->mesh->edges, levelRecord->edgeMap[baseEdgeIndex].second,
                    childEdgeCountAt(level), count);
}

Face** SubdivisionLevels::childFacesOf(const Face* baseFace, int level, int& count) const
{
    count = 0;
    if (!shape)
        return nullptr;
    const LevelRecord* levelRecord = record(level);
    if (!levelRecord)
        return shape->faces.items;
    const int slot = level == 0 ? slotOf(shape->faces, baseFace)
                                : slotOf(levelRecord->faceMap, baseFace, [](const FaceChildren& e) { return e.base; });
    return childFacesAt(slot, level, count);
}

Edge** SubdivisionLevels::childEdgesOf(const Edge* baseEdge, int level, int& count) const
{
    count = 0;
    if (!shape)
        return nullptr;
    const LevelRecord* levelRecord = record(level);
    if (!levelRecord)
        return shape->edges.items;
    const int slot = level == 0 ? slotOf(shape->edges, baseEdge)
                                : slotOf(levelRecord->edgeMap, baseEdge, [](const PointerPair<Edge>& e) { return e.first; });
    return childEdgesAt(slot, level, count);
}

Vertex* SubdivisionLevels::levelVertexOf(const Vertex* baseVertex, int level) const
{
    if (level == 0)
        return const_cast<Vertex*>(baseVertex);
    const LevelRecord* levelRecord = level > 0 ? record(level) : nullptr;
    if (!levelRecord)
        return nullptr;
    const int slot = slotOf(levelRecord->vertexMap, baseVertex, [](const PointerPair<Vertex>& e) { return e.first; });
    return slot < 0 ? nullptr : levelRecord->vertexMap[slot].second;
}
