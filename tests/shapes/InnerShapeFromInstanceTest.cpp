// Combining a shape with an instance: the instance's placed copy joins the
// mesh, the instance itself stays, and the temporary copy goes back to its pool.
#include "core/ObjectPool.h"
#include "shapes/ShapeInstance.h"
#include "support/MeshFixtures.h"
#include "support/PointExpect.h"

#include <gtest/gtest.h>

namespace {

// The shape comes from the pool, and the caller has to recycle it.
Shape* makeCubeShape()
{
    Shape* shape = ObjectPool<Shape>::create();
    mesh_fixtures::buildCube(*shape);
    shape->centerAxisOnBounds();
    return shape;
}

// Every face's normal points away from the mesh's centre.
void expectFacesOutward(const InnerShape& mesh)
{
    // The centre is the mean of the vertices, so the test suits a single convex mesh such as the
    // cube.
    Point3D centre;
    for (const Vertex* vertex : mesh.vertices)
        centre = centre.plus(*vertex);
    centre = centre.scaled(1.0f / float(mesh.vertices.count));
    for (Face* face : mesh.faces)
        EXPECT_GT(face->normal.dot(face->centroid().minus(centre)), 0);
}

} // namespace

TEST(InnerShapeFromInstance, CombiningAnInstanceAddsItsPlacedCopy)
{
    struct Case {
        const char* name;
        float scale[3];
    };
    // One negative factor turns the faces inside out unless the copy makes up for it. In the last
    // case two negative factors cancel: 2 * -1 * -1 is positive.
    const Case cases[]
        = { { "moved", { 1, 1, 1 } }, { "mirrored", { -1, 1, 1 } }, { "scaled twice over", { 2, -1, -1 } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shape* source = makeCubeShape();
        ShapeInstance* instance = ObjectPool<ShapeInstance>::create(source, false);
        float matrix[16] = { c.scale[0], 0, 0, 0, 0, c.scale[1], 0, 0, 0, 0, c.scale[2], 0, 0, 0, 0, 1 };
        instance->setScaleMatrix(matrix);
        instance->setAxisOrigin(Point3D(10, 0, 0));
        Shape* target = makeCubeShape();
        const Point3D expected = instance->transformPoint(*source->vertices[0]);

        // With the mesh pool filled, the temporary copy comes from it and goes back.
        ObjectPool<InnerShape>::create()->recycle();
        // Read after the pool is filled and before combining; an equal count afterwards shows the
        // temporary copy was returned.
        const int resting = ObjectPool<InnerShape>::freeCount();
        Array<InnerShape*> list;
        list.append(instance);
        target->combineShapes(list);

        EXPECT_EQ(ObjectPool<InnerShape>::freeCount(), resting);
        EXPECT_EQ(source->vertices.count, 8);
        EXPECT_EQ(instance->sourceShape(), source);
        ASSERT_EQ(target->vertices.count, 16);
        EXPECT_EQ(target->edges.count, 24);
        EXPECT_EQ(target->faces.count, 12);
        // The target's own eight vertices keep slots 0 to 7, so slot 8 holds the copy of the
        // source's vertex 0.
        EXPECT_POINT_NEAR(*target->vertices[8], expected);
        // Normals are checked on a copy of the instance alone, because the mean of two cubes'
        // vertices need not lie inside either.
        InnerShape copy(*instance);
        expectFacesOutward(copy);
        target->recycle();
        instance->recycle();
        source->recycle();
    }
}

TEST(InnerShapeFromInstance, AnInstanceWithoutSourceGivesAnEmptyMesh)
{
    Shape* source = makeCubeShape();
    ShapeInstance* instance = ObjectPool<ShapeInstance>::create(source, false);
    // Recycled ahead of the instance, which is what leaves the instance without its source.
    source->recycle();
    InnerShape copy(*instance);
    // Counts are not negative, so a sum of 0 means all three lists are empty.
    EXPECT_EQ(copy.vertices.count + copy.edges.count + copy.faces.count, 0);
    instance->recycle();
}
