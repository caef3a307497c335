/*
 * Exports scenes to RIB text and checks the lines that carry meshes, creases, materials and
 * lights. The fixture picks lines by how they start and then splits their bracketed lists into
 * words, so the tests rely on each statement standing on one line. A cube at level zero is
 * expected as plain triangles and one shown at level one as its cage with crease tags, while the
 * subdivision option writes the level's own faces. Several tests change the scene and export again
 * under a new name to compare results.
 */
#include "formats/RibFormat.h"

#include "scene/Light.h"
#include "scene/Material.h"
#include "support/TextExchangeFixtures.h"

using namespace text_exchange_fixtures;
using obj_fixtures::linesOf;

namespace {

class RibExport : public TextExchangeScene {
protected:
    // Returns a reference to the setting itself, so a test changes it by assigning to the call; it
    // must do so before exporting.
    bool& ribFlag(const char* name) { return flag(SettingsGroup::RibOptions, name); }

    // The lines starting with the text.
    std::vector<std::string> linesStarting(const std::string& text, const std::string& start)
    {
        std::vector<std::string> found;
        for (const std::string& line : linesOf(text))
            if (line.compare(0, start.size(), start) == 0)
                found.push_back(line);
        return found;
    }

    // The words of the bracketed list number index (from 0) of the line.
    static std::vector<std::string> list(const std::string& line, int index)
    {
        // Steps from one opening bracket to the next, so index 1 is the second list on the line. A
        // line with too few lists gives an empty result, which a size check then reports.
        size_t open = line.find('[');
        for (int i = 0; i < index && open != std::string::npos; ++i)
            open = line.find('[', open + 1);
        if (open == std::string::npos)
            return {};
        return wordsOf(line.substr(open + 1, line.find(']', open) - open - 1));
    }

    // The number of points of the "P" list of the line.
    static size_t points(const std::string& line) { return list(line, 0).size() / 3; }
};

} // namespace

TEST_F(RibExport, AFlatCubeAtLevelZeroIsTwelveTrianglesOverItsEightPoints)
{
    scene.addCube();
    const std::string text = exported("cube.rib");
    EXPECT_EQ(linesStarting(text, "Color [").size(), 1u);
    EXPECT_EQ(linesStarting(text, "Surface \"").size(), 1u);
    EXPECT_EQ(linesStarting(text, "ShadingInterpolation "),
        std::vector<std::string> { "ShadingInterpolation \"constant\"" });
    const std::vector<std::string> polygons = linesStarting(text, "PointsPolygons [");
    ASSERT_EQ(polygons.size(), 1u);
    // The first list holds the corner count of each polygon and the second all their point indices
    // in a row: 12 threes and 36 indices. The points themselves are shared, so only 8 are written.
    EXPECT_EQ(list(polygons[0], 0), std::vector<std::string>(12, "3"));
    EXPECT_EQ(list(polygons[0], 1).size(), 36u);
    const std::vector<std::string> positions = linesStarting(text, "\"P\" [");
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(points(positions[0]), 8u);
    EXPECT_TRUE(linesStarting(text, "\"N\" [").empty());
    EXPECT_EQ(text.substr(text.size() - 9), "WorldEnd\n");
}

TEST_F(RibExport, ACubeShownAtLevelOneIsItsCageWithTheCreasesItHolds)
{
    Shape* cube = scene.addCube();
    cube->setLevel(1);
    std::string text = exported("cage.rib");
    // The renderer does the subdividing, so the unsubdivided cage is written: 6 faces of 4
    // corners, 24 indices in all.
    std::vector<std::string> cage = linesStarting(text, "SubdivisionMesh \"catmull-clark\" [");
    ASSERT_EQ(cage.size(), 1u);
    EXPECT_EQ(list(cage[0], 0), std::vector<std::string>(6, "4"));
    EXPECT_EQ(list(cage[0], 1).size(), 24u);
    EXPECT_EQ(linesStarting(text, "ShadingInterpolation "), std::vector<std::string> { "ShadingInterpolation \"smooth\"" });
    EXPECT_EQ(linesStarting(text, "[\"interpolateboundary\""),
        std::vector<std::string> { "[\"interpolateboundary\" ] [0 0 ] [] []" });

    cube->edges[0]->setFlag(kCrease);
    cube->edges[5]->setFlag(kCrease);
    text = exported("creased.rib");
    const std::vector<std::string> tags = linesStarting(text, "[\"interpolateboundary\"");
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(occurrences(tags[0], "\"crease\" "), 2u);
    // Each tag has a pair here: how many integers and how many floats it takes from the lists that
    // follow. The boundary tag takes 0 and 0; each crease takes 2 point indices and 1 sharpness.
    // Two creases therefore need 4 integers and 2 floats, both floats being 10.
    EXPECT_EQ(list(tags[0], 1), (std::vector<std::string> { "0", "0", "2", "1", "2", "1" }));
    EXPECT_EQ(list(tags[0], 2).size(), 4u);
    EXPECT_EQ(list(tags[0], 3), (std::vector<std::string> { "10", "10" }));
}

// A block's points stop at the highest one its faces use; a crease past
// them would name points the block does not hold.
TEST_F(RibExport, EachMaterialBlockWritesOnlyTheCreasesWithinItsPoints)
{
    Shape* cube = scene.addCube();
    cube->setLevel(1);
    Material* red = new Material(1, 0, 0, 1);
    red->name = "Red";
    objects().addMaterial(red, false);
    const int last = cube->vertices.count - 1;
    // Only the faces round the last vertex are red; the first block then
    // stops short of it unless its own faces reach it.
    int highestOfFirst = 0;
    // A cube's corner touches three faces, so the sides split evenly: three turn red and three
    // keep their material. The highest index among the latter tells where the first block's points
    // end.
    for (Face* face : cube->faces) {
        bool reaches = false;
        for (const FaceCorner& corner : face->corners)
            reaches |= corner.vertex == cube->vertices[last];
        if (reaches)
            face->material = red;
        else
            for (const FaceCorner& corner : face->corners)
                highestOfFirst = std::max(highestOfFirst, cube->vertices.indexOf(corner.vertex));
    }
    ASSERT_LT(highestOfFirst, last);
    // Creases the three edges that meet at the last vertex. Each has an end which the first block
    // does not hold.
    for (Edge* edge : cube->edges)
        if (edge->hasVertex(cube->vertices[last]))
            edge->setFlag(kCrease);
    const std::string text = exported("blocks.rib");
    const std::vector<std::string> tags = linesStarting(text, "[\"interpolateboundary\"");
    const std::vector<std::string> positions = linesStarting(text, "\"P\" [");
    ASSERT_EQ(tags.size(), 2u);
    ASSERT_EQ(positions.size(), 2u);
    // Every crease index must be below the number of points in the same block, so the tags and the
    // "P" lists are compared pair by pair.
    for (size_t block = 0; block < 2; ++block)
        for (const std::string& index : list(tags[block], 2))
            EXPECT_LT(size_t(std::stoi(index)), points(positions[block])) << "block " << block;
    // The red block reaches the last vertex and so keeps all three creases, one sharpness each.
    // Without this check, writing no creases at all would pass.
    EXPECT_EQ(list(tags[1], 3).size(), 3u);
}

TEST_F(RibExport, ALightWithoutFalloffShinesAsOneWithFalloffOne)
{
    ribFlag("Include Lights") = true;
    Light* light = ObjectPool<Light>::create(kPointLight, Point3D(1, 2, 3), nullptr);
    objects().addShape(light);
    // The same light is exported twice with only its falloff changed, and both must give intensity
    // 5; a falloff of 0 must not turn into an intensity of 0.
    for (float falloff : { 0.0f, 1.0f }) {
        light->linearAttenuation = falloff;
        const std::vector<std::string> lights = linesStarting(exported("light.rib"), "LightSource \"pointlight\" 2 ");
        ASSERT_EQ(lights.size(), 1u);
        EXPECT_NE(lights[0].find("\"intensity\" [5] "), std::string::npos) << lights[0];
    }
}

TEST_F(RibExport, ALevelAfterALocalEditWritesItsLiveFacesOnly)
{
    ribFlag("Export Subdivision Mesh") = true;
    // The level holds slots no longer in use after the edit, so counting slots would give more
    // faces and vertices than are live.
    const LevelView view = cubeWithDeadLevelSlots();
    const std::string text = exported("level.rib");
    const std::vector<std::string> polygons = linesStarting(text, "PointsPolygons [");
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(list(polygons[0], 0).size(), size_t(view.liveFaceCount()));
    int highest = 0;
    for (const std::string& index : list(polygons[0], 1))
        highest = std::max(highest, std::stoi(index));
    // With the highest index one below the live vertex count, and as many points written, the
    // indices fit the points without running past them. Indices taken straight from the slots
    // could exceed the shorter point list.
    EXPECT_EQ(highest + 1, view.liveVertexCount());
    EXPECT_EQ(points(linesStarting(text, "\"P\" [")[0]), size_t(view.liveVertexCount()));
}
