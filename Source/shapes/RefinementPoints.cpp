// Face, edge and vertex points by the Catmull-Clark rules with creases.
#include "shapes/RefinementPoints.h"

namespace refinement {
namespace {

using crease_rules::VertexRule;

constexpr int kEdgePrefetchDistance = 8;

// A new point's row and position, written together term by term: the
// position is summed from positions gathered in flat arrays, without
// reaching into the input again.
class PointBuilder {
public:
    PointBuilder(LevelRows& rows, Array<RowTerm>& facePoints, const LevelPoint* pointSums)
        : rows(rows)
        , facePoints(facePoints)
        , pointSums(pointSums)
    {
        facePoints.resize(0);
    }

    void add(int source, const LevelPoint& at, float weight)
    {
        rows.appendTerm(source, weight);
        sum.x += weight * at.x;
        sum.y += weight * at.y;
        sum.z += weight * at.z;
    }

    // A face point of the output, made earlier.
    void addFacePoint(int slot, float weight) { facePoints.append(RowTerm { slot, weight }); }

    // Ends the row and answers the position.
    const LevelPoint& finish()
    {
        rows.finishRowReferencing(facePoints.items, facePoints.count);
        for (const RowTerm& term : facePoints) {
            const LevelPoint& at = pointSums[term.source];
            sum.x += term.weight * at.x;
            sum.y += term.weight * at.y;
            sum.z += term.weight * at.z;
        }
        return sum;
    }

private:
    LevelRows& rows;
    Array<RowTerm>& facePoints;
    const LevelPoint* pointSums; // per output vertex made so far
    LevelPoint sum {};
};

class PointWriting {
public:
    PointWriting(const Input& input, LevelRows& rows, LevelPoint* points)
        : in(input)
        , rows(rows)
        , points(points)
    {
    }

    // Every row's terms are at most what the rules below can give it: a
    // face point its corners; an edge point its ends and faces; a vertex
    // point itself, its neighbours and its faces.
    void run()
    {
        const int pointCount = in.faceCount + in.edgeCount + in.vertexCount;
        rows.reset(pointCount, size_t(3) * size_t(in.cornerTotal) + 4 * size_t(in.edgeCount) + size_t(in.vertexCount));
        createFacePoints();
        createEdgePoints();
        createVertexPoints();
    }

private:
    PointBuilder newPoint(bool parentFirst = false)
    {
        rows.beginRow(made, parentFirst);
        return PointBuilder(rows, facePointTerms, points);
    }

    void addInputVertex(PointBuilder& point, int i, float weight) const { point.add(i, in.positions[i], weight); }

    void finishPoint(PointBuilder& point) { points[made++] = point.finish(); }

    void createFacePoints()
    {
        for (int f = 0; f < in.faceCount; ++f) {
            const int first = in.faceCornerStart[f];
            const int last = in.faceCornerStart[f + 1];
            PointBuilder point = newPoint();
            const float weight = 1.0f / float(last - first);
            for (int c = first; c < last; ++c)
                addInputVertex(point, in.cornerRefs[c].vertex, weight);
            finishPoint(point);
        }
    }

    // Objects name the faces of an edge through the edge's own list, three
    // hops away: the edge, its list, the faces. Each hop is fetched a stage
    // ahead of the next, so that the misses overlap.
    void createEdgePoints()
    {
        const int edgeCount = in.edgeCount;
        const bool staged = in.edgeObjects && !in.ownEdgeFaces && !in.arrays;
        const int lastStaged = staged ? edgeCount : 0;
        for (int i = 0; i < edgeCount; ++i) {
            if (i + 3 * kEdgePrefetchDistance < lastStaged)
                __builtin_prefetch(&(*in.edgeObjects)[i + 3 * kEdgePrefetchDistance]->faces);
            if (i + 2 * kEdgePrefetchDistance < lastStaged)
                __builtin_prefetch((*in.edgeObjects)[i + 2 * kEdgePrefetchDistance]->faces.items);
            if (i + kEdgePrefetchDistance < lastStaged)
                for (const Face* face : (*in.edgeObjects)[i + kEdgePrefetchDistance]->faces)
                    __builtin_prefetch(&face->number);
            const EdgeRef& edge = in.edgeRefs[i];
            const bool sharp = crease_rules::isSharpEdgeRule(
                edge.crease || edge.border, in.sharpVertices[edge.vertex1], in.sharpVertices[edge.vertex2]);
            PointBuilder point = newPoint();
            if (sharp) {
                addInputVertex(point, edge.vertex1, crease_rules::kMidpointWeight);
                addInputVertex(point, edge.vertex2, crease_rules::kMidpointWeight);
            } else {
                addInputVertex(point, edge.vertex1, crease_rules::kSmoothEdgeWeight);
                addInputVertex(point, edge.vertex2, crease_rules::kSmoothEdgeWeight);
                in.forEachFaceOf(i, [&point](int f) { point.addFacePoint(f, crease_rules::kSmoothEdgeWeight); });
            }
            finishPoint(point);
        }
    }

    // The old position comes first; neighbour terms follow in edge order,
    // then face points in face order.
    void createVertexPoints()
    {
        for (int i = 0; i < in.vertexCount; ++i) {
            PointBuilder point = newPoint(hasParentTerm(in, i));
            switch (in.rules[i]) {
            case VertexRule::Fixed:
                addInputVertex(point, i, 1.0f);
                break;
            case VertexRule::Crease:
                addInputVertex(point, i, crease_rules::kCreaseSelfWeight);
                for (int k = in.neighbourStart[i]; k < in.neighbourStart[i + 1]; ++k)
                    if (in.neighbours[k].sharp)
                        addInputVertex(point, in.neighbours[k].vertex, crease_rules::kCreaseNeighbourWeight);
                break;
            case VertexRule::Smooth: {
                addInputVertex(point, i, crease_rules::smoothSelfWeight(in.valence[i]));
                const float weight = crease_rules::smoothNeighbourWeight(in.valence[i]);
                for (int k = in.neighbourStart[i]; k < in.neighbourStart[i + 1]; ++k)
                    addInputVertex(point, in.neighbours[k].vertex, weight);
                for (int k = in.faceStart[i]; k < in.faceStart[i + 1]; ++k)
                    point.addFacePoint(in.vertexFaces[k], weight);
                break;
            }
            }
            finishPoint(point);
        }
    }

    const Input& in;
    LevelRows& rows;
    LevelPoint* points;
    int made = 0;
    Array<RowTerm> facePointTerms; // of the point being made
};

} // namespace

void writePoints(const Input& input, LevelRows& rows, LevelPoint* points)
{
    PointWriting(input, rows, points).run();
}

} // namespace refinement
