// The steps every command goes through before its function: the echo, the
// tools' claim, the refusal in UV space and the phases of held keys.
#include "display/SceneDisplayManager.h"
#include "scenecore/CommandCatalogue.h"
#include "scenecore/CommandIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/OptionsCommands.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"
#include "tools/SceneToolManager.h"
#include "tools/Snapping.h"

namespace {

// Extrude and the value tools' activations: their keys, held or tapped,
// end the same way.
bool startsValueTool(int commandId)
{
    switch (static_cast<Command>(commandId)) {
    case Command::Extrude:
    case Command::Bevel:
    case Command::Shell:
    case Command::Orient:
    case Command::LocalMove:
    case Command::InsetScale:
    case Command::LocalScale:
    case Command::Slide:
        return true;
    default:
        return false;
    }
}

} // namespace

int SceneCommandManager::executeCommand(int commandId, const String& text, int phase, int x, int y)
{
    const ManagerTable& table = *managerTable();
    SceneApplicationManager& application = applicationManagerOf(table);
    // A command claimed by a tool or refused in UV space has still become
    // the one Repeat runs. Its name and help go out at the press alone: a
    // key's release or a menu's run must not cover what the command itself
    // reported, such as the path a save wrote.
    if (commandEchoesName(commandId)) {
        repeatTarget = commandId;
        // Looking at the newest primitive differently, or at other kinds of
        // its elements, leaves it live for its options form.
        if (!commandOnlyShowsOptions(commandId) && !commandOnlyChangesView(commandId)
            && !isSelectionModeCommand(commandId))
            lastActingCommand = commandId;
        if (phase == kPhasePress)
            announce(commandId);
    }
    if (commandShowsUvViews(commandId))
        displayManagerOf(table).showUVViews();
    if (toolManagerOf(table).handleCommand(commandId, phase))
        return 1;
    if (objectManagerOf(table).space() == SceneObjectManager::kUvSpace && !commandAllowedInUvSpace(commandId)) {
        application.showMessage(String("You cannot perform that operation in UV space"), 0);
        return 1;
    }
    switch (phase) {
    case kPhaseReleaseHold:
        runReleaseAfterHold(commandId, text, x, y);
        return 1;
    case kPhaseReleaseTap:
        runReleaseAfterTap(commandId);
        return 1;
    case kPhaseFirstRepeat:
        runFirstRepeat(commandId);
        return 1;
    default:
        runCommandFunction(commandId, x, y);
        return 1;
    }
}

void SceneCommandManager::announce(int commandId)
{
    if (!commandEchoesName(commandId))
        return;
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    application.showMessage(String(commandName(commandId)), 0);
    application.showHelpText(commandId);
}

void SceneCommandManager::runReleaseAfterHold(int commandId, const String& text, int x, int y)
{
    switch (static_cast<Command>(commandId)) {
    // Display toggles run once more, so a held key shows the state only while held.
    case Command::SingleViewLayout:
    case Command::ShowButtonsToggle:
    case Command::ShowViewportImagesToggle:
    case Command::ShowUVSeamsToggle:
        applicationManagerOf(*managerTable()).runCommand(commandId, text, kPhaseDirect, x, y);
        break;
    // A held level key shows the other level only while it is held.
    case Command::Subdivide:
        stepHeldLevelsBack(&Shape::levelDown);
        break;
    case Command::Unsubdivide:
        stepHeldLevelsBack(&Shape::levelUp);
        break;
    case Command::ToggleCurrentSubdivision:
        stepHeldLevelsBack(&Shape::toggleBaseAndTopLevel);
        break;
    // A held manipulator key switches manipulators only while it is held.
    case Command::UniversalManipulatorTool:
    case Command::MoveManipulatorTool:
    case Command::RotateManipulatorTool:
    case Command::ScaleManipulatorTool:
    case Command::NoManipulatorTool:
    case Command::SnapManipulatorTool:
        toolManagerOf(*managerTable()).restoreDefaultTool();
        break;
    // A held point-placing tool key builds what it placed, then the tool ends.
    case Command::AppendPolygon:
    case Command::AppendEdges:
    case Command::EdgeTool:
    case Command::PolygonTool:
    case Command::SurfaceTool:
        toolManagerOf(*managerTable()).onEnterKey();
        toolManagerOf(*managerTable()).endTemporaryTools();
        break;
    // A held snapping key snaps only while it is held.
    case Command::SurfaceSnapping:
    case Command::ComponentSnapping:
    case Command::GridSnapping:
        toolManagerOf(*managerTable()).snapper().setMode(kNoSnapping);
        break;
    // A held painting key paints only while it is held.
    case Command::PaintDisplacement:
        toolManagerOf(*managerTable()).endTemporaryTools();
        break;
    default:
        // A held tool key uses the tool only while it is held (Split Loop's
        // slide, and the split and merge tools that Cut and Merge hand over
        // to, too).
        if (startsValueTool(commandId) || commandId == commandNumber(Command::SplitLoop)
            || commandId == commandNumber(Command::Cut) || commandId == commandNumber(Command::Merge))
            toolManagerOf(*managerTable()).endTemporaryTools();
        break;
    }
}

void SceneCommandManager::runReleaseAfterTap(int commandId)
{
    // A tapped tool key leaves the tool active without its drag; the slide
    // after a split loop lasts only while its key is held.
    if (startsValueTool(commandId))
        toolManagerOf(*managerTable()).stopDragging();
    else if (commandId == commandNumber(Command::SplitLoop))
        toolManagerOf(*managerTable()).endTemporaryTools();
}

void SceneCommandManager::runFirstRepeat(int commandId)
{
    // Holding a primitive's key opens its options.
    if (commandId == commandNumber(Command::Sphere))
        run(commandNumber(Command::SphereOptions));
    else if (commandId == commandNumber(Command::Cube))
        run(commandNumber(Command::CubeOptions));
}
