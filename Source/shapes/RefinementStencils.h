// The terms of each kind of new point of a Catmull-Clark step with
// creases, in the order they are summed: the whole step (RefinementPoints)
// and the patch of an edited region (LevelArraysRestencil) both write their
// rows here, so a patched row is a rebuilt one term for term.
//
// A point takes addTerm(vertex, weight) for a vertex of the level below
// and addFacePoint(face, weight) for the face point of a face below; the
// caller begins and ends its row, the vertex point's with
// vertexPointHasParentTerm.
#pragma once

#include "shapes/CreaseRules.h"

namespace refinement {

// The mean of the corners, in corner order; cornerAt(k) is corner k's vertex.
template <class Point, class CornerAt> void addFacePointTerms(Point& point, int cornerCount, CornerAt cornerAt)
{
    const float weight = 1.0f / float(cornerCount);
    for (int k = 0; k < cornerCount; ++k)
        point.addTerm(cornerAt(k), weight);
}

// The ends' midpoint where the edge rule is sharp; otherwise the ends and
// the face points of the edge's faces, in the order forEachFace(visit)
// visits them.
template <class Point, class ForEachFace>
void addEdgePointTerms(Point& point, int end1, int end2, bool sharpRule, ForEachFace forEachFace)
{
    if (sharpRule) {
        point.addTerm(end1, crease_rules::kMidpointWeight);
        point.addTerm(end2, crease_rules::kMidpointWeight);
        return;
    }
    point.addTerm(end1, crease_rules::kSmoothEdgeWeight);
    point.addTerm(end2, crease_rules::kSmoothEdgeWeight);
    forEachFace([&point](int face) { point.addFacePoint(face, crease_rules::kSmoothEdgeWeight); });
}

// Whether the vertex point's row begins with its parent (every rule but
// the fixed one, whose row is its parent alone).
inline bool vertexPointHasParentTerm(crease_rules::VertexRule rule)
{
    return rule != crease_rules::VertexRule::Fixed;
}

// The old position first; neighbour terms follow in edge order (each of
// the neighbours names its vertex and whether the edge there is sharp),
// then face points in face order (faces: one entry per corner at the
// vertex).
template <class Point, class Neighbour>
void addVertexPointTerms(Point& point, int vertex, crease_rules::VertexRule rule, int valence,
    const Neighbour* neighbours, int neighbourCount, const int* faces, int faceCount)
{
    switch (rule) {
    case crease_rules::VertexRule::Fixed:
        point.addTerm(vertex, 1.0f);
        break;
    case crease_rules::VertexRule::Crease:
        point.addTerm(vertex, crease_rules::kCreaseSelfWeight);
        for (int k = 0; k < neighbourCount; ++k)
            if (neighbours[k].sharp)
                point.addTerm(neighbours[k].vertex, crease_rules::kCreaseNeighbourWeight);
        break;
    case crease_rules::VertexRule::Smooth: {
        point.addTerm(vertex, crease_rules::smoothSelfWeight(valence));
        const float weight = crease_rules::smoothNeighbourWeight(valence);
        for (int k = 0; k < neighbourCount; ++k)
            point.addTerm(neighbours[k].vertex, weight);
        for (int k = 0; k < faceCount; ++k)
            point.addFacePoint(faces[k], weight);
        break;
    }
    }
}

} // namespace refinement
