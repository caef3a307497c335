// The program as a new user meets it: the data folder made on first start,
// settings kept between runs, and the shipped bindings driving the real
// main window through keys and clicks.
#include "MenuUser.h"
#include "ShippedBindings.h"
#include "prefs/SettingsGroupIds.h"
#include "qsBrushWindow.h"
#include "qsHideButton.h"
#include "qsSceneInfoWindow.h"
#include "qtApplicationWindow.h"
#include "qtVantoApplicationWindow.h"
#include "qtVantoGLWidget.h"
#include "qsValueFields.h"

#include "core/Edge.h"
#include "core/Face.h"
#include "display/Camera.h"
#include "display/SceneDisplayManager.h"
#include "display/Viewport.h"
#include "prefs/LengthUnits.h"
#include "scene/Light.h"
#include "scene/Material.h"
#include "scenecore/ColorSettings.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/UndoHistory.h"
#include "scenecore/VantoWindow.h"
#include "shapes/Shape.h"
#include "support/TestFolders.h"
#include "tools/Brush.h"
#include "tools/DisplacementTool.h"
#include "tools/SceneToolManager.h"

#include <QApplication>
#include <QDockWidget>
#include <QImage>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A new cube, unselected, and the colour the active pane shows where the
// origin, inside it, projects: a face the default material colours.
QColor cubeFaceShown(qtApplicationWindow& window)
{
    SceneController& controller = window.sceneController();
    controller.runCommand(commandNumber(Command::Cube), String(), 0, 0, 0);
    controller.selectionManager().clearSelection();
    // Projecting and painting work on the pane's GL context, so it is made current first.
    window.viewport().makeCurrent();
    Point3D at;
    EXPECT_TRUE(controller.displayManager().activeViewport()->project(Point3D(0, 0, 0), at));
    controller.paint();
    // Projected y counts up from the bottom and image rows count down from the top. In a pane 500
    // high, y = 100 becomes row 500 - 1 - 100 = 399.
    const QPoint pixel(static_cast<int>(at.x), window.viewport().height() - 1 - static_cast<int>(at.y));
    return window.viewport().grabFrameBuffer().pixelColor(pixel);
}

// The first window lives in an inner block and is destroyed before the second is built, so the
// second has to get the changed values from the files on disk.
TEST_F(FirstStart, AnEmptyHomeGetsTheDataFolderAndTheSettingsSurviveTheNextStart)
{
    {
        qtApplicationWindow window;
        EXPECT_TRUE(fs::is_directory(dataFile("Autosaves")));
        EXPECT_TRUE(fs::exists(dataFile("Preferences/Cursors/topology.png")));
        EXPECT_FALSE(window.windowIcon().isNull()) << "the shipped icon is found in the new folder";
        EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("Welcome to Vanto"));
        ASSERT_NO_FATAL_FAILURE(showOnScreen(window));
        window.adapter().setWindowGeometry(40, 50, 900, 500, false);
        SceneApplicationManager& application = window.sceneController().applicationManager();
        *application.preferences().prefIntAddress(SettingsGroup::GeneralSettings, "Undo Level") = 42;
        // The key J is added beside the shipped bindings; the second start looks up both J and the
        // shipped Z to show that saving one added key does not drop the others.
        application.bindings().assignShortcut(108, 'J', 0);
        ASSERT_TRUE(window.close());
    }
    // Read after the block has ended, so both closing and destroying the window have had their
    // chance to write.
    const std::string settings = readWholeFile(dataFile("Preferences/vantodata.vnp"));
    EXPECT_NE(settings.find("name=\"Undo Level\" val=\"42\""), std::string::npos);

    qtApplicationWindow window;
    SceneApplicationManager& application = window.sceneController().applicationManager();
    EXPECT_EQ(application.preferences().prefInt(SettingsGroup::GeneralSettings, "Undo Level"), 42);
    EXPECT_EQ(application.bindings().commandForKey('J', 0), 108);
    EXPECT_EQ(application.bindings().commandForKey('Z', 1), 68) << "the shipped keys are kept beside the added one";
    int width = 0, height = 0;
    window.adapter().windowSize(width, height);
    EXPECT_EQ(width, 900);
    EXPECT_EQ(height, 500);
}

// Changes one setting of many kinds in a first run, resets the process-wide objects by hand, then
// starts again. Without that reset the default material, the length units and the application
// palette would keep their values in memory and the second half would pass with nothing stored.
TEST_F(FirstStart, OpenToolWindowsColoursUnitsAndTheDefaultMaterialSurviveTheNextStart)
{
    const std::string texture = documents.file("checker.png");
    {
        qtApplicationWindow window;
        ASSERT_NO_FATAL_FAILURE(showOnScreen(window));
        EXPECT_STREQ(defaultMaterial()->name.c_str(), "Default") << "the start applies the material defaults";
        MenuUser user(window);
        ASSERT_TRUE(user.choose(Command::BrushEditor));
        ASSERT_TRUE(user.choose(Command::SceneInfo));
        // This takes the first section button found in the brush window. The second run repeats
        // the same lookup, so the two refer to the same section as long as the window builds its
        // sections in a fixed order.
        qsHideButton* section = window.findChild<qsBrushWindow*>()->findChild<qsHideButton*>();
        ASSERT_TRUE(section);
        QTest::mouseClick(section, Qt::LeftButton);
        // The section starts expanded, so a single click collapses it, and the collapsed state is
        // what the next start must restore.
        ASSERT_FALSE(section->isExpanded());
        qsSceneInfoWindow* info = window.findChild<qsSceneInfoWindow*>();
        ASSERT_TRUE(info->dock());
        // The info window is floated while the brush window stays docked, so the second run can
        // tell both states apart.
        info->dock()->setFloating(true);

        SceneApplicationManager& application = window.sceneController().applicationManager();
        float* windowColor
            = application.preferences().findPrefItem(SettingsGroup::ColorSettings, "Window")->colorValuePtr();
        // The components are floats from 0 to 1. They come back below as palette bytes: 0.2 * 255
        // = 51, 0.4 * 255 = 102 and 0.6 * 255 = 153.
        windowColor[0] = 0.2f;
        windowColor[1] = 0.4f;
        windowColor[2] = 0.6f;
        *application.preferences().prefIntAddress(SettingsGroup::GeneralSettings, "Units") = 2;
        *application.preferences().prefFloatAddress(SettingsGroup::GeneralSettings, "Unit Scale") = 0.5f;
        // The two values above were written straight into the preference store, so the command
        // that applies the general settings runs after them.
        window.sceneController().runCommand(commandNumber(Command::ApplyGeneralSettings), String(), 0, 0, 0);
        // Sampled before the material is edited, as the baseline for the blue seen after the
        // restart.
        const QColor grey = cubeFaceShown(window);
        EXPECT_LE(std::abs(grey.blue() - grey.red()), 3) << "the default material starts grey";
        // As the materials window does after an edit of the default material.
        defaultMaterial()->setDiffuse(0.1f, 0.3f, 0.5f, 1);
        // The texture has to be a real image file on disk, because setTexture must succeed here
        // and the next start has to load it again from its path.
        QImage checker(4, 4, QImage::Format_RGB32);
        checker.fill(Qt::red);
        ASSERT_TRUE(checker.save(QString::fromStdString(texture)));
        // Creating a texture object needs a current GL context, here the one of the viewport.
        window.viewport().makeCurrent();
        ASSERT_TRUE(defaultMaterial()->setTexture(String(texture.c_str())));
        applyColorSettings(application, true);
        // Making the cube was an edit, so the history is marked as saved before close(), which has
        // to return true here.
        window.sceneController().commandManager().editHistory().markSaved();
        ASSERT_TRUE(window.close());
    }
    // Nothing of the first run may carry over but through the files; the
    // texture object went with the first window's context.
    defaultMaterial()->setDiffuse(0.8f, 0.8f, 0.8f, 1);
    defaultMaterial()->name = "Material0";
    // The number is simply dropped instead of calling clearTexture(), since the context that owned
    // the texture is gone.
    defaultMaterial()->texture = 0;
    defaultMaterial()->texturePath = "";
    // The units are put back to metric and scale 1, both different from what was stored, so feet
    // and inches with scale 0.5 can come only from the settings file.
    lengthUnits.setMetric();
    lengthUnits.setScale(1);
    QApplication::setPalette(QPalette(Qt::white));

    qtApplicationWindow window;
    ASSERT_NO_FATAL_FAILURE(showOnScreen(window));
    SceneApplicationManager& application = window.sceneController().applicationManager();
    VantoWindow& brushes = *application.toolWindows().window(kBrushEditorWindow);
    EXPECT_TRUE(brushes.isVisible());
    EXPECT_TRUE(brushes.isDocked());
    EXPECT_FALSE(window.findChild<qsBrushWindow*>()->findChild<qsHideButton*>()->isExpanded());
    VantoWindow& info = *application.toolWindows().window(kSceneInfoWindow);
    EXPECT_TRUE(info.isVisible());
    EXPECT_FALSE(info.isDocked());
    // The numerical window was not opened in the first run, which shows that the restored
    // visibility is per window and not a blanket opening.
    EXPECT_FALSE(application.toolWindows().window(kNumericalWindow)->isVisible());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(51, 102, 153));
    EXPECT_TRUE(lengthUnits.isFeetInches());
    EXPECT_DOUBLE_EQ(lengthUnits.scale(), 0.5);
    EXPECT_FLOAT_EQ(defaultMaterial()->diffuse[2], 0.5f);
    EXPECT_STREQ(defaultMaterial()->name.c_str(), "Default");
    EXPECT_STREQ(defaultMaterial()->textureFile().c_str(), texture.c_str());
    // glIsTexture answers for the current context, so the new window's viewport has to be current
    // for the check to mean anything.
    window.viewport().makeCurrent();
    EXPECT_TRUE(glIsTexture(defaultMaterial()->texture)) << "loaded in the viewport's context";
    // The red checker would cover the diffuse colour, so it is removed before the cube is sampled.
    defaultMaterial()->clearTexture();
    const QColor stored = cubeFaceShown(window);
    // The stored diffuse has red 0.1 and blue 0.5, so blue must lead clearly; the margin of 20
    // leaves room for the effect of lighting on the exact values.
    EXPECT_GT(stored.blue(), stored.red() + 20) << "new faces draw in the stored blue";
}

// Makes and edits a brush through the widgets, closes the window and reads the brushes of a second
// window straight from its displacement tool, without opening the brush window again.
TEST_F(FirstStart, BrushesMadeInTheBrushWindowSurviveTheNextStart)
{
    {
        qtApplicationWindow window;
        ASSERT_NO_FATAL_FAILURE(showOnScreen(window));
        MenuUser user(window);
        ASSERT_TRUE(user.choose(Command::BrushEditor));
        qsBrushWindow* brushes = window.findChild<qsBrushWindow*>();
        for (QPushButton* button : brushes->findChildren<QPushButton*>())
            if (button->text() == "New")
                QTest::mouseClick(button, Qt::LeftButton);
        // Selecting all the text first makes the typed name replace the old one instead of adding
        // to it, and Return ends the entry.
        qsStringField* name = brushes->findChild<qsStringField*>();
        name->selectAll();
        QTest::keyClicks(name, "Clay");
        QTest::keyClick(name, Qt::Key_Return);
        // Sent to the brush window and not to the name field, so K becomes the brush's shortcut
        // instead of a letter in its name.
        QTest::keyClick(brushes, Qt::Key_K);
        // The operation is set on the brush object itself, so this covers storing it but not the
        // control that edits it.
        brushes->currentBrush()->setOperation(kBrushFlatten);
        ASSERT_TRUE(window.close());
    }
    qtApplicationWindow window;
    DisplacementTool& painting = window.sceneController().toolManager().displacementTool();
    // Both brushes must come back in order: the one still named "New Brush" at index 0 and Clay at
    // index 1. Clay also has to be the current brush again, which the pointer comparison below
    // checks.
    ASSERT_EQ(painting.brushes().count, 2);
    EXPECT_STREQ(painting.brushes()[0]->name.c_str(), "New Brush");
    Brush* clay = painting.currentBrush();
    EXPECT_EQ(clay, painting.brushes()[1]);
    EXPECT_STREQ(clay->name.c_str(), "Clay");
    EXPECT_EQ(clay->shortcutKey, int(Qt::Key_K));
    EXPECT_EQ(clay->operation(), int(kBrushFlatten));
    EXPECT_EQ(clay->screenRadius(nullptr, nullptr), 50);
}

TEST_F(FirstStart, AFolderThatCannotBeMadeIsShownAndTheProgramRunsOnItsDefaults)
{
    // A plain file already holds the folder's name, so creating the directory fails without any
    // need to change permissions.
    writeWholeFile(documents.file("Vanto Data"), "a file where the folder belongs");
    qtApplicationWindow window;
    // Compared by its beginning, because the rest of the message may vary with the place of the
    // test's folder.
    EXPECT_TRUE(window.statusBar()->currentMessage().startsWith(QStringLiteral("Could not make the data folder ")))
        << window.statusBar()->currentMessage().toStdString();
    // A command still returns 1 and adds its object, so a missing data folder does not stop the
    // scene from working.
    EXPECT_EQ(window.sceneController().runCommand(commandNumber(Command::Cube), String(), 0, 0, 0), 1);
    EXPECT_EQ(window.sceneController().objectManager().shapes3D().count, 1);
}

// Puts settings and a preset in place before the program starts, then compares them byte for byte
// afterwards. The window is destroyed without close() being called, so the test covers starting
// and tearing down, not the saving of changed settings on close.
TEST_F(FirstStart, ALaterStartNeverTouchesTheUsersFiles)
{
    fs::create_directories(dataFile("Preferences/Presets/Bevel"));
    // The value "75 0" is a key code and its modifiers: 75 is the letter K and 0 means none, which
    // is why commandForKey('K', 0) must give 108.
    const std::string userSettings = "<preffile>\n<prefgrp name=\"\" id=\"116\">\n"
                                     "\t<item type=\"string\" name=\"KeyCommand 108\" val=\"75 0\"></item>\n"
                                     "</prefgrp>\n</preffile>\n";
    writeWholeFile(dataFile("Preferences/vantodata.vnp"), userSettings);
    writeWholeFile(dataFile("Preferences/Presets/Bevel/Mine.vnp"), "my preset");
    {
        qtApplicationWindow window;
        EXPECT_EQ(window.sceneController().applicationManager().bindings().commandForKey('K', 0), 108);
        // Here -1 means that no command is bound. The user's file lists no such key, and the
        // shipped one must not be merged in.
        EXPECT_EQ(window.sceneController().applicationManager().bindings().commandForKey('C', 4), -1)
            << "the user's key file replaces the shipped keys";
    }
    EXPECT_EQ(readWholeFile(dataFile("Preferences/vantodata.vnp")), userSettings);
    EXPECT_EQ(readWholeFile(dataFile("Preferences/Presets/Bevel/Mine.vnp")), "my preset");
    EXPECT_TRUE(fs::exists(dataFile("Preferences/Icons/shown.png"))) << "missing defaults are still added";
}

// Goes from creation through mode changes to clicks in one scene, so each step relies on the state
// left by the one before.
TEST_F(ShippedBindings, KeysCreateAndSwitchModesAndClicksSelectFaces)
{
    key(Qt::Key_F12);
    EXPECT_EQ(shapes().count, 0) << "an unbound key changes nothing";
    EXPECT_FALSE(controller().commandManager().editHistory().isModified());

    key(Qt::Key_C, Qt::ShiftModifier);
    ASSERT_EQ(shapes().count, 1) << "Shift+C creates one cube";

    // Face mode comes last, out of numeric order, because the clicks below need it to be active.
    const struct {
        Qt::Key key;
        int mode;
    } modes[] = { { Qt::Key_1, kVertexMode }, { Qt::Key_2, kEdgeMode }, { Qt::Key_4, kObjectMode },
        { Qt::Key_3, kFaceMode } };
    for (const auto& m : modes) {
        key(m.key);
        EXPECT_EQ(mode(), m.mode) << "key " << m.key;
    }

    const std::vector<VisibleFace> seen = facesSeenInPerspective(*shapes()[0]);
    ASSERT_GE(seen.size(), 2u) << "the perspective view shows two faces of the cube";
    // The move manipulator would take the clicks that land on its handles.
    EXPECT_EQ(window.sceneController().runCommand(commandNumber(Command::NoManipulatorTool), String(), 0, 0, 0), 1);
    // A plain click selects, Shift adds and Ctrl removes. Added faces go to the end, so the first
    // face stays at index 0 and the second appears at index 1.
    click(seen[0].centre);
    ASSERT_EQ(selectedFaces().count, 1);
    EXPECT_EQ(selectedFaces()[0], seen[0].face);
    click(seen[1].centre, Qt::ShiftModifier);
    ASSERT_EQ(selectedFaces().count, 2);
    EXPECT_EQ(selectedFaces()[1], seen[1].face);
    click(seen[1].centre, Qt::ControlModifier);
    ASSERT_EQ(selectedFaces().count, 1);
    EXPECT_EQ(selectedFaces()[0], seen[0].face);

    // One undo reaches the cube's creation, so the mode changes, the tool change and the clicks
    // since then must not have added undo steps of their own.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shapes().count, 0) << "Ctrl+Z takes the cube back";
}

// Every new primitive has to land at the end of the shape list, as last() is how the loop finds
// it. The count is checked first because last() needs a non-empty list.
TEST_F(ShippedBindings, KeysMakePrimitivesStepLevelsAndShade)
{
    const struct {
        Qt::Key key;
        const char* name;
    } primitives[] = { { Qt::Key_S, "Sphere" }, { Qt::Key_Y, "Cylinder" }, { Qt::Key_O, "Cone" },
        { Qt::Key_T, "Torus" }, { Qt::Key_G, "Grid" } };
    for (const auto& p : primitives) {
        key(p.key, Qt::ShiftModifier);
        ASSERT_GT(shapes().count, 0) << p.name;
        EXPECT_STREQ(shapes().last()->name.c_str(), p.name);
    }
    // The grid was made last and is the selected object, so the level and shading keys must act on
    // it; the sphere at index 0 serves as the control that has to stay at level 0.
    Shape& grid = *shapes().last();
    key(Qt::Key_PageUp);
    EXPECT_EQ(grid.currentLevel(), 1) << "the selected object steps up";
    EXPECT_EQ(shapes()[0]->currentLevel(), 0);
    key(Qt::Key_PageDown);
    EXPECT_EQ(grid.currentLevel(), 0);
    key(Qt::Key_F5);
    EXPECT_EQ(grid.shadingMode(), kShadeWireframe);
    key(Qt::Key_F7);
    EXPECT_EQ(grid.shadingMode(), kShadeSmooth);
}

TEST_F(ShippedBindings, KeysAddALightAndInstanceTheSelection)
{
    key(Qt::Key_L, Qt::ShiftModifier);
    // Held by reference, so the count read after the undo is the current one and not a copy from
    // before it.
    const Array<Shape*>& lights = controller().objectManager().lights();
    ASSERT_EQ(lights.count, 1) << "Shift+L adds a light";
    EXPECT_TRUE(lights[0]->isSelected());
    EXPECT_TRUE(controller().commandManager().editHistory().isModified());
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(lights.count, 0) << "Ctrl+Z takes the light back";

    key(Qt::Key_C, Qt::ShiftModifier);
    key(Qt::Key_I, Qt::ShiftModifier);
    ASSERT_EQ(shapes().count, 2) << "Shift+I instances the selected cube";
    EXPECT_EQ(shapes()[1]->shapeKind(), kInstanceKind);
    // The conversion happens in place: the count stays 2 and the object at index 1 changes from an
    // instance to a shape.
    key(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(shapes().count, 2) << "Ctrl+Shift+I turns the instance into a shape";
    EXPECT_EQ(shapes()[1]->shapeKind(), kShapeKind);
}

TEST_F(ShippedBindings, KeysMakeCurvesAndSweepThem)
{
    key(Qt::Key_R, Qt::ShiftModifier);
    ASSERT_EQ(shapes().count, 1) << "Shift+R makes a circle";
    // The curve is kept by pointer because it is needed again for the sweep, after other objects
    // have been added behind it.
    Shape* circle = shapes()[0];
    EXPECT_STREQ(circle->name.c_str(), "Line Segment");
    key(Qt::Key_E, Qt::ShiftModifier);
    ASSERT_EQ(shapes().count, 2) << "Shift+E extrudes the selected circle";
    EXPECT_STREQ(shapes()[1]->name.c_str(), "Extrusion");
    EXPECT_GT(shapes()[1]->faces.count, 0);

    key(Qt::Key_U, Qt::ShiftModifier);
    ASSERT_EQ(shapes().count, 3) << "Shift+U makes an arc";
    Shape* arc = shapes()[2];
    // The selection is cleared and then filled in two calls, circle first and arc second. The
    // second call has to add to the first, since the sweep needs a profile as well as a path.
    SceneSelectionManager& selection = controller().selectionManager();
    selection.clearSelection();
    for (Shape* chosen : { circle, arc }) {
        Array<Geometry*> one;
        one.append(chosen);
        selection.selectElements(one);
    }
    key(Qt::Key_P, Qt::ShiftModifier);
    ASSERT_EQ(shapes().count, 4) << "Shift+P sweeps the circle along the arc";
    EXPECT_STREQ(shapes()[3]->name.c_str(), "Path Extrusion");

    // No selection is made here: the lathe relies on the new sweep having become the selected
    // object.
    key(Qt::Key_V, Qt::ShiftModifier);
    ASSERT_EQ(shapes().count, 5) << "Shift+V lathes the selected sweep";
    EXPECT_STREQ(shapes()[4]->name.c_str(), "Lathe");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shapes().count, 4) << "Ctrl+Z takes the lathe back";
}

// Multi mode on the cube seen straight at one face, through the real window:
// the pointer near a corner takes the vertex, near a side the edge, inside
// the face the face, although the face lies under all three.
TEST_F(ShippedBindings, InMultiModeThePointerTakesTheElementNearItOverTheFaceUnderIt)
{
    key(Qt::Key_C, Qt::ShiftModifier);
    ASSERT_EQ(shapes().count, 1);
    Shape& cube = *shapes()[0];
    // The bounds start from a real vertex and not from zero, so they are right even for a cube
    // that does not contain the origin.
    const Vertex* first = cube.vertices[0];
    Point3D low(first->x, first->y, first->z);
    Point3D high = low;
    for (const Vertex* vertex : cube.vertices) {
        low = componentMin(low, *vertex);
        high = componentMax(high, *vertex);
    }
    const Point3D centre = low.plus(high).scaled(0.5f);
    // The pane the pointer works in, looking straight at the face at high z.
    SceneDisplayManager& display = controller().displayManager();
    display.setActiveViewCamera(kPerspectiveView);
    const Viewport& pane = *display.activeViewport();
    Camera& camera = *pane.camera;
    camera.target = centre;
    // The eye stands six cube widths in front of the face at high z. For a cube from -1 to 1 that
    // is z = 1 + 6 * 2 = 13, straight above the face's middle, so the other sides do not come into
    // view.
    camera.eye = Point3D(centre.x, centre.y, high.z + 6 * (high.x - low.x));
    camera.up = Point3D(0, 1, 0);
    key(Qt::Key_5);
    ASSERT_EQ(mode(), kMultiMode);

    // The face at high z, its top right corner and its top side.
    Face* front = nullptr;
    // On an axis-aligned cube one face has a normal along positive z; 0.99 instead of 1 allows for
    // rounding.
    for (Face* face : cube.faces)
        if (face->normal.z > 0.99f)
            front = face;
    ASSERT_NE(front, nullptr);
    Vertex* corner = nullptr;
    Vertex* topLeft = nullptr;
    // With x to the right and y up in this view, the corner beyond the centre in both is the top
    // right one, and the one before it in x alone is the top left.
    for (const FaceCorner& c : front->corners) {
        if (c.vertex->x > centre.x && c.vertex->y > centre.y)
            corner = c.vertex;
        if (c.vertex->x < centre.x && c.vertex->y > centre.y)
            topLeft = c.vertex;
    }
    ASSERT_TRUE(corner && topLeft);
    Edge* top = cube.findEdge(corner, topLeft);
    ASSERT_NE(top, nullptr);
    // The lambda below projects through the pane, so its context is current before the first call.
    viewport().makeCurrent();
    // Gives the widget position of a scene point, moved by dx to the right and dy upwards. The
    // offset is added before y is flipped: with height 500, projected y = 200 and dy = -5, the row
    // is 499 - 195 = 304, five pixels lower on screen.
    auto widgetPoint = [&](const Point3D& p, int dx, int dy) {
        Point3D screen;
        pane.project(p, screen);
        return QPoint(static_cast<int>(screen.x) + dx, viewport().height() - 1 - (static_cast<int>(screen.y) + dy));
    };
    const QPoint cornerPoint = widgetPoint(*corner, 0, 0);
    // With more than 40 pixels between the corners, the middle of the side is about 20 from either
    // one, so the three aims below stay clearly apart.
    ASSERT_GT(cornerPoint.x() - widgetPoint(*topLeft, 0, 0).x(), 40) << "the face is large enough on screen";
    // The scene changed under the pick buffer: the camera moved.
    display.onSceneChanged();

    const Point3D sideMiddle((corner->x + topLeft->x) / 2, (corner->y + topLeft->y) / 2, corner->z);
    // The offsets point into the face from its top right corner and top side, so the face lies
    // under all three positions. The settled field is the mode expected after the click, since
    // choosing an element leaves multi mode.
    const struct {
        const char* where;
        QPoint at;
        Geometry* expected;
        int settled;
    } cases[] = {
        { "five pixels inside the corner", widgetPoint(*corner, -5, -5), corner, kVertexMode },
        { "three pixels inside the side", widgetPoint(sideMiddle, 0, -3), top, kEdgeMode },
        { "inside the face", widgetPoint(front->centroid(), 0, 0), front, kFaceMode },
    };
    for (const auto& c : cases) {
        // The click of the previous case ended in a single-element mode, so every case passes
        // through object mode and enters multi mode afresh.
        key(Qt::Key_4);
        key(Qt::Key_5);
        ASSERT_EQ(mode(), kMultiMode) << c.where;
        // Sent straight to the viewport: a pointer moved through the window
        // system arrives whenever the server gets round to it.
        QMouseEvent move(QEvent::MouseMove, c.at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&viewport(), &move);
        // The hover is checked before the click, so a wrong choice while pointing is told apart
        // from a wrong one when selecting.
        EXPECT_EQ(controller().selectionManager().hover().element(), c.expected) << c.where;
        QTest::mouseClick(&viewport(), Qt::LeftButton, Qt::NoModifier, c.at);
        EXPECT_EQ(mode(), c.settled) << c.where;
        EXPECT_TRUE(c.expected->isSelected()) << c.where;
    }
}

} // namespace

// Runs copy, paste and duplicate with a face, a whole object and then multi mode active, to show
// that the active mode decides what is copied.
TEST_F(ShippedBindings, CopyPasteAndDuplicateKeysMakeNewObjectsAndUndoTakesThemBack)
{
    ASSERT_NO_FATAL_FAILURE(makeCubeAndClickAFace());

    key(Qt::Key_C, Qt::ControlModifier);
    key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(shapes().count, 2);
    // A face was selected when copying, so the paste is an object with that single face, and the
    // program switches to object mode to show it.
    EXPECT_EQ(shapes()[1]->faces.count, 1);
    EXPECT_EQ(mode(), kObjectMode);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shapes().count, 1) << "one Undo removes the paste";

    // Object mode has to be active before Ctrl+A, so that the whole cube is selected and
    // duplicated, giving two objects.
    key(Qt::Key_4);
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(shapes().count, 2);

    key(Qt::Key_5);
    key(Qt::Key_C, Qt::ControlModifier);
    // Counted after the copy and before the paste. The clipboard was filled earlier in this test,
    // yet the paste must add neither an object nor an undo step.
    const int steps = controller().commandManager().editHistory().undoCount();
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shapes().count, 2) << "multi mode copies nothing";
    EXPECT_EQ(controller().commandManager().editHistory().undoCount(), steps);
}

TEST_F(ShippedBindings, DeleteRemovesTheClickedFaceAndCtrlZBringsItBack)
{
    ASSERT_NO_FATAL_FAILURE(makeCubeAndClickAFace());
    Shape& cube = *shapes()[0];

    key(Qt::Key_Delete);
    EXPECT_EQ(cube.faces.count, 5);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cube.faces.count, 6);
    // In a closed surface two faces meet at every edge. A count of six faces alone would not show
    // that the restored face is joined to its neighbours again.
    for (const Edge* edge : cube.edges)
        EXPECT_EQ(edge->faces.count, 2) << "the cube is closed again";
}

// Runs three unrelated edits on one sphere and undoes each before the next, so every edit starts
// from the same control mesh.
TEST_F(ShippedBindings, BridgeMirrorAndRefineKeysEditTheSphereAndCtrlZUndoesEach)
{
    key(Qt::Key_S, Qt::ShiftModifier);
    ASSERT_EQ(shapes().count, 1);
    Shape& sphere = *shapes()[0];
    const int faces = sphere.faces.count;
    key(Qt::Key_3);
    // Two faces far apart on screen share no corner, so a tunnel joins them.
    const std::vector<VisibleFace> seen = facesSeenInPerspective(sphere);
    ASSERT_GE(seen.size(), 2u);
    std::pair<QPoint, QPoint> farthest;
    // Starting at -1 lets even the first pair, a face with itself at distance 0, set the result,
    // so farthest is filled before it is used.
    int best = -1;
    for (const VisibleFace& a : seen)
        for (const VisibleFace& b : seen) {
            const int distance = (a.centre - b.centre).manhattanLength();
            if (distance > best) {
                best = distance;
                farthest = { a.centre, b.centre };
            }
        }
    EXPECT_EQ(window.sceneController().runCommand(commandNumber(Command::NoManipulatorTool), String(), 0, 0, 0), 1);
    click(farthest.first);
    click(farthest.second, Qt::ShiftModifier);
    ASSERT_EQ(selectedFaces().count, 2);
    key(Qt::Key_B, Qt::ControlModifier);
    // The bridge removes the two chosen faces and adds one wall for each of their four sides,
    // hence the change of -2 + 4.
    EXPECT_EQ(sphere.faces.count, faces - 2 + 4) << "Ctrl+B bridges the two faces";
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(sphere.faces.count, faces);

    key(Qt::Key_4);
    key(Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(sphere.isSymmetryOn()) << "Ctrl+M mirrors the sphere and turns its symmetry on";
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(sphere.isSymmetryOn());

    key(Qt::Key_PageUp);
    // The face count of the shown level is noted beforehand, because Ctrl+Page Up resets the
    // current level to 0 and makes that mesh the control mesh.
    const int levelFaces = sphere.levelView(sphere.currentLevel()).faceCount();
    key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(sphere.currentLevel(), 0);
    EXPECT_EQ(sphere.faces.count, levelFaces) << "Ctrl+Page Up makes the shown level the control mesh";
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(sphere.faces.count, faces);
}

// Compares with the value found beforehand, so the test does not depend on the shipped defaults.
// The second press shows that the key toggles and also restores the option for the next row.
TEST_F(ShippedBindings, AltLKeysSwitchTheSceneLighting)
{
    SceneApplicationManager& application = controller().applicationManager();
    const struct {
        Qt::KeyboardModifiers modifiers;
        const char* option;
    } switches[] = { { Qt::AltModifier, "Use Custom Lights" }, { Qt::AltModifier | Qt::ShiftModifier, "Show Lights" },
        { Qt::ControlModifier | Qt::ShiftModifier, "Lock Lights To Camera" } };
    for (const auto& s : switches) {
        const bool before = application.preferences().prefBool(194, s.option);
        key(Qt::Key_L, s.modifiers);
        EXPECT_NE(application.preferences().prefBool(194, s.option), before) << s.option;
        key(Qt::Key_L, s.modifiers);
        EXPECT_EQ(application.preferences().prefBool(194, s.option), before) << s.option;
    }
}

TEST_F(ShippedBindings, AltBBreaksTheClickedFaceOffAsAnObjectAndCtrlZJoinsItBack)
{
    ASSERT_NO_FATAL_FAILURE(makeCubeAndClickAFace());
    Shape& cube = *shapes()[0];

    key(Qt::Key_B, Qt::AltModifier);
    // The cube drops from six faces to five and the new object has one, so the face is moved and
    // not copied.
    ASSERT_EQ(shapes().count, 2) << "the face became an object of its own";
    EXPECT_EQ(cube.faces.count, 5);
    EXPECT_EQ(shapes()[1]->faces.count, 1);
    EXPECT_EQ(mode(), kObjectMode);

    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shapes().count, 1);
    EXPECT_EQ(cube.faces.count, 6);
    for (const Edge* edge : cube.edges)
        EXPECT_EQ(edge->faces.count, 2) << "the cube is closed again";
}

TEST_F(ShippedBindings, AltEExtrudesTheClickedFaceAndCtrlZBringsTheCubeBack)
{
    key(Qt::Key_C, Qt::ShiftModifier);
    ASSERT_EQ(shapes().count, 1);
    Shape& cube = *shapes()[0];
    key(Qt::Key_3);
    const std::vector<VisibleFace> seen = facesSeenInPerspective(cube);
    ASSERT_GE(seen.size(), 1u);
    EXPECT_EQ(window.sceneController().runCommand(commandNumber(Command::NoManipulatorTool), String(), 0, 0, 0), 1);
    click(seen[0].centre);
    ASSERT_EQ(selectedFaces().count, 1);
    // Stored by value, since the extrusion moves the face that seen[0] points to.
    const Point3D before = seen[0].face->centroid();

    key(Qt::Key_E, Qt::AltModifier);
    // The clicked face itself is pushed out and stays selected; four side walls are added around
    // it, giving 6 + 4 = 10.
    EXPECT_EQ(cube.faces.count, 10);
    EXPECT_GT(seen[0].face->centroid().distanceTo(before), 0.05f) << "pushed out by the default amount";
    ASSERT_EQ(selectedFaces().count, 1);
    EXPECT_EQ(selectedFaces()[0], seen[0].face);

    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cube.faces.count, 6);
    EXPECT_EQ(cube.vertices.count, 8);
    for (const Edge* edge : cube.edges)
        EXPECT_EQ(edge->faces.count, 2) << "the cube is closed again";
    // The counts could be right with the face still displaced, so its position is checked too,
    // within a small tolerance for rounding.
    EXPECT_LT(seen[0].face->centroid().distanceTo(before), 1e-5f);
}

TEST_F(ShippedBindings, MMergesTheClickedVerticesAndCtrlZBringsThemBack)
{
    key(Qt::Key_C, Qt::ShiftModifier);
    ASSERT_EQ(shapes().count, 1);
    Shape& cube = *shapes()[0];
    key(Qt::Key_1);
    ASSERT_EQ(mode(), kVertexMode);
    EXPECT_EQ(window.sceneController().runCommand(commandNumber(Command::NoManipulatorTool), String(), 0, 0, 0), 1);
    const std::vector<VisibleFace> seen = facesSeenInPerspective(cube);
    ASSERT_GE(seen.size(), 1u);
    const Face* face = seen[0].face;
    QPoint at[2];
    // Takes two neighbouring corners of one visible face. Each aim point lies 5 percent of the way
    // from the corner to the face's centre, which keeps the click on the cube instead of on its
    // outline.
    for (int k = 0; k < 2; ++k) {
        // A hair inside the face, so the corner is the nearest vertex.
        const Point3D corner = *face->corners[k].vertex;
        ASSERT_TRUE(seenInPerspective(corner.plus(face->centroid().minus(corner).scaled(0.05f)), at[k]));
    }
    click(at[0]);
    click(at[1], Qt::ShiftModifier);
    ASSERT_EQ(controller().selectionManager().selectedVertices().count, 2);

    key(Qt::Key_M);
    // Two vertices become one, 8 - 1 = 7. They share an edge, so the two faces beside it lose a
    // corner each but remain, and the face count stays 6.
    EXPECT_EQ(cube.vertices.count, 7);
    EXPECT_EQ(cube.faces.count, 6);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cube.vertices.count, 8);
    for (const Edge* edge : cube.edges)
        EXPECT_EQ(edge->faces.count, 2) << "the cube is whole again";
}

TEST_F(ShippedBindings, CtrlShiftTSpinsTheClickedEdgeAndCtrlZTurnsItBack)
{
    key(Qt::Key_C, Qt::ShiftModifier);
    ASSERT_EQ(shapes().count, 1);
    Shape& cube = *shapes()[0];
    key(Qt::Key_2);
    ASSERT_EQ(mode(), kEdgeMode);
    EXPECT_EQ(window.sceneController().runCommand(commandNumber(Command::NoManipulatorTool), String(), 0, 0, 0), 1);
    const std::vector<VisibleFace> seen = facesSeenInPerspective(cube);
    ASSERT_GE(seen.size(), 1u);
    const Face* face = seen[0].face;
    // The edge is kept by pointer and its ends are noted separately, because spinning gives the
    // same edge object new ends.
    Edge* edge = face->corners[0].edge;
    const Vertex* first = edge->vertex1;
    const Vertex* second = edge->vertex2;
    const Point3D middle = Point3D(*first).plus(*second).scaled(0.5f);
    QPoint at;
    // The aim point is the edge's middle moved 3 percent towards the face's centre, so it lies on
    // the face yet nearest to this edge.
    ASSERT_TRUE(seenInPerspective(middle.plus(face->centroid().minus(middle).scaled(0.03f)), at));
    click(at);
    const Array<Edge*>& chosen = controller().selectionManager().selectedEdges();
    ASSERT_EQ(chosen.count, 1);
    ASSERT_EQ(chosen[0], edge);

    key(Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(edge->hasVertex(first) && edge->hasVertex(second)) << "the edge joins other corners";
    // The two faces beside the edge form an outline of six corners. Turning the edge to another
    // opposite pair divides it into two four-sided faces again.
    for (const Face* side : cube.faces)
        EXPECT_EQ(side->corners.count, 4);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(edge->hasVertex(first) && edge->hasVertex(second));
}
