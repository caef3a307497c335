/*
 * Checks the base behaviour that managers share: registration through a common table, input
 * handlers that consume nothing, and two independent flags for a redraw and a changed scene. Plain
 * named managers are placed in a ManagerTable, and registering hands each of them that table and a
 * list of all six in update order. Before that a manager has neither, so tests that reach one
 * manager through another register first. The last test checks the flag on a real application
 * manager, whose redraw lowers it.
 */
#include "scenecore/SceneManager.h"

#include "scenecore/ManagerTable.h"
#include "scenecore/SceneApplicationManager.h"
#include "support/ScriptedWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A manager that keeps every base behaviour, known by its name.
class NamedManager : public SceneManager {
public:
    explicit NamedManager(std::string managerName) : name(std::move(managerName)) {}
    std::string name;
};

// The cast is unchecked. It holds because the lists come from the fixture's table, which is filled
// with NamedManager objects only.
std::vector<std::string> namesOf(const Array<SceneManager*>& list)
{
    std::vector<std::string> names;
    for (SceneManager* manager : list)
        names.push_back(static_cast<NamedManager*>(manager)->name);
    return names;
}

class Managers : public ::testing::Test {
protected:
    NamedManager object{"object"};
    NamedManager tool{"tool"};
    NamedManager selection{"selection"};
    NamedManager display{"display"};
    NamedManager application{"application"};
    NamedManager command{"command"};
    // Takes the managers by position, from object at 0 to command at 5, so swapping two arguments
    // compiles and puts them in the wrong slots. It is declared after them because it is built
    // from them.
    ManagerTable table{object, tool, selection, display, application, command};
    // The controller's own order, in which it registers them.
    NamedManager* const controllerOrder[6] = {&display, &command, &object, &selection, &tool, &application};

    void registerAll()
    {
        for (NamedManager* manager : controllerOrder)
            manager->registerManagers(table);
    }
};

} // namespace

TEST_F(Managers, TheTableHoldsEachManagerAtItsFixedPosition)
{
    struct Slot {
        int position;
        SceneManager* manager;
        SceneManager& named;
    };
    // Each row ties a position to the manager expected there and to the accessor by name, so both
    // ways into the table must lead to the same object.
    const Slot slots[] = {
        {ManagerTable::kObject, &object, table.objectManager()},
        {ManagerTable::kTool, &tool, table.toolManager()},
        {ManagerTable::kSelection, &selection, table.selectionManager()},
        {ManagerTable::kDisplay, &display, table.displayManager()},
        {ManagerTable::kApplication, &application, table.applicationManager()},
        {ManagerTable::kCommand, &command, table.commandManager()},
    };
    for (const Slot& slot : slots) {
        EXPECT_EQ(table.manager(slot.position), slot.manager) << slot.position;
        EXPECT_EQ(&slot.named, slot.manager) << slot.position;
    }
    // Not the order of creation: the tool manager is second, the command manager last.
    EXPECT_EQ(ManagerTable::kTool, 1);
    EXPECT_EQ(ManagerTable::kCommand, 5);
    // Positions just outside the range, -1 and the count itself, give null instead of reading
    // beyond the table.
    EXPECT_EQ(table.manager(-1), nullptr);
    EXPECT_EQ(table.manager(ManagerTable::kManagerCount), nullptr);
}

TEST_F(Managers, RegisteringGivesEveryManagerTheTableAndOneListInUpdateOrder)
{
    EXPECT_EQ(tool.managerTable(), nullptr);
    EXPECT_TRUE(tool.managerList().isEmpty());
    registerAll();
    const std::vector<std::string> updateOrder{"application", "command", "display", "object", "selection", "tool"};
    for (NamedManager* manager : controllerOrder) {
        EXPECT_EQ(manager->managerTable(), &table) << manager->name;
        EXPECT_EQ(namesOf(manager->managerList()), updateOrder) << manager->name;
    }
    // Registering again rebuilds the list: it still has six entries, not twelve.
    tool.registerManagers(table);
    EXPECT_EQ(namesOf(tool.managerList()), updateOrder);
}

TEST_F(Managers, AManagerThatOverridesNothingConsumesNothing)
{
    // False means that the event was not consumed.
    EXPECT_FALSE(object.mousePress(1, 2, 0, 0, 37, false));
    EXPECT_FALSE(object.mouseDrag(1, 2));
    EXPECT_FALSE(object.mouseHover(1, 2));
    EXPECT_FALSE(object.mouseRelease(1, 2));
    EXPECT_FALSE(object.onEnterKey());
    EXPECT_FALSE(object.onEscapeKey());
    EXPECT_FALSE(object.onDeleteKey());
    EXPECT_FALSE(object.needsRedraw());
    EXPECT_FALSE(object.hasSceneChanged());
}

TEST_F(Managers, FlagsStayRaisedUntilTheirOwnClear)
{
    // Needed before the next statement: an unregistered manager has a null table, and the call
    // goes through it.
    registerAll();
    // Another manager raises them through the shared table.
    tool.managerTable()->objectManager().requestRedraw();
    table.objectManager().markSceneChanged();
    // Both flags are up at this point. Clearing one must leave the other, which is then tried the
    // other way round.
    object.clearChangedFlag();
    EXPECT_TRUE(object.needsRedraw());
    EXPECT_FALSE(object.hasSceneChanged());
    object.markSceneChanged();
    object.clearRedrawFlag();
    EXPECT_FALSE(object.needsRedraw());
    EXPECT_TRUE(object.hasSceneChanged());
    // The flags belong to one manager: the request went to the object manager through the tool's
    // table and left the tool's own flag down.
    EXPECT_FALSE(tool.needsRedraw());
}

TEST(ApplicationManager, IsASceneManagerWhoseRedrawClearsTheFlag)
{
    ScriptedApplicationWindow window;
    SceneApplicationManager manager(&window);
    // The flag is raised and read through the base class, so it must be the same flag that
    // redrawNow lowers.
    SceneManager& asManager = manager;
    asManager.requestRedraw();
    EXPECT_TRUE(asManager.needsRedraw());
    manager.redrawNow();
    EXPECT_EQ(window.redraws, 1);
    EXPECT_FALSE(asManager.needsRedraw());
}
