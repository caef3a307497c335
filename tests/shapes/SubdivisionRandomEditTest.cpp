// Random edits of a subdivided shape, each followed by a level update or
// rebuild: nothing may crash, no position may stop being a number, wherever
// the base is edge-manifold every stencil weighs exactly 1, and re-evaluating
// the shown levels puts every vertex where its own stencil says.
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"
#include "support/ShapeLevelsAccess.h"
#include "support/SubdivisionChecks.h"

#include <gtest/gtest.h>

#include <cstring>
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
    explicit RandomEdits(unsigned seed)
        : random(seed)
    {
    }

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
            const int level = shape.currentLevel();
            const int count = levelsOf(shape).levelVertexCount(level);
            if (count > 0)
                shape.setLevelDisplacement(level, pick(count), Point3D(coordinate() * 0.1f, 0, coordinate() * 0.1f));
            return;
        }
        default:
            shape.setLevel(pick(4));
            return;
        }
        if (pick(2) == 0)
            shape.updateLevels();
        else
            levelsOf(shape).rebuild();
        shape.renewNormals();
    }

private:
    int pick(int n) { return n <= 0 ? 0 : int(random() % unsigned(n)); }
    float coordinate() { return std::uniform_real_distribution<float>(-3, 3)(random); }
    Vertex* anyVertex(Shape& shape) { return shape.vertices[pick(shape.vertices.count)]; }

    std::mt19937 random;
};

// Odd seeds edit an open grid, even ones a closed cube.
void buildSeedShape(Shape& shape, unsigned seed, int gridSize)
{
    if (seed % 2)
        buildGrid(shape, gridSize);
    else
        buildCube(shape);
}

} // namespace

TEST(SubdivisionRandomEdits, LevelsStayFiniteAndManifoldStencilsWeighOne)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        Shape shape;
        buildSeedShape(shape, seed, 3);
        shape.setLevel(2);
        RandomEdits edits(seed);
        for (int step = 0; step < 25; ++step) {
            edits.run(shape);
            shape.renewPositionsAndNormals();
            const bool manifold = isEdgeManifold(shape);
            for (int level = 1; level <= shape.topLevel(); ++level) {
                const LevelView view = shape.levelView(level);
                for (int v = 0; v < view.vertexCount(); ++v) {
                    ASSERT_TRUE(isFinite(view.position(v))) << "step " << step << " level " << level;
                    if (level <= shape.currentLevel()) {
                        ASSERT_LT(view.position(v).distanceTo(stencilPosition(levelsOf(shape), level, v)), 1e-4f)
                            << "step " << step << " level " << level;
                    }
                    if (manifold) {
                        ASSERT_NEAR(effectiveWeightSum(levelsOf(shape), level, v), 1.0, 1e-5)
                            << "step " << step << " level " << level;
                    }
                }
            }
        }
    }
}

namespace {

// What the shown levels hold that the edit protocol keeps in step with the
// base: normals, texture coordinates, materials, hidden flags and the
// vertex-array caches.
struct LevelState {
    Array<float> values;
    Array<const void*> pointers;
    Array<uint32_t> indices;

    bool operator==(const LevelState& other) const
    {
        if (values.count != other.values.count || pointers.count != other.pointers.count
            || indices.count != other.indices.count)
            return false;
        for (int i = 0; i < indices.count; ++i)
            if (indices[i] != other.indices[i])
                return false;
        for (int i = 0; i < values.count; ++i)
            if (std::memcmp(&values[i], &other.values[i], sizeof(float)) != 0)
                return false;
        for (int i = 0; i < pointers.count; ++i)
            if (pointers[i] != other.pointers[i])
                return false;
        return true;
    }
};

// A level below the shown one is read as any reader reads it: made current first.
LevelState levelState(Shape& shape, int level)
{
    levelsOf(shape).updateStaleNormals(level);
    LevelState state;
    const LevelView view = shape.levelView(level);
    auto append = [&state](const Point3D& p) {
        state.values.append(p.x);
        state.values.append(p.y);
        state.values.append(p.z);
    };
    for (int v = 0; v < view.vertexCount(); ++v) {
        append(view.normal(v));
        state.values.append(view.isHiddenVertex(v) ? 1.0f : 0.0f);
    }
    for (int e = 0; e < view.edgeCount(); ++e)
        state.values.append(view.isHiddenEdge(e) ? 1.0f : 0.0f);
    for (int f = 0; f < view.faceCount(); ++f) {
        append(view.faceNormal(f));
        state.values.append(view.isHiddenFace(f) ? 1.0f : 0.0f);
        state.pointers.append(view.faceMaterial(f));
        for (int k = 0; k < 4; ++k)
            append(view.cornerUv(f, k));
    }
    return state;
}

// One topology edit the way the shape's own edits make it, with what such
// an edit may also change on untouched faces: a hidden corner, new texture
// coordinates.
void protocolEdit(Shape& shape, std::mt19937& random)
{
    auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    shape.markChanged();
    Face* face = shape.faces[pick(shape.faces.count)];
    const FaceCorner first = face->corners[0];
    for (int i = 0; i + 1 < face->corners.count; ++i)
        face->corners[i] = face->corners[i + 1];
    face->corners[face->corners.count - 1] = first;
    if (pick(3) == 0)
        shape.vertices[pick(shape.vertices.count)]->setFlag(kHidden);
    if (pick(3) == 0) {
        FaceCorner& corner = shape.faces[pick(shape.faces.count)]->corners[0];
        corner.u += 0.25f;
        corner.w -= 0.5f;
    }
    if (pick(4) == 0) {
        Array<Vertex*> list;
        list.append(shape.vertices[pick(shape.vertices.count)]);
        shape.dissolveVertices(list);
    }
    shape.updateLevels();
    shape.renewNormals();
}

} // namespace

// A patch refreshes texture coordinates, hidden flags and normals only
// around what the edit touched; the shown levels must then hold exactly
// what refreshing them whole gives.
TEST(SubdivisionRandomEdits, EditProtocolLeavesLevelsAsAWholeRefreshWould)
{
    const int modes[] = { kShadeFlat, kShadeSmooth, kShadeFastSmooth };
    for (unsigned seed = 1; seed <= 9; ++seed) {
        SCOPED_TRACE(seed);
        Shape shape;
        buildSeedShape(shape, seed, 4);
        shape.setShadingMode(modes[seed % 3]);
        shape.setLevel(2 + int(seed % 2));
        RandomEdits edits(seed);
        std::mt19937 random(seed);
        for (int step = 0; step < 20; ++step) {
            edits.run(shape);
            if (shape.faces.isEmpty() || shape.vertices.isEmpty())
                break;
            shape.propagateHidden();
            shape.updateLevelUvs();
            shape.renewPositionsAndNormals();
            protocolEdit(shape, random);
            Array<LevelState> patched;
            for (int level = 1; level <= shape.currentLevel(); ++level)
                patched.append(levelState(shape, level));
            shape.propagateHidden();
            shape.updateLevelUvs();
            shape.renewNormals();
            for (int level = 1; level <= shape.currentLevel(); ++level)
                ASSERT_TRUE(patched[level - 1] == levelState(shape, level)) << "step " << step << " level " << level;
        }
    }
}
