// Commands that only the menus reach, each run from its visible entry, and
// a walk of the command catalogue: every command has a way in.
#include "FileDialogScript.h"
#include "MenuUser.h"
#include "ShippedWindowTest.h"
#include "qsCustomMenu.h"
#include "qsMenuAction.h"

#include "prefs/InputBindings.h"
#include "scenecore/CommandCatalogue.h"
#include "scenecore/CommandIds.h"
#include "scenecore/CommandTable.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/UndoHistory.h"
#include "tools/ManipulationContext.h"

#include <QStatusBar>

#include <algorithm>
#include <set>
#include <vector>

namespace {

class MenuCommands : public ShippedWindowTest {
protected:
    void TearDown() override { user.closeAll(); }

    void run(Command command) { controller().runCommand(commandNumber(command), String(), 0, 0, 0); }
    SceneCommandManager& commands() { return controller().commandManager(); }

    // Two cubes that overlap, the second moved by (1, 0.5, 0.5), both selected.
    void selectOverlappingCubes()
    {
        run(Command::Cube);
        run(Command::Cube);
        Shape& second = *shapes()[1];
        for (Vertex* vertex : second.vertices)
            vertex->setCoordinates(vertex->x + 1, vertex->y + 0.5f, vertex->z + 0.5f);
        second.renewNormals();
        run(Command::SelectAll);
    }

    MenuUser user { window };
};

// Commands no menu lists and no shipped binding reaches: what leads to them
// is a window later work builds.
const std::set<int> kWaitingForTheirWindows = {
    // Bound by the user in the keyboard and mouse editors: moving the
    // selection by a pixel, cycling the shading, the wireframe-over-shading
    // modes, picking through to the back, and Orlen-style navigation.
    5, 6, 7, 8, 23, 57, 221, 222, 9003, 9004, 9005, 9014,
    // The on-screen button pages, chosen from the button editor's pages.
    133, 151, 152, 153, 154, 155, 156, 157, 158, 159,
    // The two test functions, which only a user's own binding reaches.
    307, 308,
};

} // namespace

// Each runs from its entry (the dispatcher makes it the one Repeat runs);
// the file commands open their dialog, which is cancelled, and a command
// that records a step is undone.
TEST_F(MenuCommands, EachMenuOnlyCommandRunsFromItsEntry)
{
    struct Case {
        Command command;
        const char* dialogTitle;
    };
    const Case cases[] = {
        { Command::SaveIncremental, "Save Scene" }, { Command::ExportScene, "Export Scene" },
        { Command::RevertToAutosaved, nullptr }, { Command::SaveScreenshot, "Save Screenshot" },
        { Command::LoadIntoScene, "Load Into Scene" }, { Command::SaveSelectedObjects, "Export Scene" },
        { Command::BooleanSubtract, nullptr }, { Command::BooleanCombine, nullptr },
        { Command::BooleanIntersect, nullptr }, { Command::SetObjectAxis, nullptr },
        { Command::RecenterObjectAxis, nullptr }, { Command::OrientManipulatorToWorld, nullptr },
        { Command::OrientSelectionToWorld, nullptr }, { Command::OrientManipulatorToNormal, nullptr },
        { Command::AutoOrientManipToWorld, nullptr }, { Command::AutoOrientManipToObject, nullptr },
        { Command::AutoOrientManipToNormal, nullptr }, { Command::AutoOrientManipOff, nullptr },
        { Command::AutoOrientManipStandard, nullptr }, { Command::OrientManipulatorToObject, nullptr },
        { Command::ConstrainToXYPlane, nullptr }, { Command::ConstrainToYZPlane, nullptr },
        { Command::ConstrainToXZPlane, nullptr }, { Command::ConstrainFree, nullptr },
    };
    selectOverlappingCubes();
    const int selected = controller().selectionManager().selectedObjects().count;
    ASSERT_EQ(selected, 2);
    std::vector<int> recorded;
    for (const Case& c : cases) {
        const int id = commandNumber(c.command);
        run(Command::NoSnapping);
        const int steps = commands().editHistory().undoCount();
        FileDialogScript cancel { QString() };
        cancel.arm();
        ASSERT_TRUE(user.choose(c.command)) << id;
        EXPECT_EQ(commands().repeatCommand(), id);
        if (c.dialogTitle) {
            EXPECT_TRUE(cancel.answered()) << id;
            EXPECT_EQ(cancel.title().toStdString(), c.dialogTitle) << id;
        }
        if (commands().editHistory().undoCount() > steps) {
            recorded.push_back(id);
            run(Command::Undo);
            EXPECT_EQ(commands().editHistory().undoCount(), steps) << id;
            EXPECT_EQ(shapes().count, 2) << id;
            run(Command::SelectAll);
        }
    }
    // The cubes lie on the world axes already, so turning them there moves
    // nothing and records nothing.
    EXPECT_EQ(recorded, (std::vector<int> { 59, 60, 61 })) << "the booleans alone";
    EXPECT_EQ(controller().toolManager().autoOrientMode(), kOrientStandard);
}

// Every command is reached by a menu entry, a context menu, or a shipped key
// or mouse binding; the rest wait for the windows and tools of later work.
TEST_F(MenuCommands, EveryCommandOfTheCatalogueHasAWayIn)
{
    std::set<int> reached;
    for (const qsCustomMenu* menu : window.menus())
        for (const QAction* action : menu->actionList())
            if (const qsMenuAction* entry = qobject_cast<const qsMenuAction*>(action))
                reached.insert(entry->commandId());
    SceneApplicationManager& application = controller().applicationManager();
    for (int command : application.bindings().mouse)
        reached.insert(command);
    std::set<int> unreached;
    for (int i = 0; i < kCommandTableSize; ++i) {
        const int id = kCommandTable[i].id;
        const bool dispatched = id < commandNumber(Command::ObjOptions) || id == commandNumber(Command::AboutDialog);
        if (!dispatched || id == commandNumber(Command::NoFunction))
            continue;
        int key = 0, modifiers = 0;
        if (!reached.count(id) && !application.bindings().keyForCommand(id, key, modifiers))
            unreached.insert(id);
    }
    EXPECT_EQ(unreached, kWaitingForTheirWindows);
}

// A tool started from a menu says so in the status bar, whatever the
// status bar said before.
TEST_F(MenuCommands, AToolChosenFromAMenuShowsItsNameInTheStatusBar)
{
    run(Command::Cube);
    for (const Command tool : { Command::PaintDisplacement, Command::TopologyTool }) {
        ASSERT_TRUE(user.choose(tool));
        EXPECT_EQ(window.statusBar()->currentMessage().toStdString(), commandName(commandNumber(tool)));
    }
}
