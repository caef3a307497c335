// The real main window started on a fresh data folder with the bindings that
// ship with the program, driven by keys and clicks as a user drives it.
#pragma once

#include "ShippedWindowTest.h"
#include "qtVantoApplicationWindow.h"

#include "core/Face.h"
#include "core/ScreenProjection.h"
#include "display/Camera.h"
#include "display/SceneDisplayManager.h"
#include "display/ViewLayouts.h"
#include "display/Viewport.h"
#include "display/ViewportLayout.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"
#include "support/TestFolders.h"
#include "tools/ManipulationContext.h"
#include "tools/SceneToolManager.h"
#include "tools/TranslateManipulator.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

// A face of the cube and where its centre shows in the perspective pane,
// in widget coordinates.
struct VisibleFace {
    Face* face;
    QPoint centre;
};

class ShippedBindings : public ShippedWindowTest {
protected:
    int mode() { return controller().selectionManager().selectionMode(); }
    const Array<Face*>& selectedFaces() { return controller().selectionManager().selectedFaces(); }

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

    // The perspective pane with its matrices applied, or -1 when none shows.
    int applyPerspectivePane()
    {
        const ViewportLayout& layout = *controller().displayManager().viewLayouts().current();
        int paneIndex = -1;
        for (int i = 0; i < layout.paneCount(); ++i)
            if (layout.pane(i)->camera && layout.pane(i)->camera->viewId == kPerspectiveView)
                paneIndex = i;
        if (paneIndex >= 0) {
            viewport().makeCurrent();
            // The pane multiplies its projection onto the current matrices.
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            layout.applyPane(paneIndex);
        }
        return paneIndex;
    }

    // Where the point shows in the perspective pane, in widget coordinates;
    // false when it lies outside the pane or behind the camera.
    bool seenInPerspective(const Point3D& point, QPoint& at)
    {
        const int paneIndex = applyPerspectivePane();
        return paneIndex >= 0 && projectInPane(paneIndex, point, at);
    }

    // The same with the pane's matrices applied already.
    bool projectInPane(int paneIndex, const Point3D& point, QPoint& at)
    {
        Point3D onScreen;
        if (!projectToScreen(point, onScreen))
            return false;
        const PaneBounds pane = controller().displayManager().viewLayouts().current()->pane(paneIndex)->bounds();
        const int x = static_cast<int>(onScreen.x);
        const int y = static_cast<int>(onScreen.y);
        if (x <= pane.x0 + 2 || x >= pane.x1 - 2 || y <= pane.y0 + 2 || y >= pane.y1 - 2)
            return false;
        at = QPoint(x, viewport().height() - 1 - y);
        return true;
    }

    // The cube's faces that turn toward the perspective camera, each with
    // its centre projected through that pane's matrices.
    std::vector<VisibleFace> facesSeenInPerspective(Shape& cube)
    {
        std::vector<VisibleFace> seen;
        const int paneIndex = applyPerspectivePane();
        if (paneIndex < 0)
            return seen;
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
            QPoint at;
            if (projectInPane(paneIndex, centre, at))
                seen.push_back({ face, at });
        }
        return seen;
    }

    // Drags the move manipulator's X cone to the right in the active pane;
    // answers how far the manipulated vertices went.
    float dragXCone()
    {
        const Point3D pivot = *tools().manipulationContext().origin();
        viewport().makeCurrent();
        const float unit = controller().displayManager().activeViewport()->pixelsToWorldLength(80, pivot);
        const QPoint cone = widgetPoint(pivot.plus(Point3D(0.8f * unit, 0, 0)));
        moveTo(cone, Qt::NoButton);
        EXPECT_EQ(tools().moveManipulator().activeHandle(), 0) << "hovering the cone makes the X handle current";
        QTest::mousePress(&viewport(), Qt::LeftButton, Qt::NoModifier, cone);
        for (int step = 1; step <= 4; ++step)
            moveTo(cone + QPoint(10 * step, 0), Qt::LeftButton);
        QTest::mouseRelease(&viewport(), Qt::LeftButton, Qt::NoModifier, cone + QPoint(40, 0));
        return tools().manipulationContext().origin()->x - pivot.x;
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
        EXPECT_EQ(window.sceneController().runCommand(commandNumber(Command::NoManipulatorTool), String(), 0, 0, 0), 1);
        click(seen[0].centre);
        ASSERT_EQ(selectedFaces().count, 1);
    }
};
