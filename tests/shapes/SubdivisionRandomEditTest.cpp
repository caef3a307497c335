// Random edits of a subdivided shape, each followed by a level update or
// rebuild: nothing may crash, no position may stop being a number, wherever
// the base is edge-manifold every stencil weighs exactly 1, and re-evaluating
// the shown levels puts every vertex where its own stencil says.
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"
#include "support/SubdivisionChecks.h"

#include <gtest/gtest.h>

#include <random>

using namespace mesh_fixtures;
using namespace subdivision_checks;

namespace {

// Every edge with one or two faces, and no face using a vertex twice: then
// every face, edge and vertex rule sums to 1.
bool isEdgeManifold(const Shape& shape)
{
    for (const Edge* edge : shape.edges)
        if (edge->faces.count < 1 || edge->faces.count > 2)
            return false;
    for (const Face* face : shape.faces) {
        const int visited = takeFreshMarks();
        for (const FaceCorner& corner : face->corners) {
            if (corner.vertex->number == visited)
                return false;
            corner.vertex->number = visited;
        }
    }
    return true;
}

class RandomEdits {
public:
    explicit RandomEdits(unsigned seed) : random(seed) {}

    void run(Shape& shape)
    {
        switch (pick(9)) {
        case 0:
            for (int i = 0; i < 4; ++i)
                anyVertex(shape)->setCoordinates(coordinate(), coordinate(), coordinate());
            break;
        case 1: {
            Edge* edge = shape.edges[pick(shape.edges.count)];
            edge->setFlag(kCrease, !edge->hasFlag(kCrease));
            break;
        }
        case 2: {
            Array<Vertex*> list;
            list.append(anyVertex(shape));
            shape.markChanged();
            shape.dissolveVertices(list);
            break;
        }
        case 3: {
            Array<Face*> list;
            for (Face* face : shape.faces)
                if (pick(3) == 0)
                    list.append(face);
            shape.reverseFaces(list);
            return;
        }
        case 4: {
            Array<Vertex*> loop;
            const int corners = 3 + pick(3);
            while (loop.count < corners && loop.count < shape.vertices.count)
                loop.appendUnique(anyVertex(shape));
            shape.markChanged();
            shape.addFace(ObjectPool<Face>::create(loop));
            shape.buildEdgesFromFaces();
            break;
        }
        case 5: {
            Vertex* stray = addVertex(shape, coordinate(), coordinate(), coordinate());
            shape.markChanged();
            if (pick(2) == 0)
                shape.addEdge(ObjectPool<Edge>::create(anyVertex(shape), stray));
            break;
        }
        case 6: {
            Array<Vertex*> sliver;
            sliver.append(anyVertex(shape));
            sliver.append(anyVertex(shape));
            shape.markChanged();
            shape.addFace(ObjectPool<Face>::create(sliver));
            shape.buildEdgesFromFaces();
            break;
        }
        case 7: {
            InnerShape* level = shape.currentLevelMesh();
            if (level != &shape && level->vertices.count > 0)
                level->vertices[pick(level->vertices.count)]->setDisplacementOrPosition(
                    Point3D(coordinate() * 0.1f, 0, coordinate() * 0.1f));
            return;
        }
        default:
            shape.setLevel(pick(4));
            return;
        }
        if (pick(2) == 0)
            shape.updateLevels();
        else
            shape.levels.rebuild();
        shape.updateNormals(true, false, -1);
    }

private:
    int pick(int n) { return n <= 0 ? 0 : int(random() % unsigned(n)); }
    float coordinate() { return std::uniform_real_distribution<float>(-3, 3)(random); }
    Vertex* anyVertex(Shape& shape) { return shape.vertices[pick(shape.vertices.count)]; }

    std::mt19937 random;
};

} // namespace

TEST(SubdivisionRandomEdits, LevelsStayFiniteAndManifoldStencilsWeighOne)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        Shape shape;
        if (seed % 2)
            buildGrid(shape, 3);
        else
            buildCube(shape);
        shape.setLevel(2);
        RandomEdits edits(seed);
        for (int step = 0; step < 25; ++step) {
            edits.run(shape);
            shape.updateNormals(true, true, -1);
            const bool manifold = isEdgeManifold(shape);
            for (int level = 1; level <= shape.topLevel(); ++level) {
                for (const Vertex* vertex : shape.levelMesh(level)->vertices) {
                    ASSERT_TRUE(isFinite(vertex)) << "step " << step << " level " << level;
                    if (level <= shape.currentLevel() && vertex->isLevelVertex()) {
                        ASSERT_LT(vertex->distanceTo(stencilPosition(vertex)), 1e-4f)
                            << "step " << step << " level " << level;
                    }
                    if (manifold) {
                        ASSERT_NEAR(effectiveWeightSum(vertex), 1.0, 1e-5) << "step " << step << " level " << level;
                    }
                }
            }
        }
    }
}
