// A level copied out of arrays, and the shown level taken as a mesh, against
// the arrays they come from and the base: slot for slot, the level's
// positions, links and coordinates and the base's materials and hiding.
#include "scene/Material.h"
#include "shapes/LevelArrays.h"
#include "shapes/Shape.h"
#include "support/ArrayLevels.h"
#include "support/MeshFixtures.h"
#include "support/MeshInvariants.h"
#include "support/ShapeLevelsAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace array_levels;
using namespace mesh_fixtures;

namespace {

constexpr int kTopLevel = 2;

bool samePoint(const Point3D& a, const Point3D& b)
{
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}

template <class Element> int slotIn(const Array<Element*>& list, const Element* element)
{
    return element ? list.indexOf(const_cast<Element*>(element)) : -1;
}

// The copy against the level it was copied from and the base, slot for
// slot: each element where the level puts it, linked as the level links
// it, and with what its base element gives it.
void expectCopyOfLevel(const InnerShape& copy, const LevelArrays& level, int levelNumber, const InnerShape& base)
{
    ASSERT_EQ(copy.vertices.count, level.vertexSlotCount());
    ASSERT_EQ(copy.edges.count, level.edgeSlotCount());
    ASSERT_EQ(copy.faces.count, level.faceSlotCount());
    // Hidden base vertices and edges hide their counterparts and children.
    std::vector<bool> hiddenVertex(size_t(level.vertexSlotCount()), false);
    for (int b = 0; b < base.vertices.count; ++b)
        if (base.vertices[b]->hasFlag(kHidden))
            hiddenVertex[size_t(level.counterpartOf(b))] = true;
    std::vector<bool> hiddenEdge(size_t(level.edgeSlotCount()), false);
    for (int b = 0; b < base.edges.count; ++b)
        if (base.edges[b]->hasFlag(kHidden))
            for (int e = level.firstChildEdge(b); e < level.firstChildEdge(b) + (1 << levelNumber); ++e)
                hiddenEdge[size_t(e)] = true;
    for (int v = 0; v < copy.vertices.count; ++v) {
        SCOPED_TRACE("vertex " + std::to_string(v));
        const Vertex& vertex = *copy.vertices[v];
        const LevelPoint& p = level.position(v);
        ASSERT_TRUE(samePoint(vertex, Point3D(p.x, p.y, p.z)));
        ASSERT_TRUE(!hiddenVertex[size_t(v)] || vertex.hasFlag(kHidden));
        ASSERT_EQ(slotIn(copy.vertices, vertex.mirrorPartner), level.vertexMirrorOf(v));
    }
    for (int e = 0; e < copy.edges.count; ++e) {
        SCOPED_TRACE("edge " + std::to_string(e));
        const Edge& edge = *copy.edges[e];
        ASSERT_EQ(slotIn(copy.vertices, edge.vertex1), level.edgeVertex(e, 0));
        ASSERT_EQ(slotIn(copy.vertices, edge.vertex2), level.edgeVertex(e, 1));
        ASSERT_EQ(edge.hasFlag(kCrease), (level.edgeFlagsOf(e) & LevelArrays::kEdgeCrease) != 0);
        ASSERT_TRUE(!hiddenEdge[size_t(e)] || edge.hasFlag(kHidden));
        for (int k = 0; k < edge.faces.count && k < 2; ++k)
            ASSERT_EQ(slotIn(copy.faces, edge.faces[k]), level.edgeFace(e, k));
    }
    for (int f = 0; f < copy.faces.count; ++f) {
        SCOPED_TRACE("face " + std::to_string(f));
        const Face& face = *copy.faces[f];
        const Face& baseFace = *base.faces[level.baseFaceOf(f)];
        ASSERT_EQ(face.corners.count, 4);
        for (int k = 0; k < 4; ++k) {
            const FaceCorner& corner = face.corners[k];
            ASSERT_EQ(slotIn(copy.vertices, corner.vertex), level.faceVertex(f, k)) << "corner " << k;
            ASSERT_EQ(slotIn(copy.edges, corner.edge), level.faceEdge(f, k)) << "corner " << k;
            const LevelPoint uvw = level.cornerUv(f, k);
            ASSERT_TRUE(samePoint(Point3D(corner.u, corner.v, corner.w), Point3D(uvw.x, uvw.y, uvw.z)))
                << "corner " << k;
        }
        ASSERT_EQ(face.material, baseFace.material);
        ASSERT_EQ(face.hasFlag(kHidden), baseFace.hasFlag(kHidden));
        ASSERT_EQ(slotIn(copy.faces, face.mirrorPartner), level.faceMirrorOf(f));
    }
}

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

// Displacement on the shown level shows in the copy's positions; the shown
// level is then taken and held to the same level.
TEST(LevelArraysCopy, CopyAndTakenMeshAreTheLevel)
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
            levelsOf(shape).updateStaleNormals(1);
            LevelArrays arrays[kTopLevel + 1];
            ASSERT_TRUE(refineLevels(shape, arrays, kTopLevel));
            const Point3D vector(0.01f, -0.02f, 0.03f);
            shape.setLevelDisplacement(kTopLevel, 3, vector);
            arrays[kTopLevel].setDisplacementAt(3, vector, LevelArrays::Below { nullptr, arrays[1].positionArray() });
            for (int level = 1; level <= kTopLevel; ++level)
                arrays[level].renewNormals(true);

            InnerShape copies[kTopLevel + 1];
            for (int level = 1; level <= kTopLevel; ++level) {
                SCOPED_TRACE("level " + std::to_string(level));
                arrays[level].interpolateCornerUvs(level, shape, level > 1 ? &arrays[level - 1] : nullptr);
                arrays[level].copyInto(level, copies[level], shape);
                EXPECT_TRUE(mesh_invariants::holds(copies[level]));
                expectCopyOfLevel(copies[level], arrays[level], level, shape);
            }
            InnerShape taken;
            levelsOf(shape).takeShownLevelAsMesh(taken);
            expectCopyOfLevel(taken, arrays[kTopLevel], kTopLevel, shape);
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
    levelsOf(shape).updateStaleNormals(1);
    levelsOf(shape).buildLevelMirrorPairs(shape.faces);
    LevelArrays arrays[kTopLevel + 1];
    ASSERT_TRUE(refineLevels(shape, arrays, kTopLevel));
    for (int level = 1; level <= kTopLevel; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_TRUE(arrays[level].buildMirrorPairs(level, shape, shape.faces));
        InnerShape copy;
        arrays[level].copyInto(level, copy, shape);
        EXPECT_TRUE(mesh_invariants::partnersAreLive(copy));
        expectCopyOfLevel(copy, arrays[level], level, shape);
    }
}

// A patch's dead slots stay out: the copy closes up and is a mesh of its
// own whose faces are the live runs, in slot order.
TEST(LevelArraysCopy, DeadSlotsAreLeftOut)
{
    Shape shape;
    buildCube(shape);
    levelsOf(shape).levelUp();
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
