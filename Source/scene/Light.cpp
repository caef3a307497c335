// Light construction, setters and the upload of its values to OpenGL.
#include "scene/Light.h"

#include "core/CoreSettings.h"
#include "core/ObjectPool.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// OpenGL takes spot cutoffs from 0 to 90 degrees, or the special value 180 for no cone at all.
// makeSpot replaces anything above this limit with 45, while uploadGL cuts it down to the limit.
constexpr float kMaxSpotCutoff = 89.999f;
// OpenGL refuses spot exponents above this.
constexpr float kMaxSpotExponent = 128;

void copyColour(const float* from, float* to)
{
    for (int i = 0; i < 4; ++i)
        to[i] = from[i];
}

void setLightColour(float* to, float r, float g, float b, float a)
{
    to[0] = r;
    to[1] = g;
    to[2] = b;
    to[3] = a;
}

int validKind(int kind)
{
    return kind == kSpotLight || kind == kDirectionalLight ? kind : kPointLight;
}

// NaN and negative values would be refused by OpenGL, leaving the light
// with whatever an earlier light set.
float nonNegative(float value)
{
    // A NaN fails the comparison and so becomes 0 as well; written as value < 0 ? 0 : value, the
    // test would let it through.
    return value >= 0 ? value : 0;
}

} // namespace

Light::Light()
{
    // The kind comes first because w and the vertex list below both depend on it.
    kind = validKind(coreSettings().lightType);
    setValues(LightValues::fromOptions());
    glPosition[3] = kind == kDirectionalLight ? 0 : 1;
    placeTargetBelow();
    rebuildVertexList();
    name = "Light";
}

Light::Light(int lightKind, const Point3D& position, const float* colour)
{
    kind = validKind(lightKind);
    // placeTargetBelow measures from the position, so this has to come before it.
    setPosition(position);
    glPosition[3] = kind == kDirectionalLight ? 0 : 1;
    // The options are read even when a colour is given: it replaces the three colours only, and
    // the spot and attenuation values stay those of the options.
    LightValues shining = LightValues::fromOptions();
    if (colour) {
        setLightColour(shining.diffuse, colour[0], colour[1], colour[2], 1);
        setLightColour(shining.ambient, colour[0], colour[1], colour[2], 1);
        setLightColour(shining.specular, colour[0], colour[1], colour[2], 1);
    }
    setValues(shining);
    placeTargetBelow();
    rebuildVertexList();
    name = "Light";
}

// The base is built fresh by Shape(), so only what is assigned here carries over. The vertex list
// is rebuilt rather than copied, since the other light's list points into that light. The x, y and
// z of glPosition stay 0 until updateDirection fills them in.
Light::Light(const Light& other) : Shape(), target(other.target)
{
    kind = other.kind;
    setValues(other.values());
    axisFrame = other.axisFrame;
    glPosition[3] = other.glPosition[3];
    name = other.name;
    rebuildVertexList();
}

Light::~Light()
{
    // The entries are the light's own members, not pooled vertices.
    vertices.clear();
}

void Light::recycle()
{
    // A light that already rests in the pool is left alone, so recycling it twice does not release
    // it twice.
    if (ObjectPool<Light>::isResting(this))
        return;
    vertices.clear();
    // The next construction in this storage runs no destructor first, so
    // the shape's own storage goes back now.
    clear();
    // This comes last: from here on the storage is the pool's to hand out again, and no member may
    // be touched.
    ObjectPool<Light>::release(this);
}

LightValues LightValues::fromOptions()
{
    const CoreSettings& settings = coreSettings();
    LightValues options;
    copyColour(settings.lightDiffuse, options.diffuse);
    copyColour(settings.lightAmbient, options.ambient);
    copyColour(settings.lightSpecular, options.specular);
    options.constantAttenuation = settings.lightConstantFalloff;
    options.linearAttenuation = settings.lightLinearFalloff;
    options.quadraticAttenuation = settings.lightQuadraticFalloff;
    options.spotCutoff = settings.lightSpotCutoff;
    options.spotExponent = settings.lightSpotExponent;
    return options;
}

bool LightValues::sameAs(const LightValues& other) const
{
    // Three colours of four floats and five single values make 17. Padding bytes would have
    // arbitrary contents and could make equal lights differ under memcmp. Comparing bits also
    // means that 0 and -0 count as different.
    static_assert(sizeof(LightValues) == 17 * sizeof(float), "floats only, no padding");
    return std::memcmp(this, &other, sizeof(LightValues)) == 0;
}

LightValues Light::values() const
{
    LightValues shining;
    copyColour(diffuse, shining.diffuse);
    copyColour(ambient, shining.ambient);
    copyColour(specular, shining.specular);
    shining.constantAttenuation = constantAttenuation;
    shining.linearAttenuation = linearAttenuation;
    shining.quadraticAttenuation = quadraticAttenuation;
    shining.spotCutoff = spotCutoff;
    shining.spotExponent = spotExponent;
    return shining;
}

// Stores the values as given, without a range check and without an upload. The limits are applied
// in uploadGL, and until that runs OpenGL keeps the settings it had.
void Light::setValues(const LightValues& shining)
{
    setDiffuse(shining.diffuse);
    setAmbient(shining.ambient);
    setSpecular(shining.specular);
    constantAttenuation = shining.constantAttenuation;
    linearAttenuation = shining.linearAttenuation;
    quadraticAttenuation = shining.quadraticAttenuation;
    spotCutoff = shining.spotCutoff;
    spotExponent = shining.spotExponent;
}

void Light::rebuildVertexList()
{
    // Entry 0 is the position and entry 1, if there is one, the target. Both are addresses of this
    // light's own members, so the list has to be rebuilt whenever the kind changes.
    vertices.resize(0);
    vertices.append(&axisFrame.origin);
    if (kind != kPointLight)
        vertices.append(&target);
}

void Light::placeTargetBelow()
{
    setTargetOffset(Point3D(0, -2, 0));
}

void Light::setTargetOffset(const Point3D& offset)
{
    // The target is kept in absolute coordinates, worked out from the position held now. A light
    // at (1, 5, 0) with the offset (0, -2, 0) gets its target at (1, 3, 0).
    const Point3D at = position().plus(offset);
    target.setCoordinates(at.x, at.y, at.z);
}

void Light::setDiffuse(float r, float g, float b, float a)
{
    setLightColour(diffuse, r, g, b, a);
}

void Light::setAmbient(float r, float g, float b, float a)
{
    setLightColour(ambient, r, g, b, a);
}

void Light::setSpecular(float r, float g, float b, float a)
{
    setLightColour(specular, r, g, b, a);
}

void Light::makeKind(int lightKind)
{
    if (lightKind == kSpotLight)
        makeSpot();
    else if (lightKind == kDirectionalLight)
        makeDirectional();
    else
        makePoint();
}

// The target keeps its coordinates but leaves the vertex list; makeSpot and makeDirectional place
// it afresh.
void Light::makePoint()
{
    kind = kPointLight;
    glPosition[3] = 1;
    rebuildVertexList();
}

void Light::makeSpot()
{
    kind = kSpotLight;
    glPosition[3] = 1;
    // A stored 180, for example, becomes a usable cone of 45 here instead of the almost flat one
    // uploadGL would cut it to. A NaN fails the test and stays until updateDirection sets it to 0.
    if (spotCutoff > kMaxSpotCutoff)
        spotCutoff = 45;
    rebuildVertexList();
    placeTargetBelow();
}

void Light::makeDirectional()
{
    kind = kDirectionalLight;
    // With w at 0 OpenGL reads x, y and z as a direction. They still hold their former values
    // until updateDirection writes the direction into them.
    glPosition[3] = 0;
    rebuildVertexList();
    placeTargetBelow();
}

void Light::bindGLLight(int light)
{
    // uploadGL addresses the light by this number, so it is stored first. Position and direction
    // go out as updateDirection last left them.
    glLight = light;
    glEnable(static_cast<GLenum>(light));
    uploadGL();
}

void Light::enableGLLight() const
{
    glEnable(static_cast<GLenum>(glLight));
}

void Light::updateDirection()
{
    const Point3D from = position();
    // For a light at (0, 2, 0) aimed at the origin this is (0, 1, 0), which a directional light
    // also sends as its position; a spot turns it round to (0, -1, 0).
    Point3D d = from.minus(target).normalized();
    if (kind == kSpotLight)
        d = d.scaled(-1);
    direction = d;
    // This mends the stored value itself, whereas nonNegative in uploadGL only changes what is
    // sent.
    if (std::isnan(spotCutoff))
        spotCutoff = 0;
    const Point3D& place = kind == kDirectionalLight ? direction : from;
    glPosition[0] = place.x;
    glPosition[1] = place.y;
    glPosition[2] = place.z;
    uploadGL();
}

void Light::uploadGL()
{
    const GLenum light = static_cast<GLenum>(glLight);
    glLightfv(light, GL_DIFFUSE, diffuse);
    glLightfv(light, GL_AMBIENT, ambient);
    glLightfv(light, GL_SPECULAR, specular);
    // OpenGL transforms the position and the spot direction by the modelview matrix current at the
    // call, so the view has to be in place before an upload.
    glLightfv(light, GL_POSITION, glPosition);
    const GLfloat spotDirection[3] = { direction.x, direction.y, direction.z };
    glLightfv(light, GL_SPOT_DIRECTION, spotDirection);
    if (kind == kSpotLight) {
        if (spotCutoff > kMaxSpotCutoff)
            spotCutoff = kMaxSpotCutoff;
        glLightf(light, GL_SPOT_CUTOFF, nonNegative(spotCutoff));
        // nonNegative has to work inside the minimum, because std::min would hand a NaN in its
        // first argument straight on. An exponent of 200 is sent as 128, a NaN as 0.
        glLightf(light, GL_SPOT_EXPONENT, std::min(nonNegative(spotExponent), kMaxSpotExponent));
    } else {
        // Sent every time because this GL light may have served a spot before. The spotCutoff
        // member is left alone, so a cutoff within the limit is still there if the light becomes a
        // spot again.
        glLightf(light, GL_SPOT_CUTOFF, 180);
        glLightf(light, GL_SPOT_EXPONENT, 0);
    }
    glLightf(light, GL_CONSTANT_ATTENUATION, nonNegative(constantAttenuation));
    glLightf(light, GL_LINEAR_ATTENUATION, nonNegative(linearAttenuation));
    glLightf(light, GL_QUADRATIC_ATTENUATION, nonNegative(quadraticAttenuation));
}
