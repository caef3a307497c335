// Collapses, welds, spins and vertex bevels in random order on a closed
// mesh and on an open grid, with symmetry off and on: after every edit the mesh refers only to
// its own elements, every corner's edge joins it to the next corner, and no
// face passes a vertex twice.
#include "core/InnerShape.h"
#include "support/MeshFixtures.h"
#include "support/MeshMembership.h"
#include "support/MeshSoundness.h"

#include <gtest/gtest.h>

#include <random>

using namespace mesh_fixtures;

namespace {

Array<Vertex*> randomVertices(const InnerShape& mesh, std::mt19937& random, int count)
{
    Array<Vertex*> list;
    for (int i = 0; i < count; ++i)
        list.append(mesh.vertices[int(random() % unsigned(mesh.vertices.count))]);
    return list;
}

void runSequence(bool open, bool symmetric, unsigned seed)
{
    InnerShape mesh;
    if (open) {
        buildGrid(mesh, 5);
        for (Vertex* vertex : mesh.vertices)
            vertex->x -= 2.5f;
    } else {
        buildSphere(mesh, 8, 10);
    }
    if (symmetric) {
        mesh.setSymmetryOn(true);
        mesh.rebuildMirrorPairs(nullptr, nullptr, nullptr, InnerShape::kMirrorTolerance);
    }
    std::mt19937 random(seed);
    for (int step = 0; step < 40 && mesh.vertices.count > 6; ++step) {
        const int edit = int(random() % 4);
        SCOPED_TRACE(::testing::Message() << (open ? "grid" : "sphere") << (symmetric ? ", symmetric" : "") << ", seed "
                                          << seed << ", step " << step << ", edit " << edit);
        if (edit == 0) {
            mesh.mergeVertices(randomVertices(mesh, random, 2 + int(random() % 3)), 0);
        } else if (edit == 1) {
            mesh.mergeVertices(randomVertices(mesh, random, 6), 0.6f);
        } else if (edit == 2 && mesh.edges.count > 0) {
            mesh.spinEdges(mesh.edges[int(random() % unsigned(mesh.edges.count))], true);
        } else {
            Array<VertexSlide> slides;
            mesh.bevelVertices(randomVertices(mesh, random, 1), slides);
        }
        mesh.renumberElements();
        ASSERT_TRUE(mesh_membership::sound(mesh));
        ASSERT_TRUE(mesh_soundness::realFaces(mesh));
    }
}

} // namespace

TEST(VertexEditSequence, RandomEditsKeepTheMeshSound)
{
    for (unsigned seed = 1; seed <= 25; ++seed) {
        for (bool open : { false, true })
            for (bool symmetric : { false, true })
                runSequence(open, symmetric, seed);
    }
}
