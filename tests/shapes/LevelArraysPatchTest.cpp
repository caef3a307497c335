// Array levels patched after a base edit against the object levels the
// stack patches after the same edit: slot by slot once the slots are
// matched through each base face's run of children.
#include "shapes/LevelArraysPatch.h"
#include "shapes/PatchClassification.h"
#include "shapes/Shape.h"
#include "support/LevelSlotMatch.h"
#include "support/LocalEdits.h"
#include "support/MeshFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <vector>

using namespace mesh_fixtures;
using namespace level_slot_match;
using namespace local_edits;

namespace {

void buildBentGrid(InnerShape& mesh)
{
    mesh_fixtures::buildBentGrid(mesh, 8, 0.05f);
}

// The object levels of a shape and array levels built beside them, with
// the base order the arrays' maps were made from, as the stack keeps it.
struct Stacks {
    Shape shape;
    std::vector<LevelArrays> levels;
    PatchBaseOrder order;

    Stacks(void (*build)(InnerShape&), int top)
    {
        build(shape);
        shape.setShadingMode(kShadeSmooth);
        shape.updateNormals(true, false, -1);
        shape.setLevel(top);
        levels.resize(size_t(top));
        EXPECT_TRUE(levels[0].refineFrom(shape));
        for (size_t i = 1; i < levels.size(); ++i)
            levels[i].refineFrom(levels[i - 1]);
        for (LevelArrays& level : levels)
            level.updateNormals();
        const LevelRecord& first = *shape.levels.record(1);
        for (const PointerPair<Edge>& entry : first.edgeMap)
            order.edges.append(entry.first);
        for (const PointerPair<Vertex>& entry : first.vertexMap)
            order.vertices.append(entry.first);
    }

    // The arrays' patch, then the stack's own; answers whether both patched.
    bool edit(const std::function<void(Shape&)>& change)
    {
        shape.markChanged();
        change(shape);
        if (!readLooseElements(levels[0], order))
            return false;
        PatchClassification classification(shape, shape.levels.snapshot(), order);
        const bool patched = patchLevelArrays(levels, classification);
        shape.updateLevels();
        shape.updateNormals(true, false, -1);
        return patched && shape.levels.patchedFaces() != nullptr;
    }
};

// Per slot of the arrays, the object level's slot, found through each
// base face's run of children.
SlotMatch matchSlots(const Shape& shape, int level, const LevelArrays& arrays)
{
    const InnerShape& mesh = *shape.levelMesh(level);
    const auto vertexSlots = slotsOf(mesh.vertices);
    const auto edgeSlots = slotsOf(mesh.edges);
    SlotMatch m { std::vector<int>(size_t(arrays.vertexCount), -1), std::vector<int>(size_t(arrays.edgeCount), -1),
        std::vector<int>(size_t(arrays.faceCount), -1) };
    EXPECT_EQ(arrays.baseFaceCount, shape.faces.count);
    for (int b = 0; b < shape.faces.count; ++b) {
        int count = 0;
        Face** children = shape.levels.childFacesAt(b, level, count);
        const int runLength = arrays.faceCornerCount[b] << (2 * (level - 1));
        EXPECT_EQ(runLength, count) << "base face " << b;
        for (int i = 0; i < std::min(count, runLength); ++i) {
            const int face = arrays.faceFirstChild[b] + i;
            match(m.faces, face, children[i]->index);
            EXPECT_EQ(arrays.faceBase[face], b);
            for (int k = 0; k < 4; ++k) {
                match(m.vertices, arrays.faceVertices[4 * face + k], vertexSlots.at(children[i]->corners[k].vertex));
                match(m.edges, arrays.faceEdges[4 * face + k], edgeSlots.at(children[i]->corners[k].edge));
            }
        }
    }
    expectBijective(m.vertices, mesh.vertices.count);
    expectBijective(m.edges, mesh.edges.count);
    expectBijective(m.faces, mesh.faces.count);
    for (int v = 0; v < arrays.vertexCount; ++v)
        EXPECT_EQ(m.vertices[size_t(v)] < 0, (arrays.vertexFlags[v] & LevelArrays::kVertexDead) != 0) << v;
    for (int e = 0; e < arrays.edgeCount; ++e)
        EXPECT_EQ(m.edges[size_t(e)] < 0, (arrays.edgeFlags[e] & LevelArrays::kEdgeDead) != 0) << e;
    return m;
}

// Within tolerance relative to the coordinate's size: a row whose face
// points stand at other slots than the object level's sums them in
// another order, a few units in the last place apart.
void expectNear(const LevelPoint& actual, const float* expected, float tolerance)
{
    const float values[3] = { actual.x, actual.y, actual.z };
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(values[k], expected[k], tolerance * std::max(1.0f, std::fabs(expected[k]))) << "coordinate " << k;
}

// One patched level of arrays against the patched object level: topology,
// flags and maps exact, rows and positions within 1e-6, and normals on
// the shown level.
void expectSameLevel(const Shape& shape, int level, const LevelArrays& arrays, const SlotMatch& m,
    const std::vector<int>* belowMap, bool shown)
{
    const LevelRecord& record = *shape.levels.record(level);
    const InnerShape& mesh = *record.mesh;
    for (int v = 0; v < arrays.vertexCount; ++v) {
        const int o = m.vertices[size_t(v)];
        if (o < 0)
            continue;
        SCOPED_TRACE("vertex " + std::to_string(v));
        const Vertex& vertex = *mesh.vertices[o];
        const uint8_t flags = arrays.vertexFlags[v];
        EXPECT_EQ(bool(flags & LevelArrays::kVertexBorder), vertex.hasFlag(kBorder));
        EXPECT_EQ(bool(flags & LevelArrays::kVertexCrease), vertex.hasFlag(kCrease));
        EXPECT_EQ(bool(flags & LevelArrays::kVertexPoint), vertex.hasFlag(kLevelMark));
        EXPECT_EQ(bool(flags & LevelArrays::kVertexParent), record.rows.parentOf(o) >= 0);
        expectSameWeights(weightsOf(arrays.rows, v, belowMap), weightsOf(record.rows, o, nullptr));
        const float position[3] = { vertex.x, vertex.y, vertex.z };
        expectNear(arrays.positions[v], position, 1e-6f);
        if (shown)
            expectNear(arrays.normals[v], vertex.normal, 1e-5f);
    }
    for (int e = 0; e < arrays.edgeCount; ++e) {
        const int o = m.edges[size_t(e)];
        if (o < 0)
            continue;
        SCOPED_TRACE("edge " + std::to_string(e));
        const Edge& edge = *mesh.edges[o];
        EXPECT_EQ(mesh.vertices[m.vertices[size_t(arrays.edgeVertices[2 * e])]], edge.vertex1);
        EXPECT_EQ(mesh.vertices[m.vertices[size_t(arrays.edgeVertices[2 * e + 1])]], edge.vertex2);
        EXPECT_EQ(bool(arrays.edgeFlags[e] & LevelArrays::kEdgeBorder), edge.hasFlag(kBorder));
        EXPECT_EQ(bool(arrays.edgeFlags[e] & LevelArrays::kEdgeCrease), edge.hasFlag(kCrease));
        std::vector<int> actual, expected;
        arrays.forEachFaceOf(e, [&](int face) { actual.push_back(m.faces[size_t(face)]); });
        for (const Face* face : edge.faces)
            expected.push_back(face->index);
        std::sort(actual.begin(), actual.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(actual, expected);
    }
    if (shown)
        for (int f = 0; f < arrays.faceCount; ++f)
            if (m.faces[size_t(f)] >= 0) {
                const Point3D& normal = mesh.faces[m.faces[size_t(f)]]->normal;
                const float expected[3] = { normal.x, normal.y, normal.z };
                expectNear(arrays.faceNormals[f], expected, 1e-5f);
            }
    const auto vertexSlots = slotsOf(mesh.vertices);
    const auto edgeSlots = slotsOf(mesh.edges);
    ASSERT_EQ(arrays.baseEdgeCount, record.edgeMap.count);
    ASSERT_EQ(arrays.baseVertexCount, record.vertexMap.count);
    for (int b = 0; b < arrays.baseEdgeCount; ++b)
        EXPECT_EQ(m.edges[size_t(arrays.edgeFirstChild[b])], edgeSlots.at(record.edgeMap[b].second))
            << "base edge " << b;
    for (int b = 0; b < arrays.baseVertexCount; ++b)
        EXPECT_EQ(m.vertices[size_t(arrays.vertexCounterpart[b])], vertexSlots.at(record.vertexMap[b].second))
            << "base vertex " << b;
}

void expectSameStacks(const Stacks& stacks)
{
    const Shape& shape = stacks.shape;
    const int top = int(stacks.levels.size());
    std::vector<SlotMatch> matches;
    for (int level = 1; level <= top; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        matches.push_back(matchSlots(shape, level, stacks.levels[size_t(level - 1)]));
        if (::testing::Test::HasFailure())
            return;
        expectSameLevel(shape, level, stacks.levels[size_t(level - 1)], matches.back(),
            level == 1 ? nullptr : &matches[size_t(level - 2)].vertices, level == top);
    }
}

void deleteFace(InnerShape& mesh, Face* face)
{
    for (const FaceCorner& corner : face->corners)
        corner.edge->faces.removeFirst(face);
    mesh.faces.removeFirst(face);
    face->recycle();
}

void splitAcross(InnerShape& mesh, Face* face)
{
    Array<Vertex*> path;
    path.append(face->corners[0].vertex);
    path.append(face->corners[2].vertex);
    ASSERT_NE(mesh.splitFacesAtVertices(path, face), nullptr);
    mesh.buildEdgesFromFaces();
}

void moveCorner(Face* face)
{
    Vertex& corner = *face->corners[0].vertex;
    corner.setCoordinates(corner.x + 0.2f, corner.y - 0.1f, corner.z + 0.3f);
}

const struct {
    const char* name;
    void (*build)(InnerShape&);
    void (*change)(Shape&);
} kEdits[] = {
    { "cube, corners rotated", [](InnerShape& m) { buildCube(m); }, [](Shape& s) { turnCorners(s.faces[2]); } },
    { "cube, corner of a rotated face moved", [](InnerShape& m) { buildCube(m); },
        [](Shape& s) {
            turnCorners(s.faces[3]);
            moveCorner(s.faces[3]);
        } },
    { "cube, face extruded", [](InnerShape& m) { buildCube(m); }, [](Shape& s) { extrudeFace(s, s.faces[1], 0.4f); } },
    { "cube, face deleted", [](InnerShape& m) { buildCube(m); }, [](Shape& s) { deleteFace(s, s.faces[4]); } },
    { "cube, face split", [](InnerShape& m) { buildCube(m); }, [](Shape& s) { splitAcross(s, s.faces[0]); } },
    { "open box, top added at the border", buildOpenBox,
        [](Shape& s) {
            addFace(s, { 4, 5, 6, 7 });
            s.buildEdgesFromFaces();
        } },
    { "open box, border face rotated", buildOpenBox, [](Shape& s) { turnCorners(s.faces[1]); } },
    { "creased cube, face rotated", buildCreasedCube, [](Shape& s) { turnCorners(s.faces[5]); } },
    { "non-manifold edge, neighbour rotated", buildNonManifoldEdge, [](Shape& s) { turnCorners(s.faces[2]); } },
    { "grid, faces apart rotated and moved", buildBentGrid,
        [](Shape& s) {
            turnCorners(s.faces[9]);
            moveCorner(s.faces[9]);
            turnCorners(s.faces[54]);
        } },
    { "grid, inner faces deleted and split", buildBentGrid,
        [](Shape& s) {
            deleteFace(s, s.faces[10]);
            splitAcross(s, s.faces[30]);
        } },
    { "grid, edge split", buildBentGrid, [](Shape& s) { splitEdge(s, s.faces[20]->corners[1].edge); } },
    { "sphere, quad replaced", [](InnerShape& m) { buildSphere(m, 4, 6); },
        [](Shape& s) { replaceFaceObject(s, s.faces[8]); } },
};

} // namespace

TEST(LevelArraysPatch, PatchedArraysMatchThePatchedObjectLevels)
{
    for (const auto& edit : kEdits) {
        for (int top = 1; top <= 3; ++top) {
            SCOPED_TRACE(std::string(edit.name) + ", level " + std::to_string(top));
            Stacks stacks(edit.build, top);
            ASSERT_TRUE(stacks.edit(edit.change));
            expectSameStacks(stacks);
            if (HasFailure())
                return;
        }
    }
}

// Two edits in a row: the second patch reads the maps and free slots the
// first one left.
TEST(LevelArraysPatch, SecondPatchFollowsTheFirst)
{
    Stacks stacks(buildBentGrid, 3);
    ASSERT_TRUE(stacks.edit([](Shape& s) { extrudeFace(s, s.faces[27], 0.3f); }));
    stacks.order.edges.resize(0);
    stacks.order.vertices.resize(0);
    for (const Edge* edge : stacks.shape.edges)
        stacks.order.edges.append(const_cast<Edge*>(edge));
    for (const Vertex* vertex : stacks.shape.vertices)
        stacks.order.vertices.append(const_cast<Vertex*>(vertex));
    ASSERT_TRUE(stacks.edit([](Shape& s) {
        deleteFace(s, s.faces[27]);
        turnCorners(s.faces[28]);
    }));
    expectSameStacks(stacks);
}

namespace {

// Everything of the arrays a refused patch must leave as it was.
std::vector<double> contentsOf(const std::vector<LevelArrays>& levels)
{
    std::vector<double> all;
    for (const LevelArrays& level : levels) {
        for (int count : { level.vertexCount, level.edgeCount, level.faceCount, level.baseFaceCount,
                 level.baseEdgeCount, level.baseVertexCount, level.freeVertices.count, level.freeEdges.count })
            all.push_back(count);
        Array<StencilTerm> terms;
        for (int v = 0; v < level.vertexCount; ++v) {
            all.insert(all.end(),
                { level.positions[v].x, level.positions[v].y, level.positions[v].z, double(level.vertexFlags[v]) });
            terms.resize(0);
            level.rows.stencilOf(v, terms);
            for (const StencilTerm& term : terms)
                all.insert(all.end(), { double(term.source), term.weight });
        }
        for (int e = 0; e < level.edgeCount; ++e)
            all.insert(all.end(),
                { double(level.edgeVertices[2 * e]), double(level.edgeVertices[2 * e + 1]),
                    double(level.edgeFaceCount(e)), double(level.edgeFlags[e]) });
        for (int f = 0; f < 4 * level.faceCount; ++f)
            all.insert(all.end(), { double(level.faceVertices[f]), double(level.faceEdges[f]) });
        for (int b = 0; b < level.baseFaceCount; ++b)
            all.insert(all.end(), { double(level.faceFirstChild[b]), double(level.faceCornerCount[b]) });
        for (int b = 0; b < level.baseEdgeCount; ++b)
            all.push_back(level.edgeFirstChild[b]);
        for (int b = 0; b < level.baseVertexCount; ++b)
            all.push_back(level.vertexCounterpart[b]);
    }
    return all;
}

} // namespace

// What only a rebuild can follow is refused before anything is written.
TEST(LevelArraysPatch, RefusedEditsLeaveTheArraysAsTheyWere)
{
    const struct {
        const char* name;
        void (*change)(Shape&);
        bool spoilOrder;
    } kRefused[] = {
        { "new vertex on no face", [](Shape& s) { addVertex(s, 9, 9, 9); }, false },
        { "face given a hole",
            [](Shape& s) {
                Face* face = s.faces[40];
                Array<Vertex*> loop;
                for (float x : { 0.4f, 0.6f })
                    for (float y : { 0.4f, 0.6f })
                        loop.append(addVertex(s, face->corners[0].vertex->x + x, face->corners[0].vertex->y + y, 0));
                std::swap(loop[2], loop[3]);
                face->holes.append(Face(loop));
                s.buildEdgesFromFaces();
            },
            false },
        { "maps made from another base", [](Shape& s) { turnCorners(s.faces[3]); }, true },
    };
    for (const auto& refused : kRefused) {
        SCOPED_TRACE(refused.name);
        Stacks stacks(buildBentGrid, 2);
        ASSERT_TRUE(readLooseElements(stacks.levels[0], stacks.order));
        if (refused.spoilOrder)
            stacks.order.vertices.resize(stacks.order.vertices.count - 1);
        const std::vector<double> before = contentsOf(stacks.levels);
        stacks.shape.markChanged();
        refused.change(stacks.shape);
        PatchClassification classification(stacks.shape, stacks.shape.levels.snapshot(), stacks.order);
        EXPECT_FALSE(patchLevelArrays(stacks.levels, classification));
        EXPECT_EQ(contentsOf(stacks.levels), before);
    }
}
