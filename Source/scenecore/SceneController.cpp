// Construction and start-up of the scene core, running commands and painting.
#include "scenecore/SceneController.h"

#include "display/SceneDisplayManager.h"
#include "scenecore/ManagerTable.h"
#include "scenecore/PreferenceCatalogue.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/VantoApplicationWindow.h"
#include "tools/SceneToolManager.h"

// Members are initialised in the order the class declares them, which puts the table after all six
// managers. Moving its declaration up would dereference pointers that are not set yet.
SceneController::SceneController(VantoApplicationWindow* window)
    : objects(new SceneObjectManager)
    , selection(new SceneSelectionManager)
    , display(new SceneDisplayManager)
    , commands(new SceneCommandManager)
    , tools(new SceneToolManager)
    , application(new SceneApplicationManager(window))
    , table(new ManagerTable(*objects, *tools, *selection, *display, *application, *commands))
    , keyPressCommand(commandNumber(Command::NoFunction))
    , keyHoldCommand(commandNumber(Command::NoFunction))
{
    // This order differs from the order of creation. It governs registration, start-up, the
    // after-command step and shut-down alike, so a change here shifts all four.
    for (SceneManager* manager : { static_cast<SceneManager*>(display), static_cast<SceneManager*>(commands),
             static_cast<SceneManager*>(objects), static_cast<SceneManager*>(selection),
             static_cast<SceneManager*>(tools), static_cast<SceneManager*>(application) })
        startOrder.append(manager);
    // Registration waits until every manager exists, so each one receives a complete table.
    for (SceneManager* manager : startOrder)
        manager->registerManagers(*table);
    application->attachController(*this);
    // Reading the settings asks for a redraw long before the views exist.
    application->holdRedraws(true);
    definePreferences(*application);
}

// The controller owns these raw pointers. The table goes last, so it outlives the managers it was
// registered with, and the application manager outlives the other five.
SceneController::~SceneController()
{
    delete commands;
    delete objects;
    delete selection;
    delete tools;
    delete display;
    delete application;
    delete table;
}

void SceneController::setToolWindowSet(const ToolWindowSet& set)
{
    application->toolWindows().install(set);
}

void SceneController::initialize()
{
    // Settings are loaded before any manager starts, so that initialize can already read the
    // stored values.
    application->settingsFile().loadStartup();
    for (SceneManager* manager : startOrder)
        manager->initialize();
    int width = 0;
    int height = 0;
    application->window().windowSize(width, height);
    display->resizeWindow(width, height);
    // This lifts the hold set in the constructor, as the last step, once the display knows its
    // size.
    application->holdRedraws(false);
}

// The after-command step runs whatever the dispatcher answered. If a command runs another through
// here, the inner one finishes its whole round, update pass included, before the outer managers
// hear of theirs.
int SceneController::runCommand(int commandId, const String& text, int phase, int x, int y)
{
    const int result = commands->executeCommand(commandId, text, phase, x, y);
    for (SceneManager* manager : startOrder)
        manager->commandExecuted(commandId, phase);
    updatePass();
    return result;
}

int SceneController::runChosenCommand(int commandId)
{
    commands->announce(commandId);
    return runCommand(commandId, String(), kPhaseDirect, 0, 0);
}

void SceneController::updatePass()
{
    application->updateManagers();
}

void SceneController::paint()
{
    // The overlays are handed over in a fixed order: selection, tools, application.
    Array<SceneManager*> overlays;
    overlays.append(selection);
    overlays.append(tools);
    overlays.append(application);
    display->renderScene(overlays);
}

void SceneController::afterFrame()
{
    tools->afterFrame();
}

void SceneController::resize(int width, int height, float pixelRatio)
{
    // The ratio is set first, so that resizeWindow already works with the new value.
    display->setPixelRatio(pixelRatio);
    display->resizeWindow(width, height);
}

void SceneController::setPenPressure(float pressure)
{
    tools->setPenPressure(pressure);
}

PrefItem* SceneController::findPrefItem(int groupId, const char* name) const
{
    return application->preferences().findPrefItem(groupId, name);
}

PrefGroup* SceneController::preferenceGroup(int groupId) const
{
    return application->preferences().preferenceGroup(groupId);
}
