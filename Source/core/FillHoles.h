// Closes border loops with one face each, along the shortest way round over
// border and loose edges.
#pragma once

#include "core/InnerShape.h"

class VertexFaceLookup;

struct FillHoleOptions {
    // The most sides a new face may have; 0 or less: any number.
    int maxSides = 0;
    // Takes the edges a fill finds twice (ownership: see DroppedElements);
    // null recycles them.
    DroppedElements* dropped = nullptr;
    // The faces round each vertex, following the faces this fill and the
    // ones before it in the same run append; the searches then go round
    // the hole alone (while InnerShape::bordersFollowFaces holds). Null:
    // each search passes over every edge.
    VertexFaceLookup* around = nullptr;
};

// Whether fillHole would add a face, by maxSides alone (the searches pass
// over every edge). Writes marks only.
bool canFillHole(InnerShape& mesh, Edge* edge, const FillHoleOptions& options = {});

//   needs  an edge of the mesh whose ends a way over other edges with at
//          most one face (border and loose edges) joins.
//   makes  one face (appendPolygon) through the shortest such way, closing
//          the loop through the edge. With the edges derived
//          (hasDerivedEdges) and symmetry off, the face is joined to the
//          way's edges alone and the edges stay derived; otherwise
//          appendPolygon derives them all first.
//   refuses (false, mesh unchanged but for the change counter) when there
//          is no way, the face would have more than maxSides sides, or
//          appendPolygon would refuse it.
bool fillHole(InnerShape& mesh, Edge* edge, const FillHoleOptions& options = {});

// The sides of every face fillHole would add from the listed edges in turn
// (appended to sides), each fill seeing the faces the earlier ones made;
// false when that cannot be told without filling (two ways meet at a
// vertex, or a face that searches follow would be refused). Reads maxSides
// and around. Writes marks only.
bool holeSidesInTurn(
    InnerShape& mesh, const Array<Edge*>& edges, Array<Edge*>& sides, const FillHoleOptions& options = {});
