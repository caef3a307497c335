// Drawing faces in OpenGL immediate mode: triangles and plain quads straight
// to GL, every other face through the one shared face tessellator.
#include "core/Face.h"

#include "core/CoreSettings.h"
#include "core/Edge.h"
#include "core/FaceContours.h"
#include "core/FaceCornerDraw.h"
#include "core/Vertex.h"

namespace {

GLUtesselator* faceTessellator = nullptr;

// Contour positions of the face being tessellated. The storage only grows,
// so drawing a frame allocates nothing once it has held the largest face.
Array<double> contourPositions;

void GLAPIENTRY beginPrimitive(GLenum type)
{
    glBegin(type);
}

void GLAPIENTRY endPrimitive()
{
    glEnd();
}

void GLAPIENTRY flatCorner(void* data)
{
    sendFlatCorner(*static_cast<const FaceCorner*>(data));
}

void GLAPIENTRY smoothCorner(void* data)
{
    sendSmoothCorner(*static_cast<const FaceCorner*>(data));
}

void installCallbacks(GLUtesselator* tessellator, void(GLAPIENTRY* corner)(void*))
{
    gluTessCallback(tessellator, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(beginPrimitive));
    gluTessCallback(tessellator, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(corner));
    gluTessCallback(tessellator, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(endPrimitive));
}

// A face drawn before the scene set-up ran still finds a tessellator.
GLUtesselator* tessellator()
{
    if (!faceTessellator) {
        faceTessellator = gluNewTess();
        if (faceTessellator)
            installCallbacks(faceTessellator, flatCorner);
    }
    return faceTessellator;
}

// The outer loop and every hole as contours; the odd winding rule cuts the
// holes out.
void tessellateFace(const Face& face)
{
    GLUtesselator* tess = tessellator();
    if (!tess || !tessellatorTakes(face))
        return;
    gluTessBeginPolygon(tess, nullptr);
    sendFaceContours(tess, face, contourPositions);
    gluTessEndPolygon(tess);
}

bool isPlainQuad(const Face& face)
{
    return face.corners.count == 4 && face.holes.count == 0;
}

// Quads without holes (unless quads are to be tessellated) and triangles,
// holes or not, go straight to GL; 0 means tessellate.
GLenum directPrimitive(const Face& face, bool quadsDirect)
{
    if (face.corners.count == 3)
        return GL_TRIANGLES;
    if (quadsDirect && isPlainQuad(face))
        return GL_QUADS;
    return 0;
}

// Triangles (holes or not) and plain quads, unless quads are to be
// tessellated, go straight to GL with each corner through send (corner,
// position in the loop); any other face goes through the tessellator.
template <class SendCorner> void drawCorners(const Face& face, bool quadsDirect, SendCorner send)
{
    const GLenum primitive = directPrimitive(face, quadsDirect);
    if (primitive == 0) {
        tessellateFace(face);
        return;
    }
    glBegin(primitive);
    for (int i = 0; i < face.corners.count; ++i)
        send(face.corners[i], i);
    glEnd();
}

// The normal of the face across the edge: a border edge (or a corner with
// no edge yet) gives the face's own normal.
const Vector3& acrossNormal(const Face& face, const Edge* edge)
{
    if (!edge || edge->faces.count == 0)
        return face.normal;
    const Face* first = edge->faces[0];
    if (first == &face && edge->faces.count > 1)
        return edge->faces[1]->normal;
    return first->normal;
}

} // namespace

void createTessellator()
{
    tessellator();
}

void useFlatTessellatorCallbacks()
{
    if (GLUtesselator* tess = tessellator())
        installCallbacks(tess, flatCorner);
}

void useSmoothTessellatorCallbacks()
{
    if (GLUtesselator* tess = tessellator())
        installCallbacks(tess, smoothCorner);
}

void Face::drawFlat() const
{
    if (isHidden())
        return;
    glNormal3fv(&normal.x);
    drawCorners(*this, !coreSettings().triangulateQuads, [](const FaceCorner& corner, int) { sendFlatCorner(corner); });
}

void Face::drawSmooth() const
{
    if (isHidden())
        return;
    drawCorners(
        *this, !coreSettings().triangulateQuads, [](const FaceCorner& corner, int) { sendSmoothCorner(corner); });
}

void Face::drawSmoothBlended() const
{
    if (isHidden())
        return;
    const int n = corners.count;
    drawCorners(*this, true, [this, n](const FaceCorner& corner, int i) {
        const Vector3& arriving = acrossNormal(*this, corners[(i + n - 1) % n].edge);
        const Vector3& leaving = acrossNormal(*this, corner.edge);
        glTexCoord2fv(&corner.u);
        glNormal3f(0.4f * (arriving.x + leaving.x) + 0.2f * normal.x, 0.4f * (arriving.y + leaving.y) + 0.2f * normal.y,
            0.4f * (arriving.z + leaving.z) + 0.2f * normal.z);
        glVertex3fv(&corner.vertex->x);
    });
}

void Face::drawPositionsOnly() const
{
    if (isHidden())
        return;
    glBegin(GL_POLYGON);
    for (const FaceCorner& corner : corners)
        glVertex3fv(&corner.vertex->x);
    glEnd();
}

void Face::drawInColor(const unsigned char* rgb) const
{
    if (isHidden())
        return;
    glColor3ubv(rgb);
    if (corners.count != 3) {
        drawFlat();
        return;
    }
    glBegin(GL_POLYGON);
    for (const FaceCorner& corner : corners)
        glVertex3fv(&corner.vertex->x);
    glEnd();
}
