// A started scene core for tests that run commands as a key or menu does and
// read what they did: the managers at hand, the last status message, and
// objects chosen in order.
#pragma once

#include "core/Geometry.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/UndoHistory.h"
#include "support/SceneFixture.h"
#include "support/SettingsGuard.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>

class CommandSceneTest : public ::testing::Test {
protected:
    SettingsGuard guard;
    SceneFixture scene;
    SceneController& controller = *scene.controller;
    ControllerWindow& window = scene.window;
    SceneObjectManager& objects = controller.objectManager();
    SceneSelectionManager& selection = controller.selectionManager();
    SceneApplicationManager& application = controller.applicationManager();
    UndoHistory& edits = controller.commandManager().editHistory();

    // Through the controller, as a menu or key runs it.
    void run(int id) { controller.runCommand(id, String(), 0, 0, 0); }
    void run(Command command) { run(commandNumber(command)); }
    std::string lastMessage() const { return window.statusMessages.empty() ? "" : window.statusMessages.back(); }
    const Array<Shape*>& shapes() const { return objects.shapes3D(); }

    // A cube made by its command, the newest object.
    Shape* cube()
    {
        run(Command::Cube);
        return shapes()[shapes().count - 1];
    }

    // Switches to the mode and selects just these elements, in this order.
    template <class T> void selectIn(int mode, std::initializer_list<T*> chosen)
    {
        selection.setSelectionMode(mode);
        selection.clearSelection();
        Array<Geometry*> list;
        for (T* item : chosen)
            list.append(item);
        selection.selectElements(list);
    }
    // Switches to the mode and selects n elements drawn at random (one may
    // come twice), as a random session's selection step does.
    template <class T> void selectAtRandom(int mode, const Array<T*>& elements, int n, std::mt19937& random)
    {
        selection.setSelectionMode(mode);
        selection.clearSelection();
        Array<Geometry*> chosen;
        for (int i = 0; i < n && !elements.isEmpty(); ++i)
            chosen.append(elements[int(random() % unsigned(elements.count))]);
        selection.selectElements(chosen);
    }
    // Object mode with nothing selected.
    void deselectAll()
    {
        selection.setSelectionMode(kObjectMode);
        selection.clearSelection();
    }

    // Selects the objects in this order in object mode.
    void selectInOrder(std::initializer_list<Shape*> chosen)
    {
        selection.setSelectionMode(kObjectMode);
        selection.clearSelection();
        for (Shape* shape : chosen) {
            Array<Geometry*> one;
            one.append(shape);
            selection.selectElements(one);
        }
    }
};
