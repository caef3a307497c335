// The light symbols: a star of rays for a point light, a prism along the
// light direction for a directional light and a cone for a spot light.
#include "scene/Light.h"

#include "core/CoreSettings.h"
#include "core/Matrix4.h"

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

// Ray ends as offsets from the light's position. Unlike the prism and the cone, the star does not
// grow with the distance to a target.
const float kPointRays[11][3] = {
    { 0, 0.6f, 0 },     { 0, -0.6f, 0 },   { 0.1f, 0.4f, 0.5f },  { 0.1f, -0.4f, -0.5f },
    { 0.1f, 0.4f, -0.5f }, { 0.1f, -0.4f, 0.5f }, { -0.4f, -0.1f, 0.5f }, { 0.4f, 0.5f, 0.1f },
    { -0.4f, 0.1f, -0.5f }, { 0.6f, -0.1f, 0 }, { -0.6f, 0.1f, 0 },
};

// Corners (x, z) of the directional light's pentagonal prism.
const float kPrismCorners[5][2] = {
    { -0.279f, -0.188f }, { 0.077f, -0.304f }, { 0.298f, 0 }, { 0.077f, 0.304f }, { -0.279f, 0.188f },
};
// Height before scaling: at 0.3 of the target distance per unit, the prism ends up 0.18 of that
// distance tall.
constexpr float kPrismHeight = 0.6f;

const unsigned char kUnselectedLightColour[3] = { 200, 190, 100 };

// Turns the local axis onto the unit direction d. Rounding can push the
// cosine past 1 (its arc cosine is then taken as 0 degrees); when d points
// straight against the axis the cross product vanishes, and any axis at
// right angles serves for the half turn.
void rotateAxisOnto(const Point3D& d, const Point3D& axis)
{
    const double cosine = std::max(-1.0, std::min(1.0, double(d.dot(axis))));
    const double angle = std::acos(cosine) * kDegreesPerRadian;
    // The cross product is taken as d x axis, which would turn d onto the axis, hence the negated
    // angle below. For d = (1, 0, 0) and the axis (0, 1, 0) it is (0, 0, 1), and -90 degrees about
    // it takes the axis to d.
    Point3D around = d.cross(axis);
    if (around.length() < 1e-6f)
        around = std::fabs(axis.x) < 0.5f ? Point3D(1, 0, 0) : Point3D(0, 1, 0);
    glRotatef(static_cast<float>(-angle), around.x, around.y, around.z);
}

void drawPointRays(const Point3D& at)
{
    glPushMatrix();
    glTranslatef(at.x, at.y, at.z);
    glBegin(GL_LINES);
    for (const float* ray : kPointRays) {
        glVertex3f(0, 0, 0);
        glVertex3fv(ray);
    }
    glEnd();
    glPopMatrix();
}

void drawDirectionalPrism(const Point3D& at, const Point3D& aim)
{
    // Points from the target to the light, so the prism starts at the light and extends away from
    // the target.
    const Point3D d = at.minus(aim).normalized();
    const float size = aim.minus(at).length() * 0.3f;
    glPushMatrix();
    glTranslatef(at.x, at.y, at.z);
    glScalef(size, size, size);
    rotateAxisOnto(d, Point3D(0, 1, 0));
    glBegin(GL_QUAD_STRIP);
    // Six steps over five corners: the last repeats corner 0 and closes the strip into five sides.
    // The ends stay open.
    for (int i = 0; i <= 5; ++i) {
        const float* corner = kPrismCorners[i % 5];
        glVertex3f(corner[0], 0, corner[1]);
        glVertex3f(corner[0], kPrismHeight, corner[1]);
    }
    glEnd();
    glPopMatrix();
}

void drawSpotCone(const Point3D& at, const Point3D& aim, float cutoffDegrees)
{
    float cutoff = cutoffDegrees;
    // Works on a local copy, since drawing may come before uploadGL has limited the member. Beyond
    // 90 degrees the cosine would turn negative and the cone would flip over.
    if (std::isnan(cutoff) || cutoff < 0)
        cutoff = 0;
    cutoff = std::min(cutoff, 89.999f);
    const Point3D d = aim.minus(at).normalized();
    glPushMatrix();
    glTranslatef(at.x, at.y, at.z);
    rotateAxisOnto(d, Point3D(0, 0, -1));
    const double radians = cutoff * kRadiansPerDegree;
    // The slanted side is 0.8 of the target distance whatever the cutoff. At distance 2 and 60
    // degrees the height is 0.8, the radius about 1.39 and the side 1.6.
    const double height = aim.minus(at).length() * std::cos(radians) * 0.8;
    // glutSolidCone puts its base at z = 0 and its tip at z = height. Moving it back by the height
    // brings the tip to the light and opens the cone along local -z, towards the target.
    glTranslatef(0, 0, static_cast<float>(-height));
    glutSolidCone(height * std::tan(radians), height, 8, 1);
    glPopMatrix();
}

void drawLine(const Point3D& a, const Point3D& b)
{
    glBegin(GL_LINES);
    // Passing the address of x relies on Point3D keeping x, y and z next to each other as floats.
    glVertex3fv(&a.x);
    glVertex3fv(&b.x);
    glEnd();
}

} // namespace

bool Light::isShown() const
{
    return coreSettings().showLights && !isHidden();
}

// Sets no colour, so callers choose it first. Line mode turns the cone and the prism into
// wireframes; afterwards the polygon mode is fill and the point size is restored, but the line
// width stays as set here.
void Light::drawGizmo() const
{
    const CoreSettings& settings = coreSettings();
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glLineWidth(isSelected() ? settings.selectedEdgeWidth : settings.edgeWidth);
    const Point3D at = position();
    if (kind == kPointLight)
        drawPointRays(at);
    else if (kind == kDirectionalLight)
        drawDirectionalPrism(at, target);
    else
        drawSpotCone(at, target, spotCutoff);
    if (kind != kPointLight)
        drawLine(at, target);

    GLfloat previousSize = 1;
    glGetFloatv(GL_POINT_SIZE, &previousSize);
    glPointSize(settings.vertexSize + 4);
    glBegin(GL_POINTS);
    glVertex3fv(&at.x);
    if (kind != kPointLight)
        glVertex3fv(&target.x);
    glEnd();
    glPointSize(previousSize);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void Light::drawObjectMode() const
{
    if (!isShown())
        return;
    // With lighting on, OpenGL would shade the symbol instead of showing the plain colour set
    // below.
    glDisable(GL_LIGHTING);
    if (isSelected())
        glColor3fv(coreSettings().selectedShapeWireframe);
    else
        glColor3ubv(kUnselectedLightColour);
    drawGizmo();
    glEnable(GL_LIGHTING);
}

void Light::drawVertexMode() const
{
    if (!isSelected()) {
        drawObjectMode();
        return;
    }
    // drawEdges tests this again, but drawVertexSelection is called regardless, so the test is
    // needed here too.
    if (!isShown())
        return;
    glDisable(GL_LIGHTING);
    glColor3fv(coreSettings().selectedShapeWireframe);
    drawEdges();
    drawVertexSelection();
    glEnable(GL_LIGHTING);
}

void Light::drawEdges() const
{
    if (!isShown())
        return;
    // The qualified name calls the base version; a plain drawEdges would call this method again
    // without end.
    InnerShape::drawEdges();
    drawGizmo();
}

void Light::drawForPicking(const unsigned char* rgb) const
{
    if (!isShown())
        return;
    // The given colour is used whether or not the light is selected and holds for the whole
    // symbol. Lighting is not touched here, so the caller has to have it off for rgb to arrive
    // unchanged.
    glColor3ubv(rgb);
    drawGizmo();
}
