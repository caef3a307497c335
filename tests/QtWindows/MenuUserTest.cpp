// The menu user against moves the window system delivers late: one that
// takes the highlight off the entry between the hover and the click is
// waited out, and the command asked for runs with nothing pressed on the
// view beneath the menu; a highlight that never stays is reported.
#include "MenuUser.h"
#include "ShippedWindowTest.h"
#include "qsCustomMenu.h"
#include "qsCustomizedDialog.h"
#include "qsMenuAction.h"

#include "display/ViewLayouts.h"
#include "display/ViewportLayout.h"

#include <QCoreApplication>

namespace {

// Moves that arrive late, once the pointer came to rest on the entry: each
// takes the highlight to another cell of the menu, until none are left.
class LateMoves {
public:
    LateMoves(qsCustomMenu& menu, Command command, const QPoint& elsewhere, int count)
        : left(count)
    {
        watch = QObject::connect(&menu, &qsCustomMenu::hovered, [this, &menu, command, elsewhere](QAction* action) {
            const qsMenuAction* entry = qobject_cast<qsMenuAction*>(action);
            if (left == 0 || !entry || entry->commandId() != commandNumber(command))
                return;
            --left;
            QCoreApplication::postEvent(&menu, new QMouseEvent(QEvent::MouseMove, elsewhere,
                                                   menu.mapToGlobal(elsewhere), Qt::NoButton, Qt::NoButton,
                                                   Qt::NoModifier));
        });
    }
    ~LateMoves() { QObject::disconnect(watch); }
    LateMoves(const LateMoves&) = delete;
    LateMoves& operator=(const LateMoves&) = delete;

private:
    QMetaObject::Connection watch;
    int left;
};

// The presses and releases a widget is sent.
class ButtonEvents : public QObject {
public:
    explicit ButtonEvents(QWidget& widget) { widget.installEventFilter(this); }

    int count = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
            || type == QEvent::MouseButtonRelease)
            ++count;
        return false;
    }
};

struct Choice {
    const char* road;
    Command command;
    bool option;
};

class MenuUserOnLateMoves : public ShippedWindowTest {
protected:
    void TearDown() override { user.closeAll(); }

    void run(Command command) { controller().runCommand(commandNumber(command), String(), 0, 0, 0); }
    int panes() { return display().viewLayouts().current()->paneCount(); }
    qsCustomizedDialog& createForm() { return *window.optionsForm(kCreatePropertiesWindow); }

    // Late moves in the menu of the choice's entry: off an option to its
    // entry's text, off an entry to the row above or, on the first row,
    // below.
    LateMoves lateMoves(const Choice& choice, int count)
    {
        const MenuPath path = choice.option ? user.findOption(choice.command) : user.find(choice.command);
        qsCustomMenu& menu = path.subMenu ? *path.subMenu : *path.barMenu;
        const MenuRow& row = path.entryRow;
        const QPoint elsewhere = choice.option ? MenuUser::textCell(row) : QPoint(30, row.top > 0 ? 10 : 30);
        return LateMoves(menu, choice.command, elsewhere, count);
    }
    testing::AssertionResult choose(const Choice& choice)
    {
        return choice.option ? user.chooseOption(choice.command) : user.choose(choice.command);
    }

    MenuUser user { window };
};

const Choice kSingleView { "Display > Viewport Layout > Single View Layout",
    Command::SingleViewLayout, false };
const Choice kCubeOptions { "Create > Cube, its option", Command::CubeOptions, true };

TEST_F(MenuUserOnLateMoves, TheEntryRunsOnceTheHighlightStaysAndNothingIsPressedOnTheView)
{
    for (const Choice& choice : { kSingleView, kCubeOptions }) {
        SCOPED_TRACE(choice.road);
        run(Command::FourViewLayout);
        createForm().closeWindow();
        // More than one attempt's hovers take.
        const LateMoves late = lateMoves(choice, 2);
        const ButtonEvents onView(viewport());
        EXPECT_TRUE(choose(choice));
        EXPECT_EQ(onView.count, 0) << "a click beside the entry closes the menu onto the view";
        if (choice.option)
            EXPECT_TRUE(createForm().isOpen() && createForm().name() == String("Cube"));
        else
            EXPECT_EQ(panes(), 1);
    }
}

TEST_F(MenuUserOnLateMoves, AHighlightThatNeverStaysIsReportedWithNothingRunOrPressed)
{
    run(Command::FourViewLayout);
    const LateMoves late = lateMoves(kSingleView, 1000);
    const ButtonEvents onView(viewport());
    const testing::AssertionResult chosen = choose(kSingleView);
    EXPECT_FALSE(chosen);
    EXPECT_NE(std::string(chosen.message()).find("never rested"), std::string::npos) << chosen.message();
    EXPECT_EQ(onView.count, 0);
    EXPECT_EQ(panes(), 4);
}

} // namespace
