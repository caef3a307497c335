// Map baking: the sample grid, displacement grey levels, normals of flat and
// smooth targets, tangent space, refusals, progress steps, hostile texture
// coordinates and a baked map surviving a save and a load.
#include "scene/MapBake.h"
#include "core/ObjectPool.h"
#include "core/Progress.h"
#include "core/String.h"
#include "scene/Image.h"
#include "shapes/Shape.h"
#include "support/MemoryImageLoader.h"
#include "support/MeshFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace mesh_fixtures;

namespace {

// The unit square in the plane z = height, facing +z, texture coordinates
// equal to x and y; split into n x n quads.
void buildSquare(InnerShape& mesh, int n, float height)
{
    // Dividing by n after the grid is laid turns its whole steps into fractions: with n = 2 a
    // vertex at x = 1 moves to 0.5.
    addGrid(mesh, n);
    for (Vertex* vertex : mesh.vertices)
        vertex->setCoordinates(vertex->x / float(n), vertex->y / float(n), height);
    // The coordinates are copied from the scaled positions, so they run from 0 to 1; copied before
    // the scaling they would run from 0 to n.
    for (Face* face : mesh.faces)
        for (FaceCorner& corner : face->corners) {
            corner.u = corner.vertex->x;
            corner.v = corner.vertex->y;
        }
    // The normals come last, once the positions, the edges and the shading mode are settled.
    mesh.buildEdgesFromFaces();
    mesh.setShadingMode(kShadeSmooth);
    mesh.renewNormals();
}

// A target plane well beyond the unit square, at the given height.
InnerShape* newTargetPlane(float height)
{
    // The plane comes from the object pool, so the caller hands it back with recycle() when done
    // and must not delete it.
    InnerShape* target = ObjectPool<InnerShape>::create();
    addVertex(*target, -1, -1, height);
    addVertex(*target, 2, -1, height);
    addVertex(*target, 2, 2, height);
    addVertex(*target, -1, 2, height);
    addFace(*target, { 0, 1, 2, 3 });
    target->buildEdgesFromFaces();
    target->setShadingMode(kShadeSmooth);
    target->renewNormals();
    return target;
}

// The channels are ints so that a failed comparison prints them as numbers; unsigned chars would
// be streamed as characters.
struct Texel {
    int r, g, b;
};

Texel texelAt(const Image& image, int x, int storedRow)
{
    // Rows count in storage order and are packed without padding. In a 16 texel wide RGB image,
    // texel (4, 3) starts at byte (4 + 3 * 16) * 3 = 156. The format needs at least three bytes
    // per pixel, and nothing checks the range of x or storedRow.
    const unsigned char* p = image.pixels() + (x + storedRow * int(image.width)) * image.bytesPerPixel;
    return { p[0], p[1], p[2] };
}

// Every texel of the image has the colour.
void expectEveryTexel(const Image& image, Texel expected, const char* label)
{
    // Mismatches are counted and reported once, so a wholly wrong image gives one message instead
    // of one per texel. Alpha is not compared, and an image without texels passes.
    int wrong = 0;
    for (int y = 0; y < int(image.height); ++y)
        for (int x = 0; x < int(image.width); ++x) {
            const Texel t = texelAt(image, x, y);
            wrong += (t.r != expected.r || t.g != expected.g || t.b != expected.b) ? 1 : 0;
        }
    EXPECT_EQ(wrong, 0) << label << ": texel (0, 0) is " << texelAt(image, 0, 0).r << ", " << texelAt(image, 0, 0).g
                        << ", " << texelAt(image, 0, 0).b;
}

// The hook is a plain function with no state of its own, so its counts live here. A test that uses
// them sets progressCalls back to 0 first; -1 in lastProgress means that no report has come yet.
int progressCalls = 0;
int lastProgress = -1;
void countProgress(const String&, int percent)
{
    ++progressCalls;
    lastProgress = percent;
}

} // namespace

TEST(MapBake, SampleGridFollowsTheBudget)
{
    struct Case {
        int budget, width, height, gridWidth, gridHeight;
    };
    // A budget below the pixel count shrinks both sides and keeps the 2:1 aspect: for 1000000 the
    // height is sqrt(1000000 / 2) = 707.1 and the width twice that, 1414.2, both truncated. A
    // budget of 5000000 exceeds the 2097152 pixels, so the grid stops at the image size. A budget
    // of 0 still leaves one sample.
    const Case cases[] = {
        { 1000000, 2048, 1024, 1414, 707 },
        { 2048 * 1024, 2048, 1024, 2048, 1024 },
        { 5000000, 2048, 1024, 2048, 1024 },
        { 0, 64, 32, 1, 1 },
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        bakeSampleGrid(c.budget, c.width, c.height, &w, &h);
        EXPECT_EQ(w, c.gridWidth) << c.budget;
        EXPECT_EQ(h, c.gridHeight) << c.budget;
    }
}

TEST(MapBake, EncodingTruncatesAndStaysWithinAByte)
{
    // The expected bytes follow 128 + 127 * n, truncated: 0.5 gives 191.5 and so 191, -1 gives 1.
    // Out of range input is clamped, 3 to 255 and -3 to 0.
    EXPECT_EQ(encodeNormalComponent(1), 255);
    EXPECT_EQ(encodeNormalComponent(0), 128);
    EXPECT_EQ(encodeNormalComponent(-1), 1);
    EXPECT_EQ(encodeNormalComponent(0.5f), 191);
    EXPECT_EQ(encodeNormalComponent(3), 255);
    EXPECT_EQ(encodeNormalComponent(-3), 0);
    // NaN fails every ordered comparison and has no defined conversion to an integer, so it needs
    // an outcome of its own, here 0.
    EXPECT_EQ(encodeNormalComponent(std::numeric_limits<float>::quiet_NaN()), 0);
    // Decoding is the inverse, (byte - 128) / 127, so the zero component comes back exactly.
    EXPECT_FLOAT_EQ(decodeNormalComponent(255), 1);
    EXPECT_FLOAT_EQ(decodeNormalComponent(128), 0);
}

TEST(MapBake, DisplacementGreyLevelFollowsTheSignedHitDistance)
{
    struct Case {
        float targetHeight;
        int grey;
    };
    // Distance 1: a quarter out gives 128 + 63.5, truncated; far inside
    // stops at 1, so that the hit never reads as an empty texel.
    const Case cases[] = { { 0, 128 }, { 0.25f, 191 }, { -0.25f, 64 }, { 0.45f, 242 }, { -0.75f, 1 }, { 0.75f, 255 } };
    // Half the distance either way uses up the grey range, 128 + 254 * height for distance 1: 0.45
    // gives 242.3, -0.25 gives 64.5, and 0.75 would give 318.5 but stops at 255.
    for (const Case& c : cases) {
        Shape source;
        buildSquare(source, 2, 0);
        Array<InnerShape*> targets;
        targets.append(newTargetPlane(c.targetHeight));
        Image image(8, 8, kImageRGBA);
        // A budget of 1 << 20 is far above the 64 texels, so the grid equals the image and no
        // resampling blurs the level being checked.
        ASSERT_TRUE(bakeDisplacementMap(source, image, targets, 1 << 20, 1.0f));
        expectEveryTexel(image, { c.grey, c.grey, c.grey }, "displacement");
        // A hit also makes the texel opaque, which expectEveryTexel does not look at.
        EXPECT_EQ(image.pixels()[3], 255);
        targets[0]->recycle();
    }
}

TEST(MapBake, TexelCoveredTwiceKeepsTheFirstFacesSample)
{
    // Two unit squares on the same UV square: the first at height 0, the
    // second at 0.5; the target halfway sits above one and below the other.
    Shape source;
    buildSquare(source, 1, 0);
    Shape upper;
    buildSquare(upper, 1, 0.5f);
    Array<InnerShape*> donor;
    donor.append(&upper);
    source.combineShapes(donor);
    source.renewNormals(kShadeSmooth);
    Array<InnerShape*> targets;
    // From the first square the target lies 0.25 outward, level 191; from the second it lies 0.25
    // inward, level 64. An image of 191 throughout therefore shows that the later face did not
    // overwrite the earlier one.
    targets.append(newTargetPlane(0.25f));
    Image image(8, 8, kImageRGB);
    ASSERT_TRUE(bakeDisplacementMap(source, image, targets, 1 << 20, 1.0f));
    expectEveryTexel(image, { 191, 191, 191 }, "first face");
    targets[0]->recycle();
}

TEST(MapBake, DisplacementWithoutTargetsStaysEmpty)
{
    Shape source;
    buildSquare(source, 2, 0);
    Image image(8, 8, kImageRGB);
    // An empty target list is a success, not a refusal. The texels read 0, a level no hit
    // produces, since hits stop at 1.
    ASSERT_TRUE(generateDisplacementMap(source, image, Array<InnerShape*>(), 1 << 20, 1.0f));
    expectEveryTexel(image, { 0, 0, 0 }, "no targets");
}

TEST(MapBake, DistanceNotAboveZeroOrAnImageWithoutPixelsIsRefused)
{
    Shape source;
    buildSquare(source, 1, 0);
    Array<InnerShape*> targets;
    targets.append(newTargetPlane(0.1f));
    // NaN is among the distances because a check written as distance <= 0 would let it through;
    // the condition has to be that the distance is above zero.
    for (float distance : { 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN() }) {
        Image image(4, 4, kImageRGB);
        // The fill of 9 makes any write visible: all four refused calls share this image and must
        // leave it as it was.
        image.fill(9, 9, 9, 255);
        EXPECT_FALSE(bakeDisplacementMap(source, image, targets, 100, distance)) << distance;
        EXPECT_FALSE(bakeNormalMap(source, image, targets, 100, distance)) << distance;
        EXPECT_FALSE(generateNormalMap(source, image, targets, false, 100, distance)) << distance;
        EXPECT_FALSE(generateDisplacementMap(source, image, targets, 100, distance)) << distance;
        expectEveryTexel(image, { 9, 9, 9 }, "refused");
    }
    // A default constructed image has no pixels, so this call is refused although its distance is
    // valid.
    Image empty;
    EXPECT_FALSE(bakeNormalMap(source, empty, targets, 100, 1));
    targets[0]->recycle();
}

TEST(MapBake, FlatTargetGivesFaceNormalsAndKeepsItsVertexNormals)
{
    Shape source;
    buildSquare(source, 1, 0);
    // A plane tilted about y, shaded flat, with vertex normals that point elsewhere.
    InnerShape* target = newTargetPlane(0);
    // The slope z = 0.2 * x gives the face normal (-0.2, 0, 1) / 1.02, which encodes as 103, 128,
    // 252. Over the unit square the plane stays within 0.2 of the source, well inside the distance
    // of 1.
    for (Vertex* vertex : target->vertices)
        vertex->z = 0.2f * vertex->x;
    target->renewNormals(kShadeSmooth);
    // These come after renewNormals, which would replace them. Had the bake read them, the texels
    // would be 128, 255, 128.
    for (Vertex* vertex : target->vertices)
        vertex->setNormal(Point3D(0, 1, 0));
    target->setShadingMode(kShadeFlat);
    target->faces[0]->updateNormal();
    const Point3D faceNormal = target->faces[0]->normal;
    Array<InnerShape*> targets;
    targets.append(target);

    Image image(8, 8, kImageRGBA);
    ASSERT_TRUE(bakeNormalMap(source, image, targets, 1 << 20, 1.0f));

    expectEveryTexel(image,
        { encodeNormalComponent(faceNormal.x), encodeNormalComponent(faceNormal.y),
            encodeNormalComponent(faceNormal.z) },
        "flat target");
    // The bake has to take the face normals without storing them in the target's vertices, since
    // the target belongs to the caller.
    for (const Vertex* vertex : target->vertices)
        EXPECT_EQ(vertex->normal[1], 1.0f);
    target->recycle();
}

TEST(MapBake, SmoothTargetGivesItsVertexNormals)
{
    Shape source;
    buildSquare(source, 1, 0);
    InnerShape* target = newTargetPlane(-0.1f);
    // The vector has unit length and all four vertices share it, so interpolation changes nothing:
    // 0.6 encodes as 204 and 0.8 as 229. The plane's real normal would give 128, 128, 255 instead.
    const Point3D leaning = Point3D(0.6f, 0, 0.8f);
    for (Vertex* vertex : target->vertices)
        vertex->setNormal(leaning);
    Array<InnerShape*> targets;
    targets.append(target);
    Image image(8, 8, kImageRGB);
    ASSERT_TRUE(generateNormalMap(source, image, targets, false, 1 << 20, 1.0f));
    expectEveryTexel(image, { encodeNormalComponent(0.6f), 128, encodeNormalComponent(0.8f) }, "smooth target");
    target->recycle();
}

TEST(MapBake, BakedNormalEqualToTheBaseNormalIsStraightUpInTangentSpace)
{
    Shape source;
    buildSquare(source, 2, 0);
    Array<InnerShape*> targets;
    targets.append(newTargetPlane(-0.1f));
    Image image(16, 16, kImageRGBA);
    ASSERT_TRUE(generateNormalMap(source, image, targets, true, 1 << 20, 1.0f));
    // Both surfaces face +z, so measured against the source's own normal the baked one is (0, 0,
    // 1): nothing along the tangent directions, 128, and the full 255 along the normal.
    expectEveryTexel(image, { 128, 128, 255 }, "tangent space");
    targets[0]->recycle();
}

TEST(MapBake, SmallBudgetBakesOnAGridAndResamplesBack)
{
    Shape source;
    buildSquare(source, 2, 0);
    Array<InnerShape*> targets;
    targets.append(newTargetPlane(0.25f));
    Image image(64, 32, kImageRGB);
    // A budget of 200 for a 2:1 image means a grid of about 20 x 10. The result is stretched back
    // to 64 x 32, and as the level is uniform, any texel other than 191, at the borders too, would
    // come from the resampling.
    ASSERT_TRUE(bakeDisplacementMap(source, image, targets, 200, 1.0f));
    EXPECT_EQ(image.width, 64u);
    EXPECT_EQ(image.height, 32u);
    expectEveryTexel(image, { 191, 191, 191 }, "resampled");
    targets[0]->recycle();
}

TEST(MapBake, NormalsOfTheTopLevelWithoutTargetsAndTheShownLevelComesBack)
{
    Shape source;
    buildSquare(source, 1, 0);
    // Going up to level 2 and back to 1 leaves a finer level above the shown one. The bake reads
    // the top level and has to return to the level it found.
    source.setLevel(2);
    source.setLevel(1);
    Image image(16, 16, kImageRGB);
    // Without targets nothing is searched for, so the distance of 0 that is refused elsewhere is
    // accepted here.
    ASSERT_TRUE(generateNormalMap(source, image, Array<InnerShape*>(), false, 0, 0));
    EXPECT_EQ(source.currentLevel(), 1);
    expectEveryTexel(image, { 128, 128, 255 }, "flat square's levels");
}

TEST(MapBake, ProgressIsReportedInStepsAndEnds)
{
    Shape source;
    // The 900 faces are many more than the 100 reports allowed below, so reporting once per face
    // would fail.
    buildSquare(source, 30, 0);
    Array<InnerShape*> targets;
    targets.append(newTargetPlane(0));
    Image image(32, 32, kImageRGB);
    progressCalls = 0;
    setProgressHook(countProgress);
    ASSERT_TRUE(bakeNormalMap(source, image, targets, 1 << 20, 1.0f));
    // The hook outlives the test, so it is taken off before other tests bake.
    setProgressHook(nullptr);
    EXPECT_LE(progressCalls, 100);
    EXPECT_GT(progressCalls, 10);
    EXPECT_EQ(lastProgress, 100);
    targets[0]->recycle();
}

TEST(MapBake, HostileTextureCoordinatesStayInBounds)
{
    Shape source;
    buildSquare(source, 2, 0);
    // Texture coordinates belong to the corner, not the vertex, so each change spoils one face and
    // leaves its neighbours intact. Scaled to 16 texels, 1e30 is far beyond an int, so it has to
    // be limited before any conversion.
    source.faces[0]->corners[0].u = std::numeric_limits<float>::quiet_NaN();
    source.faces[1]->corners[1].u = 1e30f;
    source.faces[1]->corners[2].v = -1e30f;
    Array<InnerShape*> targets;
    targets.append(newTargetPlane(0.1f));
    Image image(16, 16, kImageRGBA);
    // Only completion is asked for here, not particular texels. EXPECT rather than ASSERT lets the
    // second bake run and the target be recycled even if the first call fails.
    EXPECT_TRUE(generateNormalMap(source, image, targets, true, 1 << 20, 1.0f));
    EXPECT_TRUE(generateDisplacementMap(source, image, targets, 1 << 20, 1.0f));
    targets[0]->recycle();
}

TEST(MapBake, TangentsRunAlongUAndSkipCollapsedTextureCoordinates)
{
    Shape source;
    buildSquare(source, 2, 0);
    // Every corner of the last face at one texture coordinate: it has no
    // tangent, and its neighbours, whose corners differ there, ignore it.
    for (FaceCorner& corner : source.faces[3]->corners) {
        corner.u = 0.75f;
        corner.v = 0.75f;
    }
    Image tangents(16, 16, kImageRGB);
    rasterizeTangentsInUV(source, tangents);
    // u = v = 0.25: column 4, row 12 from the top.
    const Texel t = texelAt(tangents, 4, tangents.storedRowOf(12));
    // On this square u grows with x, so the tangent is (1, 0, 0), encoded as 255, 128, 128.
    EXPECT_EQ(t.r, 255);
    EXPECT_EQ(t.g, 128);
    EXPECT_EQ(t.b, 128);
    // The collapsed corners at 0.75 fall on column 12 and row 4 from the top. Three times 128 is
    // the encoded zero vector.
    const Texel collapsed = texelAt(tangents, 12, tangents.storedRowOf(4));
    EXPECT_EQ(collapsed.r, 128);
    EXPECT_EQ(collapsed.g, 128);
    EXPECT_EQ(collapsed.b, 128);
}

TEST(MapBake, BakedMapSurvivesSaveLoadAndSampling)
{
    // Declared first, the loader is in place before the first image is made and is destroyed after
    // the last one.
    MemoryImageLoader loader;
    Shape source;
    buildSquare(source, 2, 0);
    Array<InnerShape*> targets;
    targets.append(newTargetPlane(0.25f));
    Image baked(16, 8, kImageRGBA);
    ASSERT_TRUE(generateDisplacementMap(source, baked, targets, 1 << 20, 1.0f));
    ASSERT_TRUE(baked.save("displacement.tif"));
    Image loaded("displacement.tif");
    ASSERT_TRUE(loaded.hasPixels());
    // The sizes must agree before the loop, which indexes the loaded pixels by the baked image's
    // size.
    ASSERT_EQ(loaded.byteSize, baked.byteSize);
    for (size_t i = 0; i < baked.byteSize; ++i)
        ASSERT_EQ(loaded.pixels()[i], baked.pixels()[i]) << i;
    unsigned char r = 0, g = 0, b = 0;
    // The whole map is 191, so any blend of neighbouring texels must give 191 again; a lower value
    // would mean that the weights or the rounding lose a level.
    loaded.sampleBilinear(5.5f, 3.5f, &r, &g, &b, false);
    EXPECT_EQ(r, 191);
    targets[0]->recycle();
}
