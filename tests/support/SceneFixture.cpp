// The recording controller and the started scene around it.
#include "support/SceneFixture.h"

#include "core/ObjectPool.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"
#include "tools/ManipulationContext.h"
#include "tools/Snapping.h"

int RecordingController::runCommand(int commandId, const String& text, int phase, int x, int y)
{
    commands.push_back(Run { commandId, phase, x, y });
    return SceneController::runCommand(commandId, text, phase, x, y);
}

std::vector<std::pair<int, int>> RecordingController::runs() const
{
    std::vector<std::pair<int, int>> out;
    for (const Run& run : commands)
        out.emplace_back(run.id, run.phase);
    return out;
}

SceneFixture::SceneFixture()
    : controller(new RecordingController(&window))
{
    // The toggles the commands flip live for the whole process, not the
    // scene: a test that ran a random session may have left any of them
    // flipped, so each scene starts from the program's own start.
    snappingMode = kNoSnapping;
    manipulatorRepositioning = true;
    manipulatorEditMode = false;
    liveUvUnwrapping = false;
    controller->initialize();
    // The start-up leaves the window size as a pending change; the first
    // pass draws it, so every test starts from a drawn, unchanged scene.
    controller->applicationManager().updateManagers();
    window.redraws = 0;
}

Shape* SceneFixture::addCube()
{
    Shape* shape = ObjectPool<Shape>::create();
    mesh_fixtures::buildCube(*shape);
    controller->objectManager().addShape(shape);
    return shape;
}
