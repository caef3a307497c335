// Instances without drawing: the scale matrix and its drags, instance chains,
// the mapping of source points, the instance mirror a shape keeps, and what
// happens to an instance when its source goes back to the pool.
#include "core/ObjectPool.h"
#include "shapes/ShapeInstance.h"
#include "support/MeshFixtures.h"
#include "support/PointExpect.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A pooled shape holding the unit quad [0, 1]^2 in z = 0.
Shape* makeQuadShape()
{
    Shape* shape = ObjectPool<Shape>::create();
    mesh_fixtures::buildGrid(*shape, 1);
    return shape;
}

float diagonal(const ShapeInstance& instance, int axis)
{
    return instance.scaleMatrix()[5 * axis];
}

} // namespace

TEST(ShapeInstance, DragScalesReplaceTheirLastStepWhileAppliedScalesAccumulate)
{
    Shape* source = makeQuadShape();
    ShapeInstance* dragged = ObjectPool<ShapeInstance>::create(source, false);
    const Point3D x(1, 0, 0), y(0, 1, 0);
    dragged->scaleFromDragStart(x, 2);
    dragged->scaleFromDragStart(x, 3);
    EXPECT_FLOAT_EQ(diagonal(*dragged, 0), 3);
    // A new direction starts a new drag from the matrix as it now is.
    dragged->scaleFromDragStart(y, 2);
    dragged->scaleFromDragStart(y, 5);
    EXPECT_FLOAT_EQ(diagonal(*dragged, 0), 3);
    EXPECT_FLOAT_EQ(diagonal(*dragged, 1), 5);
    EXPECT_TRUE(dragged->isScaled());

    ShapeInstance* applied = ObjectPool<ShapeInstance>::create(source, false);
    EXPECT_FALSE(applied->isScaled());
    applied->applyScaleAlong(x, 2);
    applied->applyScaleAlong(x, 3);
    EXPECT_FLOAT_EQ(diagonal(*applied, 0), 6);
    EXPECT_FLOAT_EQ(diagonal(*applied, 1), 1);

    applied->recycle();
    dragged->recycle();
    source->recycle();
}

TEST(ShapeInstance, MirroringCountsTheNegativeAxes)
{
    struct Case {
        float x, y, z;
        bool mirrored;
    };
    const Case cases[] = {
        { 1, 1, 1, false }, { -1, 1, 1, true }, { -1, -1, 1, false }, { -1, -1, -1, true }, { 2, 1, -0.5f, true },
    };
    Shape* source = makeQuadShape();
    ShapeInstance* instance = ObjectPool<ShapeInstance>::create(source, false);
    for (const Case& c : cases) {
        const float m[16] = { c.x, 0, 0, 0, 0, c.y, 0, 0, 0, 0, c.z, 0, 0, 0, 0, 1 };
        instance->setScaleMatrix(m);
        EXPECT_EQ(instance->isMirrored(), c.mirrored) << c.x << " " << c.y << " " << c.z;
        EXPECT_EQ(instance->isScaled(), c.x != 1 || c.y != 1 || c.z != 1);
    }
    instance->recycle();
    source->recycle();
}

TEST(ShapeInstance, AnInstanceOfAnInstanceShowsTheFirstShapeWithTheOthersMatrix)
{
    Shape* source = makeQuadShape();
    source->setShadingMode(kShadeSmooth);
    ShapeInstance* first = ObjectPool<ShapeInstance>::create(source, false);
    first->applyScaleAlong(Point3D(0, 0, 1), 4);
    ShapeInstance* second = ObjectPool<ShapeInstance>::create(first, false);
    EXPECT_EQ(second->sourceShape(), source);
    EXPECT_EQ(second->shadingMode(), kShadeSmooth);
    EXPECT_FLOAT_EQ(diagonal(*second, 2), 4);

    ShapeInstance* reread = ObjectPool<ShapeInstance>::create(source, false);
    reread->setSource(second);
    EXPECT_EQ(reread->sourceShape(), source);

    ShapeInstance* copy = ObjectPool<ShapeInstance>::create(*second);
    EXPECT_EQ(copy->sourceShape(), source);
    EXPECT_FLOAT_EQ(diagonal(*copy, 2), 4);
    EXPECT_FALSE(copy->isMirrorInstance());

    for (ShapeInstance* instance : { copy, reread, second, first })
        instance->recycle();
    source->recycle();
}

TEST(ShapeInstance, PointsMoveWithBothOriginsAndTurnWithTheFrames)
{
    Shape* source = makeQuadShape();
    source->setAxisOrigin(Point3D(1, 1, 0));
    ShapeInstance* instance = ObjectPool<ShapeInstance>::create(source, false);
    instance->setAxisOrigin(Point3D(5, 0, 0));
    EXPECT_POINT_NEAR(instance->transformPoint(Point3D(2, 1, 0)), Point3D(6, 0, 0));

    // Turning the instance's own frame a quarter about Z turns the source
    // with it: the source's X becomes the instance's X axis (0, 1, 0).
    instance->setAxisDirections(Point3D(-1, 0, 0), Point3D(0, 0, 1));
    EXPECT_POINT_NEAR(instance->transformPoint(Point3D(2, 1, 0)), Point3D(5, 1, 0));
    EXPECT_POINT_NEAR(instance->transformDirection(Point3D(3, 0, 0)), Point3D(0, 1, 0));

    // Moving the source's origin moves what the instance shows at once.
    source->setAxisOrigin(Point3D(0, 1, 0));
    EXPECT_POINT_NEAR(instance->transformPoint(Point3D(2, 1, 0)), Point3D(5, 2, 0));

    source->recycle();
    EXPECT_EQ(instance->sourceShape(), nullptr);
    EXPECT_POINT_NEAR(instance->transformPoint(Point3D(2, 1, 0)), Point3D(0, 0, 0));
    instance->recycle();
}

TEST(ShapeInstance, AnInstanceReadFromTextTakesItsFrameAndMatrixAsGiven)
{
    Shape* source = makeQuadShape();
    source->setDisplayFlag(kWireOverlay, true);
    const float scale[16] = { 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    ShapeInstance* instance = ObjectPool<ShapeInstance>::create(source, scale, Point3D(0, 0, 3), Point3D(0, 1, 0),
                                                                Point3D(-1, 0, 0), Point3D(0, 0, 1));
    EXPECT_TRUE(instance->isScaled());
    EXPECT_TRUE(instance->hasDisplayFlag(kWireOverlay));
    // (1, 0, 0) doubles along the local X, which the frame turns onto Y.
    EXPECT_POINT_NEAR(instance->transformPoint(Point3D(1, 0, 0)), Point3D(0, 2, 3));
    instance->recycle();
    source->recycle();
}

TEST(ShapeInstance, LevelStepsGoToTheSource)
{
    Shape* source = makeQuadShape();
    ShapeInstance* instance = ObjectPool<ShapeInstance>::create(source, false);
    Shape* asShape = instance;
    asShape->levelUp();
    EXPECT_EQ(source->currentLevel(), 1);
    asShape->setLevel(2);
    EXPECT_EQ(source->currentLevel(), 2);
    asShape->levelDown();
    EXPECT_EQ(source->currentLevel(), 1);
    EXPECT_EQ(instance->currentLevel(), 0);
    EXPECT_FALSE(instance->isEditableMesh());
    EXPECT_EQ(instance->shapeKind(), 2);
    instance->recycle();
    source->recycle();
}

TEST(ShapeInstanceMirror, SwitchingCreatesOneMirrorScaledAlongTheChosenAxis)
{
    struct Case {
        int type;
        int axis;
    };
    const Case cases[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 0 }, { 4, 1 }, { 5, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        Shape* shape = makeQuadShape();
        shape->setAxisOrigin(Point3D(2, 3, 4));
        shape->setInstanceMirroring(true, c.type);
        ShapeInstance* mirror = shape->mirrorInstance;
        ASSERT_NE(mirror, nullptr);
        EXPECT_TRUE(mirror->isMirrorInstance());
        EXPECT_EQ(mirror->sourceShape(), shape);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_FLOAT_EQ(diagonal(*mirror, axis), axis == c.axis ? -1 : 1);
        EXPECT_EQ(shape->mirrorType, c.type);

        MirrorPlane plane;
        shape->currentInstanceMirrorPlane(plane);
        EXPECT_POINT_NEAR(plane.point, Point3D(2, 3, 4));
        Point3D normal;
        (c.axis == 0 ? normal.x : c.axis == 1 ? normal.y : normal.z) = 1;
        EXPECT_POINT_NEAR(plane.planeNormal, normal);
        // The mirror shows each point where the plane reflects it.
        const Point3D p(0.5f, 1, 0);
        EXPECT_POINT_NEAR(mirror->transformPoint(p), plane.reflectPoint(p));

        // Asking again, even for another type, keeps the mirror as it is.
        shape->setInstanceMirroring(true, (c.type + 1) % 6);
        EXPECT_EQ(shape->mirrorInstance, mirror);
        EXPECT_EQ(shape->mirrorType, c.type);
        shape->setInstanceMirroring(false, 0);
        EXPECT_EQ(shape->mirrorInstance, nullptr);
        shape->setInstanceMirroring(false, 0);
        shape->recycle();
    }
}

TEST(ShapeInstanceMirror, TheMirrorFollowsTheSourcesFrameAndShading)
{
    Shape* shape = makeQuadShape();
    shape->setInstanceMirroring(true, 0);
    ShapeInstance* mirror = shape->mirrorInstance;
    const Point3D corner(1, 1, 0);
    EXPECT_POINT_NEAR(mirror->transformPoint(corner), Point3D(-1, 1, 0));

    shape->setAxisOrigin(Point3D(2, 0, 0));
    shape->updateInstanceMirrorPlane();
    EXPECT_POINT_NEAR(mirror->transformPoint(corner), Point3D(3, 1, 0));
    // A quarter turn of the source's frame about Z turns the mirror plane with it.
    shape->setAxisDirections(Point3D(-1, 0, 0), Point3D(0, 0, 1));
    EXPECT_POINT_NEAR(mirror->transformPoint(corner), Point3D(1, -1, 0));

    shape->setShadingMode(kShadeGhosted);
    mirror->syncWithSource(false);
    EXPECT_EQ(mirror->shadingMode(), kShadeGhosted);
    shape->recycle();
}

// In sanitizer builds a pooled object's body is poisoned while it rests in
// its free list, so any write through a stale pointer is reported.
TEST(ShapeInstanceLifetime, NeitherSideIsLeftPointingAtRecycledStorage)
{
    Shape* source = makeQuadShape();
    ShapeInstance* kept = ObjectPool<ShapeInstance>::create(source, false);
    ShapeInstance* dropped = ObjectPool<ShapeInstance>::create(source, false);
    dropped->recycle();
    source->setInstanceMirroring(true, 0);
    source->recycle();
    EXPECT_EQ(kept->sourceShape(), nullptr);
    kept->setSource(nullptr);
    kept->levelUp();
    EXPECT_EQ(kept->transformDirection(Point3D(1, 0, 0)).length(), 0);
    kept->recycle();

    // A source destroyed outside the pool tells its instances too.
    ShapeInstance* orphan = nullptr;
    {
        Shape local;
        mesh_fixtures::buildGrid(local, 1);
        orphan = ObjectPool<ShapeInstance>::create(&local, false);
    }
    EXPECT_EQ(orphan->sourceShape(), nullptr);
    orphan->recycle();
}
