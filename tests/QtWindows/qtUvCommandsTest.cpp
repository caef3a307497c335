// The UV commands in the real main window: each chosen from the
// UVs/Materials menu on a cube's UV proxy, and each undone by Ctrl+Z to
// exactly the coordinates, seams and pins it found; pins on the vertex under
// the pointer; the nudge keys; the UV export through its file dialog.
#include "FileDialogScript.h"
#include "MenuUser.h"
#include "ShippedWindowTest.h"
#include "qsCustomMenu.h"

#include "core/Edge.h"
#include "core/Face.h"
#include "prefs/PrefItem.h"
#include "scene/TextureProxy.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/UndoHistory.h"

#include <QCursor>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace {

// What an undo step of a UV command must put back: the source's corner
// coordinates and seams, and the proxy's pins.
struct UvState {
    std::vector<float> uvs;
    std::vector<int> marks;

    bool operator==(const UvState& other) const { return uvs == other.uvs && marks == other.marks; }
    bool operator!=(const UvState& other) const { return !(*this == other); }
};

enum class Chosen { Object, AllVertices, SideFace, SideEdge };

class UvCommandsInWindow : public ShippedWindowTest {
protected:
    void SetUp() override
    {
        ShippedWindowTest::SetUp();
        run(Command::Cube);
        run(Command::SelectAll);
        run(Command::SymmetryModeToggle);
        run(Command::RecreateUVsPerFace);
        cube = shapes()[0];
        // One island sheared and moved off the others, so that layouts,
        // scaling and unwrapping all have something to change.
        side = sideFace();
        const float sheared[4][2] = { { 2, 0 }, { 3, 0 }, { 3.5f, 1 }, { 2.5f, 1 } };
        for (int i = 0; i < side->corners.count && i < 4; ++i) {
            side->corners[i].u = sheared[i][0];
            side->corners[i].v = sheared[i][1];
        }
        cube->markChanged();
        run(Command::UV2DView);
        ASSERT_EQ(controller().objectManager().space(), SceneObjectManager::kUvSpace);
        ASSERT_NE(proxy(), nullptr);
        setupSteps = undoSteps();
    }
    void TearDown() override { user.closeAll(); }

    void run(Command command) { controller().runCommand(commandNumber(command), String(), 0, 0, 0); }
    SceneSelectionManager& selection() { return controller().selectionManager(); }
    int undoSteps() { return controller().commandManager().editHistory().undoCount(); }

    // The cube face on the +X side, which symmetry pairs with the -X one.
    Face* sideFace()
    {
        for (Face* face : shapes()[0]->faces)
            if (face->centroid().x > 0.1f)
                return face;
        return nullptr;
    }
    TextureProxy* proxy()
    {
        for (Shape* shape : controller().objectManager().uvProxies())
            if (static_cast<TextureProxy*>(shape)->source == cube)
                return static_cast<TextureProxy*>(shape);
        return nullptr;
    }
    Face* proxyFaceOf(const Face* source)
    {
        for (const TextureProxy::FacePair& pair : proxy()->facePairs)
            if (pair.source == source)
                return pair.proxy;
        return nullptr;
    }

    void choose(Chosen chosen)
    {
        Array<Geometry*> list;
        int mode = kObjectMode;
        switch (chosen) {
        case Chosen::Object:
            list.append(proxy());
            break;
        case Chosen::AllVertices:
            mode = kVertexMode;
            for (Vertex* vertex : proxy()->vertices)
                list.append(vertex);
            break;
        case Chosen::SideFace:
            mode = kFaceMode;
            list.append(proxyFaceOf(side));
            break;
        case Chosen::SideEdge:
            mode = kEdgeMode;
            list.append(proxyFaceOf(side)->corners[0].edge);
            break;
        }
        selection().setSelectionMode(mode);
        selection().clearSelection();
        selection().selectElements(list);
    }

    UvState state()
    {
        UvState out;
        for (const Face* face : cube->faces)
            for (const FaceCorner& corner : face->corners)
                out.uvs.insert(out.uvs.end(), { corner.u, corner.v, corner.w });
        for (const Edge* edge : cube->edges)
            out.marks.push_back(edge->hasFlag(kSeam));
        out.marks.push_back(cube->hasFlag(kSeam));
        for (const Vertex* vertex : proxy()->vertices)
            out.marks.push_back(vertex->hasFlag(kPinned));
        return out;
    }

    MenuUser user { window };
    Shape* cube = nullptr;
    Face* side = nullptr;
    // The cube and its new UVs.
    int setupSteps = 0;
};

} // namespace

TEST_F(UvCommandsInWindow, EachCommandRunsFromItsMenuEntryAndCtrlZPutsTheUvsBack)
{
    const struct {
        Command command;
        Chosen chosen;
    } cases[] = {
        { Command::ScaleUVsProportionally, Chosen::Object },
        { Command::ArrangeUVsInBounds, Chosen::Object },
        { Command::ScaleUVsToBounds, Chosen::Object },
        { Command::MoveAndSew, Chosen::SideEdge },
        { Command::MirrorUVs, Chosen::SideFace },
        { Command::NudgeUVsUPlus, Chosen::AllVertices },
        { Command::NudgeUVsVMinus, Chosen::AllVertices },
        { Command::NudgeUVsRotationPlus, Chosen::AllVertices },
        { Command::NudgeUVsRotationMinus, Chosen::AllVertices },
        { Command::FlipUVs, Chosen::AllVertices },
        { Command::UnwrapUVsUsingLSCM, Chosen::Object },
        { Command::PinUVVertices, Chosen::AllVertices },
        { Command::PinUVVerticesToggle, Chosen::AllVertices },
        { Command::UnmarkUVSeams, Chosen::SideEdge },
        { Command::MarkUVSeamsToggle, Chosen::SideEdge },
    };
    for (const auto& c : cases) {
        const int id = commandNumber(c.command);
        choose(c.chosen);
        const UvState before = state();
        const int steps = undoSteps();
        ASSERT_TRUE(user.choose(c.command)) << id;
        EXPECT_EQ(undoSteps(), steps + 1) << id;
        EXPECT_NE(state(), before) << id;
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(undoSteps(), steps) << id;
        EXPECT_TRUE(state() == before) << id;
    }
}

TEST_F(UvCommandsInWindow, AnEmptySelectionIsRefusedAndRecordsNothing)
{
    selection().setSelectionMode(kVertexMode);
    selection().clearSelection();
    const UvState before = state();
    for (Command command : { Command::NudgeUVsUPlus, Command::FlipUVs, Command::ScaleUVsToBounds,
             Command::ScaleUVsProportionally, Command::MoveAndSew, Command::MirrorUVs, Command::MarkUVSeams }) {
        run(command);
        EXPECT_EQ(undoSteps(), setupSteps) << commandNumber(command);
    }
    EXPECT_TRUE(state() == before);
}

// With no vertex selected, Pin acts on the UV vertex under the pointer: the
// menu bar's entry on the one the pointer left the view over, the right
// button's menu on the one it opened over; no other vertex is pinned.
TEST_F(UvCommandsInWindow, PinWithNothingSelectedPinsTheVertexUnderThePointer)
{
    // The UVs framed, the sheared island among them.
    choose(Chosen::AllVertices);
    key(Qt::Key_F);
    selection().clearSelection();
    // Two corners of the sheared island, which no other UV shares.
    Vertex* first = proxyFaceOf(side)->corners[0].vertex;
    Vertex* second = proxyFaceOf(side)->corners[1].vertex;
    auto pinned = [this] {
        std::set<const Vertex*> out;
        for (const Vertex* vertex : proxy()->vertices)
            if (vertex->hasFlag(kPinned))
                out.insert(vertex);
        return out;
    };
    ASSERT_TRUE(pinned().empty());
    auto pointAt = [this](const Vertex* vertex) {
        const QPoint at = widgetPoint(Point3D(vertex->x, vertex->y, vertex->z));
        EXPECT_TRUE(inActivePane(at));
        QCursor::setPos(viewport().mapToGlobal(at));
        moveTo(at, Qt::NoButton);
        return at;
    };

    pointAt(first);
    ASSERT_TRUE(user.choose(Command::PinUVVertices));
    EXPECT_EQ(pinned(), std::set<const Vertex*> { first });

    qsCustomMenu* context = nullptr;
    for (qsCustomMenu* menu : window.contextMenus())
        if (menu->commandId() == commandNumber(Command::UvVertexContextMenu))
            context = menu;
    ASSERT_TRUE(context);
    MenuRow toggle;
    for (const MenuRow& row : user.rows(*context))
        if (row.id == commandNumber(Command::PinUVVerticesToggle))
            toggle = row;
    ASSERT_EQ(toggle.kind, MenuRow::Entry);
    const QPoint at = pointAt(second);
    QTest::mouseClick(&viewport(), Qt::RightButton, Qt::NoModifier, at);
    ASSERT_TRUE(context->isVisible()) << "the right button opens the UV vertex menu";
    user.moveTo(*context, MenuUser::textCell(toggle));
    user.clickAt(*context, MenuUser::textCell(toggle));
    EXPECT_EQ(pinned(), (std::set<const Vertex*> { first, second }));
    EXPECT_EQ(selection().selectedVertices().count, 0) << "pinning selects nothing";
}

// Alt+Right, Alt+Left, Alt+Up and Alt+Down each move the selected UVs by one
// nudge step; Alt+Q and Alt+W turn them one rotation step either way.
TEST_F(UvCommandsInWindow, AltArrowsNudgeTheSelectedUvsByOneStep)
{
    controller()
        .applicationManager()
        .preferences()
        .findPrefItem(SettingsGroup::NudgeUVsOptions, "Nudge U Amount")
        ->setFloatValue(0.25f);
    choose(Chosen::AllVertices);
    const UvState start = state();
    const struct {
        Qt::Key key;
        float du, dv;
    } nudges[]
        = { { Qt::Key_Right, 0.25f, 0 }, { Qt::Key_Left, -0.25f, 0 }, { Qt::Key_Up, 0, 1 }, { Qt::Key_Down, 0, -1 } };
    for (const auto& nudge : nudges) {
        const UvState before = state();
        key(nudge.key, Qt::AltModifier);
        const UvState after = state();
        ASSERT_EQ(after.uvs.size(), before.uvs.size());
        for (size_t i = 0; i + 2 < before.uvs.size(); i += 3) {
            EXPECT_FLOAT_EQ(after.uvs[i], before.uvs[i] + nudge.du) << nudge.key;
            EXPECT_FLOAT_EQ(after.uvs[i + 1], before.uvs[i + 1] + nudge.dv) << nudge.key;
        }
    }
    EXPECT_EQ(undoSteps(), setupSteps + 4);

    const UvState beforeTurns = state();
    key(Qt::Key_Q, Qt::AltModifier);
    EXPECT_NE(state(), beforeTurns) << "Alt+Q turns";
    key(Qt::Key_W, Qt::AltModifier);
    for (size_t i = 0; i < beforeTurns.uvs.size(); ++i)
        EXPECT_NEAR(state().uvs[i], beforeTurns.uvs[i], 1e-5f) << "Alt+W turns back";
    for (int step = 0; step < 6; ++step)
        key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(state() == start);
}

// Unwrapping from the 3-D view remakes the proxy from its source; the face
// the user selected in 3-D is still selected on it.
TEST_F(UvCommandsInWindow, AFaceSelectedIn3DStaysSelectedOnItsProxyAfterUnwrap)
{
    run(Command::FreePerspectiveView);
    controller().displayManager().showUVViews();
    ASSERT_EQ(controller().objectManager().space(), SceneObjectManager::k3DSpace);
    ASSERT_TRUE(controller().displayManager().anyPaneShowsUV());
    selection().setSelectionMode(kFaceMode);
    selection().clearSelection();
    Array<Geometry*> list;
    list.append(side);
    selection().selectElements(list);
    const UvState before = state();

    ASSERT_TRUE(user.choose(Command::UnwrapUVsUsingLSCM));
    EXPECT_NE(state(), before) << "the sheared face is unwrapped";
    ASSERT_EQ(selection().selectedFaces().count, 1);
    EXPECT_EQ(selection().selectedFaces()[0], side);
    Face* onProxy = proxyFaceOf(side);
    ASSERT_NE(onProxy, nullptr);
    EXPECT_TRUE(onProxy->isSelected());
    int selectedOnProxy = 0;
    for (const Face* face : proxy()->faces)
        selectedOnProxy += face->isSelected() ? 1 : 0;
    EXPECT_EQ(selectedOnProxy, 1);

    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(state() == before);
}

// Breaking in the UV view remakes the proxy; the face the user broke off
// stays selected, in the UV view and on the cube.
TEST_F(UvCommandsInWindow, AFaceBrokenOffInTheUvViewStaysSelected)
{
    Face* top = nullptr;
    for (Face* face : cube->faces)
        if (face->centroid().y > 0.1f)
            top = face;
    ASSERT_NE(top, nullptr);
    run(Command::RecreateUVsUsingXYZCoords);
    selection().setSelectionMode(kFaceMode);
    selection().clearSelection();
    Array<Geometry*> list;
    list.append(proxyFaceOf(top));
    selection().selectElements(list);

    ASSERT_TRUE(user.choose(Command::Break));
    const Array<Face*> in3D = selection().selectedFacesIn3D();
    ASSERT_EQ(in3D.count, 1);
    EXPECT_EQ(in3D[0], top);
    ASSERT_EQ(selection().selectedFaces().count, 1);
    EXPECT_EQ(selection().selectedFaces()[0], proxyFaceOf(top));
}

// The picture has the export options' size and colours: background where no
// edge runs, the line colour along the edges.
TEST_F(UvCommandsInWindow, ExportUvsToImageWritesThePictureOfTheOptions)
{
    SceneApplicationManager& application = controller().applicationManager();
    PreferenceStore& preferences = application.preferences();
    preferences.findPrefItem(SettingsGroup::ExportUVsToImageOptions, "Image Width")->setIntValue(64);
    preferences.findPrefItem(SettingsGroup::ExportUVsToImageOptions, "Image Height")->setIntValue(48);
    preferences.findPrefItem(SettingsGroup::ExportUVsToImageOptions, "Background Color")->setColor(0, 0, 1);
    preferences.findPrefItem(SettingsGroup::ExportUVsToImageOptions, "Line Color")->setColor(1, 0, 0);
    choose(Chosen::Object);

    FileDialogScript cancel { QString() };
    cancel.arm();
    ASSERT_TRUE(user.choose(Command::ExportUVsToImage));
    EXPECT_TRUE(cancel.answered());
    EXPECT_EQ(cancel.title(), QStringLiteral("Save UV Map"));

    const QString path = QString::fromStdString(documents.file("uvmap.png"));
    FileDialogScript save { path };
    save.arm();
    ASSERT_TRUE(user.choose(Command::ExportUVsToImage));
    ASSERT_TRUE(save.answered());
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(64, 48));
    int background = 0, lines = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            background += picture.pixel(x, y) == qRgb(0, 0, 255) ? 1 : 0;
            lines += picture.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
        }
    EXPECT_GT(lines, 0);
    EXPECT_GT(background, lines);
    EXPECT_EQ(background + lines, 64 * 48);
    EXPECT_EQ(undoSteps(), setupSteps) << "an export changes nothing";
}
