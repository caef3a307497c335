// A scene core for the selection command tests: shapes put into the scene,
// commands run by id through the controller, and the selection read back
// as plain vectors.
#pragma once

#include "core/ObjectPool.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"
#include "support/QuadBands.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

class SelectionScene : public ::testing::Test {
protected:
    SceneFixture scene;
    SceneController& controller = *scene.controller;
    SceneSelectionManager& selection = controller.selectionManager();
    SceneObjectManager& objects = controller.objectManager();

    // A pooled shape built by the function, put into the scene.
    template <class Build> Shape* addShape(Build build)
    {
        Shape* shape = ObjectPool<Shape>::create();
        build(*shape);
        objects.addShape(shape);
        return shape;
    }
    Shape* addBand(int columns, int rows, quad_bands::Band& band)
    {
        return addShape([&](Shape& shape) { band = quad_bands::buildBand(shape, columns, rows, false); });
    }

    void run(int commandId) { controller.runCommand(commandId, String(), 0, 0, 0); }
    void run(Command command) { run(commandNumber(command)); }

    static Array<Geometry*> listOfGeometry(std::initializer_list<Geometry*> items)
    {
        Array<Geometry*> list;
        for (Geometry* item : items)
            list.append(item);
        return list;
    }
    void select(std::initializer_list<Geometry*> items) { selection.selectElements(listOfGeometry(items)); }

    // The last status-bar message, or "" when none was shown.
    std::string lastMessage() const
    {
        return scene.window.statusMessages.empty() ? std::string() : scene.window.statusMessages.back();
    }

    template <class T> static std::vector<T*> asVector(const Array<T*>& array)
    {
        return std::vector<T*>(array.begin(), array.end());
    }
};
