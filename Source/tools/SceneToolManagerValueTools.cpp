// Starting the value tools: each starts on the selection first and becomes
// the only active tool only when it accepted it, then moves by the default
// amount of its options.
#include "prefs/SettingsGroupIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "tools/SceneToolManager.h"
#include "tools/URinitTool.h"

namespace {

// The option groups holding each tool's "Default Amount".
constexpr int kSplitLoopMode = 1;

float defaultAmount(const ManagerTable& table, SettingsGroup optionGroup)
{
    return applicationManagerOf(table).preferences().prefFloat(optionGroup, "Default Amount");
}

} // namespace

// Call this after the last step a tool records; the mark names only the newest one.
void SceneToolManager::claimNewestStep()
{
    ownStepMark = commandManagerOf(*managerTable()).editHistory().newestStepMark();
}

// Turns false as soon as the history's newest mark differs, for instance when another command
// records a step.
bool SceneToolManager::ownsNewestStep()
{
    return ownStepMark == commandManagerOf(*managerTable()).editHistory().newestStepMark();
}

void SceneToolManager::makeOnlyActive(Tool& tool)
{
    // The default tool is remembered while the active list is still intact, before endAllTools.
    rememberDefaultTool();
    endAllTools();
    appendActiveTool(tool);
    requestRedraw();
}

void SceneToolManager::applyDefaultAmount(SettingsGroup optionGroup)
{
    // Set before the zero test, so a later drag can still be kept as the default even when the
    // tool starts without moving.
    amountGroup = groupNumber(optionGroup);
    const float amount = defaultAmount(*managerTable(), optionGroup);
    if (amount == 0)
        return;
    // The undo step is recorded before the move, while the context still has its starting state. A
    // zero amount returns earlier and leaves no empty step in the history.
    commandManagerOf(*managerTable()).recordAmountMove(context);
    context.moveByAmount(amount);
}

// Records no step of its own, unlike activateRecordedTool: a tool started here does that in start,
// as the shell does. If start refuses, the tools active before stay.
void SceneToolManager::activateEditingTool(Tool& tool, SettingsGroup optionGroup)
{
    if (tool.start()) {
        makeOnlyActive(tool);
        amountGroup = groupNumber(optionGroup);
        context.moveByAmount(defaultAmount(*managerTable(), optionGroup));
        claimNewestStep();
    }
    requestRedraw();
}

void SceneToolManager::activateRecordedTool(Tool& tool, SettingsGroup optionGroup)
{
    if (tool.start()) {
        makeOnlyActive(tool);
        // Tool start and default move are recorded in this order, and the claim follows both so
        // that the mark matches the later one.
        commandManagerOf(*managerTable()).recordUndo(new URinitTool(*this));
        applyDefaultAmount(optionGroup);
        claimNewestStep();
    }
    requestRedraw();
}

// clang-format off
void SceneToolManager::activateBevelTool() { activateEditingTool(bevelling, SettingsGroup::Bevel); }
void SceneToolManager::activateShellTool() { activateEditingTool(shelling, SettingsGroup::Shell); }
void SceneToolManager::activateInsetScale() { activateRecordedTool(insetting, SettingsGroup::InsetScale); }
void SceneToolManager::activateLocalMove() { activateRecordedTool(localMoving, SettingsGroup::LocalMove); }
void SceneToolManager::activateLocalScale() { activateRecordedTool(localScaling, SettingsGroup::LocalScale); }
// clang-format on

void SceneToolManager::activateSlideTool(int mode, bool applyDefault)
{
    if (sliding.start()) {
        sliding.clearSelectionOnEnd = mode == kSplitLoopMode;
        makeOnlyActive(sliding);
        commandManagerOf(*managerTable()).recordUndo(new URinitTool(*this));
        // A group of -1 makes keepDraggedAmount write nothing; applyDefaultAmount replaces it only
        // when the default is wanted.
        amountGroup = -1;
        if (applyDefault)
            applyDefaultAmount(SettingsGroup::Slide);
        claimNewestStep();
    }
    requestRedraw();
}

void SceneToolManager::activateLocalRotate()
{
    // An element under the cursor that is not selected is taken over into the context before the
    // tool starts. The tool is made active without waiting for start to accept.
    const SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    if (Geometry* hovered = selection.hoveredUnselectedElement())
        context.setElement(hovered, selection.effectiveShapes(), true);
    makeOnlyActive(localRotating);
    amountGroup = -1;
    localRotating.start();
    claimNewestStep();
}

void SceneToolManager::keepDraggedAmount()
{
    if (amountGroup < 0)
        return;
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    // Writes through the address of the stored preference, so the next start of the same tool
    // begins with the dragged amount. An option without an address is skipped, but the windows are
    // refreshed anyway.
    if (float* amount = application.preferences().prefFloatAddress(amountGroup, "Default Amount"))
        *amount = context.amount();
    application.toolWindows().refreshToolPropertiesValues();
}
