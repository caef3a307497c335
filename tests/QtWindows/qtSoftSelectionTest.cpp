// Soft selection and symmetry in the real main window: a clicked vertex of
// a grid dragged by the move manipulator takes its neighbours along by
// their weights once B is pressed, and its mirror partner once Alt+M is.
#include "ShippedBindings.h"

#include "core/CoreSettings.h"
#include "core/Vertex.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SelectionMode.h"
#include "support/PointExpect.h"
#include "tools/SceneToolManager.h"
#include "tools/TranslateManipulator.h"

#include <vector>

namespace {

class SoftSelectionInWindow : public ShippedBindings {
protected:
    void SetUp() override
    {
        ShippedBindings::SetUp();
        SceneApplicationManager& application = controller().applicationManager();
        for (const char* side : { "Width", "Depth" })
            *application.preferences().prefFloatAddress(SettingsGroup::Grid, side) = 4;
        for (const char* sections : { "Width Sections", "Depth Sections" })
            *application.preferences().prefIntAddress(SettingsGroup::Grid, sections) = 4;
        key(Qt::Key_G, Qt::ShiftModifier);
        ASSERT_EQ(shapes().count, 1);
        grid = shapes()[0];
        ASSERT_EQ(grid->vertices.count, 25);
        // The pointer picks the pane; the top view then shows X to the right.
        moveTo(QPoint(viewport().width() / 4, viewport().height() / 4), Qt::NoButton);
        controller().displayManager().setActiveViewCamera(kTopView);
        key(Qt::Key_1);
        ASSERT_EQ(mode(), kVertexMode);
        for (const Vertex* vertex : grid->vertices)
            start.push_back(Point3D(vertex->x, vertex->y, vertex->z));
    }

    Vertex* vertexAt(float x, float z)
    {
        for (Vertex* vertex : grid->vertices)
            if (vertex->distanceTo(Point3D(x, 0, z)) < 1e-4f)
                return vertex;
        return nullptr;
    }
    // Clicks the vertex as a user does; it becomes the one selected.
    void clickVertex(Vertex* vertex)
    {
        ASSERT_TRUE(vertex);
        click(widgetPoint(*vertex));
        const Array<Vertex*>& selected = controller().selectionManager().selectedVertices();
        ASSERT_GE(selected.count, 1);
        ASSERT_EQ(selected[0], vertex);
    }
    // The colour the controller draws now where the point shows.
    QColor shownAt(const Point3D& point)
    {
        const QPoint at = widgetPoint(point);
        viewport().makeCurrent();
        controller().paint();
        return viewport().grabFrameBuffer().pixelColor(at);
    }
    Point3D startOf(const Vertex* vertex) const { return start[grid->vertices.indexOf(const_cast<Vertex*>(vertex))]; }

    Shape* grid = nullptr;
    std::vector<Point3D> start;
};

TEST_F(SoftSelectionInWindow, BTakesTheNeighboursOfTheDraggedVertexAlongByTheirWeights)
{
    Vertex* clicked = vertexAt(-1, 0);
    clickVertex(clicked);
    // A diagonal neighbour, away from the manipulator's handles.
    const Vertex* diagonal = vertexAt(0, 1);
    const QColor plain = shownAt(*diagonal);
    key(Qt::Key_S);
    ASSERT_TRUE(controller().selectionManager().softSelection().enabled());
    const float radius
        = controller().applicationManager().preferences().prefFloat(SettingsGroup::SoftSelection, "Radius");
    ASSERT_GT(diagonal->weight, 0.05f);
    ASSERT_LT(diagonal->weight, 0.95f);
    const float* near = coreSettings().softSelectionNear;
    const float* far = coreSettings().softSelectionFar;
    const QColor soft = shownAt(*diagonal);
    EXPECT_NE(soft, plain) << "the weighted neighbour shows its weight";
    const float w = diagonal->weight;
    EXPECT_NEAR(soft.redF(), far[0] + w * (near[0] - far[0]), 0.02f);
    EXPECT_NEAR(soft.greenF(), far[1] + w * (near[1] - far[1]), 0.02f);
    EXPECT_NEAR(soft.blueF(), far[2] + w * (near[2] - far[2]), 0.02f);

    const float travel = dragXCone();
    ASSERT_GT(travel, 0.1f);
    EXPECT_POINT_NEAR(*clicked, startOf(clicked).plus(Point3D(travel, 0, 0)), 1e-4f);
    int partlyMoved = 0;
    for (const Vertex* vertex : grid->vertices) {
        const Point3D was = startOf(vertex);
        const bool inReach = was.distanceTo(startOf(clicked)) < radius - 0.01f;
        const float expected = inReach ? vertex->weight * travel : 0;
        EXPECT_NEAR(vertex->x - was.x, expected, 1e-4f) << "vertex at " << was.x << ", " << was.z;
        EXPECT_NEAR(vertex->z, was.z, 1e-5f);
        if (inReach && vertex->weight > 0.05f && vertex->weight < 0.95f)
            ++partlyMoved;
    }
    EXPECT_GE(partlyMoved, 4) << "the neighbours went part of the way";

    key(Qt::Key_Z, Qt::ControlModifier);
    for (const Vertex* vertex : grid->vertices)
        EXPECT_POINT_NEAR(*vertex, startOf(vertex), 1e-5f);
}

TEST_F(SoftSelectionInWindow, AltMMakesTheDragOfAVertexMoveItsMirrorPartnerTheOtherWay)
{
    key(Qt::Key_M, Qt::AltModifier);
    ASSERT_TRUE(grid->isSymmetryOn()) << "Alt+M turns symmetry on for the grid";
    Vertex* clicked = vertexAt(1, -1);
    Vertex* partner = vertexAt(-1, -1);
    ASSERT_EQ(clicked->mirrorPartner, partner);
    clickVertex(clicked);

    const float travel = dragXCone();
    ASSERT_GT(travel, 0.1f);
    EXPECT_POINT_NEAR(*clicked, startOf(clicked).plus(Point3D(travel, 0, 0)), 1e-4f);
    EXPECT_POINT_NEAR(*partner, startOf(partner).plus(Point3D(-travel, 0, 0)), 1e-4f);

    // The partner, dragged itself, leads now: the move a mirror left on it
    // does not hold it back.
    clickVertex(partner);
    const float back = dragXCone();
    ASSERT_GT(back, 0.1f);
    EXPECT_NEAR(partner->x, startOf(partner).x - travel + back, 1e-4f);
    EXPECT_NEAR(clicked->x, -partner->x, 1e-4f);

    key(Qt::Key_M, Qt::AltModifier);
    EXPECT_FALSE(grid->isSymmetryOn());
}

} // namespace
