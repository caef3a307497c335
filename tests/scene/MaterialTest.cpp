/*
 * Checks the names, colours, swatches and textures of materials, first on plain objects and then,
 * in MaterialGLTest, on textures uploaded to a GL context. The upload tests take their pictures
 * from the fixture's in-memory loader or paint them on the spot, bind the resulting texture and
 * read its size or texels back from GL. Some state outlives a single material: the number used for
 * default names, the current draw material, and coreSettings().textureResolution. The last one
 * decides the size of an upload, so the tests that read texels back size their buffers to match
 * it.
 */
#include "scene/Material.h"

#include "core/CoreSettings.h"
#include "core/DrawMaterial.h"
#include "support/GLTestContext.h"
#include "support/MemoryImageLoader.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

TEST(MaterialTest, BuiltInMaterialsComeFirst)
{
    Material* grey = defaultMaterial();
    ASSERT_NE(grey, nullptr);
    EXPECT_STREQ(grey->name.c_str(), "Material0");
    EXPECT_FLOAT_EQ(grey->diffuse[0], 0.8f);
    EXPECT_FLOAT_EQ(grey->ambient[2], 0.8f);
    EXPECT_FLOAT_EQ(grey->diffuse[3], 1.0f);
    EXPECT_FLOAT_EQ(grey->specular[3], 0.0f);
    EXPECT_FLOAT_EQ(grey->shininess, 127.0f);
    EXPECT_FALSE(grey->hasTexture());
    // Repeated calls return the same object, so a change made through this pointer reaches
    // everyone who uses the default material.
    EXPECT_EQ(defaultMaterial(), grey);

    Material* black = blackMaterial();
    EXPECT_STREQ(black->name.c_str(), "Material1");
    EXPECT_FLOAT_EQ(black->diffuse[0], 0.0f);
    EXPECT_FLOAT_EQ(black->ambient[3], 1.0f);
}

TEST(MaterialTest, ConstructionNumbersNamesAndCopiesKeepThem)
{
    Material first;
    Material second;
    // Other tests may already have used up numbers, so the expected names are counted from the one
    // the first material got rather than from a fixed value.
    const int firstNumber = atoi(first.name.c_str() + strlen("Material"));
    EXPECT_TRUE(first.name.startsWith("Material"));
    EXPECT_STREQ(second.name.c_str(), String::format("Material%d", firstNumber + 1).c_str());
    EXPECT_FLOAT_EQ(first.diffuse[1], 1.0f);
    EXPECT_EQ(first.textureMode, GL_MODULATE);

    Material copy(second);
    EXPECT_STREQ(copy.name.c_str(), second.name.c_str());
    // Copying keeps the name and takes no number: with first at N, second and its copy are both N
    // + 1, and the next new material is N + 2.
    Material next;
    EXPECT_STREQ(next.name.c_str(), String::format("Material%d", firstNumber + 2).c_str());
}

TEST(MaterialTest, ColourConstructorsAndAccessors)
{
    Material red(1, 0, 0, 0.5f);
    EXPECT_FLOAT_EQ(red.diffuse[3], 0.5f);
    EXPECT_FLOAT_EQ(red.ambient[0], 1.0f);
    EXPECT_FLOAT_EQ(red.ambient[1], 0.0f);
    // Ambient takes the colour's three channels but stays opaque; the alpha of 0.5 goes to diffuse
    // alone.
    EXPECT_FLOAT_EQ(red.ambient[3], 1.0f);

    const float rgba[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    Material fromArray(rgba);
    EXPECT_FLOAT_EQ(fromArray.diffuse[3], 0.4f);
    EXPECT_FLOAT_EQ(fromArray.ambient[3], 1.0f);

    float out[4] = {9, 9, 9, 9};
    fromArray.getDiffuse(out);
    EXPECT_FLOAT_EQ(out[2], 0.3f);
    EXPECT_FLOAT_EQ(out[3], 9.0f) << "exactly three floats are written";

    // Values above 1 are stored as given, without clamping, as the check of 2 below shows.
    fromArray.setSpecular(1, 2, 3, 4);
    fromArray.setEmission(rgba);
    fromArray.getSpecular(out);
    EXPECT_FLOAT_EQ(out[1], 2.0f);
    EXPECT_FLOAT_EQ(fromArray.emission[3], 0.4f);
}

TEST(MaterialTest, SwatchShowsTheDiffuseColour)
{
    Material material(0.5f, 0.25f, 1, 1);
    const Image& swatch = material.swatch();
    ASSERT_EQ(swatch.width, 100u);
    ASSERT_EQ(swatch.height, 100u);
    ASSERT_EQ(swatch.format, kImageRGBA);
    // The first and the last pixel stand for the whole fill; the last one starts at 100 * 100 * 4
    // - 4 = 39996. Channels are truncated, so 0.5 * 255 = 127.5 becomes 127 and 0.25 gives 63.
    for (size_t offset : {size_t(0), swatch.byteSize - 4}) {
        EXPECT_EQ(swatch.pixels()[offset], 127);
        EXPECT_EQ(swatch.pixels()[offset + 1], 63);
        EXPECT_EQ(swatch.pixels()[offset + 2], 255);
        EXPECT_EQ(swatch.pixels()[offset + 3], 255);
    }
    material.setDiffuse(0, 0, 0, 1);
    EXPECT_EQ(material.swatch().pixels()[0], 0) << "the untextured swatch follows the colour at each request";
}

// A face-drawing loop first makes the cached material current again, so the
// cache must never keep a material that is gone.
TEST(MaterialTest, DeletingTheMaterialLastDrawnEmptiesTheDrawingCache)
{
    Material* drawn = new Material(0.5f, 0.5f, 0.5f, 1);
    Material* other = new Material(0.2f, 0.2f, 0.2f, 1);
    currentDrawMaterial() = drawn;
    // Deleting a material that is not the cached one must leave the cache alone, so the destructor
    // has to compare before it clears.
    delete other;
    EXPECT_EQ(currentDrawMaterial(), drawn);
    delete drawn;
    EXPECT_EQ(currentDrawMaterial(), nullptr);
    // The call has to cope with an empty cache. With a pointer left behind it would reach the
    // deleted material.
    reapplyCurrentDrawMaterial();
}

TEST(MaterialTest, TextureSizesOfTheResolutionChoices)
{
    EXPECT_EQ(Material::textureSize(0), 128);
    EXPECT_EQ(Material::textureSize(1), 512);
    EXPECT_EQ(Material::textureSize(2), 1024);
    EXPECT_EQ(Material::textureSize(3), 2048);
    // Choices outside 0 to 3 fall back to 512, the size of choice 1, so an odd setting cannot lead
    // to a texture without size.
    EXPECT_EQ(Material::textureSize(-1), 512);
    EXPECT_EQ(Material::textureSize(7), 512);
}

TEST(MaterialTest, EmptyTexturePathOnUntexturedMaterialChangesNothing)
{
    Material material;
    // An empty path counts as success, and here it needs neither a loader nor a GL context.
    EXPECT_TRUE(material.setTexture(""));
    EXPECT_FALSE(material.hasTexture());
    EXPECT_TRUE(material.texturePath.isEmpty());
}

// Every test gets a fresh fixture and with it its own loader, so pictures added in one test are
// not there in the next.
class MaterialGLTest : public GLTest {
protected:
    // Asks about level 0 of whatever texture is bound to GL_TEXTURE_2D, so the caller binds the
    // material's texture first.
    static GLint boundTextureSide(GLenum parameter)
    {
        GLint value = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, parameter, &value);
        return value;
    }

    MemoryImageLoader loader;
};

TEST_F(MaterialGLTest, UploadsAtTheTextureResolutionWithTheAspect)
{
    const unsigned char orange[4] = {255, 128, 0, 255};
    loader.addPicture("picture.png", 300, 150, orange);
    coreSettings().textureResolution = 1;
    Material material;
    ASSERT_TRUE(material.setTexture("picture.png"));
    ASSERT_TRUE(material.hasTexture());
    // The 300 x 150 picture is stretched to a 512 x 512 square, so its proportion survives only in
    // this field.
    EXPECT_FLOAT_EQ(material.textureAspect, 2.0f);
    EXPECT_STREQ(material.texturePath.c_str(), "picture.png");
    glBindTexture(GL_TEXTURE_2D, material.texture);
    EXPECT_EQ(boundTextureSide(GL_TEXTURE_WIDTH), 512);
    EXPECT_EQ(boundTextureSide(GL_TEXTURE_HEIGHT), 512);
    // The swatch shows the picture drawn at upload, not the diffuse colour.
    EXPECT_EQ(material.swatch().pixels()[(50 * 100 + 50) * 4], 255);
    // Byte 20200 is the red of pixel (50, 50) and this is its green. Green tells the two sources
    // apart: the picture has 128, while the default diffuse colour of 1 would give 255.
    EXPECT_EQ(material.swatch().pixels()[(50 * 100 + 50) * 4 + 1], 128);
}

TEST_F(MaterialGLTest, UploadWidensRgbAndGreyPictures)
{
    coreSettings().textureResolution = 0;
    Material material;
    for (int format : {kImageRGB, kImageGrey}) {
        // Three pixels make rows of 9 or 3 bytes, neither a multiple of 4, GL's default row
        // alignment, so rows read with the wrong stride would show up.
        Image picture(3, 5, format);
        picture.fill(200, 100, 50, 0);
        ASSERT_TRUE(material.uploadTexture(picture));
        glBindTexture(GL_TEXTURE_2D, material.texture);
        EXPECT_EQ(boundTextureSide(GL_TEXTURE_WIDTH), 128);
        std::vector<unsigned char> texels(128 * 128 * 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        EXPECT_EQ(texels[0], 200);
        // A grey pixel keeps the 200 alone and spreads it over all three colours. Neither format
        // stores alpha, so the 0 passed to fill must not reach the texture, which has to be
        // opaque.
        EXPECT_EQ(texels[1], format == kImageRGB ? 100 : 200);
        EXPECT_EQ(texels[3], 255);
    }
    // The setting outlasts this test, and others count on 512 x 512 textures.
    coreSettings().textureResolution = 1;
}

TEST_F(MaterialGLTest, UnreadableFileKeepsThePreviousTexture)
{
    const unsigned char white[4] = {255, 255, 255, 255};
    loader.addPicture("first.png", 4, 4, white);
    Material material;
    ASSERT_TRUE(material.setTexture("first.png"));
    // The texture name is remembered because the old texture may be given up only after the new
    // file has been read.
    const unsigned int kept = material.texture;
    ImageProblem problem = ImageProblem::None;
    EXPECT_FALSE(material.setTexture("missing.png", &problem));
    EXPECT_EQ(problem, ImageProblem::CannotOpen);
    EXPECT_EQ(material.texture, kept);
    EXPECT_STREQ(material.texturePath.c_str(), "first.png");
}

TEST_F(MaterialGLTest, AssignReloadsFileTexturesAndCopiesInMemoryOnes)
{
    const unsigned char blue[4] = {0, 0, 255, 255};
    loader.addPicture("blue.png", 8, 4, blue);
    Material fromFile;
    ASSERT_TRUE(fromFile.setTexture("blue.png"));
    Material copy;
    copy.assign(fromFile);
    EXPECT_TRUE(copy.hasTexture());
    // Each material owns a GL texture of its own, so releasing one leaves the other usable.
    EXPECT_NE(copy.texture, fromFile.texture);
    EXPECT_STREQ(copy.texturePath.c_str(), "blue.png");
    EXPECT_FLOAT_EQ(copy.textureAspect, 2.0f);

    Image painted(4, 4, kImageRGBA);
    painted.fill(10, 20, 30, 255);
    Material fromMemory;
    ASSERT_TRUE(fromMemory.uploadTexture(painted));
    Material target;
    // The target starts with a texture from a file, so the assignment has to replace the picture
    // and also clear the path, which would otherwise name the wrong one.
    ASSERT_TRUE(target.setTexture("blue.png"));
    target.assign(fromMemory);
    ASSERT_TRUE(target.hasTexture()) << "an in-memory texture is kept";
    EXPECT_TRUE(target.texturePath.isEmpty());
    glBindTexture(GL_TEXTURE_2D, target.texture);
    // glGetTexImage writes the whole level, so the buffer must hold all 512 x 512 RGBA texels even
    // though one is looked at.
    std::vector<unsigned char> texel(512 * 512 * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel.data());
    EXPECT_EQ(texel[0], 10);
    EXPECT_EQ(texel[2], 30);

    // The other's file is gone: its picture still comes across.
    loader.files.erase("blue.png");
    Material orphan;
    orphan.assign(fromFile);
    ASSERT_TRUE(orphan.hasTexture());
    EXPECT_STREQ(orphan.texturePath.c_str(), "blue.png");
    glBindTexture(GL_TEXTURE_2D, orphan.texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel.data());
    // The buffer still held 30 here from the previous read, so 255 can only come from the orphan's
    // own texture.
    EXPECT_EQ(texel[2], 255);
}

TEST_F(MaterialGLTest, ApplySetsTheLightingColoursAndBindsTheTexture)
{
    Material material(0.25f, 0.5f, 0.75f, 1);
    material.setShininess(32);
    material.apply();
    GLfloat diffuse[4] = {0, 0, 0, 0};
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    EXPECT_FLOAT_EQ(diffuse[1], 0.5f);
    GLfloat shininess = 0;
    // Diffuse is read from the front and shininess from the back, so apply() must set both sides.
    glGetMaterialfv(GL_BACK, GL_SHININESS, &shininess);
    EXPECT_FLOAT_EQ(shininess, 32.0f);
    // Starting from -1 shows that the query wrote the 0. A material without a texture binds none,
    // so the picture of the one drawn before does not carry over.
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
}
