// The real main window as a new user meets it, for tests that drive it
// through keys and clicks: a fresh documents folder that receives the
// shipped data folder, and the shipped key and mouse bindings.
#pragma once

#include "qtApplicationWindow.h"
#include "qtVantoApplicationWindow.h"
#include "qtVantoGLWidget.h"

#include "core/Face.h"
#include "core/ScreenProjection.h"
#include "display/Camera.h"
#include "display/SceneDisplayManager.h"
#include "display/ViewLayouts.h"
#include "display/Viewport.h"
#include "display/ViewportLayout.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"
#include "support/TestFolders.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>
#include <vector>

class FirstStart : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QApplication::setQuitOnLastWindowClosed(false); }

    std::string dataFile(const std::string& name) const { return documents.file("Vanto Data/" + name); }

    static void showOnScreen(qtApplicationWindow& window)
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QWindow* surface = window.viewport().windowHandle();
        ASSERT_TRUE(surface);
        ASSERT_TRUE(QTest::qWaitFor([surface] { return surface->isExposed(); }));
    }

    TemporaryFolder documents;
    ScopedDocumentsFolder documentsHook { documents.path() };
    ScopedShippedDataFolder shipped { VANTO_SHIPPED_DATA_DIR };
};

// A face of the cube and where its centre shows in the perspective pane,
// in widget coordinates.
struct VisibleFace {
    Face* face;
    QPoint centre;
};

class ShippedBindings : public FirstStart {
protected:
    void SetUp() override
    {
        showOnScreen(window);
        viewport().setFocus();
    }

    qtVantoGLWidget& viewport() { return window.viewport(); }
    SceneController& controller() { return window.sceneController(); }
    const Array<Shape*>& shapes() { return controller().objectManager().shapes3D(); }
    int mode() { return controller().selectionManager().selectionMode(); }
    const Array<Face*>& selectedFaces() { return controller().selectionManager().selectedFaces(); }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&viewport(), key, modifiers);
    }
    // The pointer arrives first, as a hand brings it. The move is sent
    // straight to the viewport: one moved through the window system arrives
    // whenever the server gets round to it, which on a loaded machine can be
    // after the click.
    void click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, modifiers);
        QApplication::sendEvent(&viewport(), &move);
        QTest::mouseClick(&viewport(), Qt::LeftButton, modifiers, at);
    }

    // The cube's faces that turn toward the perspective camera, each with
    // its centre projected through that pane's matrices.
    std::vector<VisibleFace> facesSeenInPerspective(Shape& cube)
    {
        const ViewportLayout& layout = *controller().displayManager().viewLayouts().current();
        int paneIndex = -1;
        for (int i = 0; i < layout.paneCount(); ++i)
            if (layout.pane(i)->camera && layout.pane(i)->camera->viewId == kPerspectiveView)
                paneIndex = i;
        std::vector<VisibleFace> seen;
        if (paneIndex < 0)
            return seen;
        viewport().makeCurrent();
        layout.applyPane(paneIndex);
        const PaneBounds pane = layout.pane(paneIndex)->bounds();
        for (Face* face : cube.faces) {
            const Point3D centre = face->centroid();
            Point3D onScreen, behind;
            const Point3D outward(
                centre.x + face->normal.x * 0.01, centre.y + face->normal.y * 0.01, centre.z + face->normal.z * 0.01);
            if (!projectToScreen(centre, onScreen) || !projectToScreen(outward, behind))
                continue;
            // Facing the camera: moving out along the normal comes nearer.
            if (behind.z >= onScreen.z)
                continue;
            const int x = static_cast<int>(onScreen.x);
            const int y = static_cast<int>(onScreen.y);
            if (x <= pane.x0 + 2 || x >= pane.x1 - 2 || y <= pane.y0 + 2 || y >= pane.y1 - 2)
                continue;
            seen.push_back({ face, QPoint(x, viewport().height() - 1 - y) });
        }
        return seen;
    }

    // Shift+C makes a cube; in face mode a click selects one of its faces
    // the perspective view shows.
    void makeCubeAndClickAFace()
    {
        key(Qt::Key_C, Qt::ShiftModifier);
        ASSERT_EQ(shapes().count, 1);
        key(Qt::Key_3);
        const std::vector<VisibleFace> seen = facesSeenInPerspective(*shapes()[0]);
        ASSERT_GE(seen.size(), 1u);
        // No manipulator handle over the face centre.
        EXPECT_EQ(window.adapter().executeCommand(265, String(), 0, 0, 0), 1);
        click(seen[0].centre);
        ASSERT_EQ(selectedFaces().count, 1);
    }

    qtApplicationWindow window;
};
