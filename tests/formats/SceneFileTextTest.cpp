// The text scene file: round trips through text and between the two scene
// formats, the limits of its quoted texts, values the format has no word
// for, proxies whose source stands later, and damaged or refused files.
#include "formats/SceneFileText.h"

#include "core/CoreSettings.h"
#include "formats/SceneFileBinary.h"
#include "scenecore/FileDispatch.h"
#include "scenecore/ManagerTable.h"
#include "scenecore/SceneFiles.h"
#include "support/CommaLocale.h"
#include "support/HangWatch.h"
#include "support/LevelRebuildMatch.h"
#include "support/SceneFileFixtures.h"
#include "support/SceneFixture.h"
#include "support/SettingsGuard.h"
#include "support/ShownLevelRoundTrip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace scene_file_fixtures;

namespace {

// Tries the text scene format from both ends: scenes are saved and read back, and texts written by
// hand show what the reader loads and which problem it tells. Saved scenes are compared as text or
// as descriptions of their shapes. The read helper puts a text into a file and answers whether the
// reader took it, while load expects that it did and returns the problem, since a file can be
// taken with parts left out. Reading adds to the scene already there, so rounds are kept apart
// with emptyScene. Hand-written files are mostly kHeader followed by blocks from quadBlock.
class SceneFileText : public ::testing::Test {
protected:
    // A destructor's body runs before the members are destroyed, so the controller is still there
    // to be emptied.
    ~SceneFileText() override { emptyScene(objects()); }

    SceneObjectManager& objects() { return scene.controller->objectManager(); }
    const ManagerTable& managers() { return scene.controller->managerTable(); }

    // Answers the file's contents, not its path. The extension picks the format, so a vnb name
    // writes and returns a binary file.
    std::string save(const std::string& name = "scene.vna", bool selectedOnly = false)
    {
        const std::string path = scene.documents.file(name);
        EXPECT_EQ(exportFile(path.c_str(), managers(), selectedOnly), ExportProblem::None);
        return readWholeFile(path);
    }

    // Answers whether the reader took the text as a file.
    bool read(const std::string& text, TextSceneProblem& problem, uint64_t budget = machineLevelFaceBudget())
    {
        const std::string path = scene.documents.file("loaded.vna");
        writeWholeFile(path, text);
        // A start value that a reader which never set the problem would leave standing.
        problem = TextSceneProblem::CannotOpen;
        return readTextScene(path.c_str(), managers(), &problem, budget);
    }

    TextSceneProblem load(const std::string& text)
    {
        TextSceneProblem problem = TextSceneProblem::CannotOpen;
        EXPECT_TRUE(read(text, problem));
        return problem;
    }

    // Strings rather than pointers, so a description taken before emptyScene can still be compared
    // afterwards.
    std::vector<std::string> describeScene() { return describeShapes(objects()); }

    // Uses EXPECT because ASSERT cannot stand in a function that returns a value. Answers null for
    // an empty scene, so callers that go on to use the shape should check it first.
    Shape* onlyShape()
    {
        EXPECT_EQ(objects().allShapesList().count, 1);
        return objects().allShapesList().count > 0 ? objects().allShapesList()[0] : nullptr;
    }

    // back() on an empty list is undefined, so no message yet reads as an empty text.
    std::string lastStatus() { return scene.window.statusMessages.empty() ? "" : scene.window.statusMessages.back(); }

    SceneFixture scene;
};

// A unit quad block with the given extra lines before its end.
std::string quadBlock(const std::string& extra = "", const char* keyword = "-Shape")
{
    // Each corner of the face line is four numbers: vertex, edge, u, v. The third, "2 2 1 1", is
    // vertex 2 and edge 2 at UV (1, 1). The extra lines come after the face, so they can refer to
    // the vertices, edges and face above them.
    return std::string(keyword) + "\n-vert 0 0 0\n-vert 1 0 0\n-vert 1 1 0\n-vert 0 1 0\n"
        + "-edge 0 1\n-edge 1 2\n-edge 2 3\n-edge 3 0\n" + "-face 4 0 0 0 0 1 1 1 0 2 2 1 1 3 3 0 1\n" + extra
        + "-endShape\n";
}

// Without this line in front, the reader does not take a text for a scene file at all.
const std::string kHeader = "-Version 1.0\n";

} // namespace

// Nothing the program keeps in a scene of its own accord, such as the default material, may reach
// the file.
TEST_F(SceneFileText, AnEmptySceneIsTheHeaderAlone)
{
    EXPECT_EQ(save(), "-Version 1.0\n");
}

// Binary to text to binary: every shape, level displacement, group, light
// and proxy of the full scene comes back as it was.
TEST_F(SceneFileText, TheFullSceneSurvivesBinaryToTextToBinary)
{
    buildFullScene(objects());
    const std::string binary = save("scene.vnb");
    emptyScene(objects());
    BinarySceneProblem binaryProblem = BinarySceneProblem::CannotOpen;
    ASSERT_TRUE(readBinaryScene(scene.documents.file("scene.vnb").c_str(), managers(), &binaryProblem));
    ASSERT_EQ(binaryProblem, BinarySceneProblem::None);
    // Described after the first binary read, not from the scene as built, so both sides of the
    // comparison have been through the binary reader and a difference points at the text step.
    const std::vector<std::string> before = describeScene();
    const std::vector<std::string> groupsBefore = describeGroups(objects());
    // Guards against a comparison of two empty lists, which would pass.
    ASSERT_EQ(before.size(), 5u);

    const std::string text = save("scene.vna");
    emptyScene(objects());
    EXPECT_EQ(load(text), TextSceneProblem::None);
    save("again.vnb");
    emptyScene(objects());
    ASSERT_TRUE(readBinaryScene(scene.documents.file("again.vnb").c_str(), managers(), &binaryProblem));
    EXPECT_EQ(binaryProblem, BinarySceneProblem::None);
    EXPECT_EQ(describeScene(), before);
    EXPECT_EQ(describeGroups(objects()), groupsBefore);
    // The default material is not in this list, so the two are the full scene's own.
    ASSERT_EQ(objects().materials().count, 2);
    EXPECT_STREQ(objects().materials()[0]->name.c_str(), "Brick");
    EXPECT_FLOAT_EQ(objects().materials()[0]->shininess, 33.0f);
    EXPECT_FLOAT_EQ(objects().materials()[1]->diffuse[3], 0.5f);
    const Light* spot = nullptr;
    // Keeps the last light of the list, which is the one checked below.
    for (Shape* shape : objects().lights())
        spot = static_cast<const Light*>(shape);
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->kind, kSpotLight);
    EXPECT_FLOAT_EQ(spot->target.z, 6);
    EXPECT_FLOAT_EQ(spot->specular[3], 0.45f);
    EXPECT_FLOAT_EQ(spot->quadraticAttenuation, 0.125f);
    ASSERT_EQ(objects().uvProxies().count, 1);
    // Compared by address: the proxy must point at the shape just read into this scene.
    EXPECT_EQ(static_cast<TextureProxy*>(objects().uvProxies()[0])->source, objects().allShapesList()[0]);
}

TEST_F(SceneFileText, SavingLeavesPatchedLevelsAsShownAndWritesWhatARebuildWould)
{
    // The shared check does the comparing; this test tells it how to add a cube, save and clear.
    // The first function names its return type because a lambda would otherwise return the shape
    // by value, as a copy.
    level_rebuild_match::expectSavingLeavesPatchedLevelsAsShown(
        [this]() -> Shape& { return *scene.addCube(); }, [this] { return save(); }, [this] { emptyScene(objects()); });
}

// A shape opens at the level it was shown at, displaced or not, also below
// its highest level; its levels are a rebuild of the read base, creases
// included, and the shown level shows what it showed.
TEST_F(SceneFileText, AShapeOpensAtItsShownLevelAndEveryLevelIsARebuild)
{
    const level_rebuild_match::ShownLevelCase cases[]
        = { { 1, 1, false, 1 }, { 2, 2, false, 2 }, { 1, 1, true, 1 }, { 2, 2, true, 2 }, { 1, 2, true, 1 } };
    for (const level_rebuild_match::ShownLevelCase& c : cases) {
        // The second function is the whole round trip: save, clear, load and hand back the shape
        // that was read. onlyShape expects exactly one, so the scene must be empty before the load
        // and again before the next case.
        level_rebuild_match::expectShownLevelComesBack(
            c, [this](Shape* cube) { objects().addShape(cube); },
            [this] {
                const std::string text = save();
                emptyScene(objects());
                EXPECT_EQ(load(text), TextSceneProblem::None);
                return onlyShape();
            });
        emptyScene(objects());
    }
}

TEST_F(SceneFileText, SavingWhatWasReadGivesTheSameText)
{
    buildFullScene(objects());
    // Proxies are left out because their UVs change slightly on the first round trip, which the
    // next test covers. The call gets a copy of the list, so removing shapes cannot shrink the
    // list being worked through.
    objects().removeShapes(Array<Shape*>(objects().uvProxies()), true);
    const std::string text = save();
    emptyScene(objects());
    EXPECT_EQ(load(text), TextSceneProblem::None);
    EXPECT_EQ(save("again.vna"), text);
    // Floats keep all their digits, and every level's displacement is there.
    EXPECT_NE(text.find("-mtx 2 0 0 0 0 1 0 0 0 0 -1 0 0.5 0 0 1\n"), std::string::npos);
    // Level 2 with two displaced vertices, each given as its number and an offset: vertex 1 by
    // (0.5, -0.25, 1) and vertex 40 by (0.5, -0.25, 40).
    EXPECT_NE(text.find("-disl 2 2 1 0.5 -0.25 1 40 0.5 -0.25 40\n"), std::string::npos);
}

// A proxy's UVs pass through the file's layout positions, which round them
// once; from then on the text stays the same.
TEST_F(SceneFileText, AProxysUvsSettleAfterOneRoundTrip)
{
    // The first text is not compared with the second, as rounding may set them apart. The second
    // and third must be equal.
    buildFullScene(objects());
    const std::string first = save();
    emptyScene(objects());
    EXPECT_EQ(load(first), TextSceneProblem::None);
    const std::string settled = save();
    emptyScene(objects());
    EXPECT_EQ(load(settled), TextSceneProblem::None);
    EXPECT_EQ(save("again.vna"), settled);
}

TEST_F(SceneFileText, AQuotedTextOf2047CharactersReadsBackAndOneOf2048ReadsEmpty)
{
    const std::string longest(kTextSceneMaxText, 'n');
    // The limit itself is still allowed: kTextSceneMaxText characters between the quotes read back
    // whole.
    EXPECT_EQ(load(kHeader + quadBlock("-snam \"" + longest + "\"\n")), TextSceneProblem::None);
    EXPECT_EQ(std::string(onlyShape()->name.c_str()), longest);
    emptyScene(objects());

    // The rest of the block still reads after the text that was too long.
    EXPECT_EQ(load(kHeader + quadBlock("-snam \"" + longest + "x\"\n-shad 3\n")), TextSceneProblem::None);
    Shape* shape = onlyShape();
    ASSERT_NE(shape, nullptr);
    // A text that is too long is dropped as a whole, not cut to the limit, and the file still
    // counts as free of problems.
    EXPECT_STREQ(shape->name.c_str(), "");
    EXPECT_EQ(shape->shadingMode(), kShadeGhosted);
}

TEST_F(SceneFileText, NamesTheFormatCannotHoldAreSavedChangedWithANote)
{
    Shape* cube = scene.addCube();
    cube->name = String("The \"big\" one");
    const std::string text = save();
    // A double quote inside the name would end the quoted text early, so it is written as an
    // apostrophe.
    EXPECT_NE(text.find("-snam \"The 'big' one\"\n"), std::string::npos);
    // The note names the length limit, and the test looks for that number rather than for the full
    // wording.
    EXPECT_NE(lastStatus().find("2047"), std::string::npos) << lastStatus();
    EXPECT_STREQ(cube->name.c_str(), "The \"big\" one") << "the scene keeps its name";

    cube->name = String(std::string(3000, 'x').c_str());
    emptyScene(objects());
    cube = scene.addCube();
    cube->name = String(std::string(3000, 'x').c_str());
    emptyScene(objects());
    EXPECT_EQ(load(save()), TextSceneProblem::None);
}

TEST_F(SceneFileText, NaNIsWrittenAsZeroAndTheSceneKeepsItAndNaNOrInfinityReadAsZero)
{
    Shape* cube = scene.addCube();
    cube->vertices[0]->x = std::nanf("");
    cube->faces[0]->corners[0].u = std::nanf("");
    const std::string text = save();
    // Just the NaN coordinate is replaced; the vertex keeps its y and z of -1.
    EXPECT_NE(text.find("-vert 0 -1 -1\n"), std::string::npos) << text;
    EXPECT_TRUE(std::isnan(cube->vertices[0]->x)) << "the scene is left alone";
    emptyScene(objects());

    // One vertex carries all three odd values. They become 0 without a problem being told, unlike
    // a word in a number's place, which ends the reading as Truncated.
    EXPECT_EQ(load(kHeader + "-Shape\n-vert nan inf -inf\n-vert 1 0 0\n-endShape\n"), TextSceneProblem::None);
    Shape* read = onlyShape();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Point3D(*read->vertices[0]).x, 0);
    EXPECT_EQ(Point3D(*read->vertices[0]).y, 0);
    EXPECT_EQ(Point3D(*read->vertices[0]).z, 0);
    EXPECT_EQ(read->shadingMode(), kShadeWireframe) << "a shape without faces";
}

// A proxy listed before its source names an object not read yet: it is an
// orphan until the file is whole, then finds its source by its face pairs.
TEST_F(SceneFileText, AProxyWhoseSourceStandsLaterIsReattached)
{
    // "-texp 1" names the source by its place in the file, where the proxy is 0 and the quad after
    // it is 1. "-texf 0 0" pairs the proxy's face 0 with the source's face 0. The layout runs from
    // -5 to 5 where UVs run from 0 to 1, with z against v, so the corner at x 5, z -5 stands for
    // UV (1, 1).
    const std::string proxy = "-Texshape\n-vert -5 0 5\n-vert 5 0 5\n-vert 5 0 -5\n-vert -5 0 -5\n"
                              "-edge 0 1\n-edge 1 2\n-edge 2 3\n-edge 3 0\n-face 4 0 0 0 0 1 1 0 0 2 2 0 0 3 3 0 "
                              "0\n-texp 1\n-texf 0 0\n-endShape\n";
    EXPECT_EQ(load(kHeader + proxy + quadBlock()), TextSceneProblem::None);
    ASSERT_EQ(objects().uvProxies().count, 1);
    ASSERT_EQ(objects().shapes3D().count, 1);
    // A reference into the scene, not to be used after the emptyScene below.
    const TextureProxy& read = *static_cast<TextureProxy*>(objects().uvProxies()[0]);
    EXPECT_EQ(read.source, objects().shapes3D()[0]);
    ASSERT_EQ(read.facePairs.count, 1);
    // The proxy's layout positions became the source's UVs.
    EXPECT_FLOAT_EQ(objects().shapes3D()[0]->faces[0]->corners[2].u, 1);
    EXPECT_FLOAT_EQ(objects().shapes3D()[0]->faces[0]->corners[2].v, 1);
    emptyScene(objects());

    // A proxy whose "-texp" names no shape finds none and is left out.
    EXPECT_EQ(load(kHeader + quadBlock() + proxy.substr(0, proxy.find("-texp")) + "-texp 7\n-endShape\n"),
        TextSceneProblem::BadIndex);
    // Shape 7 does not exist. The proxy is dropped and BadIndex told, while the quad read before
    // it stays.
    EXPECT_EQ(objects().uvProxies().count, 0);
    EXPECT_EQ(objects().allShapesList().count, 1);
}

TEST_F(SceneFileText, AFileWhoseReferenceImageIsMissingOpensAndSaysSo)
{
    const std::string image = "-camimg fro \"pictures/front.png\" -1 -1 0 1 -1 0 1 1 0 -1 1 0 0 0 1 0 1 1 0 1\n";
    // The folder "pictures" was never made, so the path leads nowhere. The file is taken all the
    // same, and the quad behind the picture line is read.
    EXPECT_EQ(load(kHeader + image + quadBlock()), TextSceneProblem::ReferenceImageNotLoaded);
    EXPECT_EQ(objects().allShapesList().count, 1);
    String problem;
    const std::string path = scene.documents.file("image.vna");
    writeWholeFile(path, kHeader + image + quadBlock());
    // importFile hands the problem on as words instead of an enum value and still answers true, so
    // a caller has to look at the text to learn that something was left out.
    EXPECT_TRUE(importFile(path.c_str(), managers(), &problem));
    EXPECT_STREQ(problem.c_str(), textSceneProblemText(TextSceneProblem::ReferenceImageNotLoaded));
}

TEST_F(SceneFileText, RefusedFilesLeaveTheSceneAsItWas)
{
    // A shape that is there beforehand would reveal a reader that cleared or changed the scene
    // before it was sure of the file.
    scene.addCube();
    const std::vector<std::string> before = describeScene();
    struct Case {
        const char* what;
        std::string text;
        TextSceneProblem problem;
    };
    // Texts that do not start with the header keyword are NotASceneFile; those that do but yield
    // nothing are NothingSound. The binary case states its length of 12, as its zeros would
    // otherwise end the string after five characters. Displacement reaching level 3 counts against
    // the budget just as "-subl 3" does.
    const Case cases[] = {
        { "empty", "", TextSceneProblem::NotASceneFile },
        { "no header", quadBlock(), TextSceneProblem::NotASceneFile },
        { "binary", std::string("HEAD\x04\0\0\0\x01\0\0\0", 12), TextSceneProblem::NotASceneFile },
        { "levels past the budget", kHeader + quadBlock("-subl 3\n"), TextSceneProblem::LevelBudgetExceeded },
        { "displacement past the budget", kHeader + quadBlock() + "-Disp 0\n-disl 3 1 0 1 0 0\n-endDisp\n",
            TextSceneProblem::LevelBudgetExceeded },
        // A damaged file is no empty scene.
        { "cut after the header's keyword", "-Version", TextSceneProblem::NothingSound },
        { "a decimal comma", "-Version 1,0\n" + quadBlock(), TextSceneProblem::NothingSound },
        { "displacement of no object alone", kHeader + "-Disp 4\n-disl 1 0\n-endDisp\n",
            TextSceneProblem::NothingSound },
    };
    for (const Case& c : cases) {
        TextSceneProblem problem = TextSceneProblem::None;
        // Level 3 of a quad is 4 + 16 + 64 faces.
        EXPECT_FALSE(read(c.text, problem, 83)) << c.what;
        EXPECT_EQ(problem, c.problem) << c.what;
        EXPECT_EQ(describeScene(), before) << c.what;
        // Checked apart from the shapes, whose descriptions need not tell of a material left
        // behind in the list.
        EXPECT_EQ(objects().materials().count, 0) << c.what;
    }
    TextSceneProblem problem = TextSceneProblem::None;
    // The same quad with one face more in the budget, 84 for the 84 it needs, is taken, so the
    // limit is inclusive.
    EXPECT_TRUE(read(kHeader + quadBlock("-subl 3\n"), problem, 84));
    // Index 1, because the cube added at the start is still shape 0.
    EXPECT_EQ(objects().allShapesList()[1]->currentLevel(), 3);
    EXPECT_FALSE(readTextScene(scene.documents.file("missing.vna").c_str(), managers(), &problem));
    EXPECT_EQ(problem, TextSceneProblem::CannotOpen);
}

// A device would be read without end, and a named pipe would wait for a
// writer that never comes.
TEST_F(SceneFileText, OnlyRegularFilesAreRead)
{
    const std::string device = scene.documents.file("device.vna");
    const std::string pipe = scene.documents.file("pipe.vna");
    // On Unix a folder can be opened for reading, though it has no bytes to give, so a successful
    // open alone does not show that there is a file to read.
    const std::string folder = scene.documents.file("folder.vna");
    // The name itself is a link, so the reader has to judge what the link leads to.
    ASSERT_EQ(symlink("/dev/zero", device.c_str()), 0);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    for (const std::string& path : { device, pipe, folder }) {
        TextSceneProblem problem = TextSceneProblem::None;
        // Made anew for each path, so the path that got stuck is the one named.
        HangWatch watch("reading " + path);
        EXPECT_FALSE(readTextScene(path.c_str(), managers(), &problem)) << path;
        EXPECT_EQ(problem, TextSceneProblem::CannotOpen) << path;
    }
}

// The program sets the C numeric locale at start, but a library may set
// the user's again: the text, and what it reads back as, stay the same
// under a locale that writes a decimal comma.
TEST_F(SceneFileText, TheTextAndItsReadingDoNotDependOnTheNumericLocale)
{
    buildFullScene(objects());
    const std::string text = save();
    {
        // Held in a block of its own, so that the comma locale covers the save alone. Under it the
        // C library would print 0.5 as "0,5".
        CommaLocale locale;
        // Fails when no such locale is installed, since the test would otherwise pass without
        // having tried a comma.
        ASSERT_FALSE(locale.active.empty()) << "no comma locale installed (scripts/install-deps generates de_DE.UTF-8)";
        EXPECT_EQ(save("comma.vna"), text);
    }
    emptyScene(objects());
    // The reference is read under the usual locale, so the reading under the comma locale below is
    // compared with a known good one.
    EXPECT_EQ(load(text), TextSceneProblem::None);
    const std::vector<std::string> read = describeScene();
    emptyScene(objects());
    {
        CommaLocale locale;
        // Plain C number parsing would stop at the point here and take 0.5 for 0, which the
        // descriptions below would show.
        EXPECT_EQ(load(text), TextSceneProblem::None);
    }
    EXPECT_EQ(describeScene(), read);
}

TEST_F(SceneFileText, DamagedFilesLoadWhatIsSoundAndTellTheFirstProblem)
{
    SettingsGuard guard;
    // Low enough that level 9 in the displacement case is too deep, yet above the level 2 to which
    // the loaded shapes are subdivided below.
    coreSettings().maxSubdivisionLevel = 3;
    struct Case {
        const char* what;
        std::string text;
        TextSceneProblem problem;
        // How many shapes must be in the scene after the load, whole or partly read.
        int objects;
    };
    // Two kinds of damage are told apart. Where a number is missing or is a word, reading ends:
    // the quad after "-shad smooth" is never reached, but a shape already begun is kept. A bad
    // index costs just the item that holds it, so the quad after the displacement of object 4
    // still loads. Unknown words are skipped and are no problem.
    const Case cases[] = {
        { "cut inside a block", kHeader + quadBlock() + "-Shape\n-vert 0 0 0\n-vert 1", TextSceneProblem::Truncated,
            2 },
        { "a word for a number", kHeader + quadBlock("-shad smooth\n") + quadBlock(), TextSceneProblem::Truncated, 1 },
        { "a corner naming no vertex", kHeader + quadBlock("-hole 3 0 0 0 0 1 1 0 0 9 2 0 0\n"),
            TextSceneProblem::BadIndex, 1 },
        { "displacement of no object", kHeader + "-Disp 4\n-disl 1 0\n-endDisp\n" + quadBlock(),
            TextSceneProblem::BadIndex, 1 },
        { "a level past the setting", kHeader + quadBlock() + "-Disp 0\n-disl 9 1 0 1 1 1\n-endDisp\n",
            TextSceneProblem::LevelTooDeep, 1 },
        { "an instance of nothing", kHeader + "-Inst\n-snum 0\n-endInst\n" + quadBlock(), TextSceneProblem::BadIndex,
            1 },
        { "an instance cut after its source", kHeader + quadBlock() + "-Inst\n-snum 0\n", TextSceneProblem::Truncated,
            2 },
        { "unknown words", kHeader + "-Cube 3 \"x\" -endCube\n" + quadBlock("-sparkle 7\n"), TextSceneProblem::None,
            1 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(load(c.text), c.problem) << c.what;
        EXPECT_EQ(objects().allShapesList().count, c.objects) << c.what;
        // Subdividing walks the links between vertices, edges and faces, so a shape left half
        // joined by the damage would show here.
        for (Shape* shape : objects().allShapesList())
            shape->setLevel(2);
        emptyScene(objects());
    }
}

TEST_F(SceneFileText, MaterialsNamedDefaultStandForTheDefaultMaterialAndFacesKeepTheCurrentOne)
{
    // The default material is "Material0" until the start applies its
    // stored values and names it "Default": files hold either name.
    const std::string materials = "-Mat\n-name \"Default\"\n-endMat\n-Mat\n-name \"Wood\"\n-endMat\n"
                                  "-Mat\n-name \"Material0\"\n-endMat\n";
    // "-setmat" counts the materials as the file lists them, including the two that stand for the
    // default: 0 is Default, 1 is Wood, 2 is Material0. Were the numbers taken from the scene's
    // own list, which holds Wood alone, 0 would give Wood.
    EXPECT_EQ(load(kHeader + materials + quadBlock("-setmat 1\n-face 3 0 0 0 0 1 1 0 0 2 2 0 0\n")
                  + quadBlock("-setmat 0\n-face 3 0 0 0 0 1 1 0 0 2 2 0 0\n")),
        TextSceneProblem::None);
    ASSERT_EQ(objects().materials().count, 1);
    const Material* wood = objects().materials()[0];
    EXPECT_STREQ(wood->name.c_str(), "Wood");
    const Shape& first = *objects().allShapesList()[0];
    const Shape& second = *objects().allShapesList()[1];
    // This face stands before the block's "-setmat 1", and no material had been set until then.
    EXPECT_EQ(first.faces[0]->material, defaultMaterial());
    EXPECT_EQ(first.faces[1]->material, wood);
    EXPECT_EQ(second.faces[0]->material, wood) << "the material set in the block before";
    EXPECT_EQ(second.faces[1]->material, defaultMaterial());
}

TEST_F(SceneFileText, ANewerVersionWarnsAndPartialMarksKeepTheBaseMeshShown)
{
    // A newer version number is no reason to refuse the file: the user is told in a message, and
    // the reader reports no problem.
    EXPECT_EQ(load("-Version 2.0\n"), TextSceneProblem::None);
    ASSERT_FALSE(scene.window.questions.empty());
    EXPECT_EQ(
        scene.window.questions.back(), "This file was created in a newer version of Vanto and may not load properly.");
    EXPECT_EQ(objects().allShapesList().count, 0);

    // Both blocks ask for level 2, and just the first also marks a face, so the difference between
    // the two shapes comes from "-psubf" alone.
    EXPECT_EQ(load(kHeader + quadBlock("-subl 2\n-psubf 1 0\n") + quadBlock("-subl 2\n")), TextSceneProblem::None);
    ASSERT_EQ(objects().allShapesList().count, 2);
    const Shape& marked = *objects().allShapesList()[0];
    // The level asked for is not shown when faces are marked: the shape stays at its base mesh,
    // with the mark kept on face 0.
    EXPECT_EQ(marked.currentLevel(), 0);
    EXPECT_TRUE(marked.faces[0]->hasFlag(kRefineMark));
    EXPECT_EQ(objects().allShapesList()[1]->currentLevel(), 2);
}
