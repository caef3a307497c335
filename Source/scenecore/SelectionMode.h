// The selection modes. Picking and the pick buffers use the same numbers;
// Geometry::elementType numbers element kinds differently (edge 2, face 3),
// so the two are kept apart.
#pragma once

#include "core/Geometry.h"

enum SelectionMode : int {
    kVertexMode = 0,
    kEdgeMode = 1,
    kFaceMode = 2,
    kMultiMode = 3, // vertices, edges and faces together until something is selected
    kObjectMode = 4,
};

// The one rule by which multi mode settles when a selection holds several
// kinds: vertices before edges before faces, the order in which the hover
// and a missed click prefer them, so the element the user had to aim at
// most closely wins. Nothing selected keeps multi mode.
inline int settledMode(bool anyVertex, bool anyEdge, bool anyFace)
{
    return anyVertex ? kVertexMode : anyEdge ? kEdgeMode : anyFace ? kFaceMode : kMultiMode;
}

// Whether the mode shows elements of the type: its own kind, or all three
// kinds in multi mode. Shapes and other types are no element kind.
inline bool modeShowsKind(int mode, ElementType type)
{
    switch (type) {
    case ElementType::Vertex:
        return mode == kVertexMode || mode == kMultiMode;
    case ElementType::Edge:
        return mode == kEdgeMode || mode == kMultiMode;
    case ElementType::Face:
        return mode == kFaceMode || mode == kMultiMode;
    default:
        return false;
    }
}
