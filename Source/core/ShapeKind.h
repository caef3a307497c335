// The kinds of scene object, as InnerShape::shapeKind answers them.
#pragma once

enum ShapeKind : int {
    kMeshKind = 0,
    kShapeKind = 1,
    kInstanceKind = 2,
    kLightKind = 3,
    kUvProxyKind = 4,
};
