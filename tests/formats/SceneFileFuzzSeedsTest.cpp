// The seeds of the binary scene fuzzer, fuzz/corpus/scene_binary/: scenes
// saved by the program's own writer that together hold every chunk it
// makes. Run this test with VANTO_REMAKE_FUZZ_SEEDS set (any value) to
// write them afresh from the scenes below, for example after the writer
// gained a chunk:
//   VANTO_REMAKE_FUZZ_SEEDS=1 build/test/tests/vanto_formats_tests --gtest_filter='SceneFileFuzzSeeds.*'
#include "formats/SceneFileBinary.h"

#include "display/Camera.h"
#include "display/SceneDisplayManager.h"
#include "scene/Light.h"
#include "scene/TextureProxy.h"
#include "scenecore/FileDispatch.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/ManagerTable.h"
#include "scenecore/SceneFiles.h"
#include "support/GLTestContext.h"
#include "support/MemoryImageLoader.h"
#include "support/SceneFileFixtures.h"
#include "support/SceneFixture.h"
#include "support/UvFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace scene_file_fixtures;

namespace {

std::string seedFolder()
{
    const char* data = std::getenv("VANTO_TEST_DATA");
    return std::string(data ? data : "tests/data") + "/../../fuzz/corpus/scene_binary/";
}

void addLight(SceneObjectManager& objects, int kind, const Point3D& at, const char* name)
{
    Light* light = ObjectPool<Light>::create(kind, at, nullptr);
    light->target.setCoordinates(0, 0, 0);
    light->setDiffuse(0.9f, 0.8f, 0.7f, 1);
    light->spotCutoff = 40;
    light->linearAttenuation = 0.125f;
    light->name = name;
    objects.addShape(light);
}

void addProxyWithPins(SceneObjectManager& objects, Shape& source)
{
    TextureProxy* proxy = ObjectPool<TextureProxy>::create(&source, kUvKeep, Array<Face*>());
    proxy->vertices[1]->setFlag(kPinned);
    proxy->vertices[6]->setFlag(kPinned);
    objects.addShape(proxy);
}

// The rich scene of the round-trip tests (levels with displacement,
// creases, seams, a hole, a hidden and locked shape, both kinds of
// instance, a group of each kind) with a textured material, a light and a
// UV proxy with pins besides.
void buildEveryChunk(SceneObjectManager& objects, const std::string& folder)
{
    buildRichScene(objects);
    objects.materials()[0]->texturePath = String((folder + "brick.png").c_str());
    addLight(objects, kSpotLight, Point3D(0, 5, 2), "Spot");
    addProxyWithPins(objects, *objects.shapes3D()[0]);
}

void buildLights(SceneObjectManager& objects, const std::string&)
{
    addLight(objects, kPointLight, Point3D(1, 2, 3), "Point");
    addLight(objects, kSpotLight, Point3D(0, 5, 2), "Spot");
    addLight(objects, kDirectionalLight, Point3D(-4, 4, 4), "Sun");
}

// A cube cut along a seam, and its proxy with two pins.
void buildUvProxy(SceneObjectManager& objects, const std::string&)
{
    Shape* cube = uv_fixtures::makeShape([](InnerShape& mesh) { mesh_fixtures::buildCube(mesh); });
    cube->edges[3]->setFlag(kSeam);
    cube->setFlag(kSeam);
    objects.addShape(cube);
    addProxyWithPins(objects, *cube);
}

// A creased cube shown at level 3 with displacement on every level.
void buildDisplacedLevels(SceneObjectManager& objects, const std::string&)
{
    Shape* cube = ObjectPool<Shape>::create();
    mesh_fixtures::buildCube(*cube);
    cube->edges[0]->setFlag(kCrease);
    for (int level = 1; level <= 3; ++level) {
        cube->setLevel(level);
        cube->setLevelDisplacement(level, level, Point3D(0.1f * float(level), 0, -0.2f));
    }
    objects.addShape(cube);
}

// A picture on the front view's plane and one pinned to the perspective view.
void buildReferenceImages(SceneObjectManager& objects, const std::string& folder)
{
    std::string reason;
    ASSERT_TRUE(GLTestContext::makeCurrent(&reason)) << reason;
    const std::string picture = folder + "front.png";
    writeWholeFile(picture, "stands in for the picture");
    MemoryImageLoader images;
    const unsigned char grey[4] = { 128, 128, 128, 255 };
    images.addPicture(picture, 8, 4, grey);
    SceneDisplayManager& display = displayManagerOf(*objects.managerTable());
    EXPECT_TRUE(
        display.referenceImages().setReferenceImageForView(kFrontView, String(picture.c_str()), nullptr, nullptr));
    EXPECT_TRUE(display.referenceImages().setReferenceImageForView(
        kPerspectiveView, String(picture.c_str()), nullptr, nullptr));
    objects.addShape(uv_fixtures::makeShape([](InnerShape& mesh) { mesh_fixtures::buildCube(mesh); }));
}

struct Seed {
    const char* name;
    std::function<void(SceneObjectManager&, const std::string&)> build;
};

const std::vector<Seed>& seeds()
{
    static const std::vector<Seed> all = {
        { "every-chunk", buildEveryChunk },
        { "lights", buildLights },
        { "uv-proxy-pins", buildUvProxy },
        { "displacement-levels", buildDisplacedLevels },
        { "reference-images", buildReferenceImages },
    };
    return all;
}

// Every chunk of the file named by its tag and those of the chunks it lies
// in ("SHAP/DISP/DISL"). Group records are a sub-chunk and a name field each.
void collectTags(const std::string& bytes, size_t offset, size_t end, const std::string& within,
    std::set<std::string>& tags)
{
    end = std::min(end, bytes.size());
    const std::set<std::string> nesting = { "SHAP", "TEXP", "INST", "LGHT", "DISP", "GRPS" };
    if (within == "GRPS") {
        while (offset + 8 <= end) {
            const Chunk record = chunksIn(bytes, offset, offset + 8).front();
            tags.insert(within + "/" + record.tag);
            offset = record.payload + static_cast<size_t>(record.length);
            if (offset + 4 > end)
                return;
            int32_t nameBytes = 0;
            memcpy(&nameBytes, &bytes[offset], 4);
            if (nameBytes < 0)
                return;
            offset += 4 + static_cast<size_t>(nameBytes);
        }
        return;
    }
    for (const Chunk& chunk : chunksIn(bytes, offset, end)) {
        const std::string path = within.empty() ? chunk.tag : within + "/" + chunk.tag;
        tags.insert(path);
        if (nesting.count(chunk.tag))
            collectTags(bytes, chunk.payload, chunk.payload + static_cast<size_t>(chunk.length), path, tags);
    }
}

} // namespace

TEST(SceneFileFuzzSeeds, TheSeedsHoldEveryChunkTheWriterMakesAndReadWhole)
{
    const bool remake = std::getenv("VANTO_REMAKE_FUZZ_SEEDS") != nullptr;
    std::set<std::string> written;
    std::set<std::string> seeded;
    for (const Seed& seed : seeds()) {
        SceneFixture scene;
        SceneObjectManager& objects = scene.controller->objectManager();
        const ManagerTable& managers = scene.controller->managerTable();
        const std::string saved = scene.documents.file(std::string(seed.name) + ".vnb");
        seed.build(objects, scene.documents.path());
        ASSERT_EQ(exportFile(saved.c_str(), managers, false), ExportProblem::None) << seed.name;
        const std::string bytes = readWholeFile(saved);
        collectTags(bytes, 0, bytes.size(), "", written);
        if (remake)
            writeWholeFile(seedFolder() + seed.name, bytes);
        emptyScene(objects);

        const std::string path = seedFolder() + seed.name;
        const std::string committed = readWholeFile(path);
        ASSERT_FALSE(committed.empty()) << path;
        collectTags(committed, 0, committed.size(), "", seeded);
        // The pictures of the textured material and the views are not kept beside the seeds.
        BinarySceneProblem problem = BinarySceneProblem::CannotOpen;
        EXPECT_TRUE(readBinaryScene(path.c_str(), managers, &problem)) << seed.name;
        EXPECT_TRUE(problem == BinarySceneProblem::None || problem == BinarySceneProblem::TextureNotLoaded
            || problem == BinarySceneProblem::ReferenceImageNotLoaded)
            << seed.name << ": " << binarySceneProblemText(problem);
        EXPECT_FALSE(objects.allShapesList().isEmpty()) << seed.name;
        emptyScene(objects);
    }
    for (const std::string& tag : written)
        EXPECT_TRUE(seeded.count(tag)) << tag << " is in no seed: remake them (see the top of this file)";
}
