// Numbers each level's vertices as a rebuild would, without rebuilding:
// refinement makes a level's face points in the order of the faces below,
// then its edge points and vertex points in the order of the edges and
// vertices below, so the order follows from the level below's, level by
// level up from the base. A patched level keeps the shape of every run (a
// base face's children, a base edge's halves), which leads from each
// element below to what it made.
#include "shapes/Shape.h"

namespace {

class CreationOrder {
public:
    explicit CreationOrder(const Shape& shape)
        : shape(shape)
    {
        const LevelView base = shape.levelView(0);
        faces = countingUpTo(base.faceCount());
        edges = countingUpTo(base.edgeCount());
        vertices = countingUpTo(base.vertexCount());
    }

    // From the order of level - 1 to that of level.
    void stepUpTo(int level)
    {
        const LevelView below = shape.levelView(level - 1);
        const LevelView above = shape.levelView(level);
        facePoint.assign(size_t(below.faceCount()), -1);
        edgePoint.assign(size_t(below.edgeCount()), -1);
        halves.assign(2 * size_t(below.edgeCount()), -1);
        vertexPoint.assign(size_t(below.vertexCount()), -1);
        std::vector<int> childFaces;
        std::vector<int> spokes;
        followFaceRuns(below, above, childFaces, spokes);
        followEdgeRunsAndCounterparts(below, above);

        std::vector<int> childVertices;
        childVertices.reserve(faces.size() + edges.size() + vertices.size());
        for (int face : faces)
            childVertices.push_back(facePoint[size_t(face)]);
        for (int edge : edges)
            childVertices.push_back(edgePoint[size_t(edge)]);
        for (int vertex : vertices)
            childVertices.push_back(vertexPoint[size_t(vertex)]);
        std::vector<int> childEdges;
        childEdges.reserve(2 * edges.size() + spokes.size());
        for (int edge : edges) {
            childEdges.push_back(halves[2 * size_t(edge)]);
            childEdges.push_back(halves[2 * size_t(edge) + 1]);
        }
        childEdges.insert(childEdges.end(), spokes.begin(), spokes.end());
        faces = std::move(childFaces);
        edges = std::move(childEdges);
        vertices = std::move(childVertices);
    }

    std::vector<int> vertices;

private:
    static std::vector<int> countingUpTo(int count)
    {
        std::vector<int> list(size_t(count > 0 ? count : 0));
        for (size_t i = 0; i < list.size(); ++i)
            list[i] = int(i);
        return list;
    }

    // The faces below in creation order are the base faces' runs in base
    // order, and face j of a run has children n j .. n j + n - 1 of the
    // run above (n its corners). Child k lies around corner k + 1: its
    // corners are the face point, the point of edge k, the vertex point of
    // corner k + 1 and the point of edge k + 1; its edges spoke k, the half
    // of edge k at corner k + 1, the half of edge k + 1 there and spoke
    // k + 1.
    void followFaceRuns(
        const LevelView& below, const LevelView& above, std::vector<int>& childFaces, std::vector<int>& spokes)
    {
        const int baseFaces = shape.levelView(0).faceCount();
        for (int b = 0; b < baseFaces; ++b) {
            const LevelRun runBelow = below.faceRunOf(b);
            const LevelRun runAbove = above.faceRunOf(b);
            int child = runAbove.first;
            for (int face = runBelow.first; face < runBelow.first + runBelow.count; ++face) {
                const int n = below.faceCornerCount(face);
                facePoint[size_t(face)] = above.faceVertex(child, 0);
                for (int k = 0; k < n; ++k) {
                    const int next = k + 1 == n ? 0 : k + 1;
                    const int atCorner = child + k;
                    const int atPreviousCorner = child + (k == 0 ? n - 1 : k - 1);
                    const int edge = below.faceEdge(face, k);
                    const int nextVertex = below.faceVertex(face, next);
                    childFaces.push_back(atCorner);
                    spokes.push_back(above.faceEdge(atCorner, 0));
                    edgePoint[size_t(edge)] = above.faceVertex(atCorner, 1);
                    vertexPoint[size_t(nextVertex)] = above.faceVertex(atCorner, 2);
                    // Half 0 runs from the edge's first end.
                    const bool startsAtNext = below.edgeVertex(edge, 0) == nextVertex;
                    halves[2 * size_t(edge) + (startsAtNext ? 0 : 1)] = above.faceEdge(atCorner, 1);
                    halves[2 * size_t(edge) + (startsAtNext ? 1 : 0)] = above.faceEdge(atPreviousCorner, 2);
                }
                child += n;
            }
        }
    }

    // Edges without faces, their ends and vertices without edges lie on the
    // base's own edges and vertices, whose runs and counterparts name their
    // children: half 2j and 2j + 1 of a run halve edge j of the run below.
    void followEdgeRunsAndCounterparts(const LevelView& below, const LevelView& above)
    {
        const LevelView base = shape.levelView(0);
        for (int b = 0; b < base.edgeCount(); ++b) {
            const LevelRun runBelow = below.edgeRunOf(b);
            const LevelRun runAbove = above.edgeRunOf(b);
            for (int j = 0; j < runBelow.count && 2 * j + 1 < runAbove.count; ++j) {
                const int edge = runBelow.first + j;
                const int half = runAbove.first + 2 * j;
                halves[2 * size_t(edge)] = half;
                halves[2 * size_t(edge) + 1] = half + 1;
                edgePoint[size_t(edge)] = above.edgeVertex(half, 1);
                vertexPoint[size_t(below.edgeVertex(edge, 0))] = above.edgeVertex(half, 0);
                vertexPoint[size_t(below.edgeVertex(edge, 1))] = above.edgeVertex(half + 1, 1);
            }
        }
        for (int b = 0; b < base.vertexCount(); ++b) {
            const int vertex = below.vertexCounterpart(b);
            if (vertex >= 0)
                vertexPoint[size_t(vertex)] = above.vertexCounterpart(b);
        }
    }

    const Shape& shape;
    std::vector<int> faces;
    std::vector<int> edges;
    // Per slot below, what it made above: -1 until found.
    std::vector<int> facePoint;
    std::vector<int> edgePoint;
    std::vector<int> halves;
    std::vector<int> vertexPoint;
};

} // namespace

std::vector<std::vector<int>> Shape::levelVerticesInCreationOrder() const
{
    std::vector<std::vector<int>> perLevel;
    CreationOrder order(*this);
    for (int level = 1; level <= topLevel(); ++level) {
        order.stepUpTo(level);
        perLevel.push_back(order.vertices);
    }
    return perLevel;
}
