// The selection modes. Picking and the pick buffers use the same numbers;
// Geometry::elementType numbers element kinds differently (edge 2, face 3),
// so the two are kept apart.
#pragma once

enum SelectionMode : int {
    kVertexMode = 0,
    kEdgeMode = 1,
    kFaceMode = 2,
    kMultiMode = 3, // vertices, edges and faces together until something is selected
    kObjectMode = 4,
};
