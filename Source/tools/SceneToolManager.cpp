// Creating the tools, publishing the managers to them, the brushes kept in
// the settings, and the active list: activation, ending and the default
// tool's return.
#include "tools/SceneToolManager.h"

#include "scenecore/CommandIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/VantoWindow.h"
#include "tools/BrushSettings.h"
#include "tools/Tool.h"

SceneToolManager::SceneToolManager()
{
    for (Tool* manipulator :
        { static_cast<Tool*>(&moving), static_cast<Tool*>(&hiddenMoving), static_cast<Tool*>(&scaling),
            static_cast<Tool*>(&rotating), static_cast<Tool*>(&snapping), static_cast<Tool*>(&universal) })
        addTransformManipulator(*manipulator);
    for (Manipulator* member : { static_cast<Manipulator*>(&localMoving), static_cast<Manipulator*>(&localScaling),
             static_cast<Manipulator*>(&localRotating), static_cast<Manipulator*>(&insetting),
             static_cast<Manipulator*>(&sliding), static_cast<Manipulator*>(&orienting) })
        multi.addMember(*member);
    active.append(&moving);
    updateManipulatorKind();
}

SceneToolManager::~SceneToolManager()
{
    if (manipulatorManagers == managerTable())
        manipulatorManagers = nullptr;
    if (Tool::managers == managerTable())
        Tool::managers = nullptr;
}

void SceneToolManager::initialize()
{
    manipulatorManagers = managerTable();
    Tool::managers = managerTable();
    readSettings();
}

void SceneToolManager::shutdown()
{
    writeSettings();
}

void SceneToolManager::onSceneChanged()
{
    snap.sceneChanged();
}

void SceneToolManager::writeSettings()
{
    writeBrushes(painting,
        *applicationManagerOf(*managerTable()).preferences().preferenceGroup(commandNumber(Command::BrushEditor)));
}

void SceneToolManager::readSettings()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    readBrushes(painting, *application.preferences().preferenceGroup(commandNumber(Command::BrushEditor)), true);
    // An open brush window shows the brushes the read just deleted.
    if (VantoWindow* window = application.toolWindows().window(kBrushEditorWindow))
        window->refresh();
}

void SceneToolManager::updateManipulatorKind()
{
    const struct {
        Tool* manipulator;
        ManipulatorKind kind;
    } searchOrder[]
        = { { &moving, kMoveManipulator }, { &hiddenMoving, kNoManipulator }, { &rotating, kRotateManipulator },
              { &snapping, kSnapManipulator }, { &scaling, kScaleManipulator }, { &universal, kUniversalManipulator },
              { &multi, kMultiManipulator } };
    for (const auto& entry : searchOrder) {
        if (active.contains(entry.manipulator)) {
            chosenKind = entry.kind;
            return;
        }
    }
    chosenKind = kNoManipulator;
}

void SceneToolManager::appendActiveTool(Tool& tool)
{
    active.append(&tool);
}

void SceneToolManager::activateFirst(Tool& tool)
{
    // A restart would record a second start, whose undo ends the tool and
    // leaves another mode than the first start's step had.
    if (active.count == 1 && active[0] == &tool)
        return;
    endAllTools();
    appendActiveTool(tool);
    tool.start();
    claimNewestStep();
    requestRedraw();
}

void SceneToolManager::activateTestTool()
{
    activateFirst(testing);
}

void SceneToolManager::activateMergeTool()
{
    activateFirst(merging);
}

void SceneToolManager::activateSplitTool()
{
    activateFirst(splitting);
}

void SceneToolManager::activateDisplacementPainting()
{
    if (active.contains(&painting))
        endTemporaryTools();
    else
        activateFirst(painting);
}

void SceneToolManager::endAllTools()
{
    // The list is emptied before the first end runs, so a tool that ends
    // the temporary tools from its end does not end the others twice; what
    // such a call puts back is dropped, and the list ends up empty.
    Array<Tool*> ending;
    ending.assign(active);
    active.clear();
    bool heldSelection = false;
    for (Tool* tool : ending) {
        heldSelection = heldSelection || !tool->allowsSelectionChange();
        tool->end();
    }
    active.clear();
    // The lists a tool held stand behind the flags its edits changed; they
    // catch up before the next tool takes them, or a later undo would.
    if (heldSelection)
        selectionManagerOf(*managerTable()).selectionChanged(true);
}

void SceneToolManager::endTemporaryTools()
{
    endTemporaryToolsInHistoryStep();
    selectionManagerOf(*managerTable()).selectionChanged(true);
}

void SceneToolManager::endTemporaryToolsInHistoryStep()
{
    for (int i = 0; i < active.count;) {
        Tool* tool = active[i];
        if (tool->isTransformManipulator()) {
            ++i;
            continue;
        }
        // Out of the list before its end runs, so an end that comes back
        // here does not end it again.
        active.removeAt(i);
        tool->end();
    }
    if (active.isEmpty())
        active.append(fallback);
    requestRedraw();
    markSceneChanged();
    snap.clearHover();
}

void SceneToolManager::restoreDefaultTool()
{
    endAllTools();
    active.append(fallback);
    // The kind names what is active, for the buttons and the commands.
    updateManipulatorKind();
    requestRedraw();
}

void SceneToolManager::rememberDefaultTool()
{
    for (Tool* tool : active) {
        if (tool->isTransformManipulator()) {
            fallback = tool;
            return;
        }
    }
}

bool SceneToolManager::hasTemporaryTool()
{
    for (Tool* tool : active)
        if (!tool->isTransformManipulator())
            return true;
    return false;
}
