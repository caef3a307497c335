// Instances on screen: mirrored front faces under back-face culling, the
// drawn places against transformPoint, the mirror instance drawn and picked
// with its source and following its edits, hidden and vanished sources.
#include "core/Matrix4.h"
#include "core/ObjectPool.h"
#include "shapes/ShapeInstance.h"
#include "support/DrawMeshFixtures.h"
#include "support/GLFeedback.h"
#include "support/ShapeDrawFixtures.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class ShapeInstanceDrawTest : public ShapeGLTest {
protected:
    void SetUp() override
    {
        ShapeGLTest::SetUp();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // A pooled shape holding the unit quad [0, 1]^2 in z = 0, facing the viewer.
    static Shape* makeQuadShape()
    {
        Shape* shape = ObjectPool<Shape>::create();
        mesh_fixtures::buildGrid(*shape, 1);
        return shape;
    }

    // Window position of a scene point under the current matrices.
    static Point3D project(const Point3D& p)
    {
        GLdouble modelView[16], projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        GLdouble x = 0, y = 0, z = 0;
        gluProject(p.x, p.y, p.z, modelView, projection, viewport, &x, &y, &z);
        return Point3D(float(x), float(y), 0);
    }
};

} // namespace

TEST_F(ShapeInstanceDrawTest, MirroredInstancesTurnTheirFrontFacesClockwise)
{
    // Shown only when the winding is read the right way round.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    struct Case {
        const char* name;
        bool flipY; // besides X
        float probeX, probeY; // where the instance's quad lands
    };
    // The source quad [0, 1]^2 about its origin (1.5, 1.5): X flips it onto
    // [2, 3] x [0, 1]; X and Y together onto [2, 3]^2.
    const Case cases[] = { { "X", false, 2.5f, 0.5f }, { "X and Y", true, 2.5f, 2.5f } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT);
        Shape* source = makeQuadShape();
        source->setAxisOrigin(Point3D(1.5f, 1.5f, 0));
        ShapeInstance* instance = ObjectPool<ShapeInstance>::create(source, false);
        instance->applyScaleAlong(Point3D(1, 0, 0), -1);
        if (c.flipY)
            instance->applyScaleAlong(Point3D(0, 1, 0), -1);
        EXPECT_EQ(instance->isMirrored(), !c.flipY);
        instance->drawObjectMode();
        EXPECT_TRUE(isShadedFace(gridPixel(c.probeX, c.probeY)));
        GLint frontFace = 0;
        glGetIntegerv(GL_FRONT_FACE, &frontFace);
        EXPECT_EQ(frontFace, GL_CCW);
        EXPECT_FALSE(glIsEnabled(GL_NORMALIZE));
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        instance->recycle();
        source->recycle();
    }
    glDisable(GL_CULL_FACE);
}

// The source's axes are turned and the instance scales along one of its
// own axes only, so the three matrices give another answer in any other order.
TEST_F(ShapeInstanceDrawTest, TransformPointIsWhereTheVerticesAreDrawn)
{
    Shape* source = makeQuadShape();
    source->setAxisOrigin(Point3D(0.5f, 0.5f, 0));
    source->setAxisDirections(Point3D(1, 2, 0), Point3D(0, 0, 1));
    ShapeInstance* instance = ObjectPool<ShapeInstance>::create(source, false);
    instance->setAxisOrigin(Point3D(1.5f, 1.5f, 0));
    instance->setAxisDirections(Point3D(-1, 1, 0), Point3D(0, 0, 1));
    instance->applyScaleAlong(Point3D(1, 1, 0), 0.5f);
    instance->applyScaleAlong(Point3D(-1, 1, 0), 1.6f);

    const std::vector<FeedbackPrimitive> drawn = recordFeedback([&] { instance->drawObjectMode(); });
    ASSERT_GT(countPrimitives(drawn, FeedbackPrimitive::Polygon), 0);
    std::vector<Point3D> expected;
    for (const Vertex* vertex : source->vertices)
        expected.push_back(project(instance->transformPoint(*vertex)));
    for (const FeedbackPrimitive& primitive : drawn) {
        for (const FeedbackVertex& v : primitive.vertices) {
            bool found = false;
            for (const Point3D& p : expected)
                found = found || (std::fabs(p.x - v.x) < 0.01f && std::fabs(p.y - v.y) < 0.01f);
            EXPECT_TRUE(found) << "drawn at " << v.x << ", " << v.y;
        }
    }

    // The same matrices with the scale applied first land elsewhere.
    Matrix4 sourceAxes;
    const Vertex* axes[3] = { &source->axisX(), &source->axisY(), &source->axisZ() };
    for (int row = 0; row < 3; ++row) {
        sourceAxes.element(row, 0) = axes[row]->x;
        sourceAxes.element(row, 1) = axes[row]->y;
        sourceAxes.element(row, 2) = axes[row]->z;
    }
    sourceAxes.invert();
    Matrix4 otherOrder;
    otherOrder.setFromFloats(instance->scaleMatrix());
    Matrix4 ownAxes;
    const Vertex* own[3] = { &instance->axisX(), &instance->axisY(), &instance->axisZ() };
    for (int row = 0; row < 3; ++row) {
        ownAxes.element(row, 0) = own[row]->x;
        ownAxes.element(row, 1) = own[row]->y;
        ownAxes.element(row, 2) = own[row]->z;
    }
    Matrix4 chain;
    chain.copyFrom(ownAxes);
    chain.preMultiply(sourceAxes);
    chain.preMultiply(otherOrder);
    Point3D corner = source->vertices[2]->minus(source->axisOrigin());
    chain.transformPoint(corner);
    EXPECT_GT(corner.plus(instance->axisOrigin()).distanceTo(instance->transformPoint(*source->vertices[2])), 0.05f);

    instance->recycle();
    source->recycle();
}

TEST_F(ShapeInstanceDrawTest, TheMirrorInstanceIsDrawnAfterItsSourceAndFollowsItsEdits)
{
    Shape* source = makeQuadShape();
    source->setAxisOrigin(Point3D(1.5f, 0, 0));
    source->setInstanceMirroring(true, 0);
    glEnable(GL_CULL_FACE);
    source->drawFaceMode();
    EXPECT_TRUE(isShadedFace(gridPixel(0.5f, 0.5f)));
    EXPECT_TRUE(isShadedFace(gridPixel(2.5f, 0.5f)));
    EXPECT_TRUE(isBlack(gridPixel(1.5f, 0.5f)));

    // Raise the quad's top edge to y = 2: the mirror shows the taller quad.
    source->markChanged();
    for (Vertex* vertex : source->vertices)
        if (vertex->y > 0.5f)
            vertex->y = 2;
    source->renewNormals();
    glClear(GL_COLOR_BUFFER_BIT);
    source->drawVertexMode();
    EXPECT_TRUE(isShadedFace(gridPixel(2.5f, 1.5f)));

    // Moving the source's origin moves the mirror plane with it.
    source->setAxisOrigin(Point3D(1.25f, 0, 0));
    glClear(GL_COLOR_BUFFER_BIT);
    source->drawObjectMode();
    EXPECT_TRUE(isShadedFace(gridPixel(1.75f, 0.5f)));
    EXPECT_TRUE(isBlack(gridPixel(2.75f, 0.5f)));
    glDisable(GL_CULL_FACE);

    // A hidden shape hides its mirror too.
    source->setFlag(kHidden);
    glClear(GL_COLOR_BUFFER_BIT);
    source->drawEdgeMode();
    source->drawForPicking(pickColour(7).rgb);
    EXPECT_TRUE(isBlack(gridPixel(1.75f, 0.5f)));
    source->recycle();
}

TEST_F(ShapeInstanceDrawTest, PickingTheShapeColoursItsMirrorOnTheShownLevel)
{
    glDisable(GL_LIGHTING);
    for (int level : { 0, 2 }) {
        SCOPED_TRACE("level " + std::to_string(level));
        Shape* source = makeQuadShape();
        source->setAxisOrigin(Point3D(1.5f, 0, 0));
        source->setLevel(level);
        source->setInstanceMirroring(true, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        source->drawForPicking(pickColour(9).rgb);
        EXPECT_TRUE(hasColour(gridPixel(2.5f, 0.5f), 9 / 255.0f, 0, 0));
        EXPECT_TRUE(hasColour(gridPixel(0.5f, 0.5f), 9 / 255.0f, 0, 0));
        // The select-buffer draw of objects goes through the same colour draw.
        glClear(GL_COLOR_BUFFER_BIT);
        source->drawForSelectBuffer();
        EXPECT_FALSE(isBlack(gridPixel(2.5f, 0.5f)));
        source->recycle();
    }
}

TEST_F(ShapeInstanceDrawTest, AHiddenSourceShowsThroughItsInstanceAndAVanishedOneShowsNothing)
{
    Shape* source = makeQuadShape();
    source->setFlag(kHidden);
    ShapeInstance* instance = ObjectPool<ShapeInstance>::create(source, false);
    instance->setAxisOrigin(Point3D(2, 2, 0));
    instance->drawObjectMode();
    EXPECT_TRUE(isShadedFace(gridPixel(2.5f, 2.5f)));
    EXPECT_TRUE(source->isHidden());

    glDisable(GL_LIGHTING);
    glClear(GL_COLOR_BUFFER_BIT);
    instance->drawEdgesForPicking(pickColour(3).rgb);
    EXPECT_TRUE(hasColour(gridPixel(2.5f, 2), 3 / 255.0f, 0, 0));
    glClear(GL_COLOR_BUFFER_BIT);
    instance->drawForSelectBuffer();
    EXPECT_FALSE(isBlack(gridPixel(2.5f, 2.5f)));

    instance->setFlag(kHidden);
    glClear(GL_COLOR_BUFFER_BIT);
    instance->drawForPicking(pickColour(3).rgb);
    EXPECT_TRUE(isBlack(gridPixel(2.5f, 2.5f)));
    instance->clearFlag(kHidden);

    source->recycle();
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_LIGHTING);
    instance->drawFaceMode();
    instance->drawForPicking(pickColour(3).rgb);
    EXPECT_TRUE(isBlack(gridPixel(2.5f, 2.5f)));
    instance->recycle();
}

// Wire picking of an instance goes through the edges of its source's shown
// level, the ones crossing the quad's middle included.
TEST_F(ShapeInstanceDrawTest, EdgePickingOfAnInstanceFollowsTheShownLevel)
{
    glDisable(GL_LIGHTING);
    for (int level : { 0, 1 }) {
        SCOPED_TRACE("level " + std::to_string(level));
        Shape* source = makeQuadShape();
        source->setLevel(level);
        ShapeInstance* instance = ObjectPool<ShapeInstance>::create(source, false);
        instance->setAxisOrigin(Point3D(2, 2, 0));
        glClear(GL_COLOR_BUFFER_BIT);
        instance->drawEdgesForPicking(pickColour(3).rgb);
        EXPECT_EQ(hasColour(gridPixel(2.5f, 2.25f), 3 / 255.0f, 0, 0), level > 0);
        instance->recycle();
        source->recycle();
    }
}

TEST_F(ShapeInstanceDrawTest, ASelectedInstanceIsOutlinedInTheInstanceColour)
{
    CoreSettings& settings = coreSettings();
    settings.selectedInstanceWireframe[0] = 1;
    settings.selectedInstanceWireframe[1] = 0;
    settings.selectedInstanceWireframe[2] = 1;
    settings.selectedEdgeWidth = 3;
    Shape* source = makeQuadShape();
    source->setShadingMode(kShadeWireframe);
    ShapeInstance* instance = ObjectPool<ShapeInstance>::create(source, false);
    instance->setAxisOrigin(Point3D(1, 1, 0));
    instance->setFlag(kSelected);
    instance->drawObjectMode();
    EXPECT_TRUE(hasColour(gridPixel(1.5f, 1), 1, 0, 1));
    EXPECT_TRUE(isBlack(gridPixel(1.5f, 1.5f)));
    instance->recycle();
    source->recycle();
}
