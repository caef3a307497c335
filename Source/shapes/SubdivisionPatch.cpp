// The local update of the levels after a base edit: the base side tells
// what changed, the levels' arrays are patched around it, and the stack
// follows the new base order.
#include "shapes/SubdivisionLevels.h"

#include "core/EditRegion.h"
#include "shapes/LevelArraysPatch.h"
#include "shapes/PatchClassification.h"
#include "shapes/Shape.h"

#include <algorithm>
#include <utility>

// The loose elements the last patch found, while level 1 keeps the stamp
// it left; else read from level 1.
bool SubdivisionLevels::takeLooseElements(PatchBaseOrder& order)
{
    const bool looseKnown = seenLooseStamp == records[1]->arrays.topologyStamp()
        && seenLooseEdges.count == order.edges.count && seenLooseVertices.count == order.vertices.count;
    seenLooseStamp = 0;
    if (!looseKnown)
        return readLooseElements(records[1]->arrays, order);
    order.looseEdges = std::move(seenLooseEdges);
    order.looseVertices = std::move(seenLooseVertices);
    return true;
}

namespace {

// The copy made the list's again, into the room it holds already: where
// the list kept every element the copy holds in its slot, only the slots
// past the shorter of the two are written.
template <class T> void followList(Array<T*>& copy, const Array<T*>& list, bool keptSlots)
{
    const int kept = keptSlots ? std::min(copy.count, list.count) : 0;
    copy.reserveUninitialized(list.count);
    copy.resize(list.count);
    std::copy(list.items + kept, list.items + list.count, copy.items + kept);
}

} // namespace

bool SubdivisionLevels::patchLevels(const EditRegion* region)
{
    if (!shape || topLevel() < 1)
        return false;
    // The lists the maps follow move into the order and back: copying them
    // would cost a pass over the base.
    PatchBaseOrder order;
    order.edges = std::move(seenEdges);
    order.vertices = std::move(seenVertices);
    const bool done = patchLevelsFrom(order, region);
    seenEdges = std::move(order.edges);
    seenVertices = std::move(order.vertices);
    return done;
}

bool SubdivisionLevels::patchLevelsFrom(PatchBaseOrder& order, const EditRegion* region)
{
    PatchClassification classification(
        *shape, faceSnapshot, order, region ? &region->faces() : nullptr, openingFaceRuns);
    if (!classification.knowsNothingIsLoose() && !takeLooseElements(order))
        return false;
    // The patch works on the levels as one list; moving the arrays out and
    // back moves no element.
    const int top = topLevel();
    std::vector<LevelArrays> levels(static_cast<size_t>(top));
    for (int level = 1; level <= top; ++level)
        levels[size_t(level - 1)] = std::move(records[level]->arrays);
    const bool smooth = InnerShape::isSmoothMode(shape->effectiveShadingMode());
    const bool done = patchLevelArrays(levels, classification, smooth);
    for (int level = 1; level <= top; ++level)
        records[level]->arrays = std::move(levels[size_t(level - 1)]);
    if (!done)
        return false;
    slotsReordered = true;
    // Lists only the full check makes: a patch that knew nothing loose
    // keeps none.
    seenLooseEdges = std::move(classification.looseEdgesNow);
    seenLooseVertices = std::move(classification.looseVerticesNow);
    seenLooseStamp = seenLooseEdges.count == shape->edges.count ? records[1]->arrays.topologyStamp() : 0;
    Array<Face*> recopied = classification.changed;
    recopied.appendAll(classification.retextured);
    Array<int> dropped = classification.removedEntries;
    for (const Face* face : classification.retextured)
        dropped.append(classification.entryOfFace[face->index]);
    faceSnapshot.follow(shape->faces, classification.entryOfFace, recopied, dropped);
    // Smooth normals summed around the region need whole fans there; a
    // flat level's normals are its faces' own, renewed where the patch
    // left them. A patch that changed no face names no region, yet the
    // edit may have moved vertices anywhere (a smoothing, say).
    if (classification.refreshed.isEmpty())
        shape->renewAfterPatch();
    else
        shape->updatePatchedNormals(classification.refreshed, !smooth || classification.fansAreWhole());
    // The faces whose children the shape must give texture coordinates
    // again: those whose children are new, and those whose texture
    // coordinates or material the edit changed.
    patched = classification.changed;
    for (Face* face : classification.retextured)
        patched.append(face);
    patchedWhole = false;
    followList(order.edges, shape->edges, classification.edgesKeptSlots);
    followList(order.vertices, shape->vertices, classification.verticesKeptSlots);
    return true;
}
