/*
 * Checks the binary scene format from both ends: what the writer puts into a file, and what the
 * reader makes of sound, damaged and hostile bytes. A round trip describes the scene, saves it,
 * empties it, loads the bytes and compares the descriptions; layout tests walk the saved chunks
 * instead, and damaged files are put together by hand with FileBuilder. The reader adds to the
 * scene that is there, so loops over cases empty it or remove what they added after each load. A
 * problem does not mean refusal: most damage is reported while the sound rest loads, but a missing
 * header or an exceeded level budget refuses the whole file and must leave the scene untouched.
 */
#include "formats/SceneFileBinary.h"

#include "scenecore/CommandIds.h"
#include "scenecore/FileDispatch.h"
#include "scenecore/ManagerTable.h"
#include "scenecore/SceneFiles.h"
#include "support/GLTestContext.h"
#include "support/LevelRebuildMatch.h"
#include "support/LocalEdits.h"
#include "support/MemoryImageLoader.h"
#include "support/SceneFileFixtures.h"
#include "support/SceneFixture.h"
#include "support/ShapeDescription.h"
#include "support/ShapeLevelsAccess.h"
#include "support/ShownLevelRoundTrip.h"
#include "support/SubdivisionChecks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace scene_file_fixtures;
using subdivision_checks::sortedPositions;

namespace {

class SceneFileBinary : public ::testing::Test {
protected:
    // Empties the scene while the `scene` member is still alive; members are destroyed only after
    // this body.
    ~SceneFileBinary() override { emptyScene(objects()); }

    SceneObjectManager& objects() { return scene.controller->objectManager(); }
    const ManagerTable& managers() { return scene.controller->managerTable(); }

    // Returns the bytes of the file just written. A test that saves twice can pass different names
    // to keep both files.
    std::string save(const std::string& name = "scene.vnb", bool selectedOnly = false)
    {
        const std::string path = scene.documents.file(name);
        EXPECT_EQ(exportFile(path.c_str(), managers(), selectedOnly), ExportProblem::None);
        return readWholeFile(path);
    }

    // Answers whether the reader took the bytes as a file.
    bool read(const std::string& bytes, BinarySceneProblem& problem, uint64_t budget = machineLevelFaceBudget())
    {
        const std::string path = scene.documents.file("loaded.vnb");
        writeWholeFile(path, bytes);
        // Reset for each read, so None afterwards means that this read reported nothing, not that
        // an older result was left over.
        problem = BinarySceneProblem::None;
        return readBinaryScene(path.c_str(), managers(), &problem, budget);
    }

    // For files that must be accepted, damaged or not. Tests that expect a refusal call `read` and
    // check its answer.
    BinarySceneProblem load(const std::string& bytes)
    {
        BinarySceneProblem problem = BinarySceneProblem::CannotOpen;
        EXPECT_TRUE(read(bytes, problem));
        return problem;
    }

    // One text per shape in list order, so comparing two results also catches shapes that changed
    // places.
    std::vector<std::string> describeScene()
    {
        std::vector<std::string> shapes;
        for (const Shape* shape : objects().allShapesList())
            shapes.push_back(shape_description::describe(*shape));
        return shapes;
    }

    // A wrong count fails the test but does not stop it. The result is null for an empty scene, so
    // callers assert on it before they use the shape.
    Shape* onlyShape()
    {
        EXPECT_EQ(objects().allShapesList().count, 1);
        return objects().allShapesList().count > 0 ? objects().allShapesList()[0] : nullptr;
    }

    SceneFixture scene;
};

// The head takes 12 bytes: tag, length and version. InstanceSourcesAreBoundByObjectNumber cuts off
// exactly these 12 to join two built files.
FileBuilder headed()
{
    FileBuilder file;
    file.chunk("HEAD", { 1 });
    return file;
}

// Quads whose displacement asks for one entry on a deep level: 16 of them
// at level 10 take about 2 KB and ask for 22 million level faces.
std::string deepSparseQuads(int shapes, int level)
{
    // Each DISL holds its level and a single entry, vertex 0 moved by 0.25 in x. The cost lies in
    // the levels: one quad has 4 + 16 + ... + 4^10 = 1,398,100 faces on levels 1 to 10, and 16
    // quads have 22,369,600.
    FileBuilder file = headed();
    for (int i = 0; i < shapes; ++i) {
        appendQuadShape(file, [level](FileBuilder& f) {
            f.begin("DISP").begin("DISL").integer(level).integer(0).reals({ 0.25f, 0, 0 }).end().end();
        });
    }
    return file.bytes;
}

// What a shape shows, to the bit: its base's vertex and face normals, the
// positions of every level, and the normals of the shown level (those of a
// level below it are renewed only when it is next shown).
std::vector<float> shownSurface(const Shape& shape)
{
    // The values are added in a fixed order without separators, so two results can be compared
    // only for shapes of the same structure.
    std::vector<float> values = level_rebuild_match::levelPositionsBySlot(shape);
    auto add = [&values](const Point3D& p) { values.insert(values.end(), { p.x, p.y, p.z }); };
    for (const Vertex* vertex : shape.vertices)
        add(vertex->normalVector());
    for (const Face* face : shape.faces)
        add(face->normal);
    // On level 0 the base normals added above are already the shown ones.
    if (shape.currentLevel() > 0) {
        const LevelView view = shape.levelView(shape.currentLevel());
        for (int v = 0; v < view.vertexCount(); ++v)
            add(view.normal(v));
        for (int f = 0; f < view.faceCount(); ++f)
            add(view.faceNormal(f));
    }
    return values;
}

// Faces of levels 1 to level of one quad.
uint64_t quadLevelFaces(int level)
{
    // Each level splits every face into four: level 2 gives 4 + 16 = 20, level 4 gives 4 + 16 + 64
    // + 256 = 340, and level 0 gives 0.
    uint64_t faces = 0;
    for (uint64_t onLevel = 4; level > 0; --level, onLevel *= 4)
        faces += onLevel;
    return faces;
}

} // namespace

TEST_F(SceneFileBinary, AnEmptySceneIsTheHeadChunkAlone)
{
    // Tag, length 4 and version 1, with the low byte of each number first. The explicit size of 12
    // is needed because the text contains zero bytes, at which a plain literal would end.
    EXPECT_EQ(save(), std::string("HEAD\x04\0\0\0\x01\0\0\0", 12));
}

TEST_F(SceneFileBinary, MaterialChunksCountTheirNameAndRelativeTexturePath)
{
    Material* plain = new Material(1, 0, 0, 1);
    plain->name = "Brick";
    Material* textured = new Material(0, 1, 0, 1);
    textured->name = "Moss";
    textured->texturePath = String(scene.documents.file("maps/moss.png").c_str());
    objects().addMaterial(plain, false);
    objects().addMaterial(textured, false);
    const std::string bytes = save();
    const std::vector<Chunk> chunks = chunksIn(bytes, 0, bytes.size());
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[1].tag, "MATR");
    // A MATR chunk is 76 bytes plus two for each character of its texts: five for "Brick", and
    // below four for "Moss" and thirteen for "maps/moss.png", the path relative to the scene's
    // folder.
    EXPECT_EQ(chunks[1].length, 76 + 2 * 5);
    EXPECT_EQ(chunks[2].length, 76 + 2 * (4 + 13));
    // The path ends the chunk. Its count 0x1a is 26, the bytes of thirteen characters and not
    // their number; with the four bytes of the count itself that makes 30.
    EXPECT_EQ(bytes.substr(bytes.size() - 30), std::string("\x1a\0\0\0m\0a\0p\0s\0/\0m\0o\0s\0s\0.\0p\0n\0g\0", 30));
    EXPECT_EQ(plain->index, 0);
    EXPECT_EQ(textured->index, 1);
    // The default material gets no MATR chunk. Its index -1 is the number that material runs use
    // for faces without a material of their own.
    EXPECT_EQ(defaultMaterial()->index, -1);
}

TEST_F(SceneFileBinary, ACubeWritesItsSubChunksAtTheirSizes)
{
    scene.addCube();
    const std::string bytes = save();
    const std::vector<Chunk> top = chunksIn(bytes, 0, bytes.size());
    ASSERT_EQ(top.size(), 2u);
    ASSERT_EQ(top[1].tag, "SHAP");
    std::vector<std::pair<std::string, int>> sizes;
    for (const Chunk& sub : chunksIn(bytes, top[1]))
        sizes.emplace_back(sub.tag, sub.length);
    // The sizes follow from 8 vertices, 12 edges and 6 faces: VRTS 8 * 12 bytes, EDGS 12 * 8, FACS
    // 6 * (count + 4 corners) * 4 = 120, and FTVS 6 * (face, count, 4 pairs of floats) = 240.
    // Empty sub-chunks are written too, with length 0. The order counts as well, since the reader
    // refuses edges that come after faces.
    const std::vector<std::pair<std::string, int>> expected = { { "DINF", 20 }, { "PINF", 32 }, { "AXIS", 48 },
        { "SNAM", 2 * 7 }, { "MIRP", 28 }, { "IMRP", 8 }, { "VRTS", 96 }, { "VMIR", 0 }, { "EDGS", 96 }, { "ECRS", 0 },
        { "TXSM", 0 }, { "FACS", 120 }, { "FAHS", 0 }, { "FTVS", 240 }, { "FMIR", 0 }, { "FAMA", 8 } };
    EXPECT_EQ(sizes, expected);
}

TEST_F(SceneFileBinary, ARoundTripKeepsEveryShapeAndMaterialAsItWas)
{
    buildRichScene(objects());
    const std::vector<std::string> before = describeScene();
    const std::vector<std::string> groupsBefore = describeGroups(objects());
    const std::string bytes = save();
    emptyScene(objects());

    EXPECT_EQ(load(bytes), BinarySceneProblem::None);
    EXPECT_EQ(describeScene(), before);
    EXPECT_EQ(describeGroups(objects()), groupsBefore);
    ASSERT_EQ(objects().materials().count, 2);
    const Material& brick = *objects().materials()[0];
    EXPECT_STREQ(brick.name.c_str(), "Brick");
    EXPECT_FLOAT_EQ(brick.diffuse[0], 0.8f);
    EXPECT_FLOAT_EQ(brick.specular[3], 0.4f);
    EXPECT_FLOAT_EQ(brick.shininess, 33.0f);
    EXPECT_FLOAT_EQ(objects().materials()[1]->diffuse[3], 0.5f);
    // Saving what was read gives the same file.
    EXPECT_EQ(save("again.vnb"), bytes);
}

TEST_F(SceneFileBinary, AnOpenedShapeShowsWhatTheSavedOneShowedToTheBit)
{
    buildRichScene(objects());
    std::vector<std::vector<float>> before;
    for (Shape* shape : objects().allShapesList()) {
        // Every level is displaced and then renewed before it is recorded, so that `before` holds
        // finished positions and normals and not values still waiting for an update.
        level_rebuild_match::displaceEveryLevelVertex(*shape);
        shape->renewPositionsAndNormals();
        before.push_back(shownSurface(*shape));
    }
    const std::string bytes = save();
    emptyScene(objects());

    EXPECT_EQ(load(bytes), BinarySceneProblem::None);
    std::vector<std::vector<float>> after;
    for (const Shape* shape : objects().allShapesList())
        after.push_back(shownSurface(*shape));
    EXPECT_EQ(after, before);
}

// A shape opens at the level it was shown at, displaced or not, also below
// its highest level; its levels are a rebuild of the read base, creases
// included, and the shown level shows what it showed.
TEST_F(SceneFileBinary, AShapeOpensAtItsShownLevelAndEveryLevelIsARebuild)
{
    const level_rebuild_match::ShownLevelCase cases[]
        = { { 1, 1, false, 1 }, { 2, 2, false, 2 }, { 1, 1, true, 1 }, { 2, 2, true, 2 }, { 1, 2, true, 1 } };
    for (const level_rebuild_match::ShownLevelCase& c : cases) {
        // The helper gets two callbacks: one puts its cube into the scene, the other does the
        // round trip and returns the shape that came back. The bytes must be taken before the
        // scene is emptied, because the cube goes with it.
        level_rebuild_match::expectShownLevelComesBack(
            c, [this](Shape* cube) { objects().addShape(cube); },
            [this] {
                const std::string bytes = save();
                emptyScene(objects());
                EXPECT_EQ(load(bytes), BinarySceneProblem::None);
                return onlyShape();
            });
        emptyScene(objects());
    }
}

// Displacement read for a level the file gives after a higher one is
// pushed down into the level below it on the way, so the higher level's
// positions must be current before the reader steps down.
TEST_F(SceneFileBinary, LevelsGivenHighestFirstOpenAsSteppingThroughThemWould)
{
    // Each level and vertex gets its own vector, so an entry that lands on the wrong vertex or
    // level changes the surface.
    auto vector = [](int level, int i) { return Point3D(0.01f * float(i), -0.02f * float(level), 0.003f * float(i)); };
    // Vertices of one quad by level: 3 * 3 on level 1 and 5 * 5 on level 2. The 0 only fills the
    // place of the base, so that the level can serve as the index.
    const int levelVertices[] = { 0, 9, 25 };
    FileBuilder file = headed();
    appendQuadShape(file, [&](FileBuilder& f) {
        // Smooth shading, which the stepped shape below must share or the normals would differ.
        f.chunk("DINF", { kShadeSmooth, 1, 1, 0, 0 });
        f.begin("DISP");
        for (int level : { 2, 1 }) {
            f.begin("DISL").integer(level);
            for (int i = 0; i < levelVertices[level]; ++i) {
                const Point3D d = vector(level, i);
                f.integer(i).reals({ d.x, d.y, d.z });
            }
            f.end();
        }
        f.end();
    });
    EXPECT_EQ(load(file.bytes), BinarySceneProblem::None);
    Shape* loaded = onlyShape();
    ASSERT_NE(loaded, nullptr);

    // The reference is built through the shape's own methods: the same square, then level 2 before
    // level 1, as in the file. Vertices must be added in the file's order, because the surfaces
    // are compared slot by slot.
    Shape* stepped = ObjectPool<Shape>::create();
    objects().addShape(stepped);
    for (const Point3D& p : { Point3D(0, 0, 0), Point3D(1, 0, 0), Point3D(1, 1, 0), Point3D(0, 1, 0) })
        mesh_fixtures::addVertex(*stepped, p.x, p.y, p.z);
    mesh_fixtures::addFace(*stepped, { 0, 1, 2, 3 });
    stepped->buildEdgesFromFaces();
    stepped->setShadingMode(kShadeSmooth);
    for (int level : { 2, 1 }) {
        stepped->setLevel(level);
        for (int i = 0; i < levelVertices[level]; ++i)
            stepped->setLevelDisplacement(level, i, vector(level, i));
    }
    // Only the reference is renewed here. The loaded shape is compared as the reader left it, so
    // the reader must have brought it up to date itself.
    stepped->renewPositionsAndNormals();
    EXPECT_EQ(shownSurface(*loaded), shownSurface(*stepped));
}

TEST_F(SceneFileBinary, MaterialRunsAndDisplacementLevelsAreWrittenInOrder)
{
    buildRichScene(objects());
    const std::string bytes = save();
    const std::vector<Chunk> top = chunksIn(bytes, 0, bytes.size());
    // The head, two materials, two shapes, the instance and the groups; top[3] below is therefore
    // the first shape.
    ASSERT_EQ(top.size(), 7u);
    EXPECT_EQ(top[5].tag, "INST");
    EXPECT_EQ(top[6].tag, "GRPS");
    std::vector<int32_t> runs;
    std::vector<int32_t> levels;
    for (const Chunk& sub : chunksIn(bytes, top[3])) {
        if (sub.tag == "FAMA")
            runs = intsOf(bytes, sub);
        // DISP holds one DISL chunk per displaced level, and the first integer of each is its
        // level.
        if (sub.tag == "DISP")
            for (const Chunk& level : chunksIn(bytes, sub))
                levels.push_back(intsOf(bytes, level)[0]);
    }
    // Pairs of first face and material, each valid up to the next pair: faces 0 to 2 have material
    // 0, faces 3 and 4 the default (-1), and faces from 5 on material 1.
    EXPECT_EQ(runs, (std::vector<int32_t> { 0, 0, 3, -1, 5, 1 }));
    EXPECT_EQ(levels, (std::vector<int32_t> { 1, 2 }));
}

TEST_F(SceneFileBinary, SavingTheSelectionWritesEveryMaterialButOnlySelectedObjects)
{
    buildRichScene(objects());
    // The second shape is chosen so that its number changes: it was object 1 in the scene and is
    // object 0 in the file, which the group members must follow.
    Shape* framed = objects().allShapesList()[1];
    framed->setFlag(kSelected);
    const std::string expected = shape_description::describe(*framed);
    const std::string bytes = save("selection.vnb", true);
    emptyScene(objects());
    load(bytes);
    EXPECT_EQ(objects().materials().count, 2);
    Shape* shape = onlyShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape_description::describe(*shape), expected);
    // Members on objects left out of the file are left out of their groups,
    // and a group left without members is not made.
    EXPECT_EQ(describeGroups(objects()),
        (std::vector<std::string> { "1 Edge Group: 0.2 / 0", "3 Framed and copy: 0.0 / 0" }));
}

TEST_F(SceneFileBinary, AnInstanceIsSavedOnlyWithItsSource)
{
    buildRichScene(objects());
    Shape* copy = objects().allShapesList()[2];
    copy->setFlag(kSelected);
    const std::string withoutSource = save("copy-alone.vnb", true);
    // HEAD, the two materials and the groups.
    EXPECT_EQ(chunksIn(withoutSource, 0, withoutSource.size()).size(), 4u);

    objects().allShapesList()[0]->setFlag(kSelected);
    const std::string expected = shape_description::describe(*copy);
    const std::string withSource = save("copy-and-cube.vnb", true);
    emptyScene(objects());
    EXPECT_EQ(load(withSource), BinarySceneProblem::None);
    ASSERT_EQ(objects().allShapesList().count, 2);
    // The framed shape between the cube and its copy is not selected, so the copy moves from place
    // 2 to place 1 and must still show the cube.
    EXPECT_EQ(shape_description::describe(*objects().allShapesList()[1]), expected);
}

TEST_F(SceneFileBinary, InstanceSourcesAreBoundByObjectNumber)
{
    auto instanceNaming = [](int number) {
        // Gives a whole file with its own head, so it can be loaded alone; the cases below drop
        // that head before they append the instance.
        FileBuilder file = headed();
        file.begin("INST").begin("SNAM").tag("c\0\0\0").end().chunk("INSI", { number }).end();
        return file;
    };
    {
        // Before any shape there is nothing to show: no instance, and the
        // chunks after it still load.
        FileBuilder file = instanceNaming(0);
        appendQuadShape(file, [](FileBuilder&) {});
        EXPECT_EQ(load(file.bytes), BinarySceneProblem::BadIndex);
        ASSERT_NE(onlyShape(), nullptr);
        EXPECT_EQ(onlyShape()->shapeKind(), 1);
        emptyScene(objects());
    }
    // Number 1 names the second quad. Number 7 names no object: the instance is still made, but
    // shows the first shape, and the bad number is reported.
    const struct {
        int number;
        int source;
        BinarySceneProblem problem;
    } cases[] = { { 1, 1, BinarySceneProblem::None }, { 7, 0, BinarySceneProblem::BadIndex } };
    for (const auto& c : cases) {
        FileBuilder file = headed();
        appendQuadShape(file, [](FileBuilder& f) { f.begin("SNAM").tag("a\0\0\0").end(); });
        appendQuadShape(file, [](FileBuilder& f) { f.begin("SNAM").tag("b\0\0\0").end(); });
        // Skips the 12 bytes of the second head and leaves just the INST chunk behind the two
        // quads.
        file.bytes += instanceNaming(c.number).bytes.substr(12);
        EXPECT_EQ(load(file.bytes), c.problem) << c.number;
        const Array<Shape*>& shapes = objects().allShapesList();
        ASSERT_EQ(shapes.count, 3);
        const ShapeInstance* instance = static_cast<const ShapeInstance*>(shapes[2]);
        EXPECT_EQ(instance->shapeKind(), 2);
        EXPECT_STREQ(instance->name.c_str(), "c");
        EXPECT_EQ(instance->sourceShape(), shapes[c.source]) << c.number;
        emptyScene(objects());
    }
}

TEST_F(SceneFileBinary, AHoleOfTwoCornersIsLeftOutButItsUvsStillCount)
{
    Shape* shape = ObjectPool<Shape>::create();
    // Six vertices in two rows of three. The face takes the left unit square, 0, 1, 4, 3, and the
    // hole gets only the right-hand pair 2 and 5, too few corners to enclose anything.
    for (int i = 0; i < 6; ++i)
        mesh_fixtures::addVertex(*shape, float(i % 3), float(i / 3), 0);
    Face* face = mesh_fixtures::addFace(*shape, { 0, 1, 4, 3 });
    Array<Vertex*> sliver;
    sliver.append(shape->vertices[2]);
    sliver.append(shape->vertices[5]);
    face->holes.append(Face(sliver));
    // Corner values 1 to 4 all differ, so UVs shifted by the hole's two corners would show after
    // the load.
    for (int c = 0; c < 4; ++c)
        face->corners[c].u = float(c + 1);
    shape->buildEdgesFromFaces();
    objects().addShape(shape);
    const std::string bytes = save();
    emptyScene(objects());
    // None proves that the writer left the hole out: a FAHS record of two corners would be
    // reported as DegenerateFace.
    EXPECT_EQ(load(bytes), BinarySceneProblem::None);
    Shape* read = onlyShape();
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->faces.count, 1);
    EXPECT_TRUE(read->faces[0]->holes.isEmpty());
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(read->faces[0]->corners[c].u, float(c + 1));
}

TEST_F(SceneFileBinary, ReadingAddsToTheScene)
{
    buildRichScene(objects());
    const std::string bytes = save();
    // A material added after the save must keep its place 2, with the file's two following at 3
    // and 4. The three shapes of the scene become six.
    Material* own = new Material();
    own->name = "Own";
    objects().addMaterial(own, false);
    load(bytes);
    ASSERT_EQ(objects().materials().count, 5);
    EXPECT_STREQ(objects().materials()[2]->name.c_str(), "Own");
    EXPECT_STREQ(objects().materials()[3]->name.c_str(), "Brick");
    EXPECT_EQ(objects().allShapesList().count, 6);
}

TEST_F(SceneFileBinary, ANewerVersionWarnsOnceAndStillLoads)
{
    const struct {
        int version;
        bool warns;
    } cases[] = { { 2, true }, { -1, true }, { 1, false }, { 0, false } };
    // Version -1 warns just as 2 does, while 0 passes without a word. The warning goes to the
    // window as a question and not into the reported problem, which stays None.
    for (const auto& c : cases) {
        scene.window.questions.clear();
        FileBuilder file;
        file.chunk("HEAD", { c.version });
        appendQuadShape(file, [](FileBuilder&) {});
        EXPECT_EQ(load(file.bytes), BinarySceneProblem::None);
        EXPECT_EQ(scene.window.questions.size(), c.warns ? 1u : 0u) << c.version;
        if (c.warns && !scene.window.questions.empty()) {
            EXPECT_EQ(scene.window.questions[0],
                "This file was created in a newer version of Vanto and may not load properly.");
        }
        ASSERT_NE(onlyShape(), nullptr);
        EXPECT_EQ(onlyShape()->faces.count, 1);
        emptyScene(objects());
    }
}

TEST_F(SceneFileBinary, UnknownChunksAreSkippedWhole)
{
    FileBuilder file = headed();
    // LNFO is a tag the reader knows inside a light. Within an unknown chunk it must not be looked
    // at, since the outer length decides where reading goes on.
    file.begin("YYYY").begin("LNFO").ints({ 1, 2, 3 }).end().end();
    file.chunk("ZZZZ", { 5, 6 });
    appendQuadShape(file, [](FileBuilder& shape) { shape.chunk("QQQQ", { 9 }); });
    EXPECT_EQ(load(file.bytes), BinarySceneProblem::None);
    ASSERT_NE(onlyShape(), nullptr);
    EXPECT_EQ(onlyShape()->vertices.count, 4);
    EXPECT_EQ(onlyShape()->faces.count, 1);
}

// Each hostile file names the problem it must report and what of its
// shape must still load.
TEST_F(SceneFileBinary, DamagedFilesLoadWhatIsSoundAndTellTheFirstProblem)
{
    struct Case {
        const char* name;
        std::string bytes;
        BinarySceneProblem problem;
        int vertices;
        int faces;
    };
    std::vector<Case> cases;
    // The extra sub-chunks come after the quad's own vertices and faces. That is why most cases
    // still expect four vertices and one face, and why a late EDGS is out of order.
    auto quad = [](auto extra) {
        FileBuilder file = headed();
        appendQuadShape(file, extra);
        return file.bytes;
    };
    {
        FileBuilder file = headed();
        // A length of -4 must neither move the reader backwards nor end the load: the quad right
        // behind these eight bytes is still expected.
        file.tag("ABCD").integer(-4);
        appendQuadShape(file, [](FileBuilder&) {});
        cases.push_back({ "negative length", file.bytes, BinarySceneProblem::NegativeLength, 4, 1 });
    }
    cases.push_back({ "huge corner count", quad([](FileBuilder& f) {
                         // The count has to be checked against the three integers left in the
                         // chunk before memory is set aside for a billion corners.
                         f.chunk("FACS", { 1000000000, 0, 1, 2 });
                     }),
        BinarySceneProblem::CountTooLarge, 4, 1 });
    cases.push_back({ "negative corner count", quad([](FileBuilder& f) {
                         f.chunk("FACS", { -3, 0, 1, 2 });
                     }),
        BinarySceneProblem::CountTooLarge, 4, 1 });
    cases.push_back({ "vertex out of range", quad([](FileBuilder& f) {
                         // The quad has vertices 0 to 3. One bad corner drops the whole face,
                         // which would otherwise raise the count to two.
                         f.chunk("FACS", { 3, 0, 1, 99 });
                     }),
        BinarySceneProblem::BadIndex, 4, 1 });
    cases.push_back({ "face of two corners", quad([](FileBuilder& f) {
                         f.chunk("FACS", { 2, 0, 1 });
                     }),
        BinarySceneProblem::DegenerateFace, 4, 1 });
    cases.push_back({ "hole on no face", quad([](FileBuilder& f) {
                         // A hole record is the face, the corner count and the corners. The quad's
                         // single face is number 0, so face 7 does not exist.
                         f.chunk("FAHS", { 7, 3, 0, 1, 2 });
                     }),
        BinarySceneProblem::BadIndex, 4, 1 });
    cases.push_back({ "hole of two corners", quad([](FileBuilder& f) {
                         f.chunk("FAHS", { 0, 2, 0, 1 });
                     }),
        BinarySceneProblem::DegenerateFace, 4, 1 });
    cases.push_back({ "uv count too large", quad([](FileBuilder& f) {
                         // The count is the largest 32-bit integer. Multiplied by the eight bytes
                         // of a UV pair it no longer fits 32 bits, so a careless size check could
                         // wrap and let it through.
                         f.chunk("FTVS", { 0, 0x7FFFFFFF, 0, 0 });
                     }),
        BinarySceneProblem::CountTooLarge, 4, 1 });
    cases.push_back({ "material out of range", quad([](FileBuilder& f) {
                         f.chunk("FAMA", { 0, 12 });
                     }),
        BinarySceneProblem::BadIndex, 4, 1 });
    cases.push_back({ "crease on no edge", quad([](FileBuilder& f) { f.chunk("ECRS", { -1 }); }),
        BinarySceneProblem::BadIndex, 4, 1 });
    cases.push_back({ "shading mode out of range", quad([](FileBuilder& f) { f.chunk("DINF", { 99 }); }),
        BinarySceneProblem::BadValue, 4, 1 });
    cases.push_back({ "level beyond the maximum", quad([](FileBuilder& f) {
                         // One past level 10, which the budget test below sees refused only for
                         // its number of faces.
                         f.begin("DISP").chunk("DISL", { 11, 0, 0, 0, 0 }).end();
                     }),
        BinarySceneProblem::LevelTooDeep, 4, 1 });
    cases.push_back({ "shown level below the base", quad([](FileBuilder& f) { f.chunk("SLEV", { -1 }); }),
        BinarySceneProblem::BadValue, 4, 1 });
    cases.push_back({ "shown level beyond the maximum", quad([](FileBuilder& f) { f.chunk("SLEV", { 11 }); }),
        BinarySceneProblem::LevelTooDeep, 4, 1 });
    cases.push_back({ "displacement on the base", quad([](FileBuilder& f) {
                         // Level 0 is the base itself, and displacement exists only on the levels
                         // above it.
                         f.begin("DISP").chunk("DISL", { 0, 0, 0, 0, 0 }).end();
                     }),
        BinarySceneProblem::BadIndex, 4, 1 });
    cases.push_back({ "faces after displacement", quad([](FileBuilder& f) {
                         // A DISL without entries is enough to make later faces too late, as
                         // levels are built from the base faces. It moves no vertex, and the shape
                         // still opens at level 0.
                         f.begin("DISP").chunk("DISL", { 1 }).end();
                         f.chunk("FACS", { 3, 0, 1, 2 });
                     }),
        BinarySceneProblem::OutOfOrder, 4, 1 });
    cases.push_back({ "edges after faces", quad([](FileBuilder& f) {
                         // Both vertices exist, so the edge is refused for its place alone.
                         f.chunk("EDGS", { 0, 2 });
                     }),
        BinarySceneProblem::OutOfOrder, 4, 1 });
    cases.push_back({ "sub-chunk longer than its shape",
        quad([](FileBuilder& f) { f.tag("SNAM").integer(1000).tag("ab\0\0"); }), BinarySceneProblem::Truncated, 4, 1 });
    {
        const std::string whole = quad([](FileBuilder&) {});
        // Cut inside VRTS, after two and a half vertices.
        cases.push_back(
            { "truncated vertices", whole.substr(0, 12 + 8 + 8 + 30), BinarySceneProblem::Truncated, 2, 0 });
    }
    for (const Case& c : cases) {
        EXPECT_EQ(load(c.bytes), c.problem) << c.name;
        Shape* shape = onlyShape();
        ASSERT_NE(shape, nullptr) << c.name;
        EXPECT_EQ(shape->vertices.count, c.vertices) << c.name;
        EXPECT_EQ(shape->faces.count, c.faces) << c.name;
        // No case may leave a level shown, not even those that ask for a level through SLEV or
        // DISL.
        EXPECT_EQ(shape->currentLevel(), 0) << c.name;
        emptyScene(objects());
    }
}

TEST_F(SceneFileBinary, LevelsPastTheBudgetRefuseTheWholeFileAndKeepTheScene)
{
    buildRichScene(objects());
    const std::vector<std::string> before = describeScene();
    const std::string hostile = deepSparseQuads(16, 10);
    EXPECT_LT(hostile.size(), 2100u);
    // The budget covers the file as a whole: 16 quads at level 4 need 16 * 340 = 5440 faces, so
    // 5439 refuses and 5440 opens. A sum added to the largest budget would wrap round, which the
    // last case guards against.
    const struct {
        int level;
        uint64_t budget;
        bool opens;
    } cases[] = {
        { 10, uint64_t(1) << 20, false },
        { 4, 16 * quadLevelFaces(4) - 1, false },
        { 4, 16 * quadLevelFaces(4), true },
        { 6, UINT64_MAX, true },
    };
    for (const auto& c : cases) {
        BinarySceneProblem problem = BinarySceneProblem::None;
        const std::string bytes = c.level == 10 ? hostile : deepSparseQuads(16, c.level);
        EXPECT_EQ(read(bytes, problem, c.budget), c.opens) << c.level << " " << c.budget;
        // Holds for both outcomes: a refused file must add nothing, and the accepted ones carry no
        // material.
        EXPECT_EQ(objects().materials().count, 2);
        const std::vector<std::string> after = describeScene();
        if (!c.opens) {
            EXPECT_EQ(problem, BinarySceneProblem::LevelBudgetExceeded) << c.level << " " << c.budget;
            EXPECT_EQ(after, before) << c.level << " " << c.budget;
            continue;
        }
        EXPECT_EQ(problem, BinarySceneProblem::None) << c.level;
        const Array<Shape*>& shapes = objects().allShapesList();
        ASSERT_EQ(shapes.count, 3 + 16);
        // The three shapes of the rich scene keep places 0 to 2 and the sixteen quads follow them.
        for (int i = 3; i < shapes.count; ++i) {
            EXPECT_EQ(shapes[i]->currentLevel(), c.level);
            EXPECT_EQ(shapes[i]->levelView(c.level).displacement(0).x, 0.25f);
        }
        Array<Shape*> added;
        for (int i = 3; i < shapes.count; ++i)
            added.append(shapes[i]);
        // Takes away just the loaded quads, so every case starts from the scene described in
        // `before`.
        objects().removeShapes(added, true);
    }
}

TEST_F(SceneFileBinary, ABigLevelBuildShowsItsProgressAndASmallOneDoesNot)
{
    // Returns the progress texts since the last call and forgets all messages. Empty texts are
    // kept because one of them clears the status bar at the end.
    auto progressShown = [&]() {
        std::vector<std::string> shown;
        for (const std::string& message : scene.window.statusMessages)
            if (message.empty() || message.find("Building subdivision levels") == 0)
                shown.push_back(message);
        scene.window.statusMessages.clear();
        return shown;
    };
    // Called for its clearing alone, to drop what was shown before the first load.
    progressShown();
    // Level 2 of one quad is 4 + 16 = 20 faces, too few for any progress text.
    EXPECT_EQ(load(deepSparseQuads(1, 2)), BinarySceneProblem::None);
    EXPECT_TRUE(progressShown().empty());
    emptyScene(objects());

    // A deep level of sparse displacement is what painting on one spot
    // saves; the budget of this machine holds it.
    EXPECT_EQ(load(deepSparseQuads(1, 8)), BinarySceneProblem::None);
    ASSERT_NE(onlyShape(), nullptr);
    EXPECT_EQ(onlyShape()->currentLevel(), 8);
    std::vector<std::string> expected;
    // One text before each of the eight levels, giving the share of the 87,380 faces already
    // built, rounded down. Before level 6 that is 1364 faces or 1%, before level 7 5460 or 6%, and
    // before level 8 21,844, which is 24.99% and shows as 24.
    for (int percent : { 0, 0, 0, 0, 0, 1, 6, 24 })
        expected.push_back("Building subdivision levels " + std::to_string(percent) + "% Completed");
    expected.push_back("");
    EXPECT_EQ(progressShown(), expected);
}

// A zero-length autosave, a file cut inside its header and a file of chunks
// without the header must not open as an empty scene.
TEST_F(SceneFileBinary, AFileThatDoesNotBeginWithTheHeaderIsRefusedAndTheSceneKept)
{
    buildRichScene(objects());
    const std::vector<std::string> before = describeScene();
    FileBuilder shapeFirst;
    appendQuadShape(shapeFirst, [](FileBuilder&) {});
    // This file does have a head, but behind the shape. Only the first chunk counts.
    shapeFirst.chunk("HEAD", { 1 });
    FileBuilder unknownFirst;
    unknownFirst.chunk("ZZZZ", { 1 });
    unknownFirst.bytes += headed().bytes;
    // The cases reach every stage of reading the head: nothing at all, part of the tag, no length,
    // and a length of 4 with no version behind it.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = { { "empty", "" }, { "three bytes", "HEA" }, { "tag without length", "HEAD" },
        { "header without version", std::string("HEAD\x04\0\0\0", 8) }, { "shape first", shapeFirst.bytes },
        { "unknown chunk first", unknownFirst.bytes } };
    for (const auto& c : cases) {
        BinarySceneProblem problem = BinarySceneProblem::None;
        EXPECT_FALSE(read(c.bytes, problem)) << c.name;
        EXPECT_EQ(problem, BinarySceneProblem::NotASceneFile) << c.name;
        EXPECT_EQ(describeScene(), before) << c.name;
        EXPECT_EQ(objects().materials().count, 2) << c.name;
    }
    // The same refusal through importFile, which hands the user a sentence in place of the problem
    // value.
    const std::string path = scene.documents.file("save0.vnb");
    writeWholeFile(path, "");
    String problem;
    EXPECT_FALSE(importFile(path.c_str(), managers(), &problem));
    EXPECT_STREQ(problem.c_str(), "The file is empty or not a Vanto scene; nothing was loaded.");
}

TEST_F(SceneFileBinary, AFileThatCannotBeOpenedIsRefused)
{
    BinarySceneProblem problem = BinarySceneProblem::None;
    EXPECT_FALSE(readBinaryScene(scene.documents.file("missing.vnb").c_str(), managers(), &problem));
    EXPECT_EQ(problem, BinarySceneProblem::CannotOpen);
    // The path of the folder itself: it exists, but cannot be read as a scene. Only the refusal is
    // checked here, not which problem is named.
    EXPECT_FALSE(readBinaryScene(scene.documents.path().c_str(), managers(), &problem));
    EXPECT_EQ(objects().allShapesList().count, 0);
}

class SceneFileTextures : public GLTest {
protected:
    ~SceneFileTextures() override { emptyScene(scene.controller->objectManager()); }

    // Declared before `scene`, the loader is built first and destroyed last, so it is there for
    // the scene's whole life. Both go before the GLTest base does.
    MemoryImageLoader loader;
    SceneFixture scene;
};

TEST_F(SceneFileTextures, ATextureBesideTheSceneMovesWithIt)
{
    SceneObjectManager& objects = scene.controller->objectManager();
    TemporaryFolder moved;
    Material* brick = new Material();
    brick->texturePath = String(scene.documents.file("brick.png").c_str());
    objects.addMaterial(brick, false);
    const std::string original = scene.documents.file("scene.vnb");
    ASSERT_EQ(exportFile(original.c_str(), scene.controller->managerTable(), false), ExportProblem::None);
    emptyScene(objects);

    writeWholeFile(moved.file("scene.vnb"), readWholeFile(original));
    writeWholeFile(moved.file("brick.png"), "picture");
    const unsigned char red[4] = { 255, 0, 0, 255 };
    // The picture is known to the loader only under the new folder, so a path still pointing to
    // the old one would give no texture.
    loader.addPicture(moved.file("brick.png"), 4, 4, red);
    ASSERT_TRUE(importFile(moved.file("scene.vnb").c_str(), scene.controller->managerTable()));
    ASSERT_EQ(objects.materials().count, 1);
    EXPECT_TRUE(objects.materials()[0]->hasTexture());
    EXPECT_EQ(std::string(objects.materials()[0]->textureFile().c_str()), moved.file("brick.png"));
}

// Opened through a file entry, as from the recent files: the status bar tells
// why the material came without its picture.
TEST_F(SceneFileTextures, ARefusedTextureIsReportedAndLeavesNoTexture)
{
    SceneObjectManager& objects = scene.controller->objectManager();
    Material* brick = new Material();
    brick->texturePath = String(scene.documents.file("brick.png").c_str());
    objects.addMaterial(brick, false);
    const std::string path = scene.documents.file("scene.vnb");
    ASSERT_EQ(exportFile(path.c_str(), scene.controller->managerTable(), false), ExportProblem::None);
    emptyScene(objects);

    // The command run below finds the path among the window's file entries, as a click on a recent
    // file would.
    scene.window.fileEntries[200000] = path;
    // The loader refuses the picture that is there, and finds none once it is gone.
    writeWholeFile(scene.documents.file("brick.png"), "no picture");
    // The first round finds a file the loader refuses. The remove at the end of that round makes
    // the second find none. Both must keep the material and show exactly one message.
    for (int attempt = 0; attempt < 2; ++attempt) {
        scene.window.statusMessages.clear();
        scene.controller->runCommand(commandNumber(Command::FirstFileEntry), String(), 0, 0, 0);
        ASSERT_EQ(objects.materials().count, 1);
        EXPECT_FALSE(objects.materials()[0]->hasTexture());
        ASSERT_EQ(scene.window.statusMessages.size(), 1u);
        EXPECT_EQ(scene.window.statusMessages.back(), binarySceneProblemText(BinarySceneProblem::TextureNotLoaded));
        emptyScene(objects);
        std::remove(scene.documents.file("brick.png").c_str());
    }
}

TEST_F(SceneFileBinary, AGroupsChunkHoldsOneRecordPerGroupWithItsName)
{
    buildRichScene(objects());
    const std::string bytes = save();
    const std::vector<Chunk> top = chunksIn(bytes, 0, bytes.size());
    ASSERT_EQ(top.back().tag, "GRPS");
    const Chunk& groups = top.back();
    // The range ends after the record's tag and length, because chunksIn would take the name
    // behind the record for another chunk.
    const Chunk vertices = chunksIn(bytes, groups.payload, groups.payload + 8)[0];
    EXPECT_EQ(vertices.tag, "VGRP");
    // Pairs of object number and vertex: vertices 6 and 1 of object 0, in the order of the group.
    EXPECT_EQ(intsOf(bytes, vertices), (std::vector<int32_t> { 0, 6, 0, 1 }));
    // The name follows its record, outside the record's length.
    const size_t name = vertices.payload + static_cast<size_t>(vertices.length);
    // The count 0x18 is 24, the bytes of the twelve characters of "Vertex Group", after the four
    // bytes of the count itself.
    EXPECT_EQ(bytes.substr(name, 4 + 24), std::string("\x18\0\0\0V\0e\0r\0t\0e\0x\0 \0G\0r\0o\0u\0p\0", 28));
}

// Each hostile GRPS chunk, after one quad (object 0), and the groups it must still make.
TEST_F(SceneFileBinary, DamagedGroupRecordsKeepWhatNamesAnObjectOfTheFile)
{
    // An expected group reads as its kind, its name and its members: 0 to 3 stand for VGRP, EGRP,
    // FGRP and SGRP, and "0.3" is index 3 on object 0.
    struct Case {
        const char* name;
        std::string bytes;
        BinarySceneProblem problem;
        std::vector<std::string> groups;
    };
    auto file = [](auto records) {
        FileBuilder builder = headed();
        appendQuadShape(builder, [](FileBuilder&) {});
        builder.begin("GRPS");
        records(builder);
        builder.end();
        return builder.bytes;
    };
    const Case cases[] = {
        { "sound", file([](FileBuilder& f) {
             f.begin("FGRP").ints({ 0, 0 }).end().wide("F");
         }),
            BinarySceneProblem::None, { "2 F: 0.0 / 0" } },
        { "no such object", file([](FileBuilder& f) {
             // The only member names object 3, which is not in the file. That leaves the group
             // empty, and an empty group is not made.
             f.begin("FGRP").ints({ 3, 0 }).end().wide("F");
         }),
            BinarySceneProblem::BadIndex, {} },
        { "index past the mesh", file([](FileBuilder& f) {
             // Vertices 4 and -1 lie on either side of the quad's range 0 to 3, so only the pair
             // 0, 3 survives.
             f.begin("VGRP").ints({ 0, 4, 0, 3, 0, -1 }).end().wide("V");
         }),
            BinarySceneProblem::BadIndex, { "0 V: 0.3 / 0" } },
        { "unknown record skipped without a name", file([](FileBuilder& f) {
             // No name follows the unknown record, so the next one begins right at the end of its
             // length. Looking for a name there would swallow the SGRP.
             f.chunk("XGRP", { 1, 2 }).begin("SGRP").ints({ 0 }).end().wide("S");
         }),
            BinarySceneProblem::None, { "3 S: 0.0 / 0" } },
        { "a member cut short", file([](FileBuilder& f) {
             // Three integers are one pair and a half. The whole pair is kept and the name after
             // the record is still found.
             f.begin("EGRP").ints({ 0, 1, 0 }).end().wide("E");
         }),
            BinarySceneProblem::Truncated, { "1 E: 0.1 / 0" } },
        { "a name longer than the chunk",
            file([](FileBuilder& f) { f.begin("SGRP").ints({ 0 }).end().integer(1000).bytes.append("A\0", 2); }),
            BinarySceneProblem::CountTooLarge, { "3 A: 0.0 / 0" } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(load(c.bytes), c.problem) << c.name;
        EXPECT_EQ(describeGroups(objects()), c.groups) << c.name;
        emptyScene(objects());
    }
}

TEST_F(SceneFileBinary, GroupsNameObjectsByTheNumberOfEveryObjectChunk)
{
    // The instance before any shape makes nothing but still takes number 0.
    FileBuilder file = headed();
    file.begin("INST").chunk("INSI", { 0 }).end();
    appendQuadShape(file, [](FileBuilder&) {});
    // Number 0 belongs to the instance that was not made and is dropped. Number 1 is the quad,
    // which stands first in the scene and is therefore described as 0.0.
    file.begin("GRPS").begin("SGRP").ints({ 1, 0 }).end().wide("G").end();
    EXPECT_EQ(load(file.bytes), BinarySceneProblem::BadIndex);
    EXPECT_EQ(describeGroups(objects()), std::vector<std::string> { "3 G: 0.0 / 0" });
}

TEST_F(SceneFileBinary, AtMostAThousandGroupsAreRead)
{
    FileBuilder file = headed();
    appendQuadShape(file, [](FileBuilder&) {});
    file.begin("GRPS");
    // Five more than the limit. They are dropped without a problem, and the quad after GRPS shows
    // that the reader goes on behind the unread records.
    for (int i = 0; i < 1005; ++i)
        file.begin("SGRP").ints({ 0 }).end().wide("");
    file.end();
    appendQuadShape(file, [](FileBuilder&) {});
    EXPECT_EQ(load(file.bytes), BinarySceneProblem::None);
    EXPECT_EQ(objects().groups().count, 1000);
    EXPECT_EQ(objects().allShapesList().count, 2);
}

// Without displacement the writer has no level index to keep: the patched
// levels, which hold what a rebuild holds, stay as shown.
TEST_F(SceneFileBinary, SavingLeavesPatchedLevelsAsShownAndWritesWhatARebuildWould)
{
    // The return type of the first callback is spelled out because a lambda would otherwise deduce
    // a plain Shape and return a copy of the cube.
    level_rebuild_match::expectSavingLeavesPatchedLevelsAsShown(
        [this]() -> Shape& { return *scene.addCube(); }, [this] { return save(); }, [this] { emptyScene(objects()); });
}

TEST_F(SceneFileBinary, DisplacementOfPatchedLevelsComesBackOnTheVerticesItWasOn)
{
    Shape* cube = scene.addCube();
    cube->setLevel(1);
    // Each vertex is moved by its own amount, so displacement that comes back on another vertex
    // changes the positions.
    for (int i = 0; i < levelsOf(*cube).levelVertexCount(1); ++i)
        cube->setLevelDisplacement(1, i, Point3D(0.01f * float(i), 0, 0));
    cube->markChanged();
    local_edits::extrudeFace(*cube, cube->faces[0], 0.5f);
    cube->updateLevels();
    cube->renewNormals();
    // Extruding the face must have patched the levels out of creation order; otherwise the numbers
    // in the file would match the slots anyway and the test would prove nothing.
    ASSERT_FALSE(levelsOf(*cube).slotsInCreationOrder());

    const std::string bytes = save();
    EXPECT_FALSE(levelsOf(*cube).slotsInCreationOrder()) << "the save must not rebuild the levels";
    // Sorted, because the loaded shape builds its levels afresh and may hold the same vertices in
    // other slots. Taken before the scene is emptied, which removes the cube.
    const auto before = sortedPositions(cube->levelView(1));
    emptyScene(objects());
    EXPECT_EQ(load(bytes), BinarySceneProblem::None);
    Shape* loaded = onlyShape();
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->topLevel(), 1);
    EXPECT_EQ(sortedPositions(loaded->levelView(1)), before);
}
