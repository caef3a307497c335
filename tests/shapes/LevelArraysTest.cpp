// Levels refined into arrays against the same levels refined into mesh
// objects by the level stack: the same slots, rows, topology, flags, maps
// and, to the bit, positions; normals to their rounding.
#include "shapes/LevelArrays.h"
#include "shapes/Shape.h"
#include "support/ArrayLevels.h"
#include "support/MeshFixtures.h"

#include <gtest/gtest.h>

#include <unordered_map>

using namespace array_levels;
using namespace mesh_fixtures;

namespace {

constexpr int kTopLevel = 3;

// One level built both ways; failures name the first element that differs.
class LevelComparison {
public:
    LevelComparison(const Shape& shape, int level, const LevelArrays& arrays)
        : record(*shape.levels.record(level))
        , mesh(*shape.levelMesh(level))
        , arrays(arrays)
        , vertexSlots(slotsOf(mesh.vertices))
        , edgeSlots(slotsOf(mesh.edges))
        , faceSlots(slotsOf(mesh.faces))
    {
    }

    void compare()
    {
        ASSERT_EQ(arrays.vertexCount, mesh.vertices.count);
        ASSERT_EQ(arrays.edgeCount, mesh.edges.count);
        ASSERT_EQ(arrays.faceCount, mesh.faces.count);
        compareVertices();
        compareEdges();
        compareFaces();
        compareMaps();
    }

private:
    void compareVertices()
    {
        for (int v = 0; v < arrays.vertexCount; ++v) {
            SCOPED_TRACE("vertex " + std::to_string(v));
            const Vertex& vertex = *mesh.vertices[v];
            const float position[3] = { vertex.x, vertex.y, vertex.z };
            ASSERT_TRUE(sameBits(arrays.positions[v], position));
            ASSERT_TRUE(sameNormal(arrays.normals[v], vertex.normal));
            const uint8_t flags = arrays.vertexFlags[v];
            ASSERT_EQ(bool(flags & LevelArrays::kVertexBorder), vertex.hasFlag(kBorder));
            ASSERT_EQ(bool(flags & LevelArrays::kVertexCrease), vertex.hasFlag(kCrease));
            ASSERT_EQ(bool(flags & LevelArrays::kVertexPoint), vertex.hasFlag(kLevelMark));
            ASSERT_EQ(bool(flags & LevelArrays::kVertexParent), record.rows.parentOf(v) >= 0);
            compareRow(v);
        }
    }

    void compareRow(int v)
    {
        Array<StencilTerm> expected, actual;
        record.rows.stencilOf(v, expected);
        arrays.rows.stencilOf(v, actual);
        ASSERT_EQ(actual.count, expected.count);
        for (int t = 0; t < actual.count; ++t) {
            ASSERT_EQ(actual[t].source, expected[t].source) << "term " << t;
            ASSERT_TRUE(sameBits(actual[t].weight, expected[t].weight)) << "term " << t;
            ASSERT_EQ(actual[t].flags, expected[t].flags) << "term " << t;
        }
    }

    void compareEdges()
    {
        for (int e = 0; e < arrays.edgeCount; ++e) {
            SCOPED_TRACE("edge " + std::to_string(e));
            const Edge& edge = *mesh.edges[e];
            ASSERT_EQ(arrays.edgeVertices[2 * e], vertexSlots.at(edge.vertex1));
            ASSERT_EQ(arrays.edgeVertices[2 * e + 1], vertexSlots.at(edge.vertex2));
            ASSERT_EQ(bool(arrays.edgeFlags[e] & LevelArrays::kEdgeBorder), edge.hasFlag(kBorder));
            ASSERT_EQ(bool(arrays.edgeFlags[e] & LevelArrays::kEdgeCrease), edge.hasFlag(kCrease));
            std::vector<int> expected, actual;
            for (const Face* face : edge.faces)
                expected.push_back(faceSlots.at(face));
            arrays.forEachFaceOf(e, [&actual](int f) { actual.push_back(f); });
            ASSERT_EQ(actual, expected);
            ASSERT_EQ(arrays.edgeFaceCount(e), edge.faces.count);
        }
    }

    void compareFaces()
    {
        for (int f = 0; f < arrays.faceCount; ++f) {
            SCOPED_TRACE("face " + std::to_string(f));
            const Face& face = *mesh.faces[f];
            ASSERT_EQ(face.corners.count, 4);
            for (int k = 0; k < 4; ++k) {
                ASSERT_EQ(arrays.faceVertices[4 * f + k], vertexSlots.at(face.corners[k].vertex)) << "corner " << k;
                ASSERT_EQ(arrays.faceEdges[4 * f + k], edgeSlots.at(face.corners[k].edge)) << "corner " << k;
            }
            const float normal[3] = { face.normal.x, face.normal.y, face.normal.z };
            ASSERT_TRUE(sameNormal(arrays.faceNormals[f], normal));
        }
    }

    // Every base face's run of children, all of them naming it.
    void compareMaps()
    {
        ASSERT_EQ(arrays.baseFaceCount, record.faceMap.count);
        ASSERT_EQ(arrays.baseEdgeCount, record.edgeMap.count);
        ASSERT_EQ(arrays.baseVertexCount, record.vertexMap.count);
        const int runScale = arrays.faceCount / std::max(1, totalCorners());
        for (int b = 0; b < arrays.baseFaceCount; ++b) {
            SCOPED_TRACE("base face " + std::to_string(b));
            const FaceChildren& children = record.faceMap[b];
            ASSERT_EQ(arrays.faceFirstChild[b], faceSlots.at(children.firstChild));
            ASSERT_EQ(arrays.faceCornerCount[b], children.cornerCount);
            for (int k = 0; k < children.cornerCount * runScale; ++k)
                ASSERT_EQ(arrays.faceBase[arrays.faceFirstChild[b] + k], b);
        }
        for (int b = 0; b < arrays.baseEdgeCount; ++b)
            ASSERT_EQ(arrays.edgeFirstChild[b], edgeSlots.at(record.edgeMap[b].second)) << "base edge " << b;
        for (int b = 0; b < arrays.baseVertexCount; ++b)
            ASSERT_EQ(arrays.vertexCounterpart[b], vertexSlots.at(record.vertexMap[b].second)) << "base vertex " << b;
    }

    int totalCorners() const
    {
        int total = 0;
        for (const FaceChildren& children : record.faceMap)
            total += children.cornerCount;
        return total;
    }

    const LevelRecord& record;
    const InnerShape& mesh;
    const LevelArrays& arrays;
    const std::unordered_map<const Vertex*, int> vertexSlots;
    const std::unordered_map<const Edge*, int> edgeSlots;
    const std::unordered_map<const Face*, int> faceSlots;
};

} // namespace

// The arrays of every level are reused from mesh to mesh, larger and
// smaller, as a rebuild reuses them: nothing of an earlier build may show.
TEST(LevelArrays, RefineAsTheObjectLevelsDo)
{
    LevelArrays arrays[kTopLevel + 1];
    for (const auto& mesh : kLevelReferenceMeshes) {
        SCOPED_TRACE(mesh.name);
        Shape shape;
        mesh.build(shape);
        shape.setShadingMode(kShadeSmooth);
        for (int level = 1; level <= kTopLevel; ++level)
            shape.levels.levelUp();
        ASSERT_EQ(shape.levels.topLevel(), kTopLevel);
        ASSERT_TRUE(arrays[1].refineFrom(shape));
        for (int level = 2; level <= kTopLevel; ++level)
            arrays[level].refineFrom(arrays[level - 1]);
        for (int level = 1; level <= kTopLevel; ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            LevelComparison(shape, level, arrays[level]).compare();
        }
    }
}

// The normals are a smooth update's on the level as the mesh computes it.
TEST(LevelArrays, NormalsAreTheMeshUpdates)
{
    Shape shape;
    buildPentagonPyramid(shape);
    shape.levels.levelUp();
    shape.levels.levelUp();
    LevelArrays one, two;
    ASSERT_TRUE(one.refineFrom(shape));
    two.refineFrom(one);
    InnerShape& mesh = *shape.levelMesh(2);
    mesh.updateNormals(true, false, kShadeSmooth);
    for (int v = 0; v < two.vertexCount; ++v)
        ASSERT_TRUE(sameNormal(two.normals[v], mesh.vertices[v]->normal)) << "vertex " << v;
}

TEST(LevelArrays, RefusesABaseThatLeadsOutsideItsLists)
{
    Shape shape;
    addVertex(shape, 0, 0, 0);
    addVertex(shape, 1, 0, 0);
    addVertex(shape, 0, 1, 0);
    addFace(shape, { 0, 1, 2 }); // corners without edges
    LevelArrays arrays;
    EXPECT_FALSE(arrays.refineFrom(shape));
    EXPECT_EQ(arrays.vertexCount, 0);
    EXPECT_EQ(arrays.faceCount, 0);
    EXPECT_EQ(arrays.baseFaceCount, 0);
}
