// Every entry of every menu, and of the context menu the right button opens,
// chosen with the pointer over a cube with one element selected in each
// selection mode, and once with nothing selected. Dialogs are cancelled,
// tools are left with Escape; then Undo and Undo Selection, pressed until
// both histories stand where they started, must give back what the edits
// changed exactly. A seeded sample of the entries keeps the run short;
// VANTO_MENU_SWEEP=all chooses every one.
#include "MenuUser.h"
#include "ModalScript.h"
#include "ShippedBindings.h"
#include "qsCustomMenu.h"
#include "qsCustomMenuBar.h"
#include "qsMenuAction.h"

#include "core/Edge.h"
#include "scenecore/CommandCatalogue.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/UndoHistory.h"
#include "support/ShapeDescription.h"
#include "tools/ManipulationContext.h"
#include "tools/Snapping.h"

#include <QCursor>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <random>
#include <regex>
#include <sstream>

namespace {

// What the sweep leaves out, and why.
struct SkippedEntry {
    Command command;
    const char* reason;
};
const SkippedEntry kSkippedEntries[] = {
    { Command::Exit, "closes the window the test runs in" },
    { Command::OnlineManual, "starts the desktop's web browser" },
    { Command::RenderExternal, "starts the configured renderer, its scene file written into the working folder" },
};

bool skipped(int command)
{
    return std::any_of(std::begin(kSkippedEntries), std::end(kSkippedEntries),
        [command](const SkippedEntry& entry) { return commandNumber(entry.command) == command; });
}

// An action as a user reaches it: the menu first opened (a bar title, or the
// context menu the right button opens), the rows that open the sub-menus on
// the way, and the entry's row, whose text cell runs the entry and whose
// option cell its option action.
struct EntryRoad {
    qsCustomMenu* top = nullptr;
    bool contextMenu = false;
    std::vector<MenuRow> subMenuRows;
    MenuRow row;
    bool option = false;
    std::string text;

    int command() const { return option ? row.optionId : row.id; }
    std::string label() const
    {
        std::ostringstream text;
        text << (contextMenu ? "context menu" : commandMenuLabel(top->commandId()));
        for (const MenuRow& subMenu : subMenuRows)
            text << " > " << commandMenuLabel(subMenu.id);
        text << " > " << this->text << " (" << command() << (option ? ", option" : "") << ')';
        return text.str();
    }
};

// A cube made with Shift+C, the selection mode's key, and a click on one
// element of it that the perspective pane shows (none for NothingSelected).
struct StartScene {
    const char* name;
    Qt::Key modeKey;
    int mode;
    bool selectOne;
};
const StartScene kStartScenes[] = {
    { "NothingSelected", Qt::Key_4, kObjectMode, false },
    { "Object", Qt::Key_4, kObjectMode, true },
    { "Vertex", Qt::Key_1, kVertexMode, true },
    { "Edge", Qt::Key_2, kEdgeMode, true },
    { "Face", Qt::Key_3, kFaceMode, true },
};

// What an edit changes and its undo must give back: the shape's name, its
// positions, edges with their crease and seam flags, and faces with their
// UVs and materials. Left out are what their commands change by design
// without an undo step: the look (shading, display bits, texture shown,
// hidden, instance mirroring), the shown and built subdivision levels, the
// object axis and the symmetry (plane and mirror partners).
std::string editedContent(const std::string& description)
{
    static const std::regex look("shading \\d+ display \\d+ texture \\d+ hidden \\d+ | partner -?\\d+( onplane \\d+)?");
    std::istringstream lines(description);
    std::string kept;
    for (std::string line; std::getline(lines, line);)
        for (const char* start : { "name ", "instance of ", "v ", "e ", "f " })
            if (line.rfind(start, 0) == 0)
                kept += std::regex_replace(line, look, "") + '\n';
    return kept;
}

// Where both histories stand and what the scene and its selection hold.
struct SceneMark {
    int edits = 0;
    int selections = 0;
    std::string scene;
    std::string selection;
};

// Entries chosen per start scene; every entry with VANTO_MENU_SWEEP=all.
constexpr size_t kSampledEntries = 80;
constexpr unsigned kDefaultSeed = 58;

class EveryMenuEntry : public ShippedBindings, public ::testing::WithParamInterface<StartScene> {
protected:
    // The on/off flags the entries toggle belong to the program, not to one
    // window; the windows of later tests start from them as they were.
    void TearDown() override
    {
        user.closeAll();
        manipulatorEditMode = startFlags.editMode;
        manipulatorRepositioning = startFlags.repositioning;
        liveUvUnwrapping = startFlags.liveUnwrapping;
        snappingMode = startFlags.snapping;
    }
    struct ProgramFlags {
        bool editMode = manipulatorEditMode;
        bool repositioning = manipulatorRepositioning;
        bool liveUnwrapping = liveUvUnwrapping;
        int snapping = snappingMode;
    } startFlags;

    SceneCommandManager& commands() { return controller().commandManager(); }

    template <class Element> static std::string indices(const Array<Element*>& chosen, const Array<Element*>& all)
    {
        std::string text;
        for (Element* element : chosen)
            text += ' ' + std::to_string(all.indexOf(element));
        return text;
    }
    std::string selectionText()
    {
        const SceneSelectionManager& selection = controller().selectionManager();
        std::ostringstream text;
        text << "mode " << selection.selectionMode() << " objects" << indices(selection.selectedObjects(), shapes());
        for (const Shape* shape : shapes())
            text << "\nvertices" << indices(selection.selectedVertices(), shape->vertices) << " edges"
                 << indices(selection.selectedEdges(), shape->edges) << " faces"
                 << indices(selection.selectedFaces(), shape->faces);
        return text.str();
    }
    SceneMark mark()
    {
        SceneMark now;
        now.edits = commands().editHistory().undoCount();
        now.selections = commands().selectionHistory().undoCount();
        for (const Shape* shape : shapes())
            now.scene += editedContent(shape_description::describe(*shape)) + '\n';
        now.selection = selectionText();
        return now;
    }

    void makeStartScene(const StartScene& start)
    {
        key(Qt::Key_C, Qt::ShiftModifier);
        ASSERT_EQ(shapes().count, 1);
        // No manipulator handle over the element clicked.
        key(Qt::Key_Q);
        key(start.modeKey);
        ASSERT_EQ(mode(), start.mode);
        key(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        if (!start.selectOne) {
            ASSERT_EQ(controller().selectionManager().selectedObjects().count, 0);
            return;
        }
        const std::vector<VisibleFace> seen = facesSeenInPerspective(*shapes()[0]);
        ASSERT_FALSE(seen.empty());
        const Face& face = *seen[0].face;
        const Vertex& corner = *face.corners[0].vertex;
        const Vertex& next = *face.corners[1].vertex;
        QPoint at = seen[0].centre;
        if (start.mode == kVertexMode) {
            ASSERT_TRUE(seenInPerspective(corner, at));
        } else if (start.mode == kEdgeMode) {
            ASSERT_TRUE(seenInPerspective(
                Point3D((corner.x + next.x) / 2, (corner.y + next.y) / 2, (corner.z + next.z) / 2), at));
        }
        click(at);
        const SceneSelectionManager& selection = controller().selectionManager();
        const int chosen = start.mode == kVertexMode ? selection.selectedVertices().count
            : start.mode == kEdgeMode                ? selection.selectedEdges().count
            : start.mode == kFaceMode                ? selection.selectedFaces().count
                                                     : selection.selectedObjects().count;
        ASSERT_EQ(chosen, 1);
    }

    static std::string textOf(const qsCustomMenu& menu, int command)
    {
        for (const QAction* action : menu.actionList())
            if (const qsMenuAction* entry = qobject_cast<const qsMenuAction*>(action))
                if (entry->commandId() == command)
                    return entry->text().toStdString();
        return std::string();
    }
    // Every entry and option action under the menu, sub-menus included.
    void collectRoads(qsCustomMenu& menu, const EntryRoad& through, std::vector<EntryRoad>& roads)
    {
        for (const MenuRow& row : user.rows(menu)) {
            if (row.kind == MenuRow::Separator)
                continue;
            EntryRoad road = through;
            road.row = row;
            if (row.optionId >= 0) {
                road.option = true;
                road.text = textOf(menu, row.optionId);
                roads.push_back(road);
                road.option = false;
            }
            if (row.kind == MenuRow::Entry && row.id >= 0) {
                road.text = textOf(menu, row.id);
                roads.push_back(road);
            } else if (row.kind == MenuRow::SubMenu && row.subMenu) {
                EntryRoad deeper = through;
                deeper.subMenuRows.push_back(row);
                collectRoads(*row.subMenu, deeper, roads);
            }
        }
    }
    std::vector<EntryRoad> everyRoad()
    {
        std::vector<EntryRoad> roads;
        for (qsCustomMenuBarItem* title : window.customMenuBar().titles()) {
            EntryRoad bar;
            bar.top = title->menu();
            collectRoads(*bar.top, bar, roads);
        }
        qsCustomMenu* context = openContextMenu();
        if (!context)
            return roads;
        context->hide();
        EntryRoad byRightButton;
        byRightButton.top = context;
        byRightButton.contextMenu = true;
        collectRoads(*context, byRightButton, roads);
        return roads;
    }

    // The right button over the viewport, where no on-screen button lies;
    // the pointer arrives first, leaving any handle it hovered before.
    qsCustomMenu* openContextMenu()
    {
        const QPoint at(60, 50);
        QCursor::setPos(viewport().mapToGlobal(at));
        moveTo(at, Qt::NoButton);
        QTest::mouseClick(&viewport(), Qt::RightButton, Qt::NoModifier, at);
        for (qsCustomMenu* menu : window.contextMenus())
            if (menu->isVisible())
                return menu;
        return nullptr;
    }

    // Opens the road's menus with the pointer and clicks the entry; answers
    // where the road was blocked, empty when the entry was clicked.
    std::string choose(const EntryRoad& road)
    {
        // The right button opens the menu of the pane under the pointer;
        // one perspective pane makes it the 3D space's whatever came before.
        if (road.contextMenu) {
            for (const EntryRoad& reset : plainView)
                choose(reset);
            // The space follows the camera of the pane drawn last.
            viewport().update();
            QApplication::processEvents();
        }
        qsCustomMenu* menu
            = road.contextMenu ? openContextMenu() : &user.openTitle(static_cast<Command>(road.top->commandId()));
        if (!menu || !menu->isVisible())
            return "no menu opened";
        if (menu->commandId() != road.top->commandId())
            return "menu " + std::to_string(menu->commandId()) + " opened";
        for (const MenuRow& subMenu : road.subMenuRows) {
            user.moveTo(*menu, MenuUser::textCell(subMenu));
            if (!subMenu.subMenu || !subMenu.subMenu->isVisible())
                return "sub-menu " + std::to_string(subMenu.id) + " did not open";
            menu = subMenu.subMenu;
        }
        const QPoint cell = road.option ? MenuUser::optionCell(*menu, road.row) : MenuUser::textCell(road.row);
        user.moveTo(*menu, cell);
        user.clickAt(*menu, cell);
        return std::string();
    }

    // Escape ends a tool the entry started; then the keys of Undo and Redo,
    // Undo Selection and Redo Selection bring both histories back to where
    // the mark stands, and the mode's key the selection mode.
    void returnTo(const SceneMark& start, const StartScene& scene)
    {
        user.closeAll();
        key(Qt::Key_Escape);
        // Hidden shapes take no edits; Show All brings them back.
        if (std::any_of(shapes().begin(), shapes().end(), [](const Shape* shape) { return shape->isHidden(); }))
            key(Qt::Key_H, Qt::AltModifier);
        const UndoHistory& edits = commands().editHistory();
        const UndoHistory& selections = commands().selectionHistory();
        for (int guard = 0; guard < 100 && edits.undoCount() > start.edits; ++guard)
            key(Qt::Key_Z, Qt::ControlModifier);
        for (int guard = 0; guard < 100 && edits.undoCount() < start.edits && edits.redoCount() > 0; ++guard)
            key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        for (int guard = 0; guard < 100 && selections.undoCount() > start.selections; ++guard)
            key(Qt::Key_Z, Qt::AltModifier);
        for (int guard = 0; guard < 100 && selections.undoCount() < start.selections && selections.redoCount() > 0;
             ++guard)
            key(Qt::Key_Z, Qt::AltModifier | Qt::ShiftModifier);
        if (selectionText() != start.selection) {
            // The newest selection step taken back and made again: the
            // selection the start's click made, which an edit's undo does
            // not restore.
            key(Qt::Key_Z, Qt::AltModifier);
            key(Qt::Key_Z, Qt::AltModifier | Qt::ShiftModifier);
        }
        if (mode() != scene.mode)
            key(scene.modeKey);
    }

    MenuUser user { window };
    // Display > Viewport Layout > Single View Layout, then Display >
    // Viewport Camera > Free Perspective View.
    std::vector<EntryRoad> plainView;
};

// The first line that differs, as "was -> is"; empty when none does.
std::string firstDifference(const std::string& is, const std::string& was)
{
    std::istringstream now(is), before(was);
    std::string nowLine, beforeLine;
    while (true) {
        const bool more = bool(std::getline(now, nowLine));
        const bool moreBefore = bool(std::getline(before, beforeLine));
        if (!more && !moreBefore)
            return std::string();
        if (!more || !moreBefore || nowLine != beforeLine)
            return (moreBefore ? beforeLine : "(end)") + " -> " + (more ? nowLine : "(end)");
    }
}

unsigned sweepSeed()
{
    const char* given = std::getenv("VANTO_MENU_SWEEP_SEED");
    return given ? unsigned(std::strtoul(given, nullptr, 10)) : kDefaultSeed;
}

bool sweepEverything()
{
    const char* given = std::getenv("VANTO_MENU_SWEEP");
    return given && std::string(given) == "all";
}

TEST_P(EveryMenuEntry, EachEntryChosenAndUndoneGivesBackTheStartScene)
{
    const StartScene& start = GetParam();
    ASSERT_NO_FATAL_FAILURE(makeStartScene(start));
    std::vector<EntryRoad> roads = everyRoad();
    ASSERT_GT(roads.size(), 300u) << "the bar menus, their sub-menus and the context menu";
    ASSERT_TRUE(roads.back().contextMenu) << "the right button opens a context menu";
    for (Command command : { Command::SingleViewLayout, Command::FreePerspectiveView }) {
        const auto road = std::find_if(roads.begin(), roads.end(), [command](const EntryRoad& road) {
            return !road.contextMenu && !road.option && road.command() == commandNumber(command);
        });
        ASSERT_NE(road, roads.end());
        plainView.push_back(*road);
    }

    for (const SkippedEntry& entry : kSkippedEntries)
        std::cout << "skipped: " << commandMenuLabel(commandNumber(entry.command)) << " ("
                  << commandNumber(entry.command) << "): " << entry.reason << '\n';
    roads.erase(
        std::remove_if(roads.begin(), roads.end(), [](const EntryRoad& road) { return skipped(road.command()); }),
        roads.end());
    // Each start scene draws its own entries.
    const unsigned offset
        = unsigned(std::find_if(std::begin(kStartScenes), std::end(kStartScenes), [&start](const StartScene& s) {
              return s.name == start.name;
          }) - std::begin(kStartScenes));
    const unsigned seed = sweepSeed() + offset;
    std::mt19937 draw(seed);
    std::shuffle(roads.begin(), roads.end(), draw);
    if (!sweepEverything() && roads.size() > kSampledEntries)
        roads.resize(kSampledEntries);
    std::cout << "choosing " << roads.size() << " entries drawn with seed " << seed << '\n';
    SCOPED_TRACE(testing::Message() << "entries drawn with seed " << seed << " (VANTO_MENU_SWEEP_SEED=" << seed - offset
                                    << "; VANTO_MENU_SWEEP=all for all)");

    SceneMark startMark = mark();
    for (const EntryRoad& road : roads) {
        SCOPED_TRACE(road.label());
        ModalScript cancel(QString(), ModalScript::EveryDialog);
        cancel.arm();
        user.closeAll();
        std::string blocked = choose(road);
        if (!blocked.empty()) {
            // As a user does when a menu did not open under the pointer.
            user.closeAll();
            blocked = choose(road);
        }
        EXPECT_EQ(blocked, "") << "the pointer reaches the entry";
        returnTo(startMark, start);
        std::cout << road.label() << '\n';
        const SceneMark now = mark();
        EXPECT_EQ(now.edits, startMark.edits) << "the edit history stands where it started";
        EXPECT_EQ(firstDifference(now.scene, startMark.scene), "") << "undone back to the start scene";
        // Carry on from what the entry left, so that one fault is told once.
        startMark = now;
    }

    const UndoHistory& edits = commands().editHistory();
    for (int guard = 0; guard < 100 && edits.undoCount() > 0; ++guard)
        key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edits.undoCount(), 0);
    EXPECT_EQ(shapes().count, 0) << "undoing everything leaves the empty scene";
}

// A primitive of the user's own joins the scene as a built-in one does:
// Ctrl+Z takes it out again and Ctrl+Shift+Z brings it back.
TEST_F(EveryMenuEntry, ACustomPrimitiveIsOneUndoStep)
{
    key(Qt::Key_C, Qt::ShiftModifier);
    const int steps = commands().editHistory().undoCount();
    const std::string cubeOnly = mark().scene;
    std::vector<EntryRoad> roads;
    EntryRoad create;
    create.top = &user.barMenu(Command::Create);
    collectRoads(*create.top, create, roads);
    const auto custom = std::find_if(roads.begin(), roads.end(), [](const EntryRoad& road) {
        return !road.subMenuRows.empty() && road.subMenuRows[0].id == commandNumber(Command::CustomPrimitives);
    });
    ASSERT_NE(custom, roads.end()) << "the shipped data holds primitives of its own";
    ASSERT_EQ(choose(*custom), "");
    ASSERT_EQ(shapes().count, 2) << custom->label();
    const std::string withCustom = mark().scene;
    EXPECT_EQ(commands().editHistory().undoCount(), steps + 1);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shapes().count, 1);
    EXPECT_EQ(mark().scene, cubeOnly);
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(mark().scene, withCustom);
}

INSTANTIATE_TEST_SUITE_P(
    , EveryMenuEntry, ::testing::ValuesIn(kStartScenes), [](const auto& info) { return info.param.name; });

} // namespace
