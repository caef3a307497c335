// Where the X server's keys go after a form or an editor had them: Return
// in a form's field applies it and hands the keys back to the view, and
// the pointer over the view gives it the keys, even from a floating tool
// window.
#include "ModalScript.h"
#include "ScreenUser.h"
#include "ShippedBindings.h"
#include "WindowPatience.h"
#include "qsCustomizedDialog.h"
#include "qsNumberField.h"
#include "qsShortcutList.h"
#include "qsShortcutWindow.h"
#include "qsWindow.h"

#include "prefs/PrefItem.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SelectionMode.h"

#include <QLabel>

#include <X11/keysym.h>

namespace {

class KeyboardFocus : public ShippedBindings {
protected:
    void run(Command command) { controller().runCommand(commandNumber(command), String(), 0, 0, 0); }
    QPoint centreOnScreen(const QWidget& widget) const { return widget.mapToGlobal(widget.rect().center()); }
    // The field after the label in the tool options form.
    qsNumberField* toolField(const char* label)
    {
        const Array<QWidget*>& widgets = window.optionsForm(kToolPropertiesWindow)->formWidgets();
        for (int i = 0; i + 1 < widgets.count; ++i) {
            const QLabel* text = qobject_cast<QLabel*>(widgets[i]);
            if (text && text->text() == label)
                return qobject_cast<qsNumberField*>(widgets[i + 1]);
        }
        return nullptr;
    }

    ScreenUser user;
};

TEST_F(KeyboardFocus, ReturnInAFormFieldHandsTheKeysBackToTheView)
{
    ASSERT_TRUE(user.ready());
    key(Qt::Key_C, Qt::ShiftModifier);
    run(Command::ExtrudeOptions);
    qsNumberField* amount = toolField("Default Amount");
    ASSERT_TRUE(amount);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(amount, kWindowPatienceMs));
    user.click(centreOnScreen(*amount));
    ASSERT_TRUE(QTest::qWaitFor([amount] { return amount->hasFocus(); }, kWindowPatienceMs));
    user.strike(XK_2);
    user.strike(XK_Return);
    ASSERT_EQ(amount->text(), QStringLiteral("2")) << "typing went into the field";
    user.strike(XK_3);
    EXPECT_TRUE(QTest::qWaitFor([this] { return mode() == kFaceMode; }, kWindowPatienceMs)) << "3 reaches the view";
    EXPECT_EQ(amount->text(), QStringLiteral("2"));
}

// The settings float in a window of their own, which the click on their
// list made the active one: focusing the view inside the main window is
// not enough, the main window must take the keys from the floating one.
TEST_F(KeyboardFocus, ThePointerOverTheViewTakesTheKeysFromTheFloatingKeyboardSettings)
{
    ASSERT_TRUE(user.ready());
    key(Qt::Key_C, Qt::ShiftModifier);
    controller()
        .applicationManager()
        .preferences()
        .findPrefItem(SettingsGroup::GeneralSettings, "Open Windows")
        ->setChoiceIndex(static_cast<int>(OpenWindowsChoice::FloatingRight));
    run(Command::KeyboardSettings);
    qsShortcutWindow* settings = window.findChild<qsShortcutWindow*>();
    ASSERT_TRUE(settings && settings->commandList() && settings->dock());
    ASSERT_TRUE(settings->dock()->isFloating());
    qsShortcutItem* row = settings->rowOf(commandNumber(Command::Deselect));
    ASSERT_TRUE(row);
    qsShortcutList& list = *settings->commandList();
    list.scrollToItem(row);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list, kWindowPatienceMs));
    user.click(list.viewport()->mapToGlobal(list.visualItemRect(row).center()));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return list.currentItem() == row && list.hasFocus() && settings->dock()->isActiveWindow(); },
        kWindowPatienceMs));
    ModalScript answerNo(QStringLiteral("No"), ModalScript::EveryDialog);
    answerNo.arm();
    user.strike(XK_F9);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            return controller().applicationManager().bindings().commandForKey(Qt::Key_F9, 0)
                == commandNumber(Command::Deselect);
        },
        kWindowPatienceMs));
    ASSERT_EQ(controller().selectionManager().selectedObjects().count, 1);

    const QPoint inView = viewport().mapToGlobal(QPoint(8, viewport().height() - 8));
    ASSERT_FALSE(settings->dock()->frameGeometry().contains(inView)) << "the view shows beside the settings";
    user.moveTo(inView - QPoint(0, 3));
    user.moveTo(inView);
    user.strike(XK_F9);
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return controller().selectionManager().selectedObjects().count == 0; }, kWindowPatienceMs))
        << "F9 ran Deselect in the view";
    EXPECT_FALSE(answerNo.answered()) << answerNo.shownText().toStdString();
    EXPECT_EQ(
        controller().applicationManager().bindings().commandForKey(Qt::Key_F9, 0), commandNumber(Command::Deselect));
}

} // namespace
