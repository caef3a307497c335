// What the active tools answer together: the questions of the selection and
// the update pass, the flags they raise, and their overlays.
#include "prefs/SettingsGroupIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "tools/SceneToolManager.h"
#include "tools/Tool.h"

namespace {

// The "Display" toggles group.

} // namespace

bool SceneToolManager::showManipulators() const
{
    return applicationManagerOf(*managerTable()).preferences().prefBool(SettingsGroup::Display, "Show Manipulators");
}

bool SceneToolManager::suppressesSceneUpdate()
{
    return firstToolTaking([](Tool& tool) { return tool.suppressesSceneUpdate(); });
}

// One agreeing tool is enough, even when another would refuse. The empty case needs its own test,
// because with no tool to agree the search would answer false and lock the mode.
bool SceneToolManager::allowsSelectionModeChange()
{
    return active.isEmpty() || firstToolTaking([](Tool& tool) { return tool.allowsSelectionModeChange(); });
}

// Answers 2 in manipulator edit mode without asking the tools, 0 when a tool refuses, and 1
// otherwise. The predicate is negated so that a single refusal decides: with the shell tool
// active, whose allowsSelectionChange returns false, the answer is 0.
int SceneToolManager::selectionChangeAllowed()
{
    if (manipulatorEditMode)
        return 2;
    return firstToolTaking([](Tool& tool) { return !tool.allowsSelectionChange(); }) ? 0 : 1;
}

// With manipulators switched off in the preferences the tools are not asked, so a handle that is
// not drawn cannot count as active.
bool SceneToolManager::hasActiveHandle()
{
    return showManipulators() && firstToolTaking([](Tool& tool) { return tool.hasActiveHandle(); });
}

// The tools' flags must go together with the manager's own: needsRedraw copies a raised tool flag
// into the manager, so one left behind would bring the request back at the next query.
void SceneToolManager::clearRedrawFlag()
{
    SceneManager::clearRedrawFlag();
    tellEveryTool([](Tool& tool) { tool.clearRedrawFlag(); });
}

void SceneToolManager::clearChangedFlag()
{
    SceneManager::clearChangedFlag();
    tellEveryTool([](Tool& tool) { tool.clearChangedFlag(); });
}

// Asking can change state: a flag found on a tool is first raised on the manager, then the
// manager's flag is the answer. The tools are skipped when that flag is already up.
bool SceneToolManager::needsRedraw()
{
    if (!SceneManager::needsRedraw() && firstToolTaking([](Tool& tool) { return tool.needsRedraw; }))
        requestRedraw();
    return SceneManager::needsRedraw();
}

bool SceneToolManager::hasSceneChanged()
{
    if (!SceneManager::hasSceneChanged() && firstToolTaking([](Tool& tool) { return tool.sceneChanged; }))
        markSceneChanged();
    return SceneManager::hasSceneChanged();
}

void SceneToolManager::drawOverlay2D()
{
    tellEveryTool([](Tool& tool) { tool.drawOverlay2D(); });
}

void SceneToolManager::drawOverlay3D()
{
    snap.drawHover();
    tellEveryTool([](Tool& tool) {
        if (!tool.isTransformManipulator())
            tool.drawOverlay();
    });
}

// Takes the transform manipulators that drawOverlay3D leaves out, so each tool's drawOverlay runs
// in one of the two passes and not in both.
void SceneToolManager::drawOverlayOnTop()
{
    if (!showManipulators() || suppressManipulators)
        return;
    tellEveryTool([](Tool& tool) {
        if (tool.isTransformManipulator())
            tool.drawOverlay();
    });
}

void SceneToolManager::afterFrame()
{
    tellEveryTool([](Tool& tool) { tool.afterFrame(); });
}
