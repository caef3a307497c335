// The LGHT chunk: a light's values and name through a save and a load, and
// damaged light chunks that must neither crash nor swallow what follows.
#include "formats/SceneFileBinary.h"

#include "core/ObjectPool.h"
#include "scene/Light.h"
#include "scenecore/FileDispatch.h"
#include "scenecore/ManagerTable.h"
#include "scenecore/SceneFiles.h"
#include "support/SceneFileFixtures.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace scene_file_fixtures;

namespace {

class SceneFileLights : public ::testing::Test {
protected:
    // The body runs before the members are destroyed, so the shapes are gone from the manager
    // while `scene` still exists.
    ~SceneFileLights() override { emptyScene(objects()); }

    SceneObjectManager& objects() { return scene.controller->objectManager(); }

    std::string save(bool selectedOnly)
    {
        const std::string path = scene.documents.file("lights.vnb");
        EXPECT_EQ(exportFile(path.c_str(), scene.controller->managerTable(), selectedOnly), ExportProblem::None);
        return readWholeFile(path);
    }

    // Expects the reader to accept the file even when it is damaged: the result is the problem it
    // reported on the way. Starting at CannotOpen keeps an unwritten result from passing as None.
    BinarySceneProblem load(const std::string& bytes)
    {
        const std::string path = scene.documents.file("loaded.vnb");
        writeWholeFile(path, bytes);
        BinarySceneProblem problem = BinarySceneProblem::CannotOpen;
        EXPECT_TRUE(readBinaryScene(path.c_str(), scene.controller->managerTable(), &problem));
        return problem;
    }

    Light* addLight(int kind, const Point3D& at)
    {
        Light* light = ObjectPool<Light>::create(kind, at, nullptr);
        objects().addShape(light);
        return light;
    }

    SceneFixture scene;
};

// Every field a different value, so a swapped pair shows.
void setDistinctValues(Light& light)
{
    light.setPosition(Point3D(1, 2, 3));
    light.target.setCoordinates(4, 5, 6);
    light.setDiffuse(0.1f, 0.2f, 0.3f, 0.4f);
    light.setAmbient(0.5f, 0.6f, 0.7f, 0.8f);
    light.setSpecular(0.9f, 0.25f, 0.35f, 0.45f);
    light.spotExponent = 2.5f;
    light.spotCutoff = 33;
    light.constantAttenuation = 0.75f;
    light.linearAttenuation = 0.125f;
    light.quadraticAttenuation = 0.0625f;
    light.name = "Key light";
}

// Floats are compared exactly, since a value stored as its four bytes must come back unchanged.
// The coordinates go into vectors so that a failure prints all three. The object key is not
// compared.
void expectSameLight(const Light& a, const Light& b)
{
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_STREQ(a.name.c_str(), b.name.c_str());
    const Point3D pa = a.position(), pb = b.position();
    EXPECT_EQ(std::vector<float>({ pa.x, pa.y, pa.z }), std::vector<float>({ pb.x, pb.y, pb.z }));
    EXPECT_EQ(std::vector<float>({ a.target.x, a.target.y, a.target.z }),
        std::vector<float>({ b.target.x, b.target.y, b.target.z }));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a.diffuse[i], b.diffuse[i]);
        EXPECT_EQ(a.ambient[i], b.ambient[i]);
        EXPECT_EQ(a.specular[i], b.specular[i]);
    }
    EXPECT_EQ(a.spotExponent, b.spotExponent);
    EXPECT_EQ(a.spotCutoff, b.spotCutoff);
    EXPECT_EQ(a.constantAttenuation, b.constantAttenuation);
    EXPECT_EQ(a.linearAttenuation, b.linearAttenuation);
    EXPECT_EQ(a.quadraticAttenuation, b.quadraticAttenuation);
}

// A whole LNFO record: kind, position (1, 2, 3), target (1, 0, 3), three
// colours and five values.
void appendLightInfo(FileBuilder& file, int kind)
{
    // One integer, six floats and seventeen floats make 24 values of four bytes, the 96 bytes that
    // the round-trip test expects of a saved LNFO.
    file.begin("LNFO").integer(kind).reals({ 1, 2, 3, 1, 0, 3 });
    file.reals({ 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 0.5f, 20, 1, 0, 0 }).end();
}

FileBuilder headed()
{
    FileBuilder file;
    file.chunk("HEAD", { 1 });
    return file;
}

} // namespace

TEST_F(SceneFileLights, ALightRoundTripsWithEveryValueAndItsName)
{
    Shape* cube = scene.addCube();
    Light* original = addLight(kSpotLight, Point3D());
    setDistinctValues(*original);
    // A copy by value, because emptyScene takes the original out of the scene before the loaded
    // light is compared.
    Light expected(*original);
    const std::string bytes = save(false);

    const std::vector<Chunk> top = chunksIn(bytes, 0, bytes.size());
    // The head, the cube and the light. The cube is there to show that lights are numbered
    // together with shapes.
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[2].tag, "LGHT");
    const std::vector<Chunk> parts = chunksIn(bytes, top[2]);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].tag, "LNFO");
    EXPECT_EQ(parts[0].length, 96);
    EXPECT_EQ(parts[1].tag, "SNAM");
    EXPECT_EQ(parts[1].length, 18) << "nine characters of two bytes, no count";
    EXPECT_EQ(cube->key, 0);
    EXPECT_EQ(original->key, 1) << "the light takes the next object number";

    emptyScene(objects());
    EXPECT_EQ(load(bytes), BinarySceneProblem::None);
    // A light is listed twice by the manager: among all shapes, here beside the cube, and in the
    // list of lights alone.
    ASSERT_EQ(objects().allShapesList().count, 2);
    ASSERT_EQ(objects().lights().count, 1);
    expectSameLight(*static_cast<Light*>(objects().lights()[0]), expected);
}

TEST_F(SceneFileLights, SavingTheSelectionWritesOnlyTheSelectedLights)
{
    addLight(kPointLight, Point3D(1, 0, 0));
    Light* chosen = addLight(kDirectionalLight, Point3D(2, 0, 0));
    // The two lights differ in kind and in x, so the checks below tell which of them was written.
    chosen->setFlag(kSelected);
    const std::string bytes = save(true);
    emptyScene(objects());
    EXPECT_EQ(load(bytes), BinarySceneProblem::None);
    ASSERT_EQ(objects().lights().count, 1);
    EXPECT_EQ(static_cast<Light*>(objects().lights()[0])->kind, kDirectionalLight);
    EXPECT_EQ(static_cast<Light*>(objects().lights()[0])->position().x, 2);
}

// Each damaged light chunk is followed by a sound quad, which must load.
TEST_F(SceneFileLights, DamagedLightChunksLoadWhatIsSoundAndTellTheFirstProblem)
{
    // The fields `kind` and `lightName` are compared only in cases that expect one light; with
    // `lights` at 0 they are fillers.
    struct Case {
        const char* name;
        std::string bytes;
        BinarySceneProblem problem;
        int lights;
        int kind;
        const char* lightName;
    };
    // Closing LGHT before the quad is added keeps the quad outside the light's length, so it loads
    // only if the reader resumes at the end of LGHT, whatever went wrong inside.
    auto lightThenQuad = [](auto contents) {
        FileBuilder file = headed();
        file.begin("LGHT");
        contents(file);
        file.end();
        appendQuadShape(file, [](FileBuilder&) {});
        return file.bytes;
    };
    const std::vector<Case> cases = {
        { "record shorter than its fields", lightThenQuad([](FileBuilder& f) {
             // Three integers are 12 bytes where the record needs 96, so no light is made. In the
             // next case the record is whole and only its kind is bad: the light is made as a
             // point light.
             f.chunk("LNFO", { 1, 2, 3 });
         }),
            BinarySceneProblem::CountTooLarge, 0, 0, "" },
        { "kind out of range", lightThenQuad([](FileBuilder& f) { appendLightInfo(f, 9); }),
            BinarySceneProblem::BadValue, 1, kPointLight, "Light" },
        { "name before the record", lightThenQuad([](FileBuilder& f) {
             // Two characters of two bytes each. The name has to be kept until the record after it
             // makes the light.
             f.begin("SNAM").tag("a\0b\0").end();
             appendLightInfo(f, kSpotLight);
         }),
            BinarySceneProblem::None, 1, kSpotLight, "ab" },
        { "a second record is skipped", lightThenQuad([](FileBuilder& f) {
             // The first record decides: the light stays directional and no problem is reported.
             appendLightInfo(f, kDirectionalLight);
             appendLightInfo(f, kSpotLight);
         }),
            BinarySceneProblem::None, 1, kDirectionalLight, "Light" },
        { "name longer than its light", lightThenQuad([](FileBuilder& f) {
             appendLightInfo(f, kPointLight);
             // The name claims 1000 bytes but LGHT ends after four of them. The two characters
             // that are there are kept, and the bytes of the following quad must not be read as
             // more name.
             f.tag("SNAM").integer(1000).tag("x\0y\0");
         }),
            BinarySceneProblem::Truncated, 1, kPointLight, "xy" },
        { "unknown sub-chunk", lightThenQuad([](FileBuilder& f) {
             f.chunk("QQQQ", { 7 });
             appendLightInfo(f, kPointLight);
         }),
            BinarySceneProblem::None, 1, kPointLight, "Light" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(load(c.bytes), c.problem) << c.name;
        // Lights count among the 3D shapes, so a case with one light expects two entries, with the
        // quad last.
        ASSERT_EQ(objects().shapes3D().count, c.lights + 1) << c.name;
        EXPECT_EQ(objects().shapes3D().last()->faces.count, 1) << c.name;
        ASSERT_EQ(objects().lights().count, c.lights) << c.name;
        if (c.lights == 1) {
            const Light& light = *static_cast<Light*>(objects().lights()[0]);
            EXPECT_EQ(light.kind, c.kind) << c.name;
            EXPECT_STREQ(light.name.c_str(), c.lightName) << c.name;
            // The y of the position (1, 2, 3) that appendLightInfo writes, which shows that the
            // rest of the record was read even where its kind was refused.
            EXPECT_EQ(light.position().y, 2) << c.name;
        }
        // Loading adds to the scene, so a light or quad left here would spoil the counts of the
        // next case.
        emptyScene(objects());
    }
}

TEST_F(SceneFileLights, ALightCutOffInsideItsRecordIsNotMade)
{
    FileBuilder file = headed();
    file.begin("LGHT");
    appendLightInfo(file, kSpotLight);
    file.end();
    // The record's 96 bytes end the file, so cutting 40 leaves 56 of them. Unlike the short record
    // above, LNFO still claims its full length, and the problem is Truncated.
    EXPECT_EQ(load(file.bytes.substr(0, file.bytes.size() - 40)), BinarySceneProblem::Truncated);
    EXPECT_TRUE(objects().allShapesList().isEmpty());
}
