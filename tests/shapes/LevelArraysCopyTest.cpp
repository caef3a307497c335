// A level copied out of arrays refined apart against the stack's surface
// of the same level and against what taking the shown level as a mesh
// hands out.
#include "scene/Material.h"
#include "shapes/LevelArrays.h"
#include "shapes/Shape.h"
#include "support/ArrayLevels.h"
#include "support/MeshFixtures.h"
#include "support/MeshInvariants.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

using namespace array_levels;
using namespace mesh_fixtures;

namespace {

constexpr int kTopLevel = 2;

// What a copy must agree on, beyond the pool's own bit and the marks a
// level's refinement leaves on its input (kRefineMark).
constexpr uint16_t kCopiedFlags = kSelected | kHidden | kCrease | kBorder | kSeam | kOnMirrorPlane;

bool samePoint(const Point3D& a, const Point3D& b)
{
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}

bool sameNormal(const Point3D& a, const Point3D& b)
{
    return array_levels::sameNormal(LevelPoint { a.x, a.y, a.z }, b.x, b.y, b.z);
}

// Element for element by list position; failures name the first that differs.
class MeshComparison {
public:
    MeshComparison(const InnerShape& copy, const InnerShape& expected, uint16_t flagMask)
        : copy(copy)
        , expected(expected)
        , mask(flagMask)
    {
    }

    void compare()
    {
        ASSERT_EQ(copy.vertices.count, expected.vertices.count);
        ASSERT_EQ(copy.edges.count, expected.edges.count);
        ASSERT_EQ(copy.faces.count, expected.faces.count);
        compareVertices();
        compareEdges();
        compareFaces();
    }

private:
    template <class Element> static int slotIn(const Array<Element*>& list, const Element* element)
    {
        return element ? list.indexOf(const_cast<Element*>(element)) : -1;
    }

    void compareVertices()
    {
        for (int v = 0; v < copy.vertices.count; ++v) {
            SCOPED_TRACE("vertex " + std::to_string(v));
            const Vertex& a = *copy.vertices[v];
            const Vertex& b = *expected.vertices[v];
            ASSERT_TRUE(samePoint(a, b));
            ASSERT_TRUE(sameNormal(a.normalVector(), b.normalVector()));
            ASSERT_EQ(a.flags & mask, b.flags & mask);
            ASSERT_EQ(slotIn(copy.vertices, a.mirrorPartner), slotIn(expected.vertices, b.mirrorPartner));
        }
    }

    void compareEdges()
    {
        for (int e = 0; e < copy.edges.count; ++e) {
            SCOPED_TRACE("edge " + std::to_string(e));
            const Edge& a = *copy.edges[e];
            const Edge& b = *expected.edges[e];
            ASSERT_EQ(slotIn(copy.vertices, a.vertex1), slotIn(expected.vertices, b.vertex1));
            ASSERT_EQ(slotIn(copy.vertices, a.vertex2), slotIn(expected.vertices, b.vertex2));
            ASSERT_EQ(a.flags & mask, b.flags & mask);
            ASSERT_EQ(a.faces.count, b.faces.count);
            for (int k = 0; k < a.faces.count; ++k)
                ASSERT_EQ(slotIn(copy.faces, a.faces[k]), slotIn(expected.faces, b.faces[k]));
        }
    }

    void compareFaces()
    {
        for (int f = 0; f < copy.faces.count; ++f) {
            SCOPED_TRACE("face " + std::to_string(f));
            const Face& a = *copy.faces[f];
            const Face& b = *expected.faces[f];
            ASSERT_EQ(a.corners.count, b.corners.count);
            for (int k = 0; k < a.corners.count; ++k) {
                const FaceCorner& x = a.corners[k];
                const FaceCorner& y = b.corners[k];
                ASSERT_EQ(slotIn(copy.vertices, x.vertex), slotIn(expected.vertices, y.vertex)) << "corner " << k;
                ASSERT_EQ(slotIn(copy.edges, x.edge), slotIn(expected.edges, y.edge)) << "corner " << k;
                ASSERT_TRUE(samePoint(Point3D(x.u, x.v, x.w), Point3D(y.u, y.v, y.w))) << "corner " << k;
            }
            ASSERT_EQ(a.material, b.material);
            ASSERT_TRUE(sameNormal(a.normal, b.normal));
            ASSERT_EQ(a.flags & mask, b.flags & mask);
            ASSERT_EQ(slotIn(copy.faces, a.mirrorPartner), slotIn(expected.faces, b.mirrorPartner));
        }
    }

    const InnerShape& copy;
    const InnerShape& expected;
    const uint16_t mask;
};

// What the base holds beyond positions: two materials in turn, texture
// coordinates or none, and a hidden face, edge and vertex.
struct Dressing {
    bool uvs;
    Material* first;
    Material* second;
};

void dress(Shape& shape, const Dressing& dressing)
{
    for (int f = 0; f < shape.faces.count; ++f) {
        Face* face = shape.faces[f];
        face->material = f % 2 == 0 ? dressing.first : dressing.second;
        for (int k = 0; k < face->corners.count; ++k) {
            face->corners[k].u = dressing.uvs ? 0.25f * float(k) : 0;
            face->corners[k].v = dressing.uvs ? 0.5f + 0.1f * float(f) : 0;
            face->corners[k].w = 0;
        }
    }
    shape.faces[shape.faces.count - 1]->setFlag(kHidden);
    shape.edges[0]->setFlag(kHidden);
    shape.vertices[1]->setFlag(kHidden);
}

} // namespace

// Displacement on the shown level shows in the copy's positions, as it does
// in the stack's surface of the level; the shown level is then taken and
// compared again.
TEST(LevelArraysCopy, CopyIsTheStacksSurfaceAndTheTakenMesh)
{
    Material first(0.2f, 0.4f, 0.6f, 1), second(0.6f, 0.4f, 0.2f, 1);
    for (const auto& mesh : kLevelReferenceMeshes) {
        for (bool uvs : { false, true }) {
            SCOPED_TRACE(testing::Message() << mesh.name << (uvs ? " with" : " without") << " texture coordinates");
            Shape shape;
            mesh.build(shape);
            shape.setShadingMode(kShadeSmooth);
            dress(shape, Dressing { uvs, &first, &second });
            for (int level = 1; level <= kTopLevel; ++level)
                shape.levelUp();
            ASSERT_EQ(shape.currentLevel(), kTopLevel);
            shape.levels.updateStaleNormals(1);
            LevelArrays arrays[kTopLevel + 1];
            ASSERT_TRUE(refineLevels(shape, arrays, kTopLevel));
            const Point3D vector(0.01f, -0.02f, 0.03f);
            shape.levels.setDisplacementAt(kTopLevel, 3, vector);
            arrays[kTopLevel].setDisplacementAt(3, vector, LevelArrays::Below { nullptr, arrays[1].positionArray() });

            InnerShape copies[kTopLevel + 1];
            for (int level = 1; level <= kTopLevel; ++level) {
                SCOPED_TRACE("level " + std::to_string(level));
                arrays[level].interpolateCornerUvs(level, shape, level > 1 ? &arrays[level - 1] : nullptr);
                arrays[level].copyInto(level, copies[level], shape);
                EXPECT_TRUE(mesh_invariants::holds(copies[level]));
                MeshComparison(copies[level], SubdivisionLevels::LevelSurface(shape.levels, level).mesh(), kCopiedFlags)
                    .compare();
            }
            InnerShape taken;
            shape.levels.takeShownLevelAsMesh(taken);
            MeshComparison(copies[kTopLevel], taken, kCopiedFlags).compare();
        }
    }
}

// Partners come along where the level pairs them, and point into the copy.
TEST(LevelArraysCopy, MirrorPartnersPointIntoTheCopy)
{
    Shape shape;
    buildCube(shape);
    shape.setShadingMode(kShadeSmooth);
    mirrorAcrossX(shape);
    for (int level = 1; level <= kTopLevel; ++level)
        shape.levelUp();
    shape.levels.updateStaleNormals(1);
    shape.levels.buildLevelMirrorPairs(shape.faces);
    LevelArrays arrays[kTopLevel + 1];
    ASSERT_TRUE(refineLevels(shape, arrays, kTopLevel));
    for (int level = 1; level <= kTopLevel; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_TRUE(arrays[level].buildMirrorPairs(level, shape, shape.faces));
        InnerShape copy;
        arrays[level].copyInto(level, copy, shape);
        EXPECT_TRUE(mesh_invariants::partnersAreLive(copy));
        MeshComparison(copy, SubdivisionLevels::LevelSurface(shape.levels, level).mesh(), kCopiedFlags).compare();
    }
}

// A patch's dead slots stay out: the copy closes up and is a mesh of its
// own whose faces are the live runs, in slot order.
TEST(LevelArraysCopy, DeadSlotsAreLeftOut)
{
    Shape shape;
    buildCube(shape);
    shape.levels.levelUp();
    LevelArrays arrays[2];
    ASSERT_TRUE(refineLevels(shape, arrays, 1));
    LevelArrays& level = arrays[1];
    Array<int> facesAround;
    for (int f = 4; f < level.faceSlotCount(); ++f)
        facesAround.append(f);
    level.freeFaceRun(0, 4, facesAround, Array<int>());
    InnerShape copy;
    level.copyInto(1, copy, shape);
    ASSERT_EQ(copy.faces.count, level.faceSlotCount() - 4);
    int liveVertices = 0;
    for (int v = 0; v < level.vertexSlotCount(); ++v)
        liveVertices += (level.vertexFlagsOf(v) & LevelArrays::kVertexDead) ? 0 : 1;
    EXPECT_EQ(copy.vertices.count, liveVertices);
    for (int f = 0; f < copy.faces.count; ++f)
        for (int k = 0; k < 4; ++k) {
            const LevelPoint& p = level.position(level.faceVertex(f + 4, k));
            const Vertex* corner = copy.faces[f]->corners[k].vertex;
            ASSERT_TRUE(samePoint(*corner, Point3D(p.x, p.y, p.z))) << "face " << f << " corner " << k;
        }
    for (const Edge* edge : copy.edges)
        EXPECT_FALSE(edge->faces.isEmpty());
}
