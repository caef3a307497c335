// Drawing the mesh in OpenGL immediate mode: faces in one colour or under
// their materials, edges, vertices, face normals and the hover highlight.
#include "core/InnerShape.h"

#include "core/CoreSettings.h"
#include "core/DrawMaterial.h"
#include "core/ElementHighlight.h"

#include <GL/gl.h>

namespace {

using FaceDrawCall = void (Face::*)() const;

// The caller sets the colour first. No material is applied here, and hidden faces are not filtered
// out before drawFlat.
void drawFacesInCurrentColour(const Array<Face*>& faces)
{
    glShadeModel(GL_FLAT);
    useFlatTessellatorCallbacks();
    for (const Face* face : faces)
        face->drawFlat();
}

// The face loop of the shaded draws: a material is applied only where it
// differs from the previous face's.
void drawFacesUnderMaterials(const InnerShape& mesh, bool smooth, FaceDrawCall draw, bool skipHidden)
{
    if (smooth) {
        useSmoothTessellatorCallbacks();
        glShadeModel(GL_SMOOTH);
    } else {
        useFlatTessellatorCallbacks();
        glShadeModel(GL_FLAT);
    }
    // The loop switches material only on a difference, so the first faces may cause no switch;
    // what GL holds must match the current material before it starts.
    reapplyCurrentDrawMaterial();
    const bool textured = mesh.showsTexture();
    if (textured)
        glEnable(GL_TEXTURE_2D);
    for (Face* face : mesh.faces) {
        // Tested before the material, so a hidden face causes no switch: with materials A, hidden
        // B, A, the second A draws without one.
        if (skipHidden && face->isHidden())
            continue;
        if (needsMaterialSwitch(*face))
            switchToFaceMaterial(*face);
        (face->*draw)();
    }
    if (textured)
        glDisable(GL_TEXTURE_2D);
}

// A bare mesh highlights the element itself.
class BaseHighlight final : public HighlightParts {
public:
    explicit BaseHighlight(bool symmetryOn)
        : symmetry(symmetryOn)
    {
    }
    void sendVertex(const Vertex& vertex, int) const override { sendPointWithPartner(vertex, symmetry); }
    void sendEdge(const Edge& edge, int) const override { sendLineWithPartner(edge, symmetry); }
    void drawFace(const Face& face, int) const override { drawFaceWithPartner(face, symmetry); }

private:
    bool symmetry;
};

} // namespace

void InnerShape::drawFacesFlat(float r, float g, float b, float a) const
{
    if (isHidden())
        return;
    // GL_BLEND is left as the caller set it, so an alpha below 1 needs blending switched on
    // beforehand to show through.
    glColor4f(r, g, b, a);
    drawFacesInCurrentColour(faces);
}

void InnerShape::drawFacesInColor(const unsigned char* rgb) const
{
    if (isHidden())
        return;
    glColor3ubv(rgb);
    drawFacesInCurrentColour(faces);
}

void InnerShape::drawFacesFlatMaterial() const
{
    if (isHidden())
        return;
    drawFacesUnderMaterials(*this, false, &Face::drawFlat, true);
}

void InnerShape::drawFacesSmooth() const
{
    // Returning early on an empty mesh also leaves the shade model, callbacks and material
    // untouched.
    if (isHidden() || faces.isEmpty())
        return;
    drawFacesUnderMaterials(*this, true, &Face::drawSmooth, false);
}

void InnerShape::drawFacesSmoothBlended() const
{
    if (isHidden() || faces.isEmpty())
        return;
    drawFacesUnderMaterials(*this, true, &Face::drawSmoothBlended, false);
}

void InnerShape::drawEdges() const
{
    if (isHidden() || edges.isEmpty())
        return;
    drawVisibleEdges(edges);
}

void InnerShape::drawVertices() const
{
    if (isHidden() || vertices.isEmpty())
        return;
    // Colour and point size come from the caller. glVertex3fv reads three floats from x on, so y
    // and z must follow it directly in Vertex.
    glBegin(GL_POINTS);
    for (const Vertex* vertex : vertices)
        if (!vertex->isHidden())
            glVertex3fv(&vertex->x);
    glEnd();
}

void InnerShape::drawNormals() const
{
    if (isHidden())
        return;
    static const float normalColour[3] = { 1.0f, 0.5f, 0.2f };
    glColor3fv(normalColour);
    const float length = coreSettings().normalsLength;
    glBegin(GL_LINES);
    for (const Face* face : faces) {
        if (face->isHidden())
            continue;
        const Point3D centre = face->centroid();
        // The drawn length equals the setting only for a unit normal: centre (1, 2, 3), normal (0,
        // 1, 0) and length 0.5 give the tip (1, 2.5, 3).
        const Point3D tip = centre.plus(face->normal.scaled(length));
        glVertex3fv(&centre.x);
        glVertex3fv(&tip.x);
    }
    glEnd();
}

bool InnerShape::drawElementHighlight(const Geometry* element, int index) const
{
    // The temporary lives until drawHighlight returns, so a reference to it must not be kept
    // beyond the call.
    return drawHighlight(*this, element, index, BaseHighlight(isSymmetryOn()));
}
