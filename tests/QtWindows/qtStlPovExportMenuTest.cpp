// STL and POV-Ray files written as a user writes them: File > Export
// Scene..., the file type picked in the dialog.
#include "FileDialogScript.h"
#include "MenuUser.h"
#include "ModalScript.h"
#include "ShippedWindowTest.h"

#include "core/Point3D.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

class StlPovExportMenu : public ShippedWindowTest {
protected:
    void TearDown() override { user.closeAll(); }

    // Exports through the menu to the file name with the dialog's type;
    // answers the file's text.
    std::string exportedThroughMenu(const std::string& name, const QString& type)
    {
        FileDialogScript answer(QString::fromStdString(documents.file(name)));
        answer.chooseType(type);
        answer.arm();
        // What the type cannot keep of the scene is left out: the box that
        // names it is answered Yes.
        ModalScript writeWithout(QStringLiteral("Yes"));
        writeWithout.armAfter([&answer] { return answer.answered(); });
        EXPECT_TRUE(user.choose(Command::ExportScene));
        EXPECT_TRUE(answer.answered());
        EXPECT_EQ(answer.title(), QStringLiteral("Export Scene"));
        std::ifstream in(documents.file(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    MenuUser user { window };
};

struct Facet {
    Point3D normal;
    Point3D corners[3];
};

// Each "facet normal" with the three "vertex" lines of its loop.
std::vector<Facet> facetsOf(const std::string& stl)
{
    std::vector<Facet> facets;
    std::istringstream in(stl);
    std::string word;
    int corner = 0;
    while (in >> word) {
        if (word == "normal") {
            facets.emplace_back();
            in >> facets.back().normal.x >> facets.back().normal.y >> facets.back().normal.z;
            corner = 0;
        } else if (word == "vertex" && !facets.empty() && corner < 3) {
            Point3D& at = facets.back().corners[corner++];
            in >> at.x >> at.y >> at.z;
        }
    }
    return facets;
}

} // namespace

TEST_F(StlPovExportMenu, ExportSceneWritesTheCubeAsStlAndAsPovray)
{
    controller().runCommand(commandNumber(Command::Cube), String(), 0, 0, 0);
    ASSERT_EQ(shapes().count, 1);

    const std::string stl = exportedThroughMenu("box.stl", "Stl File");
    EXPECT_EQ(stl.rfind("solid\n", 0), 0u);
    EXPECT_EQ(stl.substr(stl.size() - 8), "endsolid");
    // Two triangles a side, each facing out along its side's axis, its
    // corners wound about that normal.
    const std::vector<Facet> facets = facetsOf(stl);
    ASSERT_EQ(facets.size(), 12u);
    Point3D centre(0, 0, 0);
    for (const Facet& facet : facets)
        for (const Point3D& corner : facet.corners)
            centre = centre.plus(corner.scaled(1.0f / 36));
    std::map<std::tuple<int, int, int>, int> sides;
    for (const Facet& facet : facets) {
        const Point3D wound
            = facet.corners[1].minus(facet.corners[0]).cross(facet.corners[2].minus(facet.corners[0])).normalized();
        EXPECT_NEAR(wound.distanceTo(facet.normal), 0, 1e-5f);
        const Point3D middle = facet.corners[0].plus(facet.corners[1]).plus(facet.corners[2]).scaled(1.0f / 3);
        EXPECT_GT(facet.normal.dot(middle.minus(centre)), 0) << "faces out";
        ++sides[{
            int(std::lround(facet.normal.x)), int(std::lround(facet.normal.y)), int(std::lround(facet.normal.z)) }];
    }
    const std::map<std::tuple<int, int, int>, int> axisSides { { { 1, 0, 0 }, 2 }, { { -1, 0, 0 }, 2 },
        { { 0, 1, 0 }, 2 }, { { 0, -1, 0 }, 2 }, { { 0, 0, 1 }, 2 }, { { 0, 0, -1 }, 2 } };
    EXPECT_EQ(sides, axisSides);

    const std::string pov = exportedThroughMenu("box.pov", "Pov File");
    EXPECT_NE(pov.find("global_settings {"), std::string::npos);
    EXPECT_NE(pov.find("mesh2 {"), std::string::npos);
    EXPECT_NE(pov.find("#declare Default ="), std::string::npos) << "the start names the default material";
}
