// The UV layout drawn into an image: where texture coordinates land (rows
// counted from the top, as UV maps count them), the tile's far borders, and
// coordinates that wrap or are not numbers.
#include "scene/UvLayout.h"

#include "core/Face.h"
#include "core/ObjectPool.h"
#include "core/Vertex.h"
#include "scene/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace {

const unsigned char kRed[3] = { 255, 0, 0 };

// Faces standing only for their corners' UVs; the fixture owns them.
class UvLayoutImage : public ::testing::Test {
protected:
    ~UvLayoutImage() override
    {
        for (Face* face : faces)
            face->recycle();
        for (Vertex* vertex : vertices)
            vertex->recycle();
    }

    void addFace(std::initializer_list<Point3D> uvs)
    {
        Face* face = ObjectPool<Face>::create();
        for (const Point3D& uv : uvs) {
            Vertex* vertex = ObjectPool<Vertex>::create(uv.x, uv.y, 0);
            vertices.append(vertex);
            face->corners.append(FaceCorner { vertex, nullptr, uv.x, uv.y, 0 });
        }
        faces.append(face);
    }

    Array<Face*> faces;
    Array<Vertex*> vertices;
};

// Whether the pixel at (x, row counted from the top) is coloured.
bool litFromTop(const Image& image, int x, int rowFromTop)
{
    const size_t offset = (size_t(x) + size_t(image.storedRowOf(rowFromTop)) * image.width) * 3;
    return image.pixels()[offset] != 0;
}

} // namespace

TEST_F(UvLayoutImage, CornersLandWhereTheUvMapCountsThem)
{
    // A sliver whose first corner is (0.5, 0.25), running right and up.
    addFace({ Point3D(0.5f, 0.25f, 0), Point3D(0.75f, 0.25f, 0), Point3D(0.75f, 0.3f, 0) });
    Image image(256, 256, kImageRGB);
    drawUVEdgesIntoImage(faces, image, kRed);
    EXPECT_TRUE(litFromTop(image, 128, 192));
    EXPECT_FALSE(litFromTop(image, 127, 192));
    EXPECT_FALSE(litFromTop(image, 128, 193));
    // Row 0 of the storage is the bottom of the picture.
    EXPECT_EQ(image.storedRowOf(192), 63);
}

TEST_F(UvLayoutImage, AFaceFillingTheTileDrawsTheImageBorder)
{
    addFace({ Point3D(0, 0, 0), Point3D(1, 0, 0), Point3D(1, 1, 0), Point3D(0, 1, 0) });
    Image image(16, 16, kImageRGB);
    drawUVEdgesIntoImage(faces, image, kRed);
    for (int i = 0; i < 16; ++i) {
        EXPECT_TRUE(litFromTop(image, i, 0)) << i;
        EXPECT_TRUE(litFromTop(image, i, 15)) << i;
        EXPECT_TRUE(litFromTop(image, 0, i)) << i;
        EXPECT_TRUE(litFromTop(image, 15, i)) << i;
    }
    for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 15; ++x)
            EXPECT_FALSE(litFromTop(image, x, y));
}

TEST_F(UvLayoutImage, CoordinatesOutsideTheTileWrapAndUndefinedOnesAreSkipped)
{
    // u 1.25..1.5 at v -0.5 draws as u 0.25..0.5 at v 0.5.
    addFace({ Point3D(1.25f, -0.5f, 0), Point3D(1.5f, -0.5f, 0), Point3D(1.5f, -0.5f, 0) });
    addFace({ Point3D(NAN, 0.5f, 0), Point3D(0.9f, 0.9f, 0), Point3D(INFINITY, 0, 0) });
    Image image(64, 64, kImageRGB);
    drawUVEdgesIntoImage(faces, image, kRed);
    EXPECT_TRUE(litFromTop(image, 20, 32));
    EXPECT_FALSE(litFromTop(image, 40, 32));
    int lit = 0;
    for (size_t i = 0; i < image.byteSize; i += 3)
        lit += image.pixels()[i] != 0 ? 1 : 0;
    EXPECT_EQ(lit, 17);
}
