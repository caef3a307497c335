// A displacement stroke undone: each touched vertex trades its displacement
// (its position on level 0) with the one kept from before the stroke.
#include "scenecore/URpaintDisplacement.h"

#include "core/Face.h"
#include "core/Vertex.h"
#include "shapes/Shape.h"

// Keeps what a stroke overwrote, one entry per vertex slot, and trades it with what the shape
// holds now. The constructor fills the entries from parallel lists. For each entry, undo takes the
// live value through liveEntry, puts the stored one back through write and keeps the live one in
// its place, so the next call goes the other way. Level 0 works on the base vertices' coordinates,
// higher levels on the shape's displacement vectors.
URpaintDisplacement::URpaintDisplacement(Shape& painted, int paintedLevel, const Array<int>& slots,
    const Array<Point3D>& values, const Array<uint8_t>& held, const Array<int>& baseFaces)
    : shape(painted)
    , level(paintedLevel)
{
    // Unequal lists leave the record without entries, so execute answers false and the history
    // does not keep it.
    if (slots.count != values.count || slots.count != held.count)
        return;
    entries.reserve(slots.count);
    for (int i = 0; i < slots.count; ++i)
        entries.append(Entry { slots[i], held[i] != 0, values[i].x, values[i].y, values[i].z });
    faces.assign(baseFaces);
}

size_t URpaintDisplacement::byteCount() const
{
    return sizeof(*this) + size_t(entries.capacity) * sizeof(Entry) + size_t(faces.capacity) * sizeof(int);
}

URpaintDisplacement::Entry URpaintDisplacement::liveEntry(int slot) const
{
    if (level == 0) {
        const Vertex& vertex = *shape.vertices[slot];
        return Entry { slot, true, vertex.x, vertex.y, vertex.z };
    }
    const LevelView view = shape.levelView(level);
    const Point3D vector = view.displacement(slot);
    return Entry { slot, view.holdsDisplacement(slot), vector.x, vector.y, vector.z };
}

void URpaintDisplacement::write(const Entry& entry)
{
    if (level == 0)
        shape.vertices[entry.slot]->setCoordinates(entry.x, entry.y, entry.z);
    else
        shape.restoreLevelDisplacement(level, entry.slot, entry.held, Point3D(entry.x, entry.y, entry.z));
}

bool URpaintDisplacement::undo()
{
    const int slotCount = level == 0 ? shape.vertices.count : shape.levelView(level).vertexCount();
    Array<int> slots(entries.count);
    for (Entry& entry : entries) {
        // Undo comes back to the shape the stroke left; a shorter level is
        // not that shape, and its vertices are left alone.
        if (entry.slot >= slotCount)
            continue;
        // The live value has to be read before write replaces it. A vertex at x 2 with x 1 stored
        // ends at 1 with 2 stored, ready for redo.
        const Entry live = liveEntry(entry.slot);
        write(entry);
        entry = live;
        slots.append(entry.slot);
    }
    Array<Face*> baseFaces(faces.count);
    for (int position : faces)
        if (shape.faces.isValidIndex(position))
            baseFaces.append(shape.faces[position]);
    // The slots number vertices of the painted level, so they are handed on only while the shape
    // stands on that level.
    if (shape.currentLevel() == level)
        shape.updateAfterPaint(slots, baseFaces);
    else
        shape.renewPositionsAndNormals();
    return true;
}
