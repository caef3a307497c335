// Keys tapped and held at the X server, whose auto-repeat sends a held key
// again and again: the command bound to a key runs once per tap and once
// however long the key is held, on every road a key takes to a command.
// Holds come at the server's usual rate, at a fast one, and split as a
// loaded machine delivers them, where only the program's own pairing of a
// repeat's release and press tells a repeat from a tap.
#include "KeyRepeats.h"
#include "MenuUser.h"
#include "ModalScript.h"
#include "ScreenUser.h"
#include "ShippedBindings.h"
#include "WindowPatience.h"
#include "qsCustomMenu.h"
#include "qsCustomMenuBar.h"
#include "qsImageToolButton.h"
#include "qsMaterialsWindow.h"
#include "qsShortcutList.h"
#include "qsShortcutWindow.h"
#include "qsToolButtons.h"
#include "qtButtonEditor.h"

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
constexpr int kSplitRepeats = 10;
// Between two taps: longer than a release is ever held back.
constexpr int kTapPauseMs = 300;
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

class HeldKeys : public ShippedBindings {
protected:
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
};

// Every tap runs the command again, the pause between taps longer than
// a release is held back to be paired.
TEST_P(TappedViewKeys, RunTheirCommandAtEveryTap)
{
    ASSERT_TRUE(user.ready());
    ASSERT_NO_FATAL_FAILURE(startWith(GetParam().start));
    pointerOnViewport();
    user.strike(GetParam().keys);
    QTest::qWait(kTapPauseMs);
    EXPECT_EQ(counted(GetParam().count), GetParam().afterOneTap);
    user.strike(GetParam().keys);
    QTest::qWait(kTapPauseMs);
    EXPECT_EQ(counted(GetParam().count), GetParam().afterTwoTaps) << "the second tap runs too";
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
    int facesAfter;
};

class HeldViewKeys : public HeldKeys, public ::testing::WithParamInterface<std::tuple<HeldViewKey, Delivery>> { };

// A cube with one face clicked; the key held, then Return ends any tool.
TEST_P(HeldViewKeys, RunOnceOnTheClickedFace)
{
    const HeldViewKey& row = std::get<0>(GetParam());
    ASSERT_TRUE(user.ready());
    makeCubeAndClickAFace();
    pointerOnViewport();
    for (unsigned long keysym : row.tapped)
        user.strike(keysym);
    holdOnViewport(row.held, std::get<1>(GetParam()));
    user.strike(XK_Return);
    QTest::qWait(100);
    EXPECT_EQ(shapes()[0]->faces.count, row.facesAfter);
}

const HeldViewKey kHeldViewKeys[] = {
    { "AltEExtrudes", {}, { XK_Alt_L, XK_e }, 10 },
    // I starts an inset, at nothing while the pointer stays; Delete ends
    // the tool, and a second Delete would delete the clicked face.
    { "DeleteEndsTheInsetTool", { XK_i }, { XK_Delete }, 6 },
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
    std::function<Tool*(SceneToolManager&)> tool;
};

class HeldToolKeys : public HeldKeys, public ::testing::WithParamInterface<std::tuple<HeldToolKey, Delivery>> { };

// A manipulator key held gives its manipulator for the hold only; the
// tool before comes back with the release.
TEST_P(HeldToolKeys, GiveTheirManipulatorOnlyWhileHeld)
{
    const HeldToolKey& row = std::get<0>(GetParam());
    ASSERT_TRUE(user.ready());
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
    holdOnViewport({ row.keysym }, std::get<1>(GetParam()));
    duringHold.stop();
    QTest::qWait(100);
    EXPECT_TRUE(heldGaveIt);
    ASSERT_FALSE(tools().activeTools().isEmpty());
    EXPECT_EQ(tools().activeTools()[0], before) << "the release gives the tool before back";
}

const HeldToolKey kHeldToolKeys[] = {
    { "W", XK_w, [](SceneToolManager& tools) -> Tool* { return &tools.moveManipulator(); } },
    { "E", XK_e, [](SceneToolManager& tools) -> Tool* { return &tools.rotateManipulator(); } },
    { "R", XK_r, [](SceneToolManager& tools) -> Tool* { return &tools.scaleManipulator(); } },
    { "T", XK_t, [](SceneToolManager& tools) -> Tool* { return &tools.universalManipulator(); } },
};

INSTANTIATE_TEST_SUITE_P(Keys, HeldToolKeys,
    ::testing::Combine(::testing::ValuesIn(kHeldToolKeys), ::testing::ValuesIn(kDeliveries)),
    rowAndDelivery<HeldToolKey>);

// A key held over a menu entry binds it once; a repeat would ask whether to
// take the binding away again. (Binding rebuilds the menu, which forgets
// the entry under the pointer, so the repeats find none to bind.)
TEST_F(HeldKeys, AKeyHeldOverAMenuEntryBindsItOnce)
{
    ASSERT_TRUE(user.ready());
    qsCustomMenuBarItem* title = window.customMenuBar().titles()[0];
    user.click(title->mapToGlobal(title->rect().center()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(title->menu(), kWindowPatienceMs));
    user.moveTo(title->menu()->mapToGlobal(QPoint(30, 10)));
    ASSERT_TRUE(QTest::qWaitFor([title] { return title->menu()->highlightedCell() >= 0; }, kWindowPatienceMs));
    ModalScript answerNo(QStringLiteral("No"), ModalScript::EveryDialog);
    answerNo.arm();
    user.hold({ XK_F12 }, kHoldMs);
    QTest::qWait(100);
    EXPECT_FALSE(answerNo.answered()) << answerNo.shownText().toStdString();
    EXPECT_NE(controller().applicationManager().bindings().commandForKey(Qt::Key_F12, 0), -1)
        << "F12 is bound to the entry";
    window.customMenuBar().setOpenItem(nullptr, false);
}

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
    ASSERT_TRUE(user.ready());
    qsShortcutWindow* keys = openKeyboardSettings();
    ASSERT_TRUE(keys);
    ASSERT_NO_FATAL_FAILURE(clickRow(*keys, commandNumber(Command::Copy)));
    ModalScript answerNo(QStringLiteral("No"), ModalScript::EveryDialog);
    answerNo.arm();
    hold({ XK_F12 }, GetParam(), keys->window()->winId());
    QTest::qWait(100);
    EXPECT_FALSE(answerNo.answered()) << answerNo.shownText().toStdString();
    EXPECT_EQ(boundKey(Command::Copy), int(Qt::Key_F12));
}

INSTANTIATE_TEST_SUITE_P(Keys, HeldShortcutKeys, ::testing::ValuesIn(kDeliveries),
    [](const ::testing::TestParamInfo<Delivery>& info) { return deliveryName(info.param); });

TEST_F(ToolWindowKeys, AKeyTappedTwiceOnAKeyboardSettingsRowBindsItThenAsksToTakeItAway)
{
    ASSERT_TRUE(user.ready());
    qsShortcutWindow* keys = openKeyboardSettings();
    ASSERT_TRUE(keys);
    ASSERT_NO_FATAL_FAILURE(clickRow(*keys, commandNumber(Command::Copy)));
    user.strike(XK_F12);
    QTest::qWait(kTapPauseMs);
    EXPECT_EQ(boundKey(Command::Copy), int(Qt::Key_F12));
    ModalScript answerYes(QStringLiteral("Yes"));
    answerYes.arm();
    user.strike(XK_F12);
    QTest::qWait(kTapPauseMs);
    EXPECT_TRUE(answerYes.answered());
    EXPECT_TRUE(answerYes.shownText().contains("Remove keyboard shortcut assigned to Copy?"));
    EXPECT_EQ(boundKey(Command::Copy), -1);
}

// Delete leaves the default material chosen, which it never removes, and
// nothing chosen in the button editor, so a repeat could not delete twice
// there; a tap after choosing again must.
TEST_F(ToolWindowKeys, DeleteTappedInTheMaterialsWindowRemovesEachChosenMaterial)
{
    ASSERT_TRUE(user.ready());
    ASSERT_TRUE(menus.choose(Command::MaterialEditor));
    auto* materials = window.findChild<qsMaterialsWindow*>();
    ASSERT_TRUE(materials);
    for (QPushButton* button : materials->findChildren<QPushButton*>())
        if (button->text() == "New")
            for (int made = 0; made < 2; ++made)
                QTest::mouseClick(button, Qt::LeftButton);
    const Array<Material*>& made = controller().objectManager().materials();
    ASSERT_EQ(made.count, 2);
    for (int left = 1; left >= 0; --left) {
        qsToolButton* swatch = materials->swatchButtons()[1]->findChild<qsToolButton*>();
        user.click(swatch->mapToGlobal(swatch->rect().center()));
        ASSERT_TRUE(
            QTest::qWaitFor([materials] { return materials->currentMaterial() != nullptr; }, kWindowPatienceMs));
        user.strike(XK_Delete);
        QTest::qWait(kTapPauseMs);
        EXPECT_EQ(made.count, left);
    }
}

TEST_F(ToolWindowKeys, DeleteTappedInTheButtonEditorRemovesEachChosenButton)
{
    ASSERT_TRUE(user.ready());
    ASSERT_TRUE(menus.choose(Command::ButtonSettings));
    auto* editor = window.findChild<qtButtonEditor*>();
    ASSERT_TRUE(editor);
    QTreeWidget* tree = editor->tree();
    const Array<ButtonPage*>& pages = display().onScreenButtons().pages();
    const int buttons = pages[0]->buttons.count;
    ASSERT_GE(buttons, 2);
    for (int deleted = 1; deleted <= 2; ++deleted) {
        QTreeWidgetItem* first = tree->topLevelItem(0)->child(0);
        tree->scrollToItem(first);
        user.click(tree->viewport()->mapToGlobal(tree->visualItemRect(first).center()));
        ASSERT_TRUE(QTest::qWaitFor([editor] { return editor->selectedButton() != nullptr; }, kWindowPatienceMs));
        user.strike(XK_Delete);
        QTest::qWait(kTapPauseMs);
        EXPECT_EQ(pages[0]->buttons.count, buttons - deleted);
    }
}

} // namespace
