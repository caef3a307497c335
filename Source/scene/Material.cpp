// The material record: construction and naming, the built-in materials,
// assignment, colours and making the material current in OpenGL.
#include "scene/Material.h"

#include "core/DrawMaterial.h"

#include <GL/gl.h>

namespace {

int materialCounter = 0;
Material* builtInDefault = nullptr;
Material* builtInBlack = nullptr;
Material* chosenDefault = nullptr;
bool buildingBuiltIns = false;

// The built-ins take the first two numbers, whichever material is made first.
void ensureBuiltInMaterials()
{
    if (builtInDefault || buildingBuiltIns)
        return;
    buildingBuiltIns = true;
    builtInDefault = new Material(0.8f, 0.8f, 0.8f, 1.0f);
    builtInBlack = new Material(0.0f, 0.0f, 0.0f, 1.0f);
    buildingBuiltIns = false;
}

String nextMaterialName()
{
    ensureBuiltInMaterials();
    return String::format("Material%d", materialCounter++);
}

// Faces start with the default material and the kernel's draw loops apply
// materials through these hooks.
class SceneMaterialDrawing final : public MaterialDrawing {
public:
    Material* faceDefault() const override { return defaultMaterial(); }
    Material* drawingStart() const override { return builtInBlack; }
    void apply(const Material& material) const override { material.apply(); }
};

const SceneMaterialDrawing sceneMaterialDrawing;

// Built at start-up, so that the numbering does not depend on which caller
// asks first, and installed before any face is made.
[[maybe_unused]] const bool builtInsReady
    = (ensureBuiltInMaterials(), installMaterialDrawing(sceneMaterialDrawing), true);

void copyColour(float* to, const float* from, int n)
{
    for (int i = 0; i < n; ++i)
        to[i] = from[i];
}

void setColour(float* colour, float r, float g, float b, float a)
{
    colour[0] = r;
    colour[1] = g;
    colour[2] = b;
    colour[3] = a;
}

} // namespace

Material* defaultMaterial()
{
    ensureBuiltInMaterials();
    return chosenDefault ? chosenDefault : builtInDefault;
}

void makeDefaultMaterial(Material* material)
{
    chosenDefault = material;
}

bool isDefaultMaterialName(const String& name)
{
    return name.equalsIgnoreCase("Default") || name.equalsIgnoreCase("Material0");
}

Material* blackMaterial()
{
    ensureBuiltInMaterials();
    return builtInBlack;
}

bool isBuiltInMaterial(const Material* material)
{
    ensureBuiltInMaterials();
    return material == builtInDefault || material == builtInBlack;
}

Material::Material() : name(nextMaterialName())
{
}

Material::Material(const float* rgba) : Material(rgba[0], rgba[1], rgba[2], rgba[3])
{
}

Material::Material(float r, float g, float b, float a) : name(nextMaterialName())
{
    setColour(diffuse, r, g, b, a);
    setColour(ambient, r, g, b, 1);
}

Material::Material(const Material& other)
{
    assign(other);
}

Material& Material::operator=(const Material& other)
{
    assign(other);
    return *this;
}

Material::~Material()
{
    if (texture)
        glDeleteTextures(1, &texture);
    // The next face-drawing loop would make the cached material current again.
    if (currentDrawMaterial() == this)
        currentDrawMaterial() = nullptr;
}

void Material::assign(const Material& other)
{
    if (this == &other)
        return;
    name = other.name;
    copyColour(diffuse, other.diffuse, 4);
    copyColour(ambient, other.ambient, 4);
    copyColour(specular, other.specular, 4);
    copyColour(emission, other.emission, 4);
    shininess = other.shininess;
    textureMode = other.textureMode;
    index = 0;
    if (!other.hasTexture()) {
        clearTexture();
    } else if (other.texturePath.isEmpty() || !setTexture(other.texturePath)) {
        // A picture made in memory, or a file gone since: take the picture
        // the other already shows rather than keep a texture of our own.
        if (!copyTextureObject(other))
            clearTexture();
    }
    swatchImage.assign(other.swatchImage);
    textureAspect = other.textureAspect;
}

void Material::apply() const
{
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(textureMode));
}

void Material::setDiffuse(const float* rgba) { copyColour(diffuse, rgba, 4); }
void Material::setDiffuse(float r, float g, float b, float a) { setColour(diffuse, r, g, b, a); }
void Material::setAmbient(const float* rgba) { copyColour(ambient, rgba, 4); }
void Material::setAmbient(float r, float g, float b, float a) { setColour(ambient, r, g, b, a); }
void Material::setSpecular(const float* rgba) { copyColour(specular, rgba, 4); }
void Material::setSpecular(float r, float g, float b, float a) { setColour(specular, r, g, b, a); }
void Material::setEmission(const float* rgba) { copyColour(emission, rgba, 4); }
void Material::setEmission(float r, float g, float b, float a) { setColour(emission, r, g, b, a); }

void Material::getDiffuse(float* rgb) const { copyColour(rgb, diffuse, 3); }
void Material::getAmbient(float* rgb) const { copyColour(rgb, ambient, 3); }
void Material::getSpecular(float* rgb) const { copyColour(rgb, specular, 3); }
void Material::getEmission(float* rgb) const { copyColour(rgb, emission, 3); }
