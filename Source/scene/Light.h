// A point, spot or directional OpenGL fixed-function light as a scene object.
// Its position is the axis origin and a spot or directional light aims at a
// target; both are its vertices, so the vertex tools move them. Bodies:
// Light.cpp (construction, setters, the OpenGL upload), LightDraw.cpp (the
// symbols drawn in the views and for picking).
#pragma once

#include "core/Point3D.h"
#include "core/Vertex.h"
#include "shapes/Shape.h"

#include <cstdint>

enum LightKind : int32_t {
    kPointLight = 0,
    kSpotLight = 1,
    kDirectionalLight = 2,
};

// What a light shines with beside its kind and placement: colours with
// alpha, the spot and the attenuations.
struct LightValues {
    float diffuse[4] = { 0, 0, 0, 1 };
    float ambient[4] = { 0, 0, 0, 1 };
    float specular[4] = { 0, 0, 0, 1 };
    float constantAttenuation = 0;
    float linearAttenuation = 0;
    float quadraticAttenuation = 0;
    float spotCutoff = 0; // degrees
    float spotExponent = 0;

    // Those of the new-light options.
    static LightValues fromOptions();
    // Bit for bit, so a NaN read back equals itself.
    bool sameAs(const LightValues& other) const;
};

// The vertex list holds the light's own origin and target without owning
// them; a light has no edges or faces.
class Light : public Shape {
public:
    // Kind, colours, spot and attenuation values from the new-light options;
    // at the origin, target 2 below.
    Light();
    // At position with its target 2 below; colour (RGB, may be null) gives
    // diffuse, ambient and specular alike with alpha 1, otherwise the
    // new-light options do. A kind outside 0-2 makes a point light.
    Light(int lightKind, const Point3D& position, const float* colour);
    // Duplicate and paste: everything but the GL light number and direction.
    Light(const Light& other);
    Light& operator=(const Light&) = delete;
    ~Light() override;

    // Lets go of the vertex list without recycling its entries, releases the
    // shape's storage and hands the light back to the light pool.
    void recycle() override;
    int shapeKind() const override { return 3; }
    bool isEditableMesh() const override { return false; }

    // --- Drawing (LightDraw.cpp). Nothing while "Show Lights" is off or the
    // light is hidden. Every selection mode but vertex mode draws the symbol
    // as object mode does; each leaves lighting on.
    void drawObjectMode() const override;
    void drawVertexMode() const override;
    void drawEdgeMode() const override { drawObjectMode(); }
    void drawFaceMode() const override { drawObjectMode(); }
    void drawFaceCentreMode() const override { drawObjectMode(); }
    void drawMultiMode() const override { drawObjectMode(); }
    // The symbol in the current colour.
    void drawEdges() const override;
    void drawForPicking(const unsigned char* rgb) const override;
    void drawNormals() const override {}

    // --- Setters.
    void setPosition(const Point3D& position) { setAxisOrigin(position); }
    Point3D position() const { return axisOrigin(); }
    // Target := position + offset.
    void setTargetOffset(const Point3D& offset);
    void setDiffuse(float r, float g, float b, float a);
    void setDiffuse(const float* rgba) { setDiffuse(rgba[0], rgba[1], rgba[2], rgba[3]); }
    void setAmbient(float r, float g, float b, float a);
    void setAmbient(const float* rgba) { setAmbient(rgba[0], rgba[1], rgba[2], rgba[3]); }
    void setSpecular(float r, float g, float b, float a);
    void setSpecular(const float* rgba) { setSpecular(rgba[0], rgba[1], rgba[2], rgba[3]); }
    LightValues values() const;
    void setValues(const LightValues& values);
    // makePoint, makeSpot or makeDirectional by LightKind; any other kind
    // makes a point light.
    void makeKind(int lightKind);
    // The vertex list is the position only.
    void makePoint();
    // Target 2 below the position; a cutoff above 89.999 becomes 45.
    void makeSpot();
    // Target 2 below the position.
    void makeDirectional();

    // --- OpenGL. The display manager assigns the GL light number.
    // glLight := light (GL_LIGHT0 + i), enables it and uploads.
    void bindGLLight(int light);
    void enableGLLight() const;
    // After a move: the direction from the vertices (a spot points from the
    // light to its target, a directional light's GL position is the unit
    // vector from target to light), then uploadGL.
    void updateDirection();
    // Colours, position, spot direction, spot cutoff and exponent (180 and 0
    // unless a spot light) and the attenuations. A spot cutoff above 89.999
    // is stored as 89.999; values OpenGL would refuse are sent as the nearest
    // value it accepts, so a light never keeps another light's settings.
    void uploadGL();

    float diffuse[4] = { 0, 0, 0, 1 };
    float ambient[4] = { 0, 0, 0, 1 };
    float specular[4] = { 0, 0, 0, 1 };
    // x, y, z and w handed to OpenGL (w 0 directional, 1 otherwise).
    float glPosition[4] = { 0, 0, 0, 1 };
    float spotExponent = 0;
    float spotCutoff = 0; // degrees
    float constantAttenuation = 0;
    float linearAttenuation = 0;
    float quadraticAttenuation = 0;
    Vertex target;
    int32_t kind = kPointLight;
    int32_t glLight = 0;
    // Unit spot direction, set by updateDirection.
    Point3D direction;

private:
    // The position, plus the target unless a point light.
    void rebuildVertexList();
    void placeTargetBelow();

    // LightDraw.cpp. The symbol of the kind with points at its ends.
    void drawGizmo() const;
    bool isShown() const;
};
