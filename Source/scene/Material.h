// The surface description every face points to: four lighting colours, a
// shininess, an optional texture with its OpenGL texture object, and a
// swatch picture for the material editor.
#pragma once

#include "core/String.h"
#include "scene/Image.h"

class Material {
public:
    // White, named "Material" followed by the next number of the material counter.
    Material();
    // Diffuse from four floats, ambient their r, g, b with alpha 1.
    explicit Material(const float* rgba);
    Material(float r, float g, float b, float a);
    // Takes the other's name; uses no number of the counter.
    Material(const Material& other);
    Material& operator=(const Material& other);
    // Deletes the texture object: needs the viewport's context when textured.
    ~Material();

    // Takes name, colours, shininess, texture mode, texture, swatch and aspect;
    // index becomes 0. The texture is loaded again from the other's file, or
    // copied from the other's texture object when it has no readable file.
    // Needs a current OpenGL context when the other is textured.
    void assign(const Material& other);

    // Makes the colours and texture current for front and back faces.
    void apply() const;

    void setDiffuse(const float* rgba);
    void setDiffuse(float r, float g, float b, float a);
    void setAmbient(const float* rgba);
    void setAmbient(float r, float g, float b, float a);
    void setSpecular(const float* rgba);
    void setSpecular(float r, float g, float b, float a);
    void setEmission(const float* rgba);
    void setEmission(float r, float g, float b, float a);
    void setShininess(float value) { shininess = value; }
    // Copy red, green and blue (exactly three floats) into rgb.
    void getDiffuse(float* rgb) const;
    void getAmbient(float* rgb) const;
    void getSpecular(float* rgb) const;
    void getEmission(float* rgb) const;

    // Textures (MaterialTexture.cpp); all need a current OpenGL context.
    bool hasTexture() const { return texture != 0; }
    String textureFile() const { return texturePath; }
    // Deletes the texture object and empties the texture path.
    void clearTexture();
    // An empty path removes the texture (true). Otherwise loads the file and
    // uploads it; false when it cannot be read, the material unchanged and
    // problem (when given) the reason, for the caller to tell the user.
    bool setTexture(const String& path, ImageProblem* problem = nullptr);
    // Uploads the picture, resampled to the "Texture Resolution" size and
    // widened to RGBA, as the texture; the aspect becomes its width / height,
    // the texture path its name, and the swatch shows it. False without pixels.
    bool uploadTexture(const Image& image);
    // Deletes a texture object that no material shows any more.
    static void deleteTextureObject(unsigned int textureObject);
    // The 100 x 100 swatch: the diffuse colour, or the texture picture drawn at upload.
    const Image& swatch();
    // Texture edge length of a "Texture Resolution" choice index: 128, 512, 1024, 2048.
    static int textureSize(int setting);

    int index = 0; // scratch number of the scene file writers
    String texturePath;
    String name;
    unsigned int texture = 0; // OpenGL texture object, 0 for none
    int textureMode = 0x2100; // GL_MODULATE
    float diffuse[4] = {1, 1, 1, 1};
    float ambient[4] = {1, 1, 1, 1};
    float specular[4] = {0, 0, 0, 0};
    float emission[4] = {0, 0, 0, 0};
    float shininess = 127;
    Image swatchImage;
    float textureAspect = 1;

private:
    // Re-uploads the picture of the other's texture object.
    bool copyTextureObject(const Material& other);
};

// The material of every new face and of faces that lose theirs; at first the
// built-in grey 0.8 named "Material0", built before any other material.
Material* defaultMaterial();
// The material becomes the default, null the built-in one; the previous one
// is left to the caller.
void makeDefaultMaterial(Material* material);
// Whether scene and material files read the name as the default material's
// ("Default", "Material0", in any case).
bool isDefaultMaterialName(const String& name);
// Black, named "Material1"; mesh drawing uses it.
Material* blackMaterial();
// The built-in default and black materials live as long as the program,
// whatever list they join: no owner of materials may delete them.
bool isBuiltInMaterial(const Material* material);
