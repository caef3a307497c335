// The scripted window that runs commands through the controller.
#include "support/SceneFixture.h"

#include "core/ObjectPool.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"

int ControllerWindow::executeCommand(int commandId, const String& text, int phase, int x, int y)
{
    ScriptedApplicationWindow::executeCommand(commandId, text, phase, x, y);
    return controller ? controller->runCommand(commandId, text, phase, x, y) : 0;
}

std::vector<std::pair<int, int>> ControllerWindow::runs() const
{
    std::vector<std::pair<int, int>> out;
    for (const Command& command : commands)
        out.emplace_back(command.id, command.phase);
    return out;
}

SceneFixture::SceneFixture()
    : controller(new SceneController(&window))
{
    window.controller = controller.get();
    controller->initialize();
    // The start-up leaves the window size as a pending change; the first
    // pass draws it, so every test starts from a drawn, unchanged scene.
    controller->applicationManager().updateManagers();
    window.redraws = 0;
}

SceneFixture::~SceneFixture()
{
    window.controller = nullptr;
}

Shape* SceneFixture::addCube()
{
    Shape* shape = ObjectPool<Shape>::create();
    mesh_fixtures::buildCube(*shape);
    controller->objectManager().addShape(shape);
    return shape;
}
