// Which Catmull-Clark rule a vertex or edge follows (smooth, crease or
// corner) and the weights of each rule. Pure functions of the counts that
// refinement gathers, so the rules can be read and tested on their own.
#pragma once

namespace crease_rules {

enum class VertexRule {
    Smooth, // interior vertex, also a dart (a single crease edge ends here)
    Crease, // on a border or between two crease edges
    Fixed,  // a corner (three or more sharp edges) or valence below 2: stays put
};

// A border vertex or one with more than one crease edge. A single crease
// edge ending at a vertex (a dart) leaves it smooth, so a crease fades out
// at its open end instead of pinching the surface.
inline bool isSharpVertex(bool onBorder, int creaseEdgeCount)
{
    return onBorder || creaseEdgeCount > 1;
}

// sharpEdgeCount counts the edges at the vertex that are creased or border.
inline VertexRule vertexRule(int valence, int sharpEdgeCount, bool sharp)
{
    if (valence < 2 || sharpEdgeCount > 2)
        return VertexRule::Fixed;
    return sharp ? VertexRule::Crease : VertexRule::Smooth;
}

// What a vertex is, from the counts of the edges that end at it: the
// whole refinement and the restencil of a patched region both classify by
// this alone, so a patched level follows the rules a rebuild follows.
struct VertexCounts {
    int valence = 0; // edges ending here
    int creaseEdges = 0;
    int sharpEdges = 0; // creased or border
    bool onBorder = false;
};

struct VertexClass {
    bool sharp; // its edges' midpoint rule may hold (see isSharpEdgeRule)
    VertexRule rule;
};

inline VertexClass classifyVertex(const VertexCounts& counts)
{
    const bool sharp = isSharpVertex(counts.onBorder, counts.creaseEdges);
    return VertexClass { sharp, vertexRule(counts.valence, counts.sharpEdges, sharp) };
}

// The midpoint rule needs both ends sharp; a creased edge with a dart end
// takes the smooth rule so the crease tapers off.
inline bool isSharpEdgeRule(bool creasedOrBorder, bool firstEndSharp, bool secondEndSharp)
{
    return creasedOrBorder && firstEndSharp && secondEndSharp;
}

constexpr float kMidpointWeight = 0.5f;
constexpr float kSmoothEdgeWeight = 0.25f; // each end and each face point
constexpr float kCreaseSelfWeight = 0.75f;
constexpr float kCreaseNeighbourWeight = 0.125f;

// 1/n^2, with n^2 = 0 taken as 0.001 so an isolated vertex never divides by zero.
inline float smoothNeighbourWeight(int valence)
{
    float squared = float(valence) * float(valence);
    if (squared == 0)
        squared = 0.001f;
    return 1.0f / squared;
}

// (n - 2) / n, the weight of the old position of a smooth vertex point.
inline float smoothSelfWeight(int valence)
{
    return valence == 0 ? 0.0f : float(valence - 2) / float(valence);
}

} // namespace crease_rules
