// Merging the components of selected edges or faces: the clusters of
// vertices they join, each collapsed into one vertex.
#include "core/TopologyEdit.h"
#include "core/VertexEdgeLists.h"
#include "shapes/Shape.h"

namespace {

// Numbers as growVertexGroup reads them.
constexpr int kApart = 0;
constexpr int kJoining = 1;
constexpr int kClustered = 2;

} // namespace

// Overwrites the numbers of the shape's edges and vertices; clusters are appended to whatever the
// output already holds.
void Shape::mergeClusters(const Array<Edge*>& edgeList, const Array<Face*>& faceList, Array<Array<Vertex*>>& clusters)
{
    Array<Edge*> listedEdges;
    ownEdges(edgeList, listedEdges);
    Array<Face*> listedFaces;
    ownFaces(faceList, listedFaces);
    setEdgeMarks(kApart);
    for (Edge* edge : listedEdges)
        edge->number = kJoining;
    // Takes the sides of the outer loop only: an edge around a hole stays apart unless it is
    // listed or is also such a side.
    for (const Face* face : listedFaces)
        for (const FaceCorner& corner : face->corners)
            if (corner.edge)
                corner.edge->number = kJoining;
    setVertexMarks(kApart);
    for (Edge* edge : edges)
        if (edge->number == kJoining) {
            edge->vertex1->number = kJoining;
            edge->vertex2->number = kJoining;
        }

    const VertexEdgeLists edgesAt(vertices, edges);
    // Joining edges 1-2, 2-3 and 5-6 give {1, 2, 3} and {5, 6}; 2 and 3, already renumbered, start
    // no cluster.
    for (Vertex* seed : vertices) {
        if (seed->number != kJoining)
            continue;
        // Set before growing, or the walk would return along an edge and append the seed again.
        seed->number = kClustered;
        Array<Vertex*>& cluster = clusters.append(Array<Vertex*>());
        cluster.append(seed);
        growVertexGroup(cluster, edgesAt);
    }
}

void Shape::mergeComponents(const Array<Edge*>& edgeList, const Array<Face*>& faceList, DroppedElements* dropped)
{
    TopologyEdit edit(*this);
    Array<Array<Vertex*>> clusters;
    mergeClusters(edgeList, faceList, clusters);
    // Starts once all clusters are complete, so grouping reads the mesh uncollapsed.
    collapseEach(clusters, dropped);
}
