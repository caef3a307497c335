// Reading, comparing and writing an object's properties row by row.
#include "scenecore/ObjectProperties.h"

#include "shapes/Shape.h"

namespace {

// The rows that are one flag of the shape.
struct ObjectFlagRow {
    // The bit that stands for this flag in a mask of rows.
    ObjectPropertyRow row;
    // A pointer to member, so that one loop can reach a different bool of ObjectProperties for
    // each entry.
    bool ObjectProperties::*value;
    // Plain function pointers are enough, since the lambdas in the table capture nothing.
    bool (*read)(const Shape&);
    void (*write)(Shape&, bool);
};

// Reading, comparing and writing all loop over this table, so a flag entered here is handled by
// all three. Writing follows the table's order, which puts symmetry before instance mirroring.
const ObjectFlagRow kObjectFlagRows[] = {
    { kSymmetryRow, &ObjectProperties::symmetry, [](const Shape& s) { return s.isSymmetryOn(); },
        [](Shape& s, bool on) { s.setSymmetry(on); } },
    { kInstanceMirrorRow, &ObjectProperties::instanceMirror, [](const Shape& s) { return s.mirrorInstance != nullptr; },
        [](Shape& s, bool on) { s.setInstanceMirroring(on, -1); } },
    { kShowWireRow, &ObjectProperties::showWire, [](const Shape& s) { return s.hasDisplayFlag(kWireOverlay); },
        [](Shape& s, bool on) { s.setDisplayFlag(kWireOverlay, on); } },
    { kShowNormalsRow, &ObjectProperties::showNormals, [](const Shape& s) { return s.hasDisplayFlag(kShowNormals); },
        [](Shape& s, bool on) { s.setDisplayFlag(kShowNormals, on); } },
    { kShowTexturesRow, &ObjectProperties::showTextures, [](const Shape& s) { return s.showsTexture(); },
        [](Shape& s, bool on) { s.setShowsTexture(on); } },
    { kHiddenRow, &ObjectProperties::hidden, [](const Shape& s) { return s.isHidden(); },
        [](Shape& s, bool on) { s.setFlag(kHidden, on); } },
    { kLockedRow, &ObjectProperties::locked, [](const Shape& s) { return s.hasDisplayFlag(kShapeLocked); },
        [](Shape& s, bool on) { s.setDisplayFlag(kShapeLocked, on); } },
};

} // namespace

ObjectProperties readObjectProperties(const Shape& shape)
{
    ObjectProperties properties;
    properties.name = shape.name;
    properties.shading = shape.shadingMode();
    properties.level = shape.currentLevel();
    for (const ObjectFlagRow& flag : kObjectFlagRows)
        properties.*flag.value = flag.read(shape);
    return properties;
}

// Answers a mask with one bit for each row that differs: a shape that differs in name and in being
// hidden gives kNameRow | kHiddenRow, and 0 means that all rows agree.
unsigned differingProperties(const Shape& shape, const ObjectProperties& wanted)
{
    const ObjectProperties own = readObjectProperties(shape);
    unsigned rows = 0;
    if (own.name != wanted.name)
        rows |= kNameRow;
    if (own.shading != wanted.shading)
        rows |= kShadingRow;
    if (own.level != wanted.level)
        rows |= kLevelRow;
    for (const ObjectFlagRow& flag : kObjectFlagRows)
        if (own.*flag.value != wanted.*flag.value)
            rows |= flag.row;
    return rows;
}

// Writes the rows named in the mask without comparing first, so a setter runs even where the shape
// already has the wanted value. A mask from differingProperties limits the work to real
// differences. The level is not written here, even if its bit is set.
void writeObjectStateProperties(Shape& shape, const ObjectProperties& wanted, unsigned rows)
{
    // Bits outside kObjectStateRows are dropped, so a caller may pass a full mask.
    rows &= kObjectStateRows;
    // Shape::setShadingMode renews the normals of every level.
    if (rows & kShadingRow)
        shape.setShadingMode(wanted.shading);
    if (rows & kNameRow)
        shape.name = wanted.name;
    for (const ObjectFlagRow& flag : kObjectFlagRows)
        if (rows & flag.row)
            flag.write(shape, wanted.*flag.value);
}
