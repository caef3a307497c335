// What the object properties window shows and sets of one object beside its
// mesh, and the rows each kind of object offers.
#pragma once

#include "core/String.h"

class Shape;

struct ObjectProperties {
    String name;
    // ShadingMode.
    int shading = 0;
    // The level shown.
    int level = 0;
    bool symmetry = false;
    bool instanceMirror = false;
    bool showWire = false;
    bool showNormals = false;
    bool showTextures = false;
    bool hidden = false;
    bool locked = false;
};

// One bit per property, so a caller names the rows it offers.
enum ObjectPropertyRow : unsigned {
    kNameRow = 1u << 0,
    kShadingRow = 1u << 1,
    kLevelRow = 1u << 2,
    kSymmetryRow = 1u << 3,
    kInstanceMirrorRow = 1u << 4,
    kShowWireRow = 1u << 5,
    kShowNormalsRow = 1u << 6,
    kShowTexturesRow = 1u << 7,
    kHiddenRow = 1u << 8,
    kLockedRow = 1u << 9,
};

// Rows the object-state record keeps; the level and symmetry have records
// of their own.
constexpr unsigned kObjectStateRows = kNameRow | kShadingRow | kInstanceMirrorRow | kShowWireRow | kShowNormalsRow
    | kShowTexturesRow | kHiddenRow | kLockedRow;
constexpr unsigned kShapeRows = kObjectStateRows | kLevelRow | kSymmetryRow;
// An instance has its source's mesh, levels and symmetry.
constexpr unsigned kInstanceRows = kShapeRows & ~(kLevelRow | kSymmetryRow | kInstanceMirrorRow);
constexpr unsigned kLightRows = kNameRow;

ObjectProperties readObjectProperties(const Shape& shape);
// The rows whose value differs from the shape's own.
unsigned differingProperties(const Shape& shape, const ObjectProperties& wanted);
// Sets the rows of kObjectStateRows that are named; a shading change also
// renews the normals. An instance mirror made here is of type -1 (the X
// axis).
void writeObjectStateProperties(Shape& shape, const ObjectProperties& wanted, unsigned rows);
