// Patches the levels after a base edit: re-subdivides only the base faces
// that changed, appeared or vanished, and splices the result into every level.
#include "shapes/SubdivisionLevels.h"

#include "core/InnerShape.h"
#include "core/ObjectPool.h"
#include "shapes/PatchClassification.h"
#include "shapes/Shape.h"

#include <algorithm>

namespace {

// Takes the listed elements (each listed once, at its index) out of the list
// and keeps the order of the rest: the children of a base element must stay
// consecutive. Shifted elements get their new index.
template <class Element>
void removeKeepingOrder(Array<Element*>& list, const Array<Element*>& gone)
{
    if (gone.isEmpty())
        return;
    Array<int> positions;
    positions.reserve(gone.count);
    for (const Element* element : gone)
        positions.append(element->index);
    positions.sortBy([](int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); });
    int write = positions[0];
    int next = 0;
    for (int read = positions[0]; read < list.count; ++read) {
        if (next < positions.count && positions[next] == read) {
            ++next;
            continue;
        }
        list[write] = list[read];
        list[write]->index = write;
        ++write;
    }
    list.resize(write);
}

// Vertices need no order, so each hole takes the last vertex that stays.
// Answers, per former slot, the slot the vertex moved to (-1: gone); the
// rows follow the vertices.
Array<int> removeVertices(InnerShape& mesh, const Array<Vertex*>& gone, int goneMark, LevelRows& rows)
{
    Array<Vertex*>& list = mesh.vertices;
    const int before = list.count;
    for (const Vertex* vertex : gone)
        SubdivisionLevels::vertexSlotOf(mesh, vertex);
    Array<int> origin(before);
    for (int i = 0; i < before; ++i)
        origin.append(i);
    for (const Vertex* vertex : gone) {
        while (list.count > 0 && list[list.count - 1]->number == goneMark)
            list.resize(list.count - 1);
        const int at = vertex->index;
        if (at >= list.count || list[at] != vertex)
            continue;
        list[at] = list[list.count - 1];
        list[at]->index = at;
        origin[at] = origin[list.count - 1];
        list.resize(list.count - 1);
    }
    Array<int> moves(before);
    moves.resize(before);
    std::fill_n(moves.items, before, -1);
    for (int slot = 0; slot < list.count; ++slot)
        moves[origin[slot]] = slot;
    for (int slot = 0; slot < before; ++slot)
        if (moves[slot] < 0)
            rows.dropRow(slot);
    for (int slot = 0; slot < list.count; ++slot)
        if (origin[slot] != slot)
            rows.moveRow(origin[slot], slot);
    rows.resizeRows(list.count);
    return moves;
}

template <class Element, class Entry, class BaseOf, class ChildOf, class Place>
void placeEntries(const Array<Element*>& base, const Array<Element*>& level, const Array<Entry>& entries,
                  BaseOf baseOf, ChildOf childOf, Place place)
{
    for (const Entry& entry : entries) {
        // The base element may have been recycled by the edit: only its
        // header (index) is read before it is found in the base.
        const Element* baseElement = baseOf(entry);
        if (isListed(base, baseElement) && isListed(level, childOf(entry)))
            place(baseElement->index, entry);
    }
}

} // namespace

// The working state of one local update. Marks live in the elements'
// number fields; faces and elements the edit may have recycled are only
// ever read through their header (key, index), which the pool leaves intact.
class LevelPatch {
public:
    explicit LevelPatch(SubdivisionLevels& levels)
        : stack(levels)
        , base(*levels.shape)
        , classification(base, levels.faceSnapshot, order)
    {
    }

    bool run()
    {
        top = stack.topLevel();
        if (!mapsFollowSnapshot() || !readBaseOrder() || !classification.run() || !levelRunsAreWhole())
            return false;
        stack.outOfDate = true;
        classification.rederiveBaseBorders();
        if (!classification.changesFaces()) {
            // The same faces, perhaps listed in another order.
            if (!mapsFollowBaseOrder()) {
                LevelRows& rows = record(1).rows;
                rows.remap(baseSlotMoves(), Array<int>(), rows.count());
                base.InnerShape::renumberElements();
                for (int level = 1; level <= top; ++level)
                    rebuildLevelMaps(level);
                stack.takeFaceSnapshot();
            }
            base.updatePatchedNormals(Array<Face*>(), nullptr, false);
            reportPatchedFaces();
            return true;
        }
        slotMoves.resize(top + 1);
        patchSlots.resize(top + 1);
        for (int level = 1; level <= top; ++level)
            removeMarkedFaces(level);
        buildPatch();
        for (int level = 1; level <= top; ++level) {
            spliceBoundaryEdges(level);
            moveIntoLevel(level);
        }
        base.InnerShape::renumberElements();
        for (int level = 1; level <= top; ++level)
            rebuildLevelMaps(level);
        stack.restencilFaces(classification.affected);
        base.updatePatchedNormals(classification.refreshedFaces(top), stack.currentLevel() > 0 ? &shownReorder : nullptr,
            classification.fansAreWhole());
        stack.takeFaceSnapshot();
        recycleLeftovers();
        reportPatchedFaces();
        return true;
    }

private:
    LevelRecord& record(int level) const { return *stack.records[level]; }
    const Array<FaceSnapshotEntry>& snapshot() const { return stack.faceSnapshot; }

    // Every level's maps list the snapshot's faces and the same edges and
    // vertices; otherwise the base was edited while levels were built and
    // only a rebuild can tell which children belong to what.
    bool mapsFollowSnapshot() const
    {
        const LevelRecord& first = record(1);
        if (first.faceMap.count != snapshot().count)
            return false;
        for (int k = 0; k < snapshot().count; ++k)
            if (first.faceMap[k].base != snapshot()[k].face || first.faceMap[k].cornerCount != snapshot()[k].copy.corners.count)
                return false;
        for (int level = 2; level <= top; ++level) {
            const LevelRecord& other = record(level);
            if (other.faceMap.count != first.faceMap.count || other.edgeMap.count != first.edgeMap.count ||
                other.vertexMap.count != first.vertexMap.count)
                return false;
            for (int k = 0; k < first.faceMap.count; ++k)
                if (other.faceMap[k].base != first.faceMap[k].base)
                    return false;
            for (int k = 0; k < first.edgeMap.count; ++k)
                if (other.edgeMap[k].first != first.edgeMap[k].first)
                    return false;
            for (int k = 0; k < first.vertexMap.count; ++k)
                if (other.vertexMap[k].first != first.vertexMap[k].first)
                    return false;
        }
        return true;
    }

    // The base elements the maps were made from, and which of them were on
    // no face's outer loop: an edge whose halves have no faces, a vertex
    // whose point ends no half that has.
    bool readBaseOrder()
    {
        const LevelRecord& first = record(1);
        const Array<Edge*>& levelEdges = first.mesh->edges;
        const int onLoop = takeFreshMarks();
        for (const PointerPair<Edge>& entry : first.edgeMap) {
            const Edge* child = entry.second;
            if (!isListed(levelEdges, child) || child->index + 1 >= levelEdges.count)
                return false;
            order.edges.append(entry.first);
            order.looseEdges.append(child->faces.isEmpty());
            if (child->faces.isEmpty())
                continue;
            for (const Edge* half : { child, static_cast<const Edge*>(levelEdges[child->index + 1]) }) {
                half->vertex1->number = onLoop;
                half->vertex2->number = onLoop;
            }
        }
        for (const PointerPair<Vertex>& entry : first.vertexMap)
            if (!entry.second)
                return false;
        for (const PointerPair<Vertex>& entry : first.vertexMap) {
            order.vertices.append(entry.first);
            order.looseVertices.append(entry.second->number != onLoop);
        }
        return true;
    }

    bool mapsFollowBaseOrder() const
    {
        const LevelRecord& first = record(1);
        if (first.faceMap.count != base.faces.count || first.edgeMap.count != base.edges.count ||
            first.vertexMap.count != base.vertices.count)
            return false;
        for (int i = 0; i < base.faces.count; ++i)
            if (first.faceMap[i].base != base.faces[i])
                return false;
        for (int i = 0; i < base.edges.count; ++i)
            if (first.edgeMap[i].first != base.edges[i])
                return false;
        for (int i = 0; i < base.vertices.count; ++i)
            if (first.vertexMap[i].first != base.vertices[i])
                return false;
        return true;
    }




    // The faces whose children the shape must give texture coordinates and
    // hidden flags again: those whose children are new, and those whose
    // texture coordinates or material the edit changed.
    void reportPatchedFaces()
    {
        stack.patched = classification.changed;
        for (Face* face : classification.retextured)
            stack.patched.append(face);
        stack.patchedWhole = false;
    }










    // The children of snapshot entry k on a level, when the run is whole.
    Face** childRun(int k, int level, int& count) const
    {
        const LevelRecord& levelRecord = record(level);
        const FaceChildren& entry = levelRecord.faceMap[k];
        count = entry.cornerCount << (2 * (level - 1));
        Face* first = entry.firstChild;
        const Array<Face*>& faces = levelRecord.mesh->faces;
        if (!isListed(faces, first) || first->index + count > faces.count)
            return nullptr;
        return &faces.items[first->index];
    }

    Edge** seamRun(int seam, int level) const
    {
        const LevelRecord& levelRecord = record(level);
        Edge* first = levelRecord.edgeMap[classification.seamSlots[seam]].second;
        const Array<Edge*>& edges = levelRecord.mesh->edges;
        if (!isListed(edges, first) || first->index + SubdivisionLevels::childEdgeCountAt(level) > edges.count)
            return nullptr;
        return &edges.items[first->index];
    }

    bool levelRunsAreWhole() const
    {
        for (int level = 1; level <= top; ++level) {
            int count = 0;
            for (int k : classification.removedEntries)
                if (!childRun(k, level, count))
                    return false;
            for (int k : classification.keptNeighbourEntries)
                if (!childRun(k, level, count))
                    return false;
            for (int seam = 0; seam < classification.seamSlots.count; ++seam)
                if (!seamRun(seam, level))
                    return false;
        }
        return true;
    }


    // The children of changed and deleted faces leave the level, with every
    // vertex and edge that no remaining face uses. Only faces next to the
    // removed ones can share their corners, and those are children of the
    // affected unchanged faces, so only those are looked at.
    void removeMarkedFaces(int level)
    {
        InnerShape& mesh = *record(level).mesh;
        const int drop = takeFreshMarks(3);
        const int keep = drop + 1;
        const int gone = drop + 2;
        Array<Face*> faces;
        for (int k : classification.removedEntries) {
            int count = 0;
            Face** run = childRun(k, level, count);
            for (int c = 0; c < count; ++c) {
                faces.append(run[c]);
                for (const FaceCorner& corner : run[c]->corners) {
                    corner.vertex->number = drop;
                    corner.edge->number = drop;
                }
            }
        }
        for (int k : classification.keptNeighbourEntries) {
            int count = 0;
            Face** run = childRun(k, level, count);
            for (int c = 0; c < count; ++c) {
                for (const FaceCorner& corner : run[c]->corners) {
                    corner.vertex->number = keep;
                    corner.edge->number = keep;
                }
            }
        }
        for (const Face* face : faces)
            for (const FaceCorner& corner : face->corners)
                while (corner.edge->faces.removeFirst(const_cast<Face*>(face))) {
                }
        Array<Edge*> edges;
        Array<Vertex*> vertices;
        for (const Face* face : faces) {
            for (const FaceCorner& corner : face->corners) {
                Edge* edge = corner.edge;
                if (edge->number != drop)
                    continue;
                if (!edge->faces.isEmpty()) {
                    edge->number = keep;
                    edge->vertex1->number = keep;
                    edge->vertex2->number = keep;
                    continue;
                }
                edge->number = gone;
                edges.append(edge);
            }
        }
        for (const Face* face : faces) {
            for (const FaceCorner& corner : face->corners) {
                if (corner.vertex->number == drop) {
                    corner.vertex->number = gone;
                    vertices.append(corner.vertex);
                }
            }
        }
        if (level == stack.currentLevel())
            recordReorder(mesh, faces, vertices);
        removeKeepingOrder(mesh.faces, faces);
        removeKeepingOrder(mesh.edges, edges);
        slotMoves[level] = removeVertices(mesh, vertices, gone, record(level).rows);
        for (Face* face : faces)
            leftovers.append(face);
        for (Edge* edge : edges)
            leftovers.append(edge);
        for (Vertex* vertex : vertices)
            leftovers.append(vertex);
    }

    void recordReorder(const InnerShape& mesh, const Array<Face*>& faces, const Array<Vertex*>& vertices)
    {
        shownReorder.faceCountBefore = mesh.faces.count;
        shownReorder.vertexCountBefore = mesh.vertices.count;
        shownReorder.keptVertices = mesh.vertices.count - vertices.count;
        for (const Face* face : faces)
            shownReorder.removedFaces.append(face->index);
        shownReorder.removedFaces.sortBy([](int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); });
        for (int i = shownReorder.keptVertices; i < mesh.vertices.count; ++i)
            shownReorder.formerTail.append(mesh.vertices[i]);
    }

    // A temporary shape over the changed and new faces (the base's own
    // objects), refined as deep as the stack. Refining its first level
    // classifies its vertices and edges, which belong to the base; their
    // border and crease bits are put back afterwards.
    void buildPatch()
    {
        patch = ObjectPool<Shape>::create();
        patch->faces = classification.changed;
        const int inPatch = takeFreshMarks();
        for (const Face* face : classification.changed) {
            for (const FaceCorner& corner : face->corners) {
                if (corner.vertex->number != inPatch) {
                    corner.vertex->number = inPatch;
                    patch->vertices.append(corner.vertex);
                }
                if (corner.edge->number != inPatch) {
                    corner.edge->number = inPatch;
                    patch->edges.append(corner.edge);
                }
            }
        }
        for (int i = 0; i < patch->edges.count; ++i)
            patch->edges[i]->key = i;
        for (const Edge* edge : classification.seamEdges)
            seamPatchSlots.append(edge->key);

        Array<uint16_t> vertexFlags;
        Array<uint16_t> edgeFlags;
        for (const Vertex* vertex : patch->vertices)
            vertexFlags.append(vertex->flags);
        for (const Edge* edge : patch->edges)
            edgeFlags.append(edge->flags);
        for (int level = 1; level <= top; ++level)
            patch->levels.refineShownLevel(level == 1);
        for (int i = 0; i < patch->vertices.count; ++i)
            patch->vertices[i]->flags = vertexFlags[i];
        for (int i = 0; i < patch->edges.count; ++i)
            patch->edges[i]->flags = edgeFlags[i];
    }

    // The patch's children of each seam edge duplicate the level's own:
    // every patch element that refers to a duplicate is pointed at the
    // level's element instead, and the level's child edges take the patch
    // faces into their face lists.
    void spliceBoundaryEdges(int level)
    {
        InnerShape& part = *patch->levels.record(level)->mesh;
        const LevelRecord& patchRecord = *patch->levels.record(level);
        duplicate = takeFreshMarks();
        vertexTargets.resize(0);
        Array<Edge*> edgeTargets;
        auto pairVertex = [&](Vertex* own, Vertex* target) {
            if (own->number == duplicate)
                return;
            own->number = duplicate;
            own->key = vertexTargets.count;
            vertexTargets.append(target);
        };
        const int children = SubdivisionLevels::childEdgeCountAt(level);
        for (int seam = 0; seam < classification.seamEdges.count; ++seam) {
            Edge** existing = seamRun(seam, level);
            Edge* first = patchRecord.edgeMap[seamPatchSlots[seam]].second;
            for (int c = 0; c < children; ++c) {
                Edge* own = part.edges[first->index + c];
                Edge* target = existing[c];
                own->number = duplicate;
                own->key = edgeTargets.count;
                edgeTargets.append(target);
                pairVertex(own->vertex1, target->vertex1);
                pairVertex(own->vertex2, target->vertex2);
            }
        }
        for (Face* face : part.faces) {
            for (FaceCorner& corner : face->corners) {
                if (corner.vertex->number == duplicate)
                    corner.vertex = vertexTargets[corner.vertex->key];
                if (corner.edge->number == duplicate) {
                    corner.edge = edgeTargets[corner.edge->key];
                    corner.edge->faces.append(face);
                }
            }
        }
        for (Edge* edge : part.edges) {
            if (edge->number == duplicate)
                continue;
            if (edge->vertex1->number == duplicate)
                edge->vertex1 = vertexTargets[edge->vertex1->key];
            if (edge->vertex2->number == duplicate)
                edge->vertex2 = vertexTargets[edge->vertex2->key];
        }
    }

    // Everything of the patch level but the duplicates joins the stack's
    // level. The rows follow: the kept ones name the level below and their
    // face points at their new slots, and the patch's own are copied over
    // to the slots their vertices take.
    void moveIntoLevel(int level)
    {
        InnerShape& part = *patch->levels.record(level)->mesh;
        InnerShape& mesh = *record(level).mesh;
        LevelRows& rows = record(level).rows;
        rows.remap(level == 1 ? baseSlotMoves() : slotMoves[level - 1], slotMoves[level], rows.count());
        Array<int>& slots = patchSlots[level];
        slots.resize(0);
        for (Vertex* vertex : part.vertices) {
            if (vertex->number == duplicate) {
                slots.append(SubdivisionLevels::vertexSlotOf(mesh, vertexTargets[vertex->key]));
                leftovers.append(vertex);
                continue;
            }
            slots.append(mesh.vertices.count);
            vertex->index = mesh.vertices.count;
            mesh.vertices.append(vertex);
        }
        copyPatchRows(level, part);
        for (Edge* edge : part.edges) {
            if (edge->number == duplicate) {
                leftovers.append(edge);
                continue;
            }
            edge->index = mesh.edges.count;
            mesh.edges.append(edge);
        }
        for (Face* face : part.faces) {
            face->index = mesh.faces.count;
            mesh.faces.append(face);
        }
        part.vertices.clear();
        part.edges.clear();
        part.faces.clear();
    }

    // A duplicate keeps the level's own row, which the restencil renews.
    void copyPatchRows(int level, const InnerShape& part)
    {
        LevelRows& rows = record(level).rows;
        rows.resizeRows(record(level).mesh->vertices.count);
        Array<int> patchBase;
        if (level == 1)
            for (const Vertex* vertex : patch->vertices)
                patchBase.append(vertex->key);
        const LevelRows& patchRows = patch->levels.storedRecord(level)->rows;
        const Array<int>& slots = patchSlots[level];
        for (int p = 0; p < part.vertices.count; ++p)
            if (part.vertices[p]->number != duplicate)
                rows.copyRow(patchRows, p, slots[p], level == 1 ? patchBase : patchSlots[level - 1], slots);
    }

    // Level 1's rows name base vertices by the slots they had when the
    // level's maps were made: per such slot, the vertex's slot now (-1 when
    // it left the base). Runs while key holds each base vertex's slot.
    Array<int> baseSlotMoves() const
    {
        const Array<PointerPair<Vertex>>& map = record(1).vertexMap;
        Array<int> moves(map.count);
        for (const PointerPair<Vertex>& entry : map)
            moves.append(classification.isLiveVertex(entry.first) ? entry.first->key : -1);
        return moves;
    }

    // One entry per base element in base order: the level's old entries
    // whose children are still in the level, then the patch's, each at its
    // base element's index (the patch's win for the faces it re-subdivided).
    void rebuildLevelMaps(int level)
    {
        LevelRecord& levelRecord = record(level);
        const LevelRecord emptyRecord;
        const LevelRecord& patchRecord = patch ? *patch->levels.record(level) : emptyRecord;
        const InnerShape& mesh = *levelRecord.mesh;

        Array<FaceChildren> faceMap;
        faceMap.reserve(base.faces.count);
        for (Face* face : base.faces) {
            FaceChildren entry;
            entry.base = face;
            entry.cornerCount = face->corners.count;
            faceMap.append(entry);
        }
        auto faceBase = [](const FaceChildren& entry) { return entry.base; };
        auto faceChild = [](const FaceChildren& entry) { return entry.firstChild; };
        auto placeFace = [&](int slot, const FaceChildren& entry) {
            faceMap[slot].firstChild = entry.firstChild;
            faceMap[slot].cornerCount = entry.cornerCount;
        };
        placeEntries(base.faces, mesh.faces, levelRecord.faceMap, faceBase, faceChild, placeFace);
        placeEntries(base.faces, mesh.faces, patchRecord.faceMap, faceBase, faceChild, placeFace);
        levelRecord.faceMap = std::move(faceMap);

        levelRecord.edgeMap = pairMap(base.edges, mesh.edges, levelRecord.edgeMap, patchRecord.edgeMap);
        levelRecord.vertexMap = pairMap(base.vertices, mesh.vertices, levelRecord.vertexMap, patchRecord.vertexMap);
    }

    template <class Element>
    static Array<PointerPair<Element>> pairMap(const Array<Element*>& baseList, const Array<Element*>& level,
                                               const Array<PointerPair<Element>>& old,
                                               const Array<PointerPair<Element>>& patched)
    {
        Array<PointerPair<Element>> map;
        map.reserve(baseList.count);
        for (Element* element : baseList)
            map.append(PointerPair<Element>{element, nullptr});
        auto baseOf = [](const PointerPair<Element>& entry) { return entry.first; };
        auto childOf = [](const PointerPair<Element>& entry) { return entry.second; };
        auto place = [&map](int slot, const PointerPair<Element>& entry) { map[slot].second = entry.second; };
        placeEntries(baseList, level, old, baseOf, childOf, place);
        placeEntries(baseList, level, patched, baseOf, childOf, place);
        return map;
    }

    // The removed children and the duplicates go back to their pools only
    // now, so that none of their storage was handed out again while the
    // maps were still being checked against the levels.
    void recycleLeftovers()
    {
        for (Geometry* element : leftovers)
            element->recycle();
        patch->vertices.clear();
        patch->edges.clear();
        patch->faces.clear();
        patch->recycle();
        patch = nullptr;
    }

    SubdivisionLevels& stack;
    Shape& base;
    PatchBaseOrder order;
    PatchClassification classification;
    int top = 0;
    int duplicate = 0;
    Array<int> seamPatchSlots; // each seam edge's slot in the patch's edge map
    Shape* patch = nullptr;
    Array<Geometry*> leftovers;
    Array<Vertex*> vertexTargets; // of the level being spliced, by the patch vertex's key
    Array<Array<int>> slotMoves; // per level: former slot -> slot after the removal, -1 gone
    Array<Array<int>> patchSlots; // per level: patch vertex slot -> the level's slot
    LevelReorder shownReorder;
};

bool SubdivisionLevels::patchLevels()
{
    if (!shape || topLevel() < 1)
        return false;
    // The base may be renumbered, and the levels spliced and restencilled.
    for (LevelRecord* levelRecord : records) {
        levelRecord->evaluation.clear();
        levelRecord->normals.clear();
    }
    return LevelPatch(*this).run();
}
