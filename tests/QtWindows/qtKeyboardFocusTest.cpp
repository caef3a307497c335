// Where the X server's keys go after a form or an editor had them: Return
// in a form's field applies it and hands the keys back to the view, and
// the pointer over the view gives it the keys, even from a tool window.
#include "ModalScript.h"
#include "ScreenUser.h"
#include "ShippedBindings.h"
#include "qsCustomizedDialog.h"
#include "qsNumberField.h"
#include "qsShortcutList.h"
#include "qsShortcutWindow.h"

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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(amount));
    user.click(centreOnScreen(*amount));
    ASSERT_TRUE(QTest::qWaitFor([amount] { return amount->hasFocus(); }));
    user.strike(XK_2);
    user.strike(XK_Return);
    ASSERT_EQ(amount->text(), QStringLiteral("2")) << "typing went into the field";
    user.strike(XK_3);
    EXPECT_TRUE(QTest::qWaitFor([this] { return mode() == kFaceMode; })) << "3 reaches the view";
    EXPECT_EQ(amount->text(), QStringLiteral("2"));
}

TEST_F(KeyboardFocus, ThePointerOverTheViewTakesTheKeysFromTheKeyboardSettings)
{
    ASSERT_TRUE(user.ready());
    key(Qt::Key_C, Qt::ShiftModifier);
    run(Command::KeyboardSettings);
    qsShortcutWindow* settings = window.findChild<qsShortcutWindow*>();
    ASSERT_TRUE(settings && settings->commandList());
    qsShortcutItem* row = settings->rowOf(commandNumber(Command::Deselect));
    ASSERT_TRUE(row);
    qsShortcutList& list = *settings->commandList();
    list.scrollToItem(row);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    user.click(list.viewport()->mapToGlobal(list.visualItemRect(row).center()));
    ASSERT_TRUE(QTest::qWaitFor([&list, row] { return list.currentItem() == row && list.hasFocus(); }));
    ModalScript answerNo(QStringLiteral("No"), ModalScript::EveryDialog);
    answerNo.arm();
    user.strike(XK_F12);
    ASSERT_TRUE(QTest::qWaitFor([this] {
        return controller().applicationManager().commandForKey(Qt::Key_F12, 0) == commandNumber(Command::Deselect);
    }));
    ASSERT_EQ(controller().selectionManager().selectedObjects().count, 1);

    user.moveTo(viewport().mapToGlobal(QPoint(5, 5)));
    user.moveTo(viewport().mapToGlobal(QPoint(8, 8)));
    user.strike(XK_F12);
    EXPECT_TRUE(QTest::qWaitFor([this] { return controller().selectionManager().selectedObjects().count == 0; }))
        << "F12 ran Deselect in the view";
    EXPECT_FALSE(answerNo.answered()) << answerNo.shownText().toStdString();
    EXPECT_EQ(controller().applicationManager().commandForKey(Qt::Key_F12, 0), commandNumber(Command::Deselect));
}

} // namespace
