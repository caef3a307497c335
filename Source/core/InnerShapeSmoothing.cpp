// Laplacian smoothing of listed vertices with inflation against shrinking.
#include "core/InnerShape.h"

#include "core/VertexEdgeLists.h"

namespace {

// Share of the neighbours' average in each target; the vertex's own position makes up the other
// 0.8.
constexpr float kPullTowardsNeighbours = 0.2f;

struct SmoothedPosition {
    // The distance moved is kept because it sets how far the vertex is pushed back out later.
    Point3D position;
    float distance = 0;
};

} // namespace

void InnerShape::smoothVertices(const Array<Vertex*>& list, float inflation, int passes)
{
    Array<Vertex*> smoothed(list);
    const bool symmetry = isSymmetryOn();
    if (symmetry)
        extendVerticesByMirror(smoothed);
    // Built once for all passes, since smoothing moves vertices but changes no edges.
    const VertexEdgeLists edgesAt(vertices, edges);
    Array<SmoothedPosition> moved(smoothed.count);
    moved.resize(smoothed.count);

    for (int pass = 0; pass < passes; ++pass) {
        // Every target is computed from the positions before this pass.
        for (int i = 0; i < smoothed.count; ++i) {
            const Vertex* vertex = smoothed[i];
            const Point3D here = *vertex;
            // Set up front so that a vertex outside this mesh, or one without neighbours, stays
            // put and gets no push.
            moved[i].position = here;
            moved[i].distance = 0;
            const int slot = edgesAt.slotOf(vertex);
            if (slot < 0)
                continue;
            Point3D sum(0, 0, 0);
            int neighbours = 0;
            for (int k = 0; k < edgesAt.countAt(slot); ++k) {
                const Edge* edge = edgesAt.edgeAt(slot, k);
                // A self-loop has no other end to pull towards; counting it
                // would drag the vertex towards the origin.
                if (edge->vertex1 == edge->vertex2)
                    continue;
                sum = sum.plus(*edge->otherVertex(vertex));
                ++neighbours;
            }
            if (neighbours == 0)
                continue;
            // For a vertex at x = 0 with neighbours at 10 and 20, the sum 30 times 0.2 / 2 gives a
            // target of 3.
            const Point3D target = sum.scaled(kPullTowardsNeighbours / float(neighbours))
                                       .plus(here.scaled(1 - kPullTowardsNeighbours));
            // Both partners use the larger of their weights, so the two sides move alike.
            float weight = vertex->weight;
            if (symmetry && vertex->mirrorPartner && vertex->mirrorPartner->weight > weight)
                weight = vertex->mirrorPartner->weight;
            // Weight 0 leaves the vertex in place and 1 takes it to the target; 0.5 gives 1.5 in
            // the example above.
            moved[i].position = here.plus(target.minus(here).scaled(weight));
            moved[i].distance = moved[i].position.distanceTo(here);
        }
        for (int i = 0; i < smoothed.count; ++i)
            smoothed[i]->setCoordinates(moved[i].position.x, moved[i].position.y, moved[i].position.z);
        // The push needs normals of the smoothed shape, so they are renewed between the two moves.
        renewNormals();
        // Pushing back out along the new normals counters the shrinking.
        for (int i = 0; i < smoothed.count; ++i) {
            Vertex* vertex = smoothed[i];
            // A vertex that moved 1.5 with inflation 0.5 is pushed by 0.75 times its normal.
            const Point3D push = vertex->normalVector().scaled(moved[i].distance * inflation);
            vertex->setCoordinates(vertex->x + push.x, vertex->y + push.y, vertex->z + push.z);
        }
        renewPositions();
    }
    renewPositionsAndNormals();
}
