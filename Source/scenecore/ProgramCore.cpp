// Making the scene controller and its doors for the main window, and ending them.
#include "scenecore/ProgramCore.h"

#include "scenecore/SceneController.h"
#include "scenecore/SceneMainWindowServices.h"
#include "scenecore/SceneWindowServices.h"

// Builds the controller, then two doors on top of it, and forwards the main window's calls to the
// controller. Members are initialized in declaration order, so scene must stay declared before the
// doors that dereference it.
ProgramCore::ProgramCore(VantoApplicationWindow* window)
    : scene(new SceneController(window))
    , mainDoor(new SceneMainWindowServices(*scene))
    , toolWindowDoor(new SceneWindowServices(scene->managerTable()))
{
}

ProgramCore::~ProgramCore()
{
    // The controller goes first, so neither door's destructor may use it.
    delete scene;
    delete toolWindowDoor;
    delete mainDoor;
}

ViewportInput& ProgramCore::viewport() const
{
    return *scene;
}

void ProgramCore::setToolWindowSet(const ToolWindowSet& set)
{
    scene->setToolWindowSet(set);
}

void ProgramCore::initialize()
{
    scene->initialize();
}

bool ProgramCore::closeRequested()
{
    return scene->closeRequested();
}
