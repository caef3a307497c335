// Storing a selection and restoring only what is still in the scene.
#include "scenecore/SelectionSnapshot.h"

#include "scenecore/SelectionFlags.h"
#include "shapes/Shape.h"

namespace {

// The holder's array of an entry kind, as plain Geometry pointers.
template <class T> Geometry* itemAt(const Array<T*>& list, int position)
{
    return list.isValidIndex(position) ? list[position] : nullptr;
}

// Writes each element's array index into its scratch key, so that a later lookup goes straight to
// one slot instead of searching the array.
template <class T> void numberInPlace(const Array<T*>& list)
{
    for (int i = 0; i < list.count; ++i)
        list[i]->key = i;
}

} // namespace

template <class T> void SelectionSnapshot::addElements(const Array<T*>& list, EntryKind kind)
{
    for (T* element : list) {
        Entry entry;
        entry.item = element;
        entry.kind = kind;
        entries.append(entry);
    }
}

void SelectionSnapshot::addVertices(const Array<Vertex*>& list)
{
    addElements(list, kVertexEntry);
}

void SelectionSnapshot::addEdges(const Array<Edge*>& list)
{
    addElements(list, kEdgeEntry);
}

void SelectionSnapshot::addFaces(const Array<Face*>& list)
{
    addElements(list, kFaceEntry);
}

void SelectionSnapshot::addShapes(const Array<Shape*>& shapes)
{
    addElements(shapes, kShapeEntry);
}

// Any kind other than vertex or edge is looked up among the faces, so callers leave shape entries
// out first.
Geometry* SelectionSnapshot::heldAt(const Shape& holder, EntryKind kind, int position)
{
    return kind == kVertexEntry ? itemAt(holder.vertices, position)
        : kind == kEdgeEntry    ? itemAt(holder.edges, position)
                                : itemAt(holder.faces, position);
}

void SelectionSnapshot::locateElements(const Array<Shape*>& holders)
{
    // An element found at its own index needs no numbering of the holders'
    // elements, so storing a small selection of a large mesh stays small.
    bool allFound = true;
    // The search starts at the holder that matched last, since neighbouring entries often share
    // one: with 4 holders and last = 2 it tries 2, 3, 0, 1.
    int last = 0;
    for (Entry& entry : entries) {
        if (entry.kind == kShapeEntry)
            continue;
        for (int k = 0; k < holders.count && !entry.holder; ++k) {
            const int h = (last + k) % holders.count;
            // The index is only a hint; the pointer comparison decides whether this holder really
            // has the element.
            if (heldAt(*holders[h], entry.kind, entry.item->index) == entry.item) {
                entry.holder = holders[h];
                entry.position = entry.item->index;
                last = h;
            }
        }
        allFound = allFound && entry.holder;
    }
    if (allFound)
        return;
    for (Shape* holder : holders) {
        numberInPlace(holder->vertices);
        numberInPlace(holder->edges);
        numberInPlace(holder->faces);
        for (Entry& entry : entries) {
            if (entry.kind == kShapeEntry || entry.holder)
                continue;
            // An element of another holder may bring a key that is a valid position here too; the
            // comparison below rejects it, as the slot holds a different element.
            const int position = entry.item->key;
            if (heldAt(*holder, entry.kind, position) == entry.item) {
                entry.holder = holder;
                entry.position = position;
            }
        }
    }
}

// The stored item is only compared, never read, so a recycled element does no harm here.
bool SelectionSnapshot::isHeldWhereItWas(const Entry& entry, int holderMark) const
{
    const Shape* holder = entry.holder;
    if (!holder || holder->key != holderMark)
        return false;
    return heldAt(*holder, entry.kind, entry.position) == entry.item;
}

void SelectionSnapshot::restorableEntries(const Array<Shape*>& space, Array<Geometry*>& out) const
{
    // Shapes are read only through their header, which a recycled shape keeps.
    const int inSpace = takeFreshMarks(2);
    // Two marks tell two states apart: if the first is 40, a key of 40 means in the space and 41
    // means in the space and restored.
    const int restored = inSpace + 1;
    for (Shape* shape : space)
        shape->key = inSpace;
    for (const Entry& entry : entries) {
        if (entry.kind != kShapeEntry)
            continue;
        Shape* shape = static_cast<Shape*>(entry.item);
        // Once a shape carries the second mark this test fails for it, so a shape stored twice is
        // appended once.
        if (shape->key == inSpace && isSelectable(shape) && !shape->hasDisplayFlag(kShapeLocked)) {
            shape->key = restored;
            out.append(shape);
        }
    }
    // Runs after all shapes are marked, because an element may be stored ahead of its holder. An
    // element whose holder was not itself stored and restored is dropped. The held check must stay
    // ahead of isSelectable, which is given the item itself.
    for (const Entry& entry : entries)
        if (entry.kind != kShapeEntry && isHeldWhereItWas(entry, restored) && isSelectable(entry.item))
            out.append(entry.item);
}
