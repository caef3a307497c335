// UV proxies in the binary scene file: the TEXP chunk with its face pairs
// and pins, proxies saved only with their source, and damaged TEXP chunks.
#include "formats/SceneFileBinary.h"

#include "scene/TextureProxy.h"
#include "scenecore/FileDispatch.h"
#include "scenecore/SceneFiles.h"
#include "support/SceneFileFixtures.h"
#include "support/SceneFixture.h"
#include "support/UvFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace scene_file_fixtures;

namespace {

// Saves small scenes holding a cube and its UV proxy, reads them back through temporary files, and
// compares meshes, chunks and problem codes. The fixture's save and load both return their result
// to the test, bytes from one and a problem code from the other, so a test can inspect or replace
// the bytes in between. Both work on the one scene the fixture owns, and loading adds to that
// scene, so object counts depend on what was there before. The damage cases skip saving and build
// their bytes by hand.
class SceneFileTexp : public ::testing::Test {
protected:
    // The body runs before the scene member is destroyed, so the shapes are removed while their
    // manager still exists.
    ~SceneFileTexp() override { emptyScene(objects()); }

    SceneObjectManager& objects() { return scene.controller->objectManager(); }
    const ManagerTable& managers() { return scene.controller->managerTable(); }

    // Each call writes the same file name again, so only the returned bytes keep an earlier save.
    std::string save(bool selectedOnly = false)
    {
        const std::string path = scene.documents.file("proxy.vnb");
        EXPECT_EQ(exportFile(path.c_str(), managers(), selectedOnly), ExportProblem::None);
        return readWholeFile(path);
    }

    BinarySceneProblem load(const std::string& bytes)
    {
        const std::string path = scene.documents.file("loaded.vnb");
        writeWholeFile(path, bytes);
        // Starts from a failure value, so a reader that never set the problem could not pass for
        // one that reported None.
        BinarySceneProblem problem = BinarySceneProblem::CannotOpen;
        // Reading must succeed even for damaged proxies: the damage shows in the returned problem,
        // not in the call's result.
        EXPECT_TRUE(readBinaryScene(path.c_str(), managers(), &problem));
        return problem;
    }

    // A cube cut along two seams meeting at a corner, and its proxy with two
    // pins, both in the scene.
    TextureProxy* addCubeAndProxy()
    {
        Shape* cube = uv_fixtures::makeShape([](InnerShape& mesh) { mesh_fixtures::buildCube(mesh); });
        cube->name = "Cube";
        cube->edges[3]->setFlag(kSeam);
        // Takes the first other edge that ends at edge 3's second vertex, so the two seams form a
        // path with one inner corner.
        for (Edge* edge : cube->edges)
            if (edge != cube->edges[3] && edge->hasVertex(cube->edges[3]->vertex2) && !edge->hasFlag(kSeam)) {
                edge->setFlag(kSeam);
                break;
            }
        // The cube goes in before its proxy; the chunk test relies on it being object 0 and
        // written first.
        objects().addShape(cube);
        TextureProxy* proxy = ObjectPool<TextureProxy>::create(cube, kUvKeep, Array<Face*>());
        proxy->vertices[1]->setFlag(kPinned);
        proxy->vertices[6]->setFlag(kPinned);
        objects().addShape(proxy);
        return proxy;
    }

    SceneFixture scene;
};

// A TEXP chunk over the unit quad of appendQuadShape, with extra sub-chunks.
template <class Extra> void appendQuadProxy(FileBuilder& file, Extra extra)
{
    file.begin("TEXP");
    // Proxy positions are x = 10 * (u - 0.5) and z = 10 * (0.5 - v), with y zero, so these four
    // corners are the UVs (0,0), (1,0), (1,1) and (0,1).
    file.begin("VRTS").reals({ -5, 0, 5, 5, 0, 5, 5, 0, -5, -5, 0, -5 }).end();
    file.chunk("FACS", { 4, 0, 1, 2, 3 });
    extra(file);
    file.end();
}

// Element by element, positions to the precision the file's layout of UVs keeps.
void expectSameProxyMesh(const TextureProxy& loaded, const TextureProxy& saved)
{
    // A failed assertion leaves only this helper, not the calling test, but it keeps the loops
    // below from indexing past the shorter mesh.
    ASSERT_EQ(loaded.vertices.count, saved.vertices.count);
    ASSERT_EQ(loaded.edges.count, saved.edges.count);
    ASSERT_EQ(loaded.faces.count, saved.faces.count);
    for (int i = 0; i < saved.vertices.count; ++i) {
        EXPECT_NEAR(loaded.vertices[i]->x, saved.vertices[i]->x, 1e-6f);
        EXPECT_NEAR(loaded.vertices[i]->y, saved.vertices[i]->y, 1e-6f);
        EXPECT_NEAR(loaded.vertices[i]->z, saved.vertices[i]->z, 1e-6f);
        EXPECT_EQ(loaded.vertices[i]->hasFlag(kPinned), saved.vertices[i]->hasFlag(kPinned));
    }
    for (int i = 0; i < saved.edges.count; ++i) {
        // Ends are compared by index, so the caller must have renumbered both meshes first.
        EXPECT_EQ(loaded.edges[i]->vertex1->index, saved.edges[i]->vertex1->index);
        EXPECT_EQ(loaded.edges[i]->vertex2->index, saved.edges[i]->vertex2->index);
        EXPECT_EQ(loaded.edges[i]->hasFlag(kSeam), saved.edges[i]->hasFlag(kSeam));
        // An edge on an open cut has fewer faces than an inner one, so this catches a seam that
        // was welded shut on reading.
        EXPECT_EQ(loaded.edges[i]->faces.count, saved.edges[i]->faces.count);
    }
    for (int f = 0; f < saved.faces.count; ++f)
        for (int c = 0; c < saved.faces[f]->corners.count; ++c)
            EXPECT_EQ(loaded.faces[f]->corners[c].vertex->index, saved.faces[f]->corners[c].vertex->index);
}

} // namespace

TEST_F(SceneFileTexp, AProxyWithSeamsAndPinsComesBackAsItWas)
{
    TextureProxy* saved = addCubeAndProxy();
    // A cube has 12 edges, and each of the two seam edges is doubled by the cut: 12 + 2 = 14.
    EXPECT_EQ(saved->edges.count, 14);
    // Reading adds to the scene, so the saved proxy stays to compare with.
    EXPECT_EQ(load(save()), BinarySceneProblem::None);

    // Index 0 is the saved object and index 1 the loaded one, in both lists.
    ASSERT_EQ(objects().uvProxies().count, 2);
    ASSERT_EQ(objects().shapes3D().count, 2);
    TextureProxy& loaded = *static_cast<TextureProxy*>(objects().uvProxies()[1]);
    Shape& cube = *objects().shapes3D()[1];
    EXPECT_EQ(loaded.shapeKind(), TextureProxy::kKind);
    // The source must be the cube from the same file, although an identical cube already stands
    // first in the scene.
    EXPECT_EQ(loaded.source, &cube);
    EXPECT_EQ(loaded.name, String("Cube UV Proxy"));
    loaded.renumberElements();
    saved->renumberElements();
    expectSameProxyMesh(loaded, *saved);
    ASSERT_EQ(loaded.facePairs.count, 6);
    for (int f = 0; f < 6; ++f) {
        const TextureProxy::FacePair& pair = loaded.facePairs[f];
        EXPECT_EQ(pair.proxy, loaded.faces[f]);
        EXPECT_EQ(pair.source, cube.faces[f]);
        for (int c = 0; c < 4; ++c) {
            // Loaded vertices stand for their source vertices again, and
            // the source's corners hold the proxy's positions.
            const Vertex* vertex = pair.proxy->corners[c].vertex;
            // The kind is checked before the cast to ProxyVertex below relies on it.
            ASSERT_EQ(vertex->vertexKind(), 1);
            EXPECT_EQ(static_cast<const ProxyVertex*>(vertex)->source, pair.source->corners[c].vertex);
            // Exact equality holds here, unlike in the mesh comparison, because both sides come
            // from the same load.
            EXPECT_EQ(pair.source->corners[c].u, vertex->x);
            EXPECT_EQ(pair.source->corners[c].v, vertex->y);
        }
    }
    EXPECT_TRUE(cube.edges[3]->hasFlag(kSeam));

    // Selections pass through the loaded proxy.
    loaded.vertices[2]->setFlag(kSelected);
    loaded.copyVertexSelectionToSource();
    EXPECT_TRUE(static_cast<ProxyVertex*>(loaded.vertices[2])->source->isSelected());
}

TEST_F(SceneFileTexp, TexpStoresUvsAsProxyPositionsWithPairsAndPins)
{
    TextureProxy* proxy = addCubeAndProxy();
    // Gives vertex 0 a known UV: u = 0.25 becomes x = -2.5, and v = 0.75 becomes z = -2.5 in the
    // file.
    proxy->vertices[0]->setCoordinates(0.25f, 0.75f, 0);
    const std::string bytes = save();
    const std::vector<Chunk> top = chunksIn(bytes, 0, bytes.size());
    // One leading chunk, then the cube, then the proxy.
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[1].tag, "SHAP");
    ASSERT_EQ(top[2].tag, "TEXP");
    std::vector<std::string> tags;
    for (const Chunk& sub : chunksIn(bytes, top[2])) {
        tags.push_back(sub.tag);
        if (sub.tag == "VRTS") {
            float first[3];
            memcpy(first, &bytes[sub.payload], sizeof first);
            EXPECT_EQ(first[0], -2.5f);
            EXPECT_EQ(first[1], 0);
            EXPECT_EQ(first[2], -2.5f);
        } else if (sub.tag == "TEXF") {
            const std::vector<int32_t> values = intsOf(bytes, sub);
            // One source number and two face numbers for each of six pairs: 1 + 6 * 2 = 13.
            ASSERT_EQ(values.size(), 13u);
            EXPECT_EQ(values[0], 0); // the cube's object number
            for (int f = 0; f < 6; ++f) {
                EXPECT_EQ(values[1 + 2 * f], f);
                EXPECT_EQ(values[2 + 2 * f], f);
            }
        } else if (sub.tag == "PINV") {
            EXPECT_EQ(intsOf(bytes, sub), (std::vector<int32_t> { 1, 6 }));
        }
    }
    const std::vector<std::string> expected = { "DINF", "PINF", "AXIS", "SNAM", "MIRP", "IMRP", "VRTS", "VMIR", "EDGS",
        "ECRS", "TXSM", "FACS", "FAHS", "FMIR", "FAMA", "TEXF", "PINV" };
    // The checks in the loop run only for sub-chunks that are present, so this comparison is what
    // proves that none is absent. It also fixes their order, and a new sub-chunk in the writer
    // must be added to the list.
    EXPECT_EQ(tags, expected);
}

TEST_F(SceneFileTexp, AProxyIsSavedOnlyWithItsSource)
{
    TextureProxy* proxy = addCubeAndProxy();
    std::string bytes = save(true);
    // With the cube unselected only the leading chunk remains, so the proxy was left out too.
    EXPECT_EQ(chunksIn(bytes, 0, bytes.size()).size(), 1u);

    // Only the source's flag changes, and that brings both the cube and the proxy into the file.
    proxy->source->setFlag(kSelected);
    bytes = save(true);
    EXPECT_EQ(chunksIn(bytes, 0, bytes.size()).size(), 3u);
}

TEST_F(SceneFileTexp, DamagedProxyChunksGiveNoProxyOrASmallerOne)
{
    struct Case {
        const char* name;
        std::function<void(FileBuilder&)> extra;
        // The counts expected after loading; pairs and pins are compared only where a proxy is
        // expected.
        int proxies;
        int pairs;
        int pins;
        BinarySceneProblem problem;
    };
    const Case cases[] = {
        { "no TEXF", [](FileBuilder& f) { f.chunk("PINV", { 0 }); }, 0, 0, 0, BinarySceneProblem::BadIndex },
        { "source names no shape",
            [](FileBuilder& f) {
                // The quad is object 0 and the only shape ahead of the proxy, so 1 names no usable
                // source.
                f.chunk("TEXF", { 1, 0, 0 });
            },
            0, 0, 0, BinarySceneProblem::BadIndex },
        { "negative source",
            [](FileBuilder& f) {
                f.chunk("TEXF", { -1, 0, 0 });
            },
            0, 0, 0, BinarySceneProblem::BadIndex },
        { "pairs out of range",
            [](FileBuilder& f) {
                // After source 0 come the pairs (0,0), (1,0), (0,5) and (-3,0). Both meshes have a
                // single face, so only the first pair survives, and the proxy is kept with it.
                f.chunk("TEXF", { 0, 0, 0, 1, 0, 0, 5, -3, 0 });
            },
            1, 1, 0, BinarySceneProblem::BadIndex },
        { "pins out of range",
            [](FileBuilder& f) {
                // The proxy has vertices 0 to 3, so pin 2 is kept while 4 and -1 are dropped.
                f.chunk("TEXF", { 0, 0, 0 }).chunk("PINV", { 2, 4, -1 });
            },
            1, 1, 1, BinarySceneProblem::BadIndex },
        { "displacement in a proxy",
            [](FileBuilder& f) {
                f.chunk("TEXF", { 0, 0, 0 });
                // Displacement in a proxy is passed over without being reported as a problem; the
                // level check below confirms that the proxy stays at level 0.
                f.begin("DISP").begin("DISL").ints({ 1, 0 }).reals({ 1, 1, 1 }).end().end();
            },
            1, 1, 0, BinarySceneProblem::None },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileBuilder file;
        file.chunk("HEAD", { 1 });
        // The quad must come before the proxy, whose TEXF refers to it by number.
        appendQuadShape(file, [](FileBuilder&) {});
        appendQuadProxy(file, c.extra);
        EXPECT_EQ(load(file.bytes), c.problem);
        ASSERT_EQ(objects().uvProxies().count, c.proxies);
        EXPECT_EQ(objects().shapes3D().count, 1);
        if (c.proxies) {
            const TextureProxy& proxy = *static_cast<TextureProxy*>(objects().uvProxies()[0]);
            EXPECT_EQ(proxy.facePairs.count, c.pairs);
            int pins = 0;
            for (const Vertex* vertex : proxy.vertices)
                pins += vertex->hasFlag(kPinned) ? 1 : 0;
            EXPECT_EQ(pins, c.pins);
            EXPECT_EQ(proxy.topLevel(), 0);
            // The source's corner takes its UV from the proxy: x = 5 gives u = 5 / 10 + 0.5 = 1.
            EXPECT_EQ(objects().shapes3D()[0]->faces[0]->corners[2].u, 1.0f);
        }
        // Loading adds to the scene, so without this the next case would count this one's objects
        // as well.
        emptyScene(objects());
    }
}

// The scene the damaged-file test mutates: a cube and an unwrapped open
// box with seams and pins, each with its proxy.
TEST_F(SceneFileTexp, TheProxyCorpusLoadsWhole)
{
    // Without the variable the path is relative, so the test must then run from the folder that
    // holds tests/data.
    const char* data = std::getenv("VANTO_TEST_DATA");
    const std::string bytes = readWholeFile(std::string(data ? data : "tests/data") + "/scenes/proxy.vnb");
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(load(bytes), BinarySceneProblem::None);
    ASSERT_EQ(objects().uvProxies().count, 2);
    for (const Shape* shape : objects().uvProxies()) {
        const TextureProxy& proxy = *static_cast<const TextureProxy*>(shape);
        EXPECT_NE(proxy.source, nullptr);
        // A dropped pair would leave fewer pairs than faces, so equality shows that every proxy
        // face still has its partner.
        EXPECT_EQ(proxy.facePairs.count, proxy.faces.count);
    }
}
