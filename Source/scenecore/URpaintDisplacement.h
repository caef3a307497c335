// The undo step of one displacement stroke: what each vertex it touched held
// at its first touch, on the one level the stroke painted, traded with the
// live values on undo and again on redo.
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"
#include "scenecore/UndoCommand.h"

#include <cstddef>
#include <cstdint>

class Shape;

class URpaintDisplacement : public UndoCommand {
public:
    // On level 0 a value is a base vertex position (held is ignored); above
    // it the vertex's displacement vector, held false for a vertex that held
    // none. baseFaces: the positions of the base faces whose children on the
    // level have the slots as corners (unused on level 0). The record costs
    // what the stroke touched, whatever the size of the shape.
    URpaintDisplacement(Shape& shape, int level, const Array<int>& slots, const Array<Point3D>& values,
        const Array<uint8_t>& held, const Array<int>& baseFaces);

    // Nothing to keep for a stroke that touched no vertex.
    bool execute() override { return !entries.isEmpty(); }
    // Its own inverse: the stored and the live values trade places.
    bool undo() override;
    bool redo() override { return undo(); }

    int touchedCount() const { return entries.count; }
    // The record's own memory in bytes.
    size_t byteCount() const;

private:
    struct Entry {
        int slot = 0;
        bool held = false;
        float x = 0, y = 0, z = 0;
    };
    // What the shape holds now at the entry's slot, in the entry's terms.
    Entry liveEntry(int slot) const;
    void write(const Entry& entry);

    Shape& shape;
    int level;
    Array<Entry> entries;
    Array<int> faces;
};
