// Dragging vertices of a UV proxy: live unwrapping pulls the rest of each
// island along, and the source's texture coordinates follow the proxy.
#include "tools/ManipulationContext.h"

#include "support/UvFixtures.h"

#include <gtest/gtest.h>

namespace {

// Switches live unwrapping on for one test and back off after it.
class LiveUnwrapping : public uv_fixtures::ProxyFixture {
protected:
    LiveUnwrapping() { liveUvUnwrapping = true; }
    // Runs after a failed check too, so the switch does not stay on for tests that expect plain
    // dragging.
    ~LiveUnwrapping() override { liveUvUnwrapping = false; }

    // Loads the proxy vertices fully selected and moves them by offset.
    void drag(TextureProxy& uvs, const Array<Vertex*>& moving, const Point3D& offset)
    {
        Array<Shape*> shapes;
        shapes.append(&uvs);
        ManipulationContext context;
        context.setVertices(moving, shapes, false);
        for (Vertex* vertex : moving)
            vertex->weight = 1;
        // Weights are set before the capture and the movement, so each listed vertex goes the
        // whole offset. The context ends with this function, and the tests look at the proxy after
        // that.
        context.captureStart();
        context.translateBy(offset);
    }

    static void expectSourceFollowsProxy(const TextureProxy& uvs)
    {
        // Relies on both faces of a pair listing their corners in the same order: corner i of the
        // source has u and v equal to x and y of the proxy's vertex i.
        for (const TextureProxy::FacePair& pair : uvs.facePairs)
            for (int i = 0; i < pair.proxy->corners.count; ++i) {
                EXPECT_FLOAT_EQ(pair.source->corners[i].u, pair.proxy->corners[i].vertex->x);
                EXPECT_FLOAT_EQ(pair.source->corners[i].v, pair.proxy->corners[i].vertex->y);
            }
    }
};

TEST_F(LiveUnwrapping, TheIslandFollowsTheDragAndTheUsersPinsStay)
{
    TextureProxy& uvs = makeProxy(uv_fixtures::makeSurface(4, 4, [](float s, float t) { return Point3D(s, 0, t); }), 1);
    Vertex* dragged = uvs.vertices[0];
    Vertex* pinnedByUser = uvs.vertices.last();
    pinnedByUser->setFlag(kPinned);
    Vertex* middle = uvs.vertices[uvs.vertices.count / 2];
    const Point3D middleBefore(middle->x, middle->y, middle->z);
    Array<Vertex*> moving;
    moving.append(dragged);
    // Dragging the vertex the user pinned is the hard case: the drag has to tell its own pins from
    // one that was there before, and take off just its own.
    moving.append(pinnedByUser);
    drag(uvs, moving, Point3D(-0.5f, -0.5f, 0));

    EXPECT_GT(middleBefore.distanceTo(*middle), 1e-3f) << "the island is solved again around the drag";
    EXPECT_FALSE(dragged->hasFlag(kPinned)) << "the drag's own pin comes off";
    EXPECT_TRUE(pinnedByUser->hasFlag(kPinned)) << "a pin the user set stays, dragged or not";
    expectSourceFollowsProxy(uvs);
}

TEST_F(LiveUnwrapping, SwitchedOffOnlyTheDraggedVerticesMoveAndTheSourceStillFollows)
{
    // Overrides what the constructor switched on; the destructor switches it off in either case.
    liveUvUnwrapping = false;
    TextureProxy& uvs = makeProxy(uv_fixtures::makeSurface(3, 3, [](float s, float t) { return Point3D(s, 0, t); }), 1);
    Vertex* middle = uvs.vertices[uvs.vertices.count / 2];
    const Point3D middleBefore(middle->x, middle->y, middle->z);
    Array<Vertex*> moving;
    moving.append(uvs.vertices[0]);
    drag(uvs, moving, Point3D(0.25f, 0, 0));
    // The middle vertex is not in the drag, so without solving it must not move at all.
    EXPECT_FLOAT_EQ(middleBefore.distanceTo(*middle), 0);
    expectSourceFollowsProxy(uvs);
}

} // namespace
