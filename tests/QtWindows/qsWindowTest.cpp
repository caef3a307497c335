// Opening tool windows in docks placed by "Open Windows", closing them by
// the core and by the dock's own button, their layouts, and the adapter the
// core holds. Without a window manager the frames add nothing, so the main
// window's position and size are the ones the placement reads.
#include "qsWindow.h"
#include "WindowPatience.h"
#include "qsRowsLayout.h"

#include "prefs/SettingsGroupIds.h"
#include "scenecore/PreferenceCatalogue.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneSettingsServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QMainWindow>
#include <QPointer>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A tool window whose size hint the test sets, counting its openings and
// closings.
class ProbeWindow : public qsWindow {
public:
    ProbeWindow(QMainWindow* main, const SettingsServices& settings, const char* name = "Probe Editor")
        : qsWindow(main, name, settings)
    {
    }

    // Read when the window is shown, so a test sets hint before it calls showWindow.
    QSize sizeHint() const override { return hint; }
    void open() override
    {
        // Counts and then hands on to the base class; without that call the window's own opening
        // step would be skipped. closed() works the same way.
        ++opens;
        qsWindow::open();
    }
    void closed() override
    {
        ++closings;
        qsWindow::closed();
    }

    QSize hint { 100, 100 };
    int opens = 0;
    int closings = 0;
};

// Gives each test a main window and one probe window that is its child. A test first calls
// showMain, then picks a placement with setOpenWindows and shows the probe; the placement is read
// at that moment, so changing the preference later does not move an open dock.
class ToolWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come first: setOpenWindows looks up an item by name that exists only once the
        // preferences are defined.
        definePreferences(application);
        main = new QMainWindow;
        main->setCentralWidget(new QWidget);
        window = new ProbeWindow(main, settings);
    }

    // Deletes the probe windows too, as children of the main window. A test that deletes the main
    // window itself sets the pointer to null, which makes this a no-op.
    void TearDown() override { delete main; }

    void showMain(const QRect& geometry)
    {
        main->setGeometry(geometry);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main, kWindowPatienceMs));
        // The expected dock positions are computed from this geometry, so a main window that ended
        // up elsewhere is reported here and not as a wrong placement.
        ASSERT_EQ(main->pos(), geometry.topLeft());
        ASSERT_EQ(main->size(), geometry.size());
    }

    void setOpenWindows(OpenWindowsChoice choice)
    {
        // The enumerator's number is used as the choice index, so the enum must keep the order of
        // the preference's choices.
        application.preferences()
            .findPrefItem(SettingsGroup::GeneralSettings, "Open Windows")
            ->setChoiceIndex(static_cast<int>(choice));
    }

    // Closed docks delete themselves at the next turn of the event loop.
    static void deleteClosedDocks() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    SceneApplicationManager application { nullptr };
    // Built from application, so it has to stay declared after it.
    SceneSettingsServices settings { application };
    QMainWindow* main = nullptr;
    ProbeWindow* window = nullptr;
};

TEST_F(ToolWindowTest, FloatingCenterCentresTheDockOverTheMainWindow)
{
    showMain(QRect(50, 40, 1000, 800));
    setOpenWindows(OpenWindowsChoice::FloatingCenter);
    // The dock adds its frame to the window's size hint; measure it once,
    // then ask for a dock of 200 x 300.
    window->showWindow();
    // For example, a dock of 104 x 125 around the 100 x 100 hint gives a frame of 4 x 25, and the
    // hint is then set to 196 x 275 to reach 200 x 300.
    const QSize frame = window->dock()->size() - window->hint;
    window->closeWindow();
    window->hint = QSize(200, 300) - frame;
    window->showWindow();

    qsDockWidget* dock = window->dock();
    ASSERT_TRUE(dock);
    EXPECT_TRUE(dock->isFloating());
    ASSERT_EQ(dock->size(), QSize(200, 300));
    // Half the space left over on each axis: 50 + (1000 - 200) / 2 = 450 and 40 + (800 - 300) / 2
    // = 290.
    EXPECT_EQ(dock->pos(), QPoint(450, 290));
    EXPECT_TRUE(dock->isVisible());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ToolWindowTest, FloatingSidesKeepTwentyPixelsFromTheEdge)
{
    showMain(QRect(50, 40, 1000, 800));
    struct Case {
        OpenWindowsChoice choice;
        bool right;
    } cases[] = { { OpenWindowsChoice::FloatingLeft, false }, { OpenWindowsChoice::FloatingRight, true } };
    for (const Case& c : cases) {
        setOpenWindows(c.choice);
        window->showWindow();
        const QSize dock = window->dock()->size();
        // On the right the dock's own width counts as well: a dock 110 wide would start at 50 +
        // 1000 - 110 - 20 = 920. On the left it starts at 70 whatever its width.
        const int x = c.right ? 50 + 1000 - dock.width() - 20 : 50 + 20;
        EXPECT_EQ(window->dock()->pos(), QPoint(x, 40 + 60)) << (c.right ? "right" : "left");
        // The closed dock is deleted before the next turn, so that it cannot influence where the
        // next one is placed.
        window->closeWindow();
        deleteClosedDocks();
    }
}

// At its usual place a floating dock would cover the dock column on its
// side; it opens over the view beside the column instead, and a second one
// beside the first.
TEST_F(ToolWindowTest, FloatingDocksOpenWhereTheyHideNoOtherDock)
{
    showMain(QRect(50, 40, 1000, 800));
    auto* first = new ProbeWindow(main, settings, "First Floating");
    auto* second = new ProbeWindow(main, settings, "Second Floating");
    const struct {
        OpenWindowsChoice docked;
        OpenWindowsChoice floating;
    } cases[] = { { OpenWindowsChoice::DockedLeft, OpenWindowsChoice::FloatingLeft },
        { OpenWindowsChoice::DockedRight, OpenWindowsChoice::FloatingRight } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.docked == OpenWindowsChoice::DockedLeft ? "left" : "right");
        window->hint = QSize(240, 300);
        // The docked window has to be open before the floating ones, because they choose their
        // place by the docks that are already there.
        setOpenWindows(c.docked);
        window->showWindow();
        setOpenWindows(c.floating);
        first->showWindow();
        second->showWindow();
        // Lets pending layout and move events finish, so that the rectangles read next are final.
        QApplication::processEvents();
        // The position of a docked dock is relative to the main window, while floating frames are
        // in screen coordinates, so it is mapped before the two are compared.
        const QRect docked(window->dock()->mapToGlobal(QPoint(0, 0)), window->dock()->size());
        const QRect floating[] = { first->dock()->frameGeometry(), second->dock()->frameGeometry() };
        for (const QRect& frame : floating) {
            EXPECT_FALSE(frame.intersects(docked));
            // Avoiding the column must not push a dock outside the main window.
            EXPECT_TRUE(main->frameGeometry().contains(frame));
        }
        EXPECT_FALSE(floating[0].intersects(floating[1]));
        for (ProbeWindow* shown : { window, first, second })
            shown->closeWindow();
        deleteClosedDocks();
    }
}

TEST_F(ToolWindowTest, ADockedPlacementFloatsWhenTheMainWindowIsTooLow)
{
    main->setMinimumHeight(100);
    showMain(QRect(30, 20, 900, 600));
    setOpenWindows(OpenWindowsChoice::DockedLeft);
    struct Case {
        // With a main window 600 high, a hint of 520 no longer docks and one of 480 does, so the
        // limit lies somewhere between them.
        int hintHeight;
        bool floating;
    } cases[] = { { 520, true }, { 480, false } };
    for (const Case& c : cases) {
        window->hint = QSize(188, c.hintHeight);
        window->showWindow();
        qsDockWidget* dock = window->dock();
        ASSERT_TRUE(dock);
        EXPECT_EQ(dock->isFloating(), c.floating) << c.hintHeight;
        // The adapter has to report what really happened and not the placement that was asked for.
        EXPECT_EQ(window->adapter()->isDocked(), !c.floating) << c.hintHeight;
        if (c.floating) {
            // The fallback uses the floating place of the same side: 20 in and 60 down from the
            // main window's corner, here (50, 80).
            EXPECT_EQ(dock->pos(), QPoint(30 + 20, 20 + 60));
        } else {
            EXPECT_EQ(main->dockWidgetArea(dock), Qt::LeftDockWidgetArea);
        }
        window->closeWindow();
        deleteClosedDocks();
    }
}

TEST_F(ToolWindowTest, DockedRightGoesToTheRightArea)
{
    showMain(QRect(30, 20, 900, 600));
    setOpenWindows(OpenWindowsChoice::DockedRight);
    window->showWindow();
    EXPECT_FALSE(window->dock()->isFloating());
    EXPECT_EQ(main->dockWidgetArea(window->dock()), Qt::RightDockWidgetArea);
    // Qt's main window recognises docks by object name when it saves and restores its state, so
    // the name is checked as well as the visible title.
    EXPECT_EQ(window->dock()->objectName(), QString("Probe Editor"));
    EXPECT_EQ(window->dock()->windowTitle(), QString("Probe Editor"));
}

TEST_F(ToolWindowTest, TheDocksCloseButtonHidesTheWindowAndTheNextShowMakesANewDock)
{
    showMain(QRect(30, 20, 900, 600));
    setOpenWindows(OpenWindowsChoice::DockedLeft);
    window->showWindow();
    // A guarded pointer, because the dock deletes itself after closing; it turns null at that
    // moment and so proves the deletion below.
    QPointer<qsDockWidget> first = window->dock();
    auto* closeButton = first->findChild<QAbstractButton*>("qt_dockwidget_closebutton");
    ASSERT_TRUE(closeButton);
    QTest::mouseClick(closeButton, Qt::LeftButton);

    EXPECT_FALSE(window->isOpen());
    EXPECT_FALSE(window->isVisible());
    // The window lets go of its dock at once, although the dock object lives until the deferred
    // deletion runs.
    EXPECT_EQ(window->dock(), nullptr);
    EXPECT_EQ(window->closings, 1);
    EXPECT_FALSE(window->adapter()->isVisible());
    deleteClosedDocks();
    EXPECT_TRUE(first.isNull());

    window->showWindow();
    ASSERT_TRUE(window->dock());
    EXPECT_TRUE(window->isOpen());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->opens, 2);
    // The same window object sits in the new dock, so it was not deleted along with the old one.
    EXPECT_EQ(window->dock()->widget(), window);
    EXPECT_EQ(main->dockWidgetArea(window->dock()), Qt::LeftDockWidgetArea);
}

TEST_F(ToolWindowTest, ClosingRunsTheClosedStepOnceAndTheMainWindowStillOwnsTheWindow)
{
    showMain(QRect(30, 20, 900, 600));
    QPointer<ProbeWindow> watched = window;
    // Never shown: the closed step runs directly.
    window->closeWindow();
    EXPECT_EQ(window->closings, 1);

    window->showWindow();
    window->adapter()->close();
    // One closing from the call above and one from the adapter. A closed step run both by the
    // adapter and by the dock would make it 3.
    EXPECT_EQ(window->closings, 2);
    EXPECT_FALSE(window->isOpen());
    EXPECT_FALSE(window->isVisible());
    deleteClosedDocks();
    // The closed window is the main window's child again, so it goes with it.
    EXPECT_EQ(window->parentWidget(), main);
    // Deleted here to watch the window go with its parent; the null afterwards keeps TearDown from
    // deleting it a second time.
    delete main;
    main = nullptr;
    EXPECT_TRUE(watched.isNull());
}

TEST_F(ToolWindowTest, TheDockCanBeMadeSmallerThanTheSizeHintAfterAShow)
{
    showMain(QRect(30, 20, 900, 600));
    setOpenWindows(OpenWindowsChoice::FloatingLeft);
    window->hint = QSize(188, 400);
    window->showWindow();
    qsDockWidget* dock = window->dock();
    // The hint decides the opening size only. The minimums checked next must be below it, or the
    // user could not shrink the dock.
    EXPECT_GE(dock->width(), 188);
    EXPECT_LT(dock->minimumWidth(), 188);
    EXPECT_LT(dock->minimumHeight(), 400);
    // Qt limits a resize to the minimum size, so the exact 120 x 150 is reached only if the
    // minimum is no larger.
    dock->resize(120, 150);
    EXPECT_EQ(dock->size(), QSize(120, 150));
}

TEST_F(ToolWindowTest, SetDockedMovesAnOpenDockAndLeavesAClosedWindowAlone)
{
    showMain(QRect(30, 20, 900, 600));
    VantoWindow* adapter = window->adapter();
    // With no dock open there is nothing to move: the call must neither create a dock nor run the
    // opening step.
    adapter->setDocked(false);
    EXPECT_EQ(window->dock(), nullptr);
    EXPECT_FALSE(adapter->isDocked());
    EXPECT_FALSE(adapter->isVisible());
    EXPECT_EQ(window->opens, 0);

    setOpenWindows(OpenWindowsChoice::DockedLeft);
    adapter->show();
    EXPECT_TRUE(adapter->isVisible());
    EXPECT_TRUE(adapter->isDocked());
    adapter->setDocked(false);
    EXPECT_TRUE(window->dock()->isFloating());
    EXPECT_FALSE(adapter->isDocked());
    adapter->setDocked(true);
    EXPECT_TRUE(adapter->isDocked());

    adapter->close();
    // The same rule after a close: the window stays hidden even though it had a dock before.
    adapter->setDocked(false);
    EXPECT_EQ(window->dock(), nullptr);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ToolWindowTest, TheAdapterPassesNameAndRefreshAndIsMadeOnce)
{
    showMain(QRect(30, 20, 900, 600));
    VantoWindow* adapter = window->adapter();
    // Repeated calls return the same object, so a pointer that the core keeps stays the right one.
    EXPECT_EQ(window->adapter(), adapter);
    EXPECT_EQ(std::string(adapter->name().c_str()), "Probe Editor");
    adapter->show();
    window->setName("Brush Editor");
    // Renaming the window leaves the title of an open dock alone; refresh carries the new name
    // over.
    EXPECT_EQ(window->dock()->windowTitle(), QString("Probe Editor"));
    adapter->refresh();
    EXPECT_EQ(window->dock()->windowTitle(), QString("Brush Editor"));
    EXPECT_EQ(std::string(adapter->name().c_str()), "Brush Editor");
    Array<bool> sections;
    adapter->saveSectionStates(sections);
    EXPECT_EQ(sections.count, 0);
}

// Needs no fixture, as the adapter holds no window. Queries answer false or empty, and the array
// passed for section states stays empty.
TEST(ToolWindowAdapter, WithoutAWindowEveryOperationIsHarmless)
{
    qsWindowVantoWindow adapter(nullptr);
    adapter.show();
    adapter.close();
    adapter.refresh();
    adapter.setDocked(true);
    Array<bool> sections;
    adapter.saveSectionStates(sections);
    adapter.restoreSectionStates(sections);
    EXPECT_FALSE(adapter.isVisible());
    EXPECT_FALSE(adapter.isDocked());
    EXPECT_TRUE(adapter.name().isEmpty());
    EXPECT_EQ(sections.count, 0);
}

TEST_F(ToolWindowTest, LayoutsFillTheWindowOrAScrollAreaInIt)
{
    struct Case {
        bool rows;
        bool scrollable;
    } cases[] = { { true, false }, { true, true }, { false, false }, { false, true } };
    for (const Case& c : cases) {
        // Destroyed at the end of each turn, which also takes it off the main window's list of
        // children before TearDown deletes the rest.
        ProbeWindow probe(main, settings);
        // The two setup functions return different pointer types, so both are cast to the base
        // class to fit one conditional expression.
        QLayout* inner = c.rows ? static_cast<QLayout*>(probe.setupRowsLayout(c.scrollable))
                                : static_cast<QLayout*>(probe.setupGridLayout(c.scrollable));
        const std::string label = std::string(c.rows ? "rows" : "grid") + (c.scrollable ? ", scrollable" : "");
        EXPECT_EQ(inner->contentsMargins(), QMargins()) << label;
        if (!c.scrollable) {
            EXPECT_EQ(probe.layout(), inner) << label;
            if (!c.rows) {
                EXPECT_EQ(inner->spacing(), 0) << label;
            }
            // Without scrolling the returned layout is the window's own, so the scroll area checks
            // below do not apply.
            continue;
        }
        // With scrolling, the window gets an outer rows layout holding just the scroll area, and
        // the returned layout belongs to the widget inside that area.
        auto* outer = qobject_cast<qsRowsLayout*>(probe.layout());
        ASSERT_TRUE(outer) << label;
        ASSERT_EQ(outer->count(), 1) << label;
        auto* area = qobject_cast<QScrollArea*>(outer->itemAt(0)->widget());
        ASSERT_TRUE(area) << label;
        EXPECT_TRUE(area->widgetResizable()) << label;
        EXPECT_EQ(inner->parentWidget(), area->widget()) << label;
        EXPECT_EQ(area->widget()->backgroundRole(), QPalette::Window) << label;
        const QSizePolicy::Policy policy = c.rows ? QSizePolicy::Preferred : QSizePolicy::Expanding;
        EXPECT_EQ(area->sizePolicy().horizontalPolicy(), policy) << label;
        // The scroll area takes the whole window.
        probe.resize(150, 200);
        // The probe is never shown, and Qt holds back the resize event of a hidden widget until it
        // is, so the outer layout is given its rectangle directly.
        outer->setGeometry(probe.rect());
        EXPECT_EQ(area->geometry(), QRect(0, 0, 150, 200)) << label;
    }
}

} // namespace
