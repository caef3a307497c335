// Combining two closed polygon meshes into a new one: the first subtracted
// from the second, their union, or their intersection.
#pragma once

class InnerShape;

enum BooleanOperation : int {
    kBooleanSubtract = 0,
    kBooleanUnion = 1,
    kBooleanIntersect = 2,
};

// Whether meshBoolean would take the two meshes: both closed, every edge
// with exactly two faces and every corner on an edge (it may still refuse
// faces it cannot triangulate, below). Changes nothing.
bool canMeshBoolean(const InnerShape& first, const InnerShape& second);

// The boolean of two closed meshes, worked on copies:
//   needs  meshes that canMeshBoolean accepts, faces wound outwards;
//   makes  a new mesh (from the mesh pool, in no scene; the caller owns it)
//          with the second mesh's axis frame: subtraction takes the first
//          mesh's volume out of the second. The surfaces are cut along
//          their intersection curves; faces no curve crossed keep their shape.
//   refuses null for meshes canMeshBoolean turns down, and for those with
//          a face near the other mesh whose triangles leave one of its
//          edges (its loop runs out along an edge and back, or touches
//          itself); neither input changes in any case (only their scratch
//          numbers are written).
InnerShape* meshBoolean(const InnerShape& first, const InnerShape& second, BooleanOperation operation);
