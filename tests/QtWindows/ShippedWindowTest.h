// A fresh data folder with the bindings that ship with the program, and the
// real main window on it, shown and focused, with the input a user gives it: keys, and pointer events sent
// straight to the viewport. A move through the window system arrives
// whenever the server gets round to it, which on a loaded machine can be
// after the press it should have come before; QTest's moves carry no buttons.
#pragma once

#include "ViewReady.h"
#include "WindowManagerRun.h"
#include "WindowPatience.h"
#include "qtApplicationWindow.h"
#include "qtVantoGLWidget.h"

#include "core/Vertex.h"
#include "display/SceneDisplayManager.h"
#include "display/Viewport.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"
#include "support/TestFolders.h"
#include "tools/SceneToolManager.h"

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
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kWindowPatienceMs)) << WindowManagerRun::report();
        QWindow* surface = window.viewport().windowHandle();
        ASSERT_TRUE(surface);
        ASSERT_TRUE(QTest::qWaitFor([surface] { return surface->isExposed(); }, kWindowPatienceMs))
            << WindowManagerRun::report();
        ASSERT_TRUE(waitForViewReady(window)) << "the view laid out, and a frame drawn at its size";
    }

    TemporaryFolder documents;
    ScopedDocumentsFolder documentsHook { documents.path() };
    ScopedShippedDataFolder shipped { VANTO_SHIPPED_DATA_DIR };
};

class ShippedWindowTest : public FirstStart {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(showOnScreen(window));
        viewport().setFocus();
    }

    qtVantoGLWidget& viewport() { return window.viewport(); }
    SceneController& controller() { return window.sceneController(); }
    SceneToolManager& tools() { return controller().toolManager(); }
    SceneDisplayManager& display() { return controller().displayManager(); }
    const Array<Shape*>& shapes() { return controller().objectManager().shapes3D(); }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&viewport(), key, modifiers);
    }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, at, viewport().mapToGlobal(at), button, held, modifiers);
        QApplication::sendEvent(&viewport(), &event);
    }
    void moveTo(QPoint at, Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        mouse(QEvent::MouseMove, at, Qt::NoButton, held, modifiers);
    }
    // A left press at the first point, moves through the others with the
    // button held, and the release at the last.
    void leftDrag(const std::vector<QPoint>& path, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, path.front(), Qt::LeftButton, Qt::LeftButton, modifiers);
        for (size_t i = 1; i < path.size(); ++i)
            moveTo(path[i], Qt::LeftButton, modifiers);
        mouse(QEvent::MouseButtonRelease, path.back(), Qt::LeftButton, Qt::NoButton, modifiers);
    }
    // The widget point where a world point shows in the active pane.
    QPoint widgetPoint(const Point3D& point)
    {
        viewport().makeCurrent();
        Point3D window;
        EXPECT_TRUE(display().activeViewport()->project(point, window));
        return QPoint(int(window.x + 0.5f), viewport().height() - 1 - int(window.y + 0.5f));
    }
    bool inActivePane(QPoint at)
    {
        return display().activeViewport()->contains(at.x(), viewport().height() - 1 - at.y());
    }
    // Drags the move manipulator's X cone to the right in the active pane,
    // the view redrawn first; false when the cone is not where a user could
    // grab it.
    bool dragTheMoveXConeRight()
    {
        viewport().update();
        QApplication::processEvents();
        const Point3D pivot = *tools().manipulationContext().origin();
        viewport().makeCurrent();
        const float unit = display().activeViewport()->pixelsToWorldLength(80, pivot);
        const QPoint cone = widgetPoint(pivot.plus(Point3D(0.8f * unit, 0, 0)));
        if (!inActivePane(cone))
            return false;
        moveTo(cone, Qt::NoButton);
        if (tools().moveManipulator().activeHandle() != 0)
            return false;
        std::vector<QPoint> path { cone };
        for (int step = 1; step <= 4; ++step)
            path.push_back(cone + QPoint(10 * step, 6 * step));
        leftDrag(path);
        return true;
    }
    static std::vector<Point3D> positions(const Shape& shape)
    {
        std::vector<Point3D> out;
        for (const Vertex* vertex : shape.vertices)
            out.emplace_back(vertex->x, vertex->y, vertex->z);
        return out;
    }

    qtApplicationWindow window;
};
