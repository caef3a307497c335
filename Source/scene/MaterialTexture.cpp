// Material textures: loading and uploading the picture, copying another
// material's texture object, and the swatch shown by the material editor.
#include "scene/Material.h"

#include "core/CoreSettings.h"

#include <GL/gl.h>

namespace {

constexpr int kSwatchSide = 100;

// OpenGL takes four bytes a pixel here; RGB and grey pictures get alpha 255.
Image rgbaCopyOf(const Image& image)
{
    // The result can lack pixels, so callers must check it before use.
    if (image.format == kImageRGBA)
        return image;
    Image widened(static_cast<int>(image.width), static_cast<int>(image.height), kImageRGBA);
    if (!widened.hasPixels())
        return widened;
    const size_t pixelCount = image.width * image.height;
    const size_t step = static_cast<size_t>(image.bytesPerPixel);
    const unsigned char* from = image.pixels();
    unsigned char* to = widened.pixels();
    for (size_t i = 0; i < pixelCount; ++i, from += step, to += 4) {
        to[0] = from[0];
        // Pictures with fewer than three bytes a pixel repeat their first byte: grey 90 becomes
        // 90, 90, 90, 255.
        to[1] = step >= 3 ? from[1] : from[0];
        to[2] = step >= 3 ? from[2] : from[0];
        to[3] = 255;
    }
    widened.name = image.name;
    return widened;
}

// Allocates only while the swatch is empty; an existing one keeps its size.
void ensureSwatchSize(Image& swatch)
{
    if (swatch.width == 0 || swatch.height == 0)
        swatch.assign(Image(kSwatchSide, kSwatchSide, kImageRGBA));
}

} // namespace

int Material::textureSize(int setting)
{
    switch (setting) {
    case 0:
        return 128;
    case 2:
        return 1024;
    case 3:
        return 2048;
    // Covers index 1 and any value out of range.
    default:
        return 512;
    }
}

void Material::deleteTextureObject(unsigned int textureObject)
{
    if (textureObject)
        glDeleteTextures(1, &textureObject);
}

void Material::clearTexture()
{
    deleteTextureObject(texture);
    // The name must be zeroed, or the destructor would delete it a second time, when OpenGL may
    // have given it to another texture.
    texture = 0;
    texturePath = "";
}

bool Material::setTexture(const String& path, ImageProblem* problem)
{
    if (problem)
        *problem = ImageProblem::None;
    if (path.isEmpty()) {
        clearTexture();
        return true;
    }
    // Loaded into a local picture first, so an unreadable file leaves the current texture in
    // place.
    Image picture;
    if (!picture.load(path, problem))
        return false;
    return uploadTexture(picture);
}

bool Material::uploadTexture(const Image& image)
{
    if (!image.hasPixels())
        return false;
    // The resize below works on this copy, since the caller's picture must keep its size.
    Image copy(image);
    if (!copy.hasPixels())
        return false;
    // Comes after the pixel checks, so an empty picture does not cost the material its present
    // texture.
    clearTexture();
    const int side = textureSize(coreSettings().textureResolution);
    // Must be taken before the resize makes the picture square: 400 x 200 gives 2.
    textureAspect = static_cast<float>(copy.width) / static_cast<float>(copy.height);
    texturePath = image.name;
    copy.resize(side, side, false);
    const Image rgba = rgbaCopyOf(copy);
    if (!rgba.hasPixels())
        return false;

    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Only level 0 is uploaded, and OpenGL's default minifying filter needs mipmaps; without this
    // line the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    // Four bytes a pixel also keep every row on the 4-byte boundary OpenGL expects by default.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.pixels());

    ensureSwatchSize(swatchImage);
    swatchImage.copyScaledToFit(rgba);
    return true;
}

// Reads the other's picture back from OpenGL and uploads it under a new name, so each material
// owns and deletes its own object. The aspect comes from the stored square picture, which is why
// assign copies the other's aspect afterwards.
bool Material::copyTextureObject(const Material& other)
{
    GLint side[2] = {0, 0};
    glBindTexture(GL_TEXTURE_2D, other.texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &side[0]);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &side[1]);
    Image picture(side[0], side[1], kImageRGBA);
    // Returns before this material's own texture is touched, though the other's stays bound.
    if (side[0] <= 0 || side[1] <= 0 || !picture.hasPixels())
        return false;
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels());
    if (!uploadTexture(picture))
        return false;
    // uploadTexture has set the path from the unnamed picture, so the other's path is put in
    // afterwards.
    texturePath = other.texturePath;
    return true;
}

const Image& Material::swatch()
{
    ensureSwatchSize(swatchImage);
    // Without a texture the swatch is refilled on every call, so a changed diffuse colour shows at
    // once; 0.5 becomes 127. A textured swatch stays as uploadTexture drew it.
    if (!hasTexture())
        swatchImage.fill(static_cast<int>(255 * diffuse[0]), static_cast<int>(255 * diffuse[1]), static_cast<int>(255 * diffuse[2]), 255);
    return swatchImage;
}
