// The rows of each kind of new point of a Catmull-Clark step with creases,
// in the order their terms are summed: the whole step (RefinementPoints)
// and the patch of an edited region (LevelArraysRestencil) both write every
// row here, reading the level below through the same few questions, so a
// patched row is a rebuilt one term for term.
//
// Out, where a row goes, answers beginPoint(parentFirst) with a point,
// whose row it ends in finishPoint(point). A point takes addTerm(vertex,
// weight) for a vertex of the level below and addFacePoint(face, weight)
// for the face point of a face below.
//
// Below, the level below, answers edgeEnd(edge, k) (k = 0, 1),
// isSharpEdge(edge) (creased or border), isSharpVertex(vertex) (see
// crease_rules::VertexClass), forEachFaceOf(edge, visit) (the edge's faces
// in face order, the order their terms are summed) and
// neighbourhoodOf(vertex).
#pragma once

#include "shapes/CreaseRules.h"

namespace refinement {

// The vertex across one edge from another, and whether that edge is sharp
// (creased or border).
struct Neighbour {
    int vertex;
    bool sharp;
};

// What a vertex point reads around its parent.
struct VertexNeighbourhood {
    crease_rules::VertexRule rule;
    int valence;
    const Neighbour* neighbours; // one per edge at the vertex, in edge order
    int neighbourCount;
    const int* faces; // one per corner at the vertex, in face order
    int faceCount;
};

// Whether the vertex point's row begins with its parent (every rule but
// the fixed one, whose row is its parent alone).
inline bool vertexPointHasParentTerm(crease_rules::VertexRule rule)
{
    return rule != crease_rules::VertexRule::Fixed;
}

// The mean of the corners, in corner order; cornerAt(k) is corner k's vertex.
template <class Out, class CornerAt> void writeFacePoint(Out& out, int cornerCount, CornerAt cornerAt)
{
    auto point = out.beginPoint(false);
    const float weight = 1.0f / float(cornerCount);
    for (int k = 0; k < cornerCount; ++k)
        point.addTerm(cornerAt(k), weight);
    out.finishPoint(point);
}

// The ends' midpoint where the edge rule is sharp; otherwise the ends and
// the face points of the edge's faces.
template <class Out, class Below> void writeEdgePoint(Out& out, Below& below, int edge)
{
    const int end1 = below.edgeEnd(edge, 0);
    const int end2 = below.edgeEnd(edge, 1);
    const bool sharpRule
        = crease_rules::isSharpEdgeRule(below.isSharpEdge(edge), below.isSharpVertex(end1), below.isSharpVertex(end2));
    auto point = out.beginPoint(false);
    if (sharpRule) {
        point.addTerm(end1, crease_rules::kMidpointWeight);
        point.addTerm(end2, crease_rules::kMidpointWeight);
    } else {
        point.addTerm(end1, crease_rules::kSmoothEdgeWeight);
        point.addTerm(end2, crease_rules::kSmoothEdgeWeight);
        below.forEachFaceOf(edge, [&point](int face) { point.addFacePoint(face, crease_rules::kSmoothEdgeWeight); });
    }
    out.finishPoint(point);
}

// The old position first; neighbour terms follow in edge order, then face
// points in face order.
template <class Out, class Below> void writeVertexPoint(Out& out, Below& below, int vertex)
{
    const VertexNeighbourhood around = below.neighbourhoodOf(vertex);
    auto point = out.beginPoint(vertexPointHasParentTerm(around.rule));
    switch (around.rule) {
    case crease_rules::VertexRule::Fixed:
        point.addTerm(vertex, 1.0f);
        break;
    case crease_rules::VertexRule::Crease:
        point.addTerm(vertex, crease_rules::kCreaseSelfWeight);
        for (int k = 0; k < around.neighbourCount; ++k)
            if (around.neighbours[k].sharp)
                point.addTerm(around.neighbours[k].vertex, crease_rules::kCreaseNeighbourWeight);
        break;
    case crease_rules::VertexRule::Smooth: {
        point.addTerm(vertex, crease_rules::smoothSelfWeight(around.valence));
        const float weight = crease_rules::smoothNeighbourWeight(around.valence);
        for (int k = 0; k < around.neighbourCount; ++k)
            point.addTerm(around.neighbours[k].vertex, weight);
        for (int k = 0; k < around.faceCount; ++k)
            point.addFacePoint(around.faces[k], weight);
        break;
    }
    }
    out.finishPoint(point);
}

} // namespace refinement
