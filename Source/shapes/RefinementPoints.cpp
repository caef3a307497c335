// Face, edge and vertex points by the Catmull-Clark rules with creases.
#include "shapes/RefinementPoints.h"

namespace refinement {
namespace {

constexpr int kEdgePrefetchDistance = 8;

// A new point's row and position, written together term by term: the
// position is summed from positions gathered in flat arrays, without
// reaching into the input again.
class PointBuilder {
public:
    PointBuilder(LevelRows& rows, Array<RowTerm>& facePoints, const LevelPoint* positions, const LevelPoint* pointSums)
        : rows(rows)
        , facePoints(facePoints)
        , positions(positions)
        , pointSums(pointSums)
    {
        facePoints.resize(0);
    }

    void addTerm(int source, float weight)
    {
        const LevelPoint& at = positions[source];
        rows.appendTerm(source, weight);
        sum.x += weight * at.x;
        sum.y += weight * at.y;
        sum.z += weight * at.z;
    }

    // A face point of the output, made earlier: face f's is slot f.
    void addFacePoint(int face, float weight) { facePoints.append(RowTerm { face, weight }); }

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
    const LevelPoint* positions; // of the input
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

    // Every row's terms are at most what the stencils can give it: a face
    // point its corners; an edge point its ends and faces; a vertex point
    // itself, its neighbours and its faces.
    void run()
    {
        const int pointCount = in.faceCount + in.edgeCount + in.vertexCount;
        rows.reset(pointCount, size_t(3) * size_t(in.cornerTotal) + 4 * size_t(in.edgeCount) + size_t(in.vertexCount));
        createFacePoints();
        createEdgePoints();
        createVertexPoints();
    }

    // Where the rows go (see RefinementStencils.h): point after point, in
    // slot order.
    PointBuilder beginPoint(bool parentFirst)
    {
        rows.beginRow(made, parentFirst);
        return PointBuilder(rows, facePointTerms, in.positions, points);
    }

    void finishPoint(PointBuilder& point) { points[made++] = point.finish(); }

private:
    void createFacePoints()
    {
        for (int f = 0; f < in.faceCount; ++f) {
            const CornerRef* corners = in.cornerRefs.items + in.faceCornerStart[f];
            writeFacePoint(*this, in.faceCornerStart[f + 1] - in.faceCornerStart[f],
                [corners](int k) { return corners[k].vertex; });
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
                __builtin_prefetch((*in.edgeObjects)[i + 2 * kEdgePrefetchDistance]->faces.begin());
            if (i + kEdgePrefetchDistance < lastStaged)
                for (const Face* face : (*in.edgeObjects)[i + kEdgePrefetchDistance]->faces)
                    __builtin_prefetch(&face->number);
            writeEdgePoint(*this, in, i);
        }
    }

    void createVertexPoints()
    {
        for (int i = 0; i < in.vertexCount; ++i)
            writeVertexPoint(*this, in, i);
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
