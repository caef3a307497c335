// Export Scene to RIB reached as a user reaches it: an object with creased
// edges shown subdivided goes out as the subdivision mesh it shows, creases
// included, also after the scene was saved and opened again.
#include "SceneFilesByMenu.h"

#include "core/Edge.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

class RibExportMenu : public SceneFilesByMenu {
protected:
    // A torus whose outermost ring of edges is creased, through the
    // selection and the crease command.
    Shape* creasedTorus()
    {
        controller().runCommand(commandNumber(Command::Torus), String(), 0, 0, 0);
        if (shapes().count != 1)
            return nullptr;
        Shape* torus = shapes()[0];
        float outermost = 0;
        for (const Vertex* vertex : torus->vertices)
            outermost = std::max(outermost, vertex->x * vertex->x + vertex->z * vertex->z);
        Array<Geometry*> rim;
        for (Edge* edge : torus->edges)
            if (isOutermost(*edge->vertex1, outermost) && isOutermost(*edge->vertex2, outermost))
                rim.append(edge);
        SceneSelectionManager& selection = controller().selectionManager();
        selection.setSelectionMode(kEdgeMode);
        selection.clearSelection();
        selection.selectElements(rim);
        controller().runCommand(commandNumber(Command::CreaseEdges), String(), 0, 0, 0);
        return rim.isEmpty() ? nullptr : torus;
    }
    static bool isOutermost(const Vertex& vertex, float outermost)
    {
        return vertex.x * vertex.x + vertex.z * vertex.z > outermost * 0.999f;
    }
    std::string exportedRib(const std::string& name)
    {
        FileDialogScript answer(path(name));
        answer.chooseType(QStringLiteral("Rib File"));
        answer.arm();
        // What the type cannot keep of the scene is left out: the box that
        // names it is answered Yes.
        ModalScript writeWithout(QStringLiteral("Yes"));
        writeWithout.armAfter([&answer] { return answer.answered(); });
        if (!menus.choose(Command::ExportScene) || !answer.answered())
            return std::string();
        std::ifstream in(documents.file(name));
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

} // namespace

TEST_F(RibExportMenu, ExportSceneWritesTheLevelTheObjectShowsWithItsCreasesAlsoAfterAReopen)
{
    Shape* torus = creasedTorus();
    ASSERT_NE(torus, nullptr);
    key(Qt::Key_PageUp);
    key(Qt::Key_PageUp);
    ASSERT_EQ(torus->currentLevel(), 2);
    const std::string shown = exportedRib("shown.rib");
    EXPECT_NE(shown.find("SubdivisionMesh \"catmull-clark\""), std::string::npos);
    EXPECT_NE(shown.find("\"crease\""), std::string::npos);
    EXPECT_EQ(shown.find("PointsPolygons"), std::string::npos);

    ASSERT_TRUE(chooseWithFile(Command::SaveSceneAs, "torus.vnb"));
    ASSERT_TRUE(menus.choose(Command::NewScene));
    ASSERT_TRUE(chooseWithFile(Command::OpenScene, "torus.vnb"));
    ASSERT_EQ(shapes().count, 1);
    ASSERT_EQ(shapes()[0]->currentLevel(), 2);
    // The objects as they were, whatever view the new scene set up.
    auto objectsOf
        = [](const std::string& rib) { return rib.substr(std::min(rib.find("AttributeBegin"), rib.size())); };
    EXPECT_EQ(objectsOf(exportedRib("reopened.rib")), objectsOf(shown));
}
