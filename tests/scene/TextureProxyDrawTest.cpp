// The UV proxy's overlays read back from the frame: seam edges and pinned
// vertices over every selection mode, left out where the mode skips
// selected ones, and nothing for a hidden proxy.
#include "scene/TextureProxy.h"

#include "scene/PlanarUVs.h"
#include "support/ShapeDrawFixtures.h"

#include <gtest/gtest.h>

namespace {

using ModeDraw = void (TextureProxy::*)() const;

const float kSeamColour[4] = { 1, 0, 1, 1 };
const float kPinColour[4] = { 1, 1, 0, 1 };

// The proxy is laid back over the grid it came from, so the pixel helpers for grid positions also
// find proxy elements. The overlays are then recognised by colours set here.
class TextureProxyDraw : public ShapeGLTest {
protected:
    void SetUp() override
    {
        ShapeGLTest::SetUp();
        CoreSettings& settings = coreSettings();
        for (int i = 0; i < 4; ++i) {
            settings.uvSeamEdges[i] = kSeamColour[i];
            settings.uvPinnedVertices[i] = kPinColour[i];
        }
        settings.selectedVertexSize = 5;
        buildGridShape(source, 0);
        // UVs that agree at shared corners, so that only the rim is a seam.
        assignPlanarUvs(source.faces);
        proxy = ObjectPool<TextureProxy>::create(&source, kUvKeep, Array<Face*>());
        // The proxy lies over the grid itself, so grid pixels find its elements.
        for (Vertex* vertex : proxy->vertices) {
            const Vertex* at = static_cast<ProxyVertex*>(vertex)->source;
            vertex->setCoordinates(at->x, at->y, 0);
        }
        // The vertices were moved by hand after the proxy was built, so the normals have to be
        // computed again from their new places.
        proxy->renewNormals();
        pinned = proxyVertexAt(1, 1);
        pinned->setFlag(kPinned);
    }

    void TearDown() override
    {
        proxy->recycle();
        ShapeGLTest::TearDown();
    }

    // Matches by source vertex pointer, not by position, and returns null if the proxy has no
    // vertex for that grid point.
    Vertex* proxyVertexAt(int column, int row)
    {
        for (Vertex* vertex : proxy->vertices)
            if (static_cast<ProxyVertex*>(vertex)->source == gridVertex(source, column, row))
                return vertex;
        return nullptr;
    }

    Edge* borderEdge() { return proxy->findEdge(proxyVertexAt(0, 0), proxyVertexAt(1, 0)); }

    struct Seen {
        bool seam;
        bool innerEdgeAsSeam;
        bool pin;
    };

    // Clears the frame first, so a colour found afterwards comes from this one mode. It also
    // expects the mode to leave lighting enabled for whatever is drawn next.
    Seen draw(ModeDraw mode)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        (proxy->*mode)();
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        // The pixel at (0.5, 0) is the middle of borderEdge(), (0.5, 1) lies on an edge inside the
        // grid, which must not look like a seam, and (1, 1) is the pinned vertex.
        return { hasColour(gridPixel(0.5f, 0), kSeamColour), hasColour(gridPixel(0.5f, 1), kSeamColour),
            hasColour(pointPixel(1, 1), kPinColour) };
    }

    // The proxy keeps pointing at this shape, so TearDown recycles the proxy while the shape is
    // still alive.
    Shape source;
    TextureProxy* proxy = nullptr;
    Vertex* pinned = nullptr;
};

} // namespace

TEST_F(TextureProxyDraw, SeamsAndPinsShowInEveryMode)
{
    const ModeDraw modes[] = { &TextureProxy::drawVertexMode, &TextureProxy::drawEdgeMode, &TextureProxy::drawFaceMode,
        &TextureProxy::drawFaceCentreMode, &TextureProxy::drawObjectMode, &TextureProxy::drawMultiMode };
    for (int i = 0; i < 6; ++i) {
        const Seen seen = draw(modes[i]);
        EXPECT_TRUE(seen.seam) << i;
        EXPECT_FALSE(seen.innerEdgeAsSeam) << i;
        EXPECT_TRUE(seen.pin) << i;
    }
}

TEST_F(TextureProxyDraw, ModesSkipTheSelectedOverlaysTheyDrawThemselves)
{
    struct Case {
        const char* name;
        ModeDraw mode;
        bool selectProxy;
        Seen expected;
    };
    const Case cases[] = {
        { "vertex mode keeps selected seams, skips selected pins", &TextureProxy::drawVertexMode, false,
            { true, false, false } },
        { "edge mode skips selected seams, keeps selected pins", &TextureProxy::drawEdgeMode, false,
            { false, false, true } },
        { "a selected proxy in object mode shows no overlays", &TextureProxy::drawObjectMode, true,
            { false, false, false } },
    };
    borderEdge()->setFlag(kSelected);
    pinned->setFlag(kSelected);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The edge and pin stay selected through the whole loop, but the proxy's own flag is set
        // or cleared for each case, so no case inherits it.
        proxy->setFlag(kSelected, c.selectProxy);
        const Seen seen = draw(c.mode);
        EXPECT_EQ(seen.seam, c.expected.seam);
        EXPECT_EQ(seen.pin, c.expected.pin);
    }
}

TEST_F(TextureProxyDraw, AHiddenProxyDrawsNothing)
{
    proxy->setFlag(kHidden);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    proxy->drawFaceMode();
    // Black is stricter than a missing overlay colour: it also rules out the proxy's faces and
    // edges at these pixels.
    EXPECT_TRUE(isBlack(gridPixel(0.5f, 0)));
    EXPECT_TRUE(isBlack(pointPixel(1, 1)));
}
