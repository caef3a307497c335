/*
 * Faces, edges and vertices are drawn in flat colours that each encode an ID, and pixels are read
 * back to see that the same ID comes out. The fixture first switches off the GL state that could
 * change a colour on its way to the framebuffer. Each test then clears, draws and probes points
 * known to lie on or off the shapes.
 */
#include "core/InnerShape.h"
#include "support/DrawMeshFixtures.h"
#include "support/GLFeedback.h"
#include "support/GLTestContext.h"

#include <GL/gl.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Read-back conditions of colour-ID picking: nothing may alter the colours.
class InnerShapePickTest : public GLTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, since the GL calls below need a current context.
        GLTest::SetUp();
        createTessellator();
        glDisable(GL_BLEND);
        glDisable(GL_LIGHTING);
        // Blending would mix in the background, lighting would replace the given colour, dithering
        // could shift a channel by a step, and multisampling would average along borders. An ID
        // survives none of these.
        glDisable(GL_DITHER);
        glDisable(GL_MULTISAMPLE);
        // At three pixels wide, a line or point is still hit when a probe rounds to the pixel
        // beside its centre.
        glLineWidth(3);
        glPointSize(3);
    }
    void TearDown() override
    {
        glEnable(GL_DITHER);
        glLineWidth(1);
        glPointSize(1);
    }
};

// Red holds the lowest byte: red 0xEF, green 0xCD and blue 0xAB give 0xABCDEF. Untouched
// background reads as 0, so 0 cannot serve as an ID.
unsigned int idAt(float x, float y)
{
    const PixelRGBA p = pixelAt(x, y);
    return static_cast<unsigned int>(p.r) | static_cast<unsigned int>(p.g) << 8 | static_cast<unsigned int>(p.b) << 16;
}

// A row of three faces (a triangle, a quad, a pentagon) with space between.
void buildRow(InnerShape& mesh)
{
    MeshBuilder b(mesh);
    b.polygon({ { -0.9f, -0.3f }, { -0.4f, -0.3f }, { -0.9f, 0.3f } });
    b.polygon({ { -0.3f, -0.3f }, { 0.2f, -0.3f }, { 0.2f, 0.3f }, { -0.3f, 0.3f } });
    b.polygon({ { 0.3f, -0.3f }, { 0.8f, -0.3f }, { 0.9f, 0 }, { 0.8f, 0.3f }, { 0.3f, 0.3f } });
    b.finish();
}

// The first three IDs set a single channel to 1 each, and the unequal bytes of 0xABCDEF would
// reveal swapped channels.
const unsigned int kIds[] = { 1, 0x0100, 0x010000, 0xABCDEF, 0xFFFFFF, 0x7F8081 };

} // namespace

TEST_F(InnerShapePickTest, EachFaceReadsBackAsItsOwnId)
{
    InnerShape mesh;
    buildRow(mesh);
    const float centres[3][2] = { { -0.75f, -0.1f }, { -0.05f, 0 }, { 0.55f, 0 } };
    // Shifting gives each face three different IDs in turn; the highest index used is 2 + 2 = 4.
    for (int shift = 0; shift < 3; ++shift) {
        glClear(GL_COLOR_BUFFER_BIT);
        for (int i = 0; i < 3; ++i)
            mesh.drawFaceForPicking(i, pickColour(kIds[i + shift]).rgb);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(idAt(centres[i][0], centres[i][1]), kIds[i + shift]) << "face " << i;
        EXPECT_EQ(idAt(0, 0.6f), 0u);
    }
}

TEST_F(InnerShapePickTest, EdgesAndVerticesReadBackAsTheirIds)
{
    InnerShape mesh;
    MeshBuilder b(mesh);
    b.polygon({ { -0.6f, -0.6f }, { 0.6f, -0.6f }, { 0.6f, 0.6f }, { -0.6f, 0.6f } });
    b.finish();
    // Edges in the order of the face corners: bottom, right, top, left.
    glClear(GL_COLOR_BUFFER_BIT);
    for (int i = 0; i < 4; ++i)
        mesh.drawEdgeForPicking(i, pickColour(kIds[i + 2]).rgb);
    const float middles[4][2] = { { 0, -0.6f }, { 0.6f, 0 }, { 0, 0.6f }, { -0.6f, 0 } };
    for (int i = 0; i < 4; ++i) {
        // The ID is looked up by the edge's own index, the number it was drawn with.
        const int edge = mesh.faces[0]->corners[i].edge->index;
        EXPECT_EQ(idAt(middles[i][0], middles[i][1]), kIds[edge + 2]) << "edge " << edge;
    }

    // The edges end at the vertices, so their colours have to go before the points are read.
    glClear(GL_COLOR_BUFFER_BIT);
    for (int i = 0; i < 4; ++i)
        mesh.drawVertexForPicking(i, pickColour(kIds[i]).rgb);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(idAt(mesh.vertices[i]->x, mesh.vertices[i]->y), kIds[i]) << "vertex " << i;
    EXPECT_EQ(idAt(0, 0), 0u);
}

TEST_F(InnerShapePickTest, WholeMeshDrawsInOneId)
{
    InnerShape mesh;
    buildRow(mesh);
    const std::vector<std::pair<std::string, std::function<void(unsigned int)>>> draws = {
        { "faces", [&](unsigned int id) { mesh.drawForPicking(pickColour(id).rgb); } },
        { "faces in colour", [&](unsigned int id) { mesh.drawFacesInColor(pickColour(id).rgb); } },
        { "edges", [&](unsigned int id) { mesh.drawEdgesForPicking(pickColour(id).rgb); } },
    };
    // Entry d belongs to draws[d]. The edge probes sit on outlines, such as (-0.65, -0.3) halfway
    // along the triangle's base.
    const std::vector<std::vector<std::pair<float, float>>> probes = {
        { { -0.75f, -0.1f }, { -0.05f, 0 }, { 0.55f, 0 } },
        { { -0.75f, -0.1f }, { -0.05f, 0 }, { 0.55f, 0 } },
        { { -0.65f, -0.3f }, { -0.05f, 0.3f }, { 0.55f, -0.3f } },
    };
    for (size_t d = 0; d < draws.size(); ++d) {
        SCOPED_TRACE(draws[d].first);
        for (unsigned int id : kIds) {
            // Without clearing, pixels left by the previous draw could hide one that drew nothing.
            glClear(GL_COLOR_BUFFER_BIT);
            draws[d].second(id);
            for (const auto& p : probes[d])
                EXPECT_EQ(idAt(p.first, p.second), id) << "at " << p.first << ", " << p.second;
        }
    }
}
