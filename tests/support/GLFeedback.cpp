/*
 * Draws in GL feedback mode, where transformed and lit primitives land in a float buffer instead
 * of the framebuffer, and parses that buffer into a list. The lighting probe makes the recorded
 * colours carry the normals, so it has to be alive while the drawing is recorded. Pixel reads look
 * at the back buffer instead, so they need a normal render.
 */
#include "support/GLFeedback.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

std::vector<FeedbackPrimitive> recordFeedback(const std::function<void()>& draw)
{
    // Sixteen MiB, allocated once and reused by later calls. A vertex takes seven floats, so a
    // triangle takes 23: the token, the count and 21 values.
    static std::vector<GLfloat> buffer(1 << 22);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns the number of floats written, or a negative number on
    // overflow; the loop below then never runs and the list comes back empty.
    const GLint used = glRenderMode(GL_RENDER);

    std::vector<FeedbackPrimitive> primitives;
    auto readVertex = [&](GLint& at) {
        FeedbackVertex v;
        float* fields[] = { &v.x, &v.y, &v.z, &v.r, &v.g, &v.b, &v.a };
        for (float* field : fields)
            *field = buffer[static_cast<size_t>(at++)];
        return v;
    };
    GLint at = 0;
    while (at < used) {
        const GLint token = static_cast<GLint>(buffer[static_cast<size_t>(at++)]);
        FeedbackPrimitive primitive { FeedbackPrimitive::Point, {} };
        int vertexCount = 0;
        switch (token) {
        case GL_POINT_TOKEN:
        case GL_BITMAP_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN:
            primitive.kind = FeedbackPrimitive::Point;
            vertexCount = 1;
            break;
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN:
            primitive.kind = FeedbackPrimitive::Line;
            vertexCount = 2;
            break;
        case GL_POLYGON_TOKEN:
            primitive.kind = FeedbackPrimitive::Polygon;
            vertexCount = static_cast<int>(buffer[static_cast<size_t>(at++)]);
            break;
        // A pass-through token is followed by a single value, skipped here so that the next read
        // lands on a token.
        case GL_PASS_THROUGH_TOKEN:
            ++at;
            continue;
        default:
            ADD_FAILURE() << "unexpected feedback token " << token;
            return primitives;
        }
        for (int i = 0; i < vertexCount; ++i)
            primitive.vertices.push_back(readVertex(at));
        // Bitmap and pixel tokens had their vertex read only to move past it; they are not
        // recorded.
        if (token == GL_POINT_TOKEN || token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN
            || token == GL_POLYGON_TOKEN)
            primitives.push_back(primitive);
    }
    return primitives;
}

PixelRGBA pixelAt(float x, float y)
{
    // Maps -1 to column 0 and 0 to the middle; 1 gives kWidth, just past the last column.
    const int px = static_cast<int>((x + 1) * 0.5f * GLTestContext::kWidth);
    const int py = static_cast<int>((y + 1) * 0.5f * GLTestContext::kHeight);
    return GLTestContext::readPixel(px, py);
}

int countPrimitives(const std::vector<FeedbackPrimitive>& primitives, FeedbackPrimitive::Kind kind)
{
    int n = 0;
    for (const FeedbackPrimitive& primitive : primitives)
        n += primitive.kind == kind ? 1 : 0;
    return n;
}

NormalProbe::NormalProbe()
{
    const GLfloat none[4] = { 0, 0, 0, 1 };
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    const GLfloat directions[3][4] = { { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 } };
    // GL transforms a light's position by the modelview matrix current at the call, so identity
    // keeps the three directions on the eye axes. A unit normal (0.6, 0, 0.8) then comes out as
    // red 0.6 and blue 0.8.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    for (int i = 0; i < 3; ++i) {
        const GLenum light = GL_LIGHT0 + static_cast<GLenum>(i);
        GLfloat colour[4] = { 0, 0, 0, 1 };
        colour[i] = 1;
        glLightfv(light, GL_POSITION, directions[i]);
        glLightfv(light, GL_DIFFUSE, colour);
        glLightfv(light, GL_AMBIENT, none);
        glLightfv(light, GL_SPECULAR, none);
        glEnable(light);
    }
    glPopMatrix();
    applyMaterial();
    glEnable(GL_LIGHTING);
}

NormalProbe::~NormalProbe()
{
    for (int i = 0; i < 3; ++i)
        glDisable(GL_LIGHT0 + static_cast<GLenum>(i));
    glDisable(GL_LIGHTING);
}

void NormalProbe::applyMaterial()
{
    const GLfloat none[4] = { 0, 0, 0, 1 };
    const GLfloat white[4] = { 1, 1, 1, 1 };
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);
}
