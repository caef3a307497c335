// Keys tapped and held at the X server, whose auto-repeat sends a held key
// again and again: the command bound to a key runs once per tap and once
// however long the key is held, on every road a key takes to a command.
// Holds come at the server's usual rate and at a fast one, the server
// sending repeats as presses alone (detectable auto-repeat, which the
// program asks for and Xvfb grants), and split as a loaded machine delivers
// them from a server that sends each repeat as a release and a press, where
// only the program's own pairing of the two tells a repeat from a tap. A
// window manager runs, as it decides which window the server's keys go to.
#include "KeyRepeats.h"
#include "KeysReceived.h"
#include "MenuUser.h"
#include "ModalScript.h"
#include "ScreenUser.h"
#include "ShippedBindings.h"
#include "WindowManagerRun.h"
#include "WindowPatience.h"
#include "qsCustomMenu.h"
#include "qsCustomMenuBar.h"
#include "qsImageToolButton.h"
#include "qsMaterialsWindow.h"
#include "qsShortcutList.h"
#include "qsShortcutWindow.h"
#include "qsToolButtons.h"
#include "qtButtonEditor.h"
#include "qtServerKeyRepeats.h"

#include "display/ButtonPage.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/ToolWindowSet.h"
#include "scenecore/VantoWindow.h"

#include <QTimer>
#include <QTreeWidget>

#include <X11/keysym.h>

#include <functional>
#include <tuple>

namespace {

constexpr int kHoldMs = 1500;
// A tap, or a hold with its repeats taken out, as it reaches a widget whole.
const std::vector<std::string> kWhole { "press", "release" };
constexpr int kSplitRepeats = 10;
// How often a hold is looked at while it lasts.
constexpr int kLookDuringHoldMs = 20;

enum class Delivery { DefaultRate, FastRate, Split };

std::string deliveryName(Delivery delivery)
{
    switch (delivery) {
    case Delivery::DefaultRate:
        return "DefaultRate";
    case Delivery::FastRate:
        return "FastRate";
    case Delivery::Split:
        return "Split";
    }
    return "";
}

// Runs before the window is made, so that the manager frames and focuses
// it from the start.
class ManagedScreen {
protected:
    WindowManagerRun manager;
};

class HeldKeys : private ManagedScreen, public ShippedBindings {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(manager.ready());
        ASSERT_TRUE(user.ready());
        ShippedBindings::SetUp();
        ASSERT_TRUE(serverDetectsKeyRepeats()) << "the server sends repeats as presses alone";
    }

    // The X pointer rests on the viewport's corner, where it hovers nothing,
    // so the server's keys go to this window.
    void pointerOnViewport() { user.moveTo(viewport().mapToGlobal(QPoint(5, 5))); }

    // Holds the keys down, their repeats coming to the X window as the
    // delivery has it.
    void hold(const std::vector<unsigned long>& keys, Delivery delivery, unsigned long xWindow)
    {
        switch (delivery) {
        case Delivery::DefaultRate: {
            // The X server's own default, 660 ms before 25 repeats a second.
            ServerRepeatRate rate(660, 40);
            ASSERT_TRUE(rate.ready());
            user.hold(keys, kHoldMs);
            break;
        }
        case Delivery::FastRate: {
            // As `xset r rate 200 40`.
            ServerRepeatRate rate(200, 25);
            ASSERT_TRUE(rate.ready());
            user.hold(keys, kHoldMs);
            break;
        }
        case Delivery::Split:
            ASSERT_TRUE(splitRepeats.ready());
            // For the rest of the test, as from a server without detectable
            // auto-repeat; the next test's window asks for it again.
            ASSERT_FALSE(setServerDetectsKeyRepeats(false));
            splitRepeats.hold(keys, xWindow, kSplitRepeats);
            break;
        }
    }
    void holdOnViewport(const std::vector<unsigned long>& keys, Delivery delivery)
    {
        pointerOnViewport();
        hold(keys, delivery, window.winId());
    }

    void makeSphere() { key(Qt::Key_S, Qt::ShiftModifier); }

    ScreenUser user;
    SplitKeyRepeats splitRepeats;
};

enum class Start { EmptyScene, Sphere, CubeWithAFaceClicked };
enum class Count { Objects, ShownLevel, Faces };

struct TappedViewKey {
    const char* name;
    Start start;
    std::vector<unsigned long> keys;
    Count count;
    int afterOneTap;
    int afterTwoTaps;
};

class TappedViewKeys : public HeldKeys, public ::testing::WithParamInterface<TappedViewKey> {
protected:
    void startWith(Start start)
    {
        if (start == Start::Sphere)
            makeSphere();
        else if (start == Start::CubeWithAFaceClicked)
            makeCubeAndClickAFace();
    }
    int counted(Count count)
    {
        switch (count) {
        case Count::Objects:
            return shapes().count;
        case Count::ShownLevel:
            return shapes()[0]->currentLevel();
        case Count::Faces:
            return shapes()[0]->faces.count;
        }
        return -1;
    }

    bool countReaches(int expected)
    {
        return QTest::qWaitFor([&] { return counted(GetParam().count) == expected; }, kWindowPatienceMs);
    }
};

// Every tap runs the command again. The view takes a press of a key it
// still holds for a repeat, so a second tap whose first release never
// came does nothing.
TEST_P(TappedViewKeys, RunTheirCommandAtEveryTap)
{
    ASSERT_NO_FATAL_FAILURE(startWith(GetParam().start));
    pointerOnViewport();
    user.strike(GetParam().keys);
    EXPECT_TRUE(countReaches(GetParam().afterOneTap)) << counted(GetParam().count);
    user.strike(GetParam().keys);
    EXPECT_TRUE(countReaches(GetParam().afterTwoTaps)) << counted(GetParam().count) << ": the second tap runs too";
}

const TappedViewKey kTappedViewKeys[] = {
    { "ShiftCMakesACube", Start::EmptyScene, { XK_Shift_L, XK_c }, Count::Objects, 1, 2 },
    { "ShiftSMakesASphere", Start::EmptyScene, { XK_Shift_L, XK_s }, Count::Objects, 1, 2 },
    { "PageUpStepsALevel", Start::Sphere, { XK_Page_Up }, Count::ShownLevel, 1, 2 },
    { "AltEExtrudes", Start::CubeWithAFaceClicked, { XK_Alt_L, XK_e }, Count::Faces, 10, 14 },
};

INSTANTIATE_TEST_SUITE_P(Keys, TappedViewKeys, ::testing::ValuesIn(kTappedViewKeys),
    [](const ::testing::TestParamInfo<TappedViewKey>& info) { return std::string(info.param.name); });

struct HeldViewKey {
    const char* name;
    // Struck before the hold.
    std::vector<unsigned long> tapped;
    std::vector<unsigned long> held;
    Qt::Key heldKey;
    int facesAfter;
};

class HeldViewKeys : public HeldKeys, public ::testing::WithParamInterface<std::tuple<HeldViewKey, Delivery>> { };

// A cube with one face clicked; the key held, then Return ends any tool.
TEST_P(HeldViewKeys, RunOnceOnTheClickedFace)
{
    const HeldViewKey& row = std::get<0>(GetParam());
    makeCubeAndClickAFace();
    pointerOnViewport();
    for (unsigned long keysym : row.tapped)
        user.strike(keysym);
    KeysReceived held(&viewport(), row.heldKey);
    KeysReceived returned(&viewport(), Qt::Key_Return);
    holdOnViewport(row.held, std::get<1>(GetParam()));
    user.strike(XK_Return);
    ASSERT_TRUE(returned.waitForReleases(1)) << "Return reaches the view whole";
    EXPECT_EQ(shapes()[0]->faces.count, row.facesAfter);
    EXPECT_EQ(held.unrepeated(), kWhole) << "the hold reaches the view as one press and one release";
}

const HeldViewKey kHeldViewKeys[] = {
    { "AltEExtrudes", {}, { XK_Alt_L, XK_e }, Qt::Key_E, 10 },
    // I starts an inset, at nothing while the pointer stays; Delete ends
    // the tool, and a second Delete would delete the clicked face.
    { "DeleteEndsTheInsetTool", { XK_i }, { XK_Delete }, Qt::Key_Delete, 6 },
};

const Delivery kDeliveries[] = { Delivery::DefaultRate, Delivery::FastRate, Delivery::Split };

template <typename Row> std::string rowAndDelivery(const ::testing::TestParamInfo<std::tuple<Row, Delivery>>& info)
{
    return std::string(std::get<0>(info.param).name) + deliveryName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Keys, HeldViewKeys,
    ::testing::Combine(::testing::ValuesIn(kHeldViewKeys), ::testing::ValuesIn(kDeliveries)),
    rowAndDelivery<HeldViewKey>);

struct HeldToolKey {
    const char* name;
    unsigned long keysym;
    Qt::Key key;
    std::function<Tool*(SceneToolManager&)> tool;
};

class HeldToolKeys : public HeldKeys, public ::testing::WithParamInterface<std::tuple<HeldToolKey, Delivery>> { };

// A manipulator key held gives its manipulator for the hold only; the
// tool before comes back with the release.
TEST_P(HeldToolKeys, GiveTheirManipulatorOnlyWhileHeld)
{
    const HeldToolKey& row = std::get<0>(GetParam());
    key(Qt::Key_C, Qt::ShiftModifier);
    ASSERT_EQ(shapes().count, 1);
    key(Qt::Key_Q);
    ASSERT_FALSE(tools().activeTools().isEmpty());
    Tool* before = tools().activeTools()[0];
    Tool* manipulator = row.tool(tools());
    ASSERT_NE(before, manipulator);
    bool heldGaveIt = false;
    QTimer duringHold;
    QObject::connect(&duringHold, &QTimer::timeout,
        [&] { heldGaveIt |= !tools().activeTools().isEmpty() && tools().activeTools()[0] == manipulator; });
    duringHold.start(kLookDuringHoldMs);
    KeysReceived held(&viewport(), row.key);
    holdOnViewport({ row.keysym }, std::get<1>(GetParam()));
    duringHold.stop();
    EXPECT_TRUE(heldGaveIt);
    ASSERT_TRUE(held.waitForReleases(1));
    ASSERT_FALSE(tools().activeTools().isEmpty());
    EXPECT_EQ(tools().activeTools()[0], before) << "the release gives the tool before back";
    // A repeat taken for a tap may give the tool before back for a moment,
    // too short for a look to see.
    EXPECT_EQ(held.unrepeated(), kWhole) << "the hold reaches the view as one press and one release";
}

const HeldToolKey kHeldToolKeys[] = {
    { "W", XK_w, Qt::Key_W, [](SceneToolManager& tools) -> Tool* { return &tools.moveManipulator(); } },
    { "E", XK_e, Qt::Key_E, [](SceneToolManager& tools) -> Tool* { return &tools.rotateManipulator(); } },
    { "R", XK_r, Qt::Key_R, [](SceneToolManager& tools) -> Tool* { return &tools.scaleManipulator(); } },
    { "T", XK_t, Qt::Key_T, [](SceneToolManager& tools) -> Tool* { return &tools.universalManipulator(); } },
};

INSTANTIATE_TEST_SUITE_P(Keys, HeldToolKeys,
    ::testing::Combine(::testing::ValuesIn(kHeldToolKeys), ::testing::ValuesIn(kDeliveries)),
    rowAndDelivery<HeldToolKey>);

std::string deliveryOnly(const ::testing::TestParamInfo<Delivery>& info)
{
    return deliveryName(info.param);
}

class HeldMenuKeys : public HeldKeys, public ::testing::WithParamInterface<Delivery> { };

// A key held over a menu entry binds it once; a repeat would ask whether to
// take the binding away again. Binding rebuilds the menu, which forgets
// the entry under the pointer, so the repeats find none to bind: only what
// the menu receives shows whether they came marked.
TEST_P(HeldMenuKeys, AKeyHeldOverAMenuEntryBindsItOnce)
{
    qsCustomMenuBarItem* title = window.customMenuBar().titles()[0];
    user.click(title->mapToGlobal(title->rect().center()));
    qsCustomMenu* menu = title->menu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu, kWindowPatienceMs));
    user.moveTo(menu->mapToGlobal(QPoint(30, 10)));
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->highlightedCell() >= 0; }, kWindowPatienceMs));
    ModalScript answerNo(QStringLiteral("No"), ModalScript::EveryDialog);
    answerNo.arm();
    KeysReceived f12(menu, Qt::Key_F12);
    hold({ XK_F12 }, GetParam(), menu->winId());
    ASSERT_TRUE(f12.waitForReleases(1));
    EXPECT_EQ(f12.unrepeated(), kWhole) << "the hold reaches the menu as one press and one release";
    EXPECT_FALSE(answerNo.answered()) << answerNo.shownText().toStdString();
    EXPECT_NE(controller().applicationManager().bindings().commandForKey(Qt::Key_F12, 0), -1)
        << "F12 is bound to the entry";
    window.customMenuBar().setOpenItem(nullptr, false);
}

INSTANTIATE_TEST_SUITE_P(Keys, HeldMenuKeys, ::testing::ValuesIn(kDeliveries), deliveryOnly);

// The tool windows' own keys, the pointer brought to them first as a hand
// brings it, so the server's keys go there.
class ToolWindowKeys : public HeldKeys {
protected:
    void TearDown() override { menus.closeAll(); }

    qsShortcutWindow* openKeyboardSettings()
    {
        EXPECT_TRUE(menus.choose(Command::KeyboardSettings));
        return window.findChild<qsShortcutWindow*>();
    }
    // A real click on the row, which takes the keys.
    void clickRow(qsShortcutWindow& keys, int command)
    {
        qsShortcutList* list = keys.commandList();
        qsShortcutItem* row = keys.rowOf(command);
        ASSERT_TRUE(row);
        list->scrollToItem(row);
        user.click(list->viewport()->mapToGlobal(list->visualItemRect(row).center()));
        ASSERT_TRUE(
            QTest::qWaitFor([list, row] { return list->currentItem() == row && list->hasFocus(); }, kWindowPatienceMs));
    }
    qsMaterialsWindow* openMaterials()
    {
        EXPECT_TRUE(menus.choose(Command::MaterialEditor));
        return window.findChild<qsMaterialsWindow*>();
    }
    static QPushButton* newMaterialButton(qsMaterialsWindow& materials)
    {
        for (QPushButton* button : materials.findChildren<QPushButton*>())
            if (button->text() == "New")
                return button;
        return nullptr;
    }
    int boundKey(Command command)
    {
        int key = -1;
        int modifiers = 0;
        controller().applicationManager().bindings().keyForCommand(commandNumber(command), key, modifiers);
        return key;
    }

    MenuUser menus { window };
};

class HeldShortcutKeys : public ToolWindowKeys, public ::testing::WithParamInterface<Delivery> { };

// A key held on a row binds it once; a repeat would give the row the key
// it has, which asks whether to take it away.
TEST_P(HeldShortcutKeys, AKeyHeldOnAKeyboardSettingsRowBindsItOnce)
{
    qsShortcutWindow* keys = openKeyboardSettings();
    ASSERT_TRUE(keys);
    ASSERT_NO_FATAL_FAILURE(clickRow(*keys, commandNumber(Command::Copy)));
    ModalScript answerNo(QStringLiteral("No"), ModalScript::EveryDialog);
    answerNo.arm();
    KeysReceived f12(keys->commandList(), Qt::Key_F12);
    hold({ XK_F12 }, GetParam(), keys->window()->winId());
    ASSERT_TRUE(f12.waitForReleases(1));
    EXPECT_EQ(f12.unrepeated(), kWhole) << "the hold reaches the list as one press and one release";
    EXPECT_FALSE(answerNo.answered()) << answerNo.shownText().toStdString();
    EXPECT_EQ(boundKey(Command::Copy), int(Qt::Key_F12));
}

INSTANTIATE_TEST_SUITE_P(Keys, HeldShortcutKeys, ::testing::ValuesIn(kDeliveries), deliveryOnly);

// The tool windows act on presses alone, whether or not a release follows,
// so what their widgets receive shows whether each tap came whole.
TEST_F(ToolWindowKeys, AKeyTappedTwiceOnAKeyboardSettingsRowBindsItThenAsksToTakeItAway)
{
    qsShortcutWindow* keys = openKeyboardSettings();
    ASSERT_TRUE(keys);
    ASSERT_NO_FATAL_FAILURE(clickRow(*keys, commandNumber(Command::Copy)));
    KeysReceived f12(keys->commandList(), Qt::Key_F12);
    user.strike(XK_F12);
    ASSERT_TRUE(f12.waitForReleases(1)) << "the tap's release reaches the list";
    EXPECT_EQ(f12.events(), kWhole);
    EXPECT_EQ(boundKey(Command::Copy), int(Qt::Key_F12));
    ModalScript answerYes(QStringLiteral("Yes"));
    answerYes.arm();
    user.strike(XK_F12);
    EXPECT_TRUE(QTest::qWaitFor([&answerYes] { return answerYes.answered(); }, kWindowPatienceMs));
    EXPECT_TRUE(answerYes.shownText().contains("Remove keyboard shortcut assigned to Copy?"));
    EXPECT_EQ(boundKey(Command::Copy), -1);
}

// Delete leaves the default material chosen, which it never removes, and
// nothing chosen in the button editor, so a repeat could not delete twice
// there; a tap after choosing again must.
TEST_F(ToolWindowKeys, DeleteTappedInTheMaterialsWindowRemovesEachChosenMaterial)
{
    qsMaterialsWindow* materials = openMaterials();
    ASSERT_TRUE(materials);
    QPushButton* newButton = newMaterialButton(*materials);
    ASSERT_TRUE(newButton);
    for (int made = 0; made < 2; ++made)
        QTest::mouseClick(newButton, Qt::LeftButton);
    const Array<Material*>& made = controller().objectManager().materials();
    ASSERT_EQ(made.count, 2);
    KeysReceived deletes(materials, Qt::Key_Delete);
    for (int left = 1; left >= 0; --left) {
        Material* chosen = materials->swatchButtons()[1]->material();
        qsToolButton* swatch = materials->swatchButtons()[1]->findChild<qsToolButton*>();
        user.click(swatch->mapToGlobal(swatch->rect().center()));
        ASSERT_TRUE(
            QTest::qWaitFor([materials, chosen] { return materials->currentMaterial() == chosen; }, kWindowPatienceMs))
            << "the click chooses the swatch's material";
        user.strike(XK_Delete);
        ASSERT_TRUE(deletes.waitForReleases(2 - left)) << "the tap's release reaches the window";
        EXPECT_EQ(made.count, left);
    }
    EXPECT_EQ(deletes.unrepeated(), deletes.events()) << "no tap is taken for a repeat";
}

// Space presses a button as it is let go, so a button of a tool window
// pressed by a key shows a release lost on the way.
TEST_F(ToolWindowKeys, SpaceTappedOnTheMaterialsWindowsNewButtonMakesAMaterialEachTime)
{
    qsMaterialsWindow* materials = openMaterials();
    ASSERT_TRUE(materials);
    QPushButton* newButton = newMaterialButton(*materials);
    ASSERT_TRUE(newButton);
    materials->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(materials->window(), kWindowPatienceMs));
    newButton->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([newButton] { return newButton->hasFocus(); }, kWindowPatienceMs));
    const Array<Material*>& made = controller().objectManager().materials();
    for (int count = 1; count <= 2; ++count) {
        user.strike(XK_space);
        EXPECT_TRUE(QTest::qWaitFor([&made, count] { return made.count == count; }, kWindowPatienceMs))
            << "tap " << count << " makes a material";
    }
}

TEST_F(ToolWindowKeys, DeleteTappedInTheButtonEditorRemovesEachChosenButton)
{
    ASSERT_TRUE(menus.choose(Command::ButtonSettings));
    auto* editor = window.findChild<qtButtonEditor*>();
    ASSERT_TRUE(editor);
    QTreeWidget* tree = editor->tree();
    const Array<ButtonPage*>& pages = display().onScreenButtons().pages();
    const int buttons = pages[0]->buttons.count;
    ASSERT_GE(buttons, 2);
    KeysReceived deletes(editor, Qt::Key_Delete);
    for (int deleted = 1; deleted <= 2; ++deleted) {
        QTreeWidgetItem* first = tree->topLevelItem(0)->child(0);
        tree->scrollToItem(first);
        user.click(tree->viewport()->mapToGlobal(tree->visualItemRect(first).center()));
        ASSERT_TRUE(QTest::qWaitFor([editor] { return editor->selectedButton() != nullptr; }, kWindowPatienceMs));
        user.strike(XK_Delete);
        ASSERT_TRUE(deletes.waitForReleases(deleted)) << "the tap's release reaches the editor";
        EXPECT_EQ(pages[0]->buttons.count, buttons - deleted);
    }
    EXPECT_EQ(deletes.unrepeated(), deletes.events()) << "no tap is taken for a repeat";
}

} // namespace
