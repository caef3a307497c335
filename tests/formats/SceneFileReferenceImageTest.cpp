// The views' reference images in both scene files: saved, cleared with the
// scene and read back onto the same corners; damaged records refused
// without touching the views; a refused file leaves them as they were.
#include "core/Face.h"
#include "core/Vertex.h"
#include "display/Camera.h"
#include "display/CameraSet.h"
#include "display/SceneDisplayManager.h"
#include "formats/SceneFileBinary.h"
#include "formats/SceneFileText.h"
#include "scenecore/FileDispatch.h"
#include "scenecore/ManagerTable.h"
#include "scenecore/SceneFiles.h"
#include "shapes/Shape.h"
#include "support/GLTestContext.h"
#include "support/MemoryImageLoader.h"
#include "support/SceneFileFixtures.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace scene_file_fixtures;

namespace {

// Sets pictures on the views, saves and clears the scene, reads the file back and compares each
// view's image plane corner by corner. Files come from exportFile in the round trips, and from
// hand-built records where a test needs damage the writer would not make. The loader is given one
// picture, front.png in the scene's folder, so a record naming another file counts as missing its
// picture. Pictures sit on the cameras until emptyScene or an open takes them away, so the format
// loops end each round by emptying the scene; otherwise a picture left over could pass for one
// that was read.
const unsigned char kRed[4] = { 255, 0, 0, 255 };

// A view's plane as the files store it: corners and texture coordinates in
// the face's corner order.
struct PlaneCorners {
    // Five values for each corner in turn, x, y, z, u, v, so a plane of four corners gives 20. The
    // text file groups them differently: all twelve coordinates first, then the eight texture
    // values.
    std::vector<float> values;
    // Exact comparison without a tolerance: a writer that dropped digits would fail here. A NaN
    // would make even a plane compared with itself unequal.
    bool operator==(const PlaneCorners& other) const { return values == other.values; }
};

// The camera must hold an image plane, as the pointer is followed unchecked. Position comes from
// the vertex a corner points to, u and v from the corner itself.
PlaneCorners cornersOf(const Camera& camera)
{
    PlaneCorners out;
    for (const FaceCorner& corner : camera.imagePlane()->faces[0]->corners)
        out.values.insert(
            out.values.end(), { corner.vertex->x, corner.vertex->y, corner.vertex->z, corner.u, corner.v });
    return out;
}

class SceneFileReferenceImage : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        picture = scene.documents.file("front.png");
        // The file on disk holds plain words, not pixels; the loader is told to answer this path
        // with a 40 by 20 red picture.
        writeWholeFile(picture, "stands in for the picture");
        images.addPicture(picture, 40, 20, kRed);
    }
    // Runs before the fixture's members are destroyed, so the views give up their pictures while
    // the loader and the controller still exist.
    void TearDown() override { emptyScene(scene.controller->objectManager()); }

    SceneDisplayManager& display() { return scene.controller->displayManager(); }
    const ManagerTable& managers() { return scene.controller->managerTable(); }
    // Follows the pointer unchecked, so the id must be that of a view with a camera.
    Camera& camera(int viewId) { return *display().cameraSet().cameraForView(viewId); }
    // Counts cameras rather than view ids: if two cameras shared a view, its picture would count
    // twice.
    int viewsWithImages()
    {
        int count = 0;
        for (const Camera* each : display().cameraSet().cameras())
            count += each->imagePlane() != nullptr;
        return count;
    }

    // The front view on a skewed quad with texture coordinates of its own,
    // the top view square to its camera.
    void setTwoImages()
    {
        // The depths 0.5, 0.5, 0.25 and 0 tilt and bend the quad, so a reader that rebuilt the
        // plane from the camera instead of taking the stored corners would not match it.
        const Point3D corners[4]
            = { Point3D(3, -1, 0.5f), Point3D(3, 2, 0.5f), Point3D(-2, 2, 0.25f), Point3D(-2, -1, 0) };
        // 0.9, 0.1, 0.8 and 0.2 have no exact binary form, so the text file must carry enough
        // digits to bring back the very same floats.
        const float uvs[8] = { 0.9f, 0.1f, 0.9f, 0.8f, 0.2f, 0.8f, 0.2f, 0.1f };
        // A failed ASSERT in a helper leaves the helper only, and the calling test runs on.
        ASSERT_TRUE(
            display().referenceImages().setReferenceImageForView(kFrontView, String(picture.c_str()), corners, uvs));
        ASSERT_TRUE(
            display().referenceImages().setReferenceImageForView(kTopView, String(picture.c_str()), nullptr, nullptr));
    }

    // The extension in the name picks the format, vnb for binary and vna for text. Answers the
    // path, not the contents, so that a test can import the file or read its bytes.
    std::string save(const std::string& name)
    {
        const std::string path = scene.documents.file(name);
        EXPECT_EQ(exportFile(path.c_str(), managers(), false), ExportProblem::None);
        return path;
    }
    // Expects the reader to take the file even when a record in it is bad. What comes back is the
    // problem told along the way, so a damaged record and a refused file stay distinct.
    template <class Problem>
    Problem read(const char* name, const std::string& bytes,
        bool (*reader)(const char*, const ManagerTable&, Problem*, uint64_t))
    {
        const std::string path = scene.documents.file(name);
        writeWholeFile(path, bytes);
        // Starts from a value no caller expects, so a reader that never set the problem would show
        // up.
        Problem problem = Problem::CannotOpen;
        // A function pointer carries no default arguments, so the face budget has to be passed
        // here.
        EXPECT_TRUE(reader(path.c_str(), managers(), &problem, machineLevelFaceBudget()));
        return problem;
    }
    BinarySceneProblem readBinary(const std::string& bytes) { return read("read.vnb", bytes, readBinaryScene); }
    TextSceneProblem readText(const std::string& text) { return read("read.vna", text, readTextScene); }

    SceneFixture scene;
    MemoryImageLoader images;
    std::string picture;
};

// For each format the test saves, clears, imports and compares, then saves what was read and asks
// for the same bytes again.
TEST_F(SceneFileReferenceImage, BothFormatsBringEveryViewsImageBackOnTheSameCorners)
{
    for (const char* extension : { "vnb", "vna" }) {
        setTwoImages();
        // Copied out before the scene is cleared, since clearing takes the planes away.
        const PlaneCorners front = cornersOf(camera(kFrontView));
        const PlaneCorners top = cornersOf(camera(kTopView));
        const std::string first = save(std::string("scene.") + extension);
        const std::string bytes = readWholeFile(first);

        emptyScene(scene.controller->objectManager());
        EXPECT_EQ(viewsWithImages(), 0) << "clearing the scene clears the views";

        String problem;
        ASSERT_TRUE(importFile(first.c_str(), managers(), &problem)) << extension;
        // importFile can answer true and still tell a problem, such as a missing picture, so the
        // text is checked as well.
        EXPECT_STREQ(problem.c_str(), "") << extension;
        ASSERT_EQ(viewsWithImages(), 2) << extension;
        EXPECT_TRUE(cornersOf(camera(kFrontView)) == front) << extension;
        EXPECT_TRUE(cornersOf(camera(kTopView)) == top) << extension;
        // The file holds the bare name, yet the material has the full path again: reading resolves
        // the name against the folder of the scene file.
        EXPECT_STREQ(camera(kFrontView).referenceMaterial()->textureFile().c_str(), picture.c_str());
        // Stored relative to the scene's folder, and written again the same.
        const std::string stored = extension == std::string("vna") ? "\"front.png\"" : std::string("f\0r\0o\0n\0t", 9);
        // The binary file keeps the path in two-byte characters, low byte first, so "front"
        // appears with a zero between its letters. The length 9 is given because a plain C string
        // would end at the first zero.
        EXPECT_NE(bytes.find(stored), std::string::npos) << extension;
        EXPECT_EQ(bytes.find(scene.documents.path()), std::string::npos) << extension;
        // This save is made from the imported scene, so a value lost or altered on reading would
        // change the bytes.
        EXPECT_EQ(readWholeFile(save(std::string("again.") + extension)), bytes) << extension;
        emptyScene(scene.controller->objectManager());
    }
}

// A picture stored for the free orthographic or a UV view goes to every
// camera of that view, on its stored corners.
TEST_F(SceneFileReferenceImage, FreeOrthoAndUvViewsKeepTheirPicturesThroughBothFormats)
{
    const Point3D corners[4] = { Point3D(1, 0, 0), Point3D(1, 1, 0), Point3D(0, 1, 0), Point3D(0, 0, 0) };
    const float uvs[8] = { 1, 0, 1, 1, 0, 1, 0, 0 };
    // Built from the input rather than from a camera, so setting the picture is tested along with
    // the round trip.
    PlaneCorners given;
    for (int i = 0; i < 4; ++i)
        given.values.insert(
            given.values.end(), { corners[i].x, corners[i].y, corners[i].z, uvs[2 * i], uvs[2 * i + 1] });
    for (const char* extension : { "vnb", "vna" }) {
        for (int view : { kFreeOrthoView, kUv2DView, kUv3DView })
            ASSERT_TRUE(
                display().referenceImages().setReferenceImageForView(view, String(picture.c_str()), corners, uvs))
                << view;
        const std::string path = save(std::string("views.") + extension);
        emptyScene(scene.controller->objectManager());
        ASSERT_EQ(viewsWithImages(), 0);

        String problem;
        ASSERT_TRUE(importFile(path.c_str(), managers(), &problem)) << extension;
        EXPECT_STREQ(problem.c_str(), "") << extension;
        // Walks the whole camera list instead of looking up one camera per view, so cameras
        // sharing a view are each checked, and the other views are seen to stay empty.
        for (const Camera* each : display().cameraSet().cameras()) {
            const bool stored
                = each->viewId == kFreeOrthoView || each->viewId == kUv2DView || each->viewId == kUv3DView;
            // An ASSERT, because cornersOf below would follow a null plane.
            ASSERT_EQ(each->imagePlane() != nullptr, stored) << extension << " view " << each->viewId;
            if (stored) {
                EXPECT_TRUE(cornersOf(*each) == given) << extension << " view " << each->viewId;
            }
        }
        emptyScene(scene.controller->objectManager());
    }
}

// The picture is set without corners, so the expected plane is the one the program worked out
// itself when the picture was set.
TEST_F(SceneFileReferenceImage, ThePerspectiveImageIsSavedAndBuiltFromTheCameraOnReading)
{
    for (const char* extension : { "vnb", "vna" }) {
        ASSERT_TRUE(display().referenceImages().setReferenceImageForView(
            kPerspectiveView, String(picture.c_str()), nullptr, nullptr));
        const PlaneCorners built = cornersOf(camera(kPerspectiveView));
        const std::string path = save(std::string("perspective.") + extension);
        emptyScene(scene.controller->objectManager());
        ASSERT_TRUE(importFile(path.c_str(), managers(), nullptr)) << extension;
        ASSERT_NE(camera(kPerspectiveView).imagePlane(), nullptr) << extension;
        EXPECT_TRUE(cornersOf(camera(kPerspectiveView)) == built) << extension;
        emptyScene(scene.controller->objectManager());
    }
    // The text file's perspective word, and any word it does not know, name the perspective view.
    const std::string line = " \"front.png\" 9 9 9 9 9 9 9 9 9 9 9 9 0 0 0 1 1 1 1 0\n";
    // There is no shape in this text, so the picture alone is enough for the reader to take the
    // file. The name is resolved against the folder where SetUp put front.png.
    EXPECT_EQ(readText("-Version 1.0\n-camimg xyz" + line), TextSceneProblem::None);
    EXPECT_NE(camera(kPerspectiveView).imagePlane(), nullptr);
    EXPECT_EQ(viewsWithImages(), 1);
}

// The saved file holds a picture for the back view alone, while the scene at opening time has
// front and top ones, so leftovers and newcomers can be told apart.
TEST_F(SceneFileReferenceImage, OpenReplacesEveryViewsPictureAndARefusedOpenKeepsThem)
{
    ASSERT_TRUE(
        display().referenceImages().setReferenceImageForView(kBackView, String(picture.c_str()), nullptr, nullptr));
    const std::string path = save("back.vnb");
    emptyScene(scene.controller->objectManager());
    setTwoImages();
    const PlaneCorners front = cornersOf(camera(kFrontView));

    // A file that cannot be opened must be found out before anything is cleared.
    EXPECT_FALSE(openFile(scene.documents.file("missing.vnb").c_str(), managers(), nullptr));
    EXPECT_EQ(viewsWithImages(), 2);
    EXPECT_TRUE(cornersOf(camera(kFrontView)) == front);

    ASSERT_TRUE(openFile(path.c_str(), managers(), nullptr));
    // One, not three: the front and top pictures went with the old scene.
    EXPECT_EQ(viewsWithImages(), 1);
    EXPECT_NE(camera(kBackView).imagePlane(), nullptr);
}

TEST_F(SceneFileReferenceImage, DamagedImageRecordsAreRefusedAndTheRestOfTheFileLoads)
{
    const float infinity = std::numeric_limits<float>::infinity();
    // One bad record each. The ids lie one below the range, one above it and at 2 to the power 30,
    // so a check missing at either end is caught.
    const struct Case {
        const char* what;
        int viewId;
        const char* path;
        float firstCorner;
        int cut; // bytes taken off the chunk's end
        BinarySceneProblem expected;
    } cases[] = {
        { "a view id below the first", -1, "front.png", 0, 0, BinarySceneProblem::BadValue },
        { "a view id past the last", kUv3DView + 1, "front.png", 0, 0, BinarySceneProblem::BadValue },
        { "a view id far out of range", 1 << 30, "front.png", 0, 0, BinarySceneProblem::BadValue },
        { "an infinite corner", kFrontView, "front.png", infinity, 0, BinarySceneProblem::BadValue },
        { "a record cut short", kFrontView, "front.png", 0, 12, BinarySceneProblem::Truncated },
        { "a missing picture", kFrontView, "gone.png", 0, 0, BinarySceneProblem::ReferenceImageNotLoaded },
    };
    for (const Case& c : cases) {
        FileBuilder file;
        file.chunk("HEAD", { 1 });
        // A record is the view id, the path and 20 floats. firstCorner is the first float and the
        // loop adds 1 to 19 as the others.
        file.begin("CIMG").integer(c.viewId).wide(c.path).real(c.firstCorner);
        for (int i = 1; i < 20; ++i)
            file.real(float(i));
        file.end();
        // The declared length is cut, so the record's tail lies outside its chunk.
        const size_t lengthAt = file.bytes.find("CIMG") + 4;
        int32_t length = 0;
        memcpy(&length, &file.bytes[lengthAt], 4);
        length -= c.cut;
        memcpy(&file.bytes[lengthAt], &length, 4);
        // As many bytes leave the end of the file, so the next chunk starts where the shortened
        // length says. A cut of 12 takes three floats and leaves 17 of the 20.
        file.bytes.resize(file.bytes.size() - static_cast<size_t>(c.cut));
        // Added after the cut, which would otherwise take its bytes from the shape. It also gives
        // each file something sound to load behind the bad record.
        appendQuadShape(file, [](FileBuilder&) {});

        EXPECT_EQ(readBinary(file.bytes), c.expected) << c.what;
        EXPECT_EQ(viewsWithImages(), 0) << c.what;
        emptyScene(scene.controller->objectManager());
    }
}

// Each of the 50 records fills its floats with its own number, so the first corner's x tells which
// record the view ended up with.
TEST_F(SceneFileReferenceImage, ExtraBytesInAChunkAreSkippedAndRepeatedRecordsLoadOnePicturePerView)
{
    FileBuilder file;
    file.chunk("HEAD", { 1 });
    for (int copy = 0; copy < 50; ++copy) {
        file.begin("CIMG").integer(kBackView).wide("front.png");
        for (int i = 0; i < 20; ++i)
            file.real(float(copy));
        // A reader going on from the end of the values, not the end of the chunk, would take these
        // for the start of a shape.
        file.ints({ 0x50414853, 99 }); // "SHAP" and a length, to be skipped with the chunk
        file.end();
    }
    appendQuadShape(file, [](FileBuilder&) {});
    EXPECT_EQ(readBinary(file.bytes), BinarySceneProblem::None);
    // One shape, the quad at the end: none of the tags inside the chunks was read as a shape.
    EXPECT_EQ(scene.controller->objectManager().allShapesList().count, 1);
    ASSERT_EQ(viewsWithImages(), 1);
    EXPECT_FLOAT_EQ(camera(kBackView).imagePlane()->faces[0]->corners[0].vertex->x, 49) << "the last record holds";
}

TEST_F(SceneFileReferenceImage, TextLinesCutShortOrMissingTheirPictureLeaveTheViewsAlone)
{
    // The first line has 3 of its 20 numbers, the second a word in the nineteenth place, and the
    // last not even a path. The third is complete and fails on its picture alone.
    const struct Case {
        const char* text;
        TextSceneProblem expected;
    } cases[] = {
        { "-camimg fro \"front.png\" 1 2 3\n", TextSceneProblem::Truncated },
        { "-camimg fro \"front.png\" 1 2 3 4 5 6 7 8 9 10 11 12 0 0 0 1 1 1 word 0\n", TextSceneProblem::Truncated },
        { "-camimg top \"gone.png\" 1 2 3 4 5 6 7 8 9 10 11 12 0 0 0 1 1 1 1 0\n",
            TextSceneProblem::ReferenceImageNotLoaded },
        { "-camimg top\n", TextSceneProblem::Truncated },
    };
    // A shape before the line, as a file that held nothing sound is refused.
    const std::string shape = "-Shape\n-vert 0 0 0\n-vert 1 0 0\n-vert 0 1 0\n-endShape\n";
    // Shapes from earlier cases stay in the scene; the pictures are what each case checks.
    for (const Case& c : cases) {
        EXPECT_EQ(readText("-Version 1.0\n" + shape + c.text), c.expected) << c.text;
        EXPECT_EQ(viewsWithImages(), 0) << c.text;
    }
}

// The picture line is sound and stands before the shape that breaks the budget. A reader that set
// the picture on meeting the line would already have replaced the front view's plane by the time
// it refused the file.
TEST_F(SceneFileReferenceImage, AFileRefusedForItsLevelsLeavesTheViewsImagesAsTheyWere)
{
    setTwoImages();
    const PlaneCorners front = cornersOf(camera(kFrontView));
    // Level 3 of a quad is 4 + 16 + 64 faces, past a budget of 83.
    const std::string text = "-Version 1.0\n-camimg fro \"front.png\" 0 0 0 1 0 0 1 1 0 0 1 0 0 0 1 0 1 1 0 1\n"
                             "-Shape\n-vert 0 0 0\n-vert 1 0 0\n-vert 1 1 0\n-vert 0 1 0\n-edge 0 1\n-edge 1 2\n"
                             "-edge 2 3\n-edge 3 0\n-face 4 0 0 0 0 1 1 1 0 2 2 1 1 3 3 0 1\n-subl 3\n-endShape\n";
    const std::string path = scene.documents.file("deep.vna");
    writeWholeFile(path, text);
    TextSceneProblem problem = TextSceneProblem::None;
    // 83 is one face short of the 84 that level 3 needs, the closest budget that still refuses.
    EXPECT_FALSE(readTextScene(path.c_str(), managers(), &problem, 83));
    EXPECT_EQ(problem, TextSceneProblem::LevelBudgetExceeded);
    EXPECT_TRUE(cornersOf(camera(kFrontView)) == front);
    EXPECT_EQ(viewsWithImages(), 2);
}

} // namespace
