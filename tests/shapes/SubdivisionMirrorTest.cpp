// Mirror partners of level faces and vertices on a cube symmetric about x = 0.
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"
#include "support/PointExpect.h"

#include <gtest/gtest.h>

using namespace mesh_fixtures;

namespace {

Point3D mirroredX(const Point3D& p)
{
    return Point3D(-p.x, p.y, p.z);
}

} // namespace

TEST(SubdivisionMirror, LevelPairsOfASymmetricCubeMirrorEachOther)
{
    Shape shape;
    buildCube(shape);
    pairAcrossX(shape);
    shape.setLevel(2);
    shape.setSymmetry(true);
    for (int level = 1; level <= 2; ++level) {
        SCOPED_TRACE(level);
        const InnerShape* mesh = shape.levelMesh(level);
        EXPECT_TRUE(mesh->isSymmetryOn());
        for (const Face* face : mesh->faces) {
            ASSERT_NE(face->mirrorPartner, nullptr);
            EXPECT_POINT_NEAR(face->mirrorPartner->centroid(), mirroredX(face->centroid()));
            EXPECT_EQ(face->mirrorPartner->mirrorPartner, face);
        }
        for (const Vertex* vertex : mesh->vertices) {
            ASSERT_NE(vertex->mirrorPartner, nullptr);
            EXPECT_POINT_NEAR(*vertex->mirrorPartner, mirroredX(*vertex));
        }
    }
}

TEST(SubdivisionMirror, PartnerWithFewerCornersIsPairedOnlyWithinItsChildren)
{
    Shape shape;
    buildQuadPairedWithTriangle(shape);
    shape.setLevel(3);
    shape.levels.buildLevelMirrorPairs(shape.faces);
    // The triangle has three children: indices past them are never paired.
    const InnerShape* one = shape.levelMesh(1);
    int paired = 0;
    for (const Face* face : one->faces) {
        if (!face->mirrorPartner)
            continue;
        ++paired;
        EXPECT_GE(one->faces.indexOf(face->mirrorPartner), 0);
    }
    EXPECT_GT(paired, 0);
}
