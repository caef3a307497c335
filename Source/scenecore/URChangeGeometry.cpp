// A mesh edit undone by trading the changed elements with the copies taken
// before the edit, and the shape's element lists with the lists it had.
#include "core/TopologyEdit.h"
#include "scenecore/URChangeGeometry.h"

#include "core/Edge.h"
#include "core/Face.h"
#include "core/ObjectPool.h"
#include "core/Vertex.h"
#include "scenecore/ElementsInAndOut.h"
#include "scenecore/GeometryRegion.h"
#include "shapes/Shape.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace {

constexpr int kNotLive = -1;

// The flags that are an element's own state, which an edit may change on
// elements it otherwise leaves alone (hiding spreads over the neighbours of
// what it made). The selection has its own records, the pool, change and
// border bits are bookkeeping, and a record of the whole mesh brings the
// seams back by edge index; a region's record keeps them on its edges.
constexpr uint16_t kRestoredFlags = static_cast<uint16_t>(~(kSelected | kPooled | kChanged | kBorder | kSeam));
constexpr uint16_t kRegionRestoredFlags = static_cast<uint16_t>(kRestoredFlags | kSeam);

bool sameFlags(const Geometry& a, const Geometry& b, uint16_t mask)
{
    return ((a.flags ^ b.flags) & mask) == 0;
}

void takeFlags(Geometry& to, uint16_t from, uint16_t mask)
{
    to.flags = static_cast<uint16_t>((to.flags & ~mask) | (from & mask));
}

bool sameContent(const Face& a, const Face& b, uint16_t mask)
{
    return a.mirrorPartner == b.mirrorPartner && sameFlags(a, b, mask) && a.equals(b);
}

bool sameContent(const Edge& a, const Edge& b, uint16_t mask)
{
    return sameFlags(a, b, mask) && a.equals(b);
}

bool sameContent(const Vertex& a, const Vertex& b, uint16_t mask)
{
    return a.mirrorPartner == b.mirrorPartner && sameFlags(a, b, mask) && a.x == b.x && a.y == b.y && a.z == b.z;
}

// Copying a face leaves its mirror partner behind; the record keeps it, as
// the edit's re-pairing may have given the face a partner that undo takes out.
Face* copyOf(const Face& face, uint16_t mask)
{
    Face* copy = ObjectPool<Face>::create(face);
    copy->mirrorPartner = face.mirrorPartner;
    takeFlags(*copy, face.flags, mask);
    return copy;
}

template <class T> T* copyOf(const T& element, uint16_t mask)
{
    T* copy = ObjectPool<T>::create();
    copy->copyFrom(element);
    takeFlags(*copy, element.flags, mask);
    return copy;
}

template <class T> void copyAll(const Array<T*>& list, Array<T*>& copies, uint16_t mask)
{
    copies.reserve(list.count);
    for (const T* element : list)
        copies.append(copyOf(*element, mask));
}

template <class T> void recycleAll(Array<T*>& list)
{
    for (T* element : list)
        element->recycle();
    list.clear();
}

template <class T> void swapThrough(T& live, T& stored, uint16_t mask)
{
    const uint16_t liveFlags = live.flags;
    T held;
    held.copyFrom(live);
    live.copyFrom(stored);
    takeFlags(live, stored.flags, mask);
    stored.copyFrom(held);
    takeFlags(stored, liveFlags, mask);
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

// Where execute puts what it finds.
struct Findings {
    Array<Geometry*>& live;
    Array<Geometry*>& stored;
    Array<Geometry*>& removed;
    Array<Geometry*>& added;
    uint16_t mask;

    // A removed element may have been changed before it went, and comes
    // back as it was.
    template <class T> void keepIfChanged(T* element, T* copy)
    {
        if (sameContent(*copy, *element, mask)) {
            copy->recycle();
        } else {
            live.append(element);
            stored.append(copy);
        }
    }
};

// Every element before the edit against the lists after it.
template <class T> void compareAll(const Array<T*>& before, Array<T*>& copies, const Array<T*>& now, Findings& out)
{
    for (T* element : before)
        element->key = kNotLive;
    for (int i = 0; i < now.count; ++i)
        now[i]->key = i;
    const int seen = now.count + 2;
    for (int i = 0; i < before.count; ++i) {
        T* element = before[i];
        if (element->key == kNotLive)
            out.removed.append(element);
        out.keepIfChanged(element, copies[i]);
        element->key = seen;
    }
    for (T* element : now)
        if (element->key < seen)
            out.added.append(element);
    copies.clear();
}

// The list after the edit made into the list before it, or back; answers
// the first position whose element changed. The survivors between two taken
// positions move as one block.
template <class T> int applyChange(Array<T*>& list, const ListChange<T>& change, bool backwards)
{
    const int taken = change.taken.count;
    const int first = taken == 0 ? change.kept : std::min(change.takenAt[0], change.kept);
    if (backwards) {
        list.resize(change.kept + taken);
        // Survivors from the t-th taken position on stand t + 1 further back.
        int end = change.kept;
        for (int t = taken - 1; t >= 0; --t) {
            const int at = change.takenAt[t];
            std::move_backward(list.begin() + (at - t), list.begin() + end, list.begin() + end + t + 1);
            list[at] = change.taken[t];
            end = at - t;
        }
    } else {
        int kept = first;
        for (int t = 0; t < taken; ++t) {
            const int blockEnd = t + 1 < taken ? change.takenAt[t + 1] : list.count;
            kept = int(std::move(list.begin() + change.takenAt[t] + 1, list.begin() + blockEnd, list.begin() + kept)
                - list.begin());
        }
        list.resize(kept);
        list.appendAll(change.appended);
    }
    return first;
}

template <class T> void changeAndRenumber(Array<T*>& list, const ListChange<T>& change, bool backwards)
{
    const int first = applyChange(list, change, backwards);
    for (int i = first; i < list.count; ++i)
        list[i]->index = i;
}

// Whether the list after the edit, changed back, is the list before it.
template <class T> bool changesBackTo(const Array<T*>& now, const ListChange<T>& change, const Array<T*>& before)
{
    Array<T*> list;
    list.appendAll(now);
    applyChange(list, change, true);
    return list.count == before.count && std::equal(list.begin(), list.end(), before.begin());
}

} // namespace

// The whole mesh before the edit: its element lists, kept in a pooled shape
// that undo trades with the live one, and a copy of every element.
struct URChangeGeometry::Whole {
    Shape* lists = ObjectPool<Shape>::create();
    Array<Face*> faceCopies;
    Array<Edge*> edgeCopies;
    Array<Vertex*> vertexCopies;

    Whole(Shape& shape, uint16_t mask)
    {
        lists->copyFrom(shape);
        copyAll(lists->faces, faceCopies, mask);
        copyAll(lists->edges, edgeCopies, mask);
        copyAll(lists->vertices, vertexCopies, mask);
    }
    ~Whole()
    {
        lists->vertices.clear();
        lists->edges.clear();
        lists->faces.clear();
        lists->recycle();
        recycleAll(faceCopies);
        recycleAll(edgeCopies);
        recycleAll(vertexCopies);
    }
    Whole(const Whole&) = delete;
    Whole& operator=(const Whole&) = delete;

    void compare(const Shape& now, Findings& out)
    {
        compareAll(lists->faces, faceCopies, now.faces, out);
        compareAll(lists->edges, edgeCopies, now.edges, out);
        compareAll(lists->vertices, vertexCopies, now.vertices, out);
    }
};

// One kind of the region's elements before the edit, in mesh order, with
// their positions and copies; after it, how the mesh's list changed.
template <class T> struct RegionList {
    Array<T*> elements;
    Array<int> positions;
    Array<T*> copies;
    ListChange<T> change;

    RegionList(Array<T*>& list, int meshCount, uint16_t mask)
        : elements(std::move(list))
    {
        change.kept = meshCount;
        positions.reserve(elements.count);
        for (const T* element : elements)
            positions.append(element->index);
        copyAll(elements, copies, mask);
    }
    ~RegionList() { recycleAll(copies); }
    RegionList(const RegionList&) = delete;
    RegionList& operator=(const RegionList&) = delete;

    // A survivor stands where it stood less the elements taken before it,
    // so an element not found there has gone; what follows the survivors
    // is what the edit made.
    void compare(const Array<T*>& now, Findings& out)
    {
        const int before = change.kept;
        for (int i = 0; i < elements.count; ++i) {
            T* element = elements[i];
            const int at = positions[i] - change.taken.count;
            if (!(now.isValidIndex(at) && now[at] == element)) {
                change.takenAt.append(positions[i]);
                change.taken.append(element);
                out.removed.append(element);
            }
            out.keepIfChanged(element, copies[i]);
        }
        copies.clear();
        change.kept = before - change.taken.count;
        for (int i = change.kept; i < now.count; ++i) {
            change.appended.append(now[i]);
            out.added.append(now[i]);
        }
        elements.clear();
        positions.clear();
    }

    int heldCount() const
    {
        return elements.count + copies.count + change.taken.count + change.appended.count;
    }
};

struct URChangeGeometry::Region {
    RegionList<Face> faces;
    RegionList<Edge> edges;
    RegionList<Vertex> vertices;
    bool undone = false;

    Region(GeometryRegion& region, const Shape& shape, uint16_t mask)
        : faces(region.faces, shape.faces.count, mask)
        , edges(region.edges, shape.edges.count, mask)
        , vertices(region.vertices, shape.vertices.count, mask)
    {
    }

    void compare(const Shape& now, Findings& out)
    {
        faces.compare(now.faces, out);
        edges.compare(now.edges, out);
        vertices.compare(now.vertices, out);
    }

    void restoreOrder(Shape& shape, bool backwards)
    {
        changeAndRenumber(shape.faces, faces.change, backwards);
        changeAndRenumber(shape.edges, edges.change, backwards);
        changeAndRenumber(shape.vertices, vertices.change, backwards);
    }

    bool changesBackTo(const Shape& now, const Shape& before) const
    {
        return ::changesBackTo(now.faces, faces.change, before.faces)
            && ::changesBackTo(now.edges, edges.change, before.edges)
            && ::changesBackTo(now.vertices, vertices.change, before.vertices);
    }

    int heldCount() const { return faces.heldCount() + edges.heldCount() + vertices.heldCount(); }
};

namespace {

std::unordered_set<const Geometry*> asSet(const Array<Geometry*>& list)
{
    return std::unordered_set<const Geometry*>(list.begin(), list.end());
}

bool carriesPartner(const Geometry* element)
{
    switch (element->elementType()) {
    case ElementType::Vertex:
        return static_cast<const Vertex*>(element)->mirrorPartner != nullptr;
    case ElementType::Face:
        return static_cast<const Face*>(element)->mirrorPartner != nullptr;
    default:
        return false;
    }
}

} // namespace

bool URChangeGeometry::checkRegions = false;
int URChangeGeometry::regionViolations = 0;

URChangeGeometry::URChangeGeometry(Shape& target, bool owns, const Array<Geometry*>& touched)
    : shape(&target)
    , ownsRemoved(owns)
    , restoredFlags(kRestoredFlags)
    , displacement(target)
    , storedTopLevel(target.topLevel())
{
    // Re-pairing with symmetry on reaches every element of the mesh.
    if (!touched.isEmpty() && !target.isSymmetryOn()) {
        restoredFlags = kRegionRestoredFlags;
        GeometryRegion around = regionAround(target, touched);
        region = new Region(around, target, restoredFlags);
        if (!checkRegions)
            return;
    }
    whole = new Whole(target, restoredFlags);
    seamEdgeIndices = seamIndices();
}

URChangeGeometry::~URChangeGeometry()
{
    // The stored side holds copies only; the whole mesh's lists belong to
    // its own part.
    for (Geometry* stored : storedItems)
        if (!whole || stored != whole->lists)
            stored->recycle();
    delete whole;
    delete region;
    if (ownsRemoved)
        recycleOnce(removedElements);
}

int URChangeGeometry::heldCount() const
{
    int held = liveItems.count + storedItems.count + removedElements.count + addedElements.count;
    if (whole)
        held += whole->lists->faces.count + whole->lists->edges.count + whole->lists->vertices.count;
    if (region)
        held += region->heldCount();
    return held;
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

bool URChangeGeometry::execute()
{
    Findings findings { liveItems, storedItems, removedElements, addedElements, restoredFlags };
    if (!region) {
        whole->compare(*shape, findings);
        liveItems.append(shape);
        storedItems.append(whole->lists);
        return true;
    }
    region->compare(*shape, findings);
    if (whole)
        checkRegionAgainstWhole();
    return true;
}

// The region's findings against those of the whole mesh: the same changed,
// removed and added elements, and the lists before the edit rebuilt from
// the region's changes.
void URChangeGeometry::checkRegionAgainstWhole()
{
    Array<Geometry*> live, stored, removed, added;
    Findings findings { live, stored, removed, added, restoredFlags };
    whole->compare(*shape, findings);
    const bool sound = asSet(live) == asSet(liveItems) && asSet(removed) == asSet(removedElements)
        && asSet(added) == asSet(addedElements) && region->changesBackTo(*shape, *whole->lists);
    if (sound) {
        for (Geometry* copy : stored)
            copy->recycle();
        delete whole;
        whole = nullptr;
        return;
    }
    ++regionViolations;
    // Exact all the same: the record goes on as one of the whole mesh.
    for (Geometry* copy : storedItems)
        copy->recycle();
    liveItems = std::move(live);
    storedItems = std::move(stored);
    removedElements = std::move(removed);
    addedElements = std::move(added);
    liveItems.append(shape);
    storedItems.append(whole->lists);
    delete region;
    region = nullptr;
}

void URChangeGeometry::swapPair(Geometry* live, Geometry* stored)
{
    switch (live->elementType()) {
    case ElementType::Vertex:
        swapThrough(*static_cast<Vertex*>(live), *static_cast<Vertex*>(stored), restoredFlags);
        break;
    case ElementType::Edge:
        swapThrough(*static_cast<Edge*>(live), *static_cast<Edge*>(stored), restoredFlags);
        break;
    case ElementType::Face: {
        auto* liveFace = static_cast<Face*>(live);
        auto* storedFace = static_cast<Face*>(stored);
        swapThrough(*liveFace, *storedFace, restoredFlags);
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

// The elements the step changed or brought back may carry partners that
// the mesh's record, cleared since they went, no longer counts.
void URChangeGeometry::notePartnersBroughtBack()
{
    for (const Array<Geometry*>* list : { &liveItems, &addedElements }) {
        for (const Geometry* element : *list) {
            if (carriesPartner(element)) {
                shape->noteMirrorPartners();
                return;
            }
        }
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

// The list positions the edit changed, and the numbering from there.
void URChangeGeometry::restoreOrder()
{
    if (region) {
        region->restoreOrder(*shape, !region->undone);
        region->undone = !region->undone;
    } else {
        // The base alone, as every edit renumbers it: the levels keep their
        // own numbering through the patch that follows, and walking them
        // here cost a pass over every level element on each undo and redo.
        shape->InnerShape::renumberElements();
    }
}

// Edges carry their face lists back but not the border bit that follows
// from them (an edit that closed or opened a border changed it). Only the
// region's edges can have changed their faces.
void URChangeGeometry::renewBorders()
{
    auto renew = [](Geometry* element) {
        if (element->elementType() != ElementType::Edge)
            return;
        auto* edge = static_cast<Edge*>(element);
        edge->setFlag(kBorder, edge->faces.count < 2);
    };
    if (!region) {
        for (Edge* edge : shape->edges)
            renew(edge);
        return;
    }
    for (Geometry* element : liveItems)
        renew(element);
    for (Geometry* element : removedElements)
        renew(element);
    for (Geometry* element : addedElements)
        renew(element);
}

// Where the copies leave the seams out, they come back by edge index.
Array<int> URChangeGeometry::seamIndices() const
{
    Array<int> indices;
    if (restoredFlags & kSeam)
        return indices;
    for (int i = 0; i < shape->edges.count; ++i)
        if (shape->edges[i]->hasFlag(kSeam))
            indices.append(i);
    return indices;
}

void URChangeGeometry::restoreSeams(Array<int>& seamsNow)
{
    if (restoredFlags & kSeam)
        return;
    for (Edge* edge : shape->edges)
        edge->clearFlag(kSeam);
    for (int index : seamEdgeIndices)
        if (index >= 0 && index < shape->edges.count)
            shape->edges[index]->setFlag(kSeam);
    seamEdgeIndices = std::move(seamsNow);
}

// A vertex the step moves, hides or shows may lie outside the faces and
// edges the record can name, whose region the closing steps renew.
bool URChangeGeometry::movesOrHidesAVertex() const
{
    for (int i = 0; i < liveItems.count; ++i) {
        if (liveItems[i]->elementType() != ElementType::Vertex)
            continue;
        const auto* live = static_cast<const Vertex*>(liveItems[i]);
        const auto* stored = static_cast<const Vertex*>(storedItems[i]);
        if (live->x != stored->x || live->y != stored->y || live->z != stored->z || !sameFlags(*live, *stored, kHidden))
            return true;
    }
    return false;
}

// An edge without faces, kept or brought back, marks its ends loose, which
// the lookups patched round a region learn only of the edges an edit appends.
bool URChangeGeometry::holdsAnEdgeWithoutFaces() const
{
    for (const Array<Geometry*>* list : { &liveItems, &storedItems, &removedElements, &addedElements })
        for (const Geometry* element : *list)
            if (element->elementType() == ElementType::Edge && static_cast<const Edge*>(element)->faces.isEmpty())
                return true;
    return false;
}

void URChangeGeometry::nameFacesAndEdges(const Array<Geometry*>& list, Array<Geometry*>& named) const
{
    for (Geometry* element : list) {
        const ElementType type = element->elementType();
        if (type == ElementType::Face || type == ElementType::Edge)
            named.append(element);
    }
}

bool URChangeGeometry::listElementsInAndOut(ElementsInAndOut& moved) const
{
    moved.in.appendAll(addedElements);
    moved.out.appendAll(removedElements);
    return true;
}

bool URChangeGeometry::undo()
{
    if (liveItems.count != storedItems.count)
        return false;
    displacement.readLive();
    Array<int> seamsNow = seamIndices();
    const int liveTopLevel = shape->topLevel();
    {
        TopologyEdit edit(*shape);
        // A region's step changes only the elements it holds: the closing
        // steps renew the faces round them, the ones it takes out and those
        // it brings back, as the edit's own close did.
        const bool local = region && !movesOrHidesAVertex() && !holdsAnEdgeWithoutFaces();
        if (local) {
            Array<Geometry*> named;
            nameFacesAndEdges(liveItems, named);
            nameFacesAndEdges(addedElements, named);
            edit.touches(named);
        }
        for (int i = 0; i < liveItems.count; ++i)
            swapPair(liveItems[i], storedItems[i]);
        std::swap(removedElements, addedElements);
        for (Geometry* element : removedElements)
            element->clearFlag(kSelected);
        notePartnersBroughtBack();
        unpairFromRemoved();
        restoreOrder();
        renewBorders();
        if (local) {
            Array<Face*> made;
            for (Geometry* element : liveItems)
                if (element->elementType() == ElementType::Face)
                    made.append(static_cast<Face*>(element));
            for (Geometry* element : addedElements)
                if (element->elementType() == ElementType::Face)
                    made.append(static_cast<Face*>(element));
            edit.made(made);
        }
    }
    displacement.giveBack();
    restoreSeams(seamsNow);
    shape->buildLevelsUpTo(storedTopLevel);
    storedTopLevel = liveTopLevel;
    return true;
}
