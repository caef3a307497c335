/*
 * Exports small scenes as STL text and checks its first and last lines, its facet count and the
 * span of its coordinates. The helpers pick facets and corners out of the text line by line. An
 * open mesh must be refused with the target file untouched, while an empty selection still gives a
 * solid without facets.
 */
#include "formats/StlFormat.h"

#include "support/ExportFixtures.h"
#include "support/FileSizeLimit.h"
#include "support/MeshFixtures.h"

#include <set>
#include <sstream>

using namespace export_fixtures;
using obj_fixtures::linesOf;

namespace {

using StlExport = ExportScene;

// The coordinates of every "vertex" line.
std::vector<Point3D> vertexLines(const std::string& text)
{
    std::vector<Point3D> points;
    for (const std::string& line : linesOf(text)) {
        std::istringstream in(line);
        std::string keyword;
        Point3D at;
        // The stream skips the indentation, and a line with fewer than three numbers adds no
        // point, so it shows up as a wrong count.
        if (in >> keyword && keyword == "vertex" && in >> at.x >> at.y >> at.z)
            points.push_back(at);
    }
    return points;
}

size_t facetCount(const std::string& text)
{
    size_t count = 0;
    for (const std::string& line : linesOf(text))
        count += line.rfind("\tfacet normal ", 0) == 0;
    return count;
}

} // namespace

TEST_F(StlExport, AHalfUnitCubeLandsWithItsCornersOnZeroAndOneInTwelveFacets)
{
    addHalfUnitCube();
    const std::string text = exported("cube.stl");
    EXPECT_EQ(text.substr(0, 6), "solid\n");
    // Nine characters are the newline and the eight letters of endsolid, so nothing may follow the
    // last line.
    EXPECT_EQ(text.substr(text.size() - 9), "\nendsolid");
    EXPECT_EQ(facetCount(text), 12u);
    const std::vector<Point3D> points = vertexLines(text);
    ASSERT_EQ(points.size(), 36u);
    std::set<float> coordinates;
    for (const Point3D& at : points)
        coordinates.insert({ at.x, at.y, at.z });
    EXPECT_EQ(coordinates, (std::set<float> { 0.0f, 1.0f }));
}

TEST_F(StlExport, TheScaleFactorScalesBeforeTheMove)
{
    addHalfUnitCube();
    *scene.controller->applicationManager().preferences().prefFloatAddress(
        SettingsGroup::StlOptions, "Export Scale Factor")
        = 3;
    std::set<float> coordinates;
    for (const Point3D& at : vertexLines(exported("scaled.stl")))
        coordinates.insert({ at.x, at.y, at.z });
    // The unit edge grows to 3 and still starts at zero; a move measured on an unscaled corner
    // away from zero would miss it.
    EXPECT_EQ(coordinates, (std::set<float> { 0.0f, 3.0f }));
}

TEST_F(StlExport, AnOpenQuadIsRefusedWithItsReasonAndTheTargetStays)
{
    Shape* quad = ObjectPool<Shape>::create();
    for (const Point3D& corner : { Point3D(0, 0, 0), Point3D(1, 0, 0), Point3D(1, 1, 0), Point3D(0, 1, 0) })
        mesh_fixtures::addVertex(*quad, corner.x, corner.y, corner.z);
    mesh_fixtures::addFace(*quad, { 0, 1, 2, 3 });
    // Each side of the lone quad borders one face only, so the surface is not closed.
    quad->buildEdgesFromFaces();
    objects().addShape(quad);
    const std::string target = scene.documents.file("quad.stl");
    writeWholeFile(target, "previous solid");

    String reason;
    EXPECT_EQ(exportFile(target.c_str(), managers(), false, &reason), ExportProblem::CannotWrite);
    EXPECT_EQ(readWholeFile(target), "previous solid");
    EXPECT_STREQ(reason.c_str(), kStlNotClosedText);
}

TEST_F(StlExport, NothingSelectedGivesAnEmptySolid)
{
    scene.addCube();
    EXPECT_EQ(exported("none.stl", true), "solid\nendsolid");
}
