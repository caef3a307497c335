// Showing, placing and closing tool windows in their docks, their layouts,
// and the adapter the core holds.
#include "qsWindow.h"

#include "prefs/SettingsGroupIds.h"
#include "qsRowsLayout.h"
#include "qsServerPlace.h"
#include "qsStringConversion.h"
#include "scenecore/SettingsServices.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLayout>
#include <QMainWindow>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QVector>
#include <QWindow>

namespace {

// A floating dock's frame on the screen and the height of its title bar:
// the window manager's, and the dock's own above its content where the
// toolkit draws one.
FloatingFrame floatingFrame(const QDockWidget& dock)
{
    const QRect frame = dock.frameGeometry();
    const int contentTop = dock.widget() ? dock.widget()->mapToGlobal(QPoint(0, 0)).y() : dock.geometry().top();
    return { frame, contentTop - frame.top() };
}

// The frames on the screen of the main window's other docks, docked and
// floating, the floating ones in the order they opened (the main window
// makes a dock at each opening). A floating dock reports the frame it was
// moved to until the window manager shows it, and then the one the server
// shows.
void otherDockFrames(
    const QMainWindow& mainWindow, const QDockWidget& placed, QVector<QRect>& docked, QVector<FloatingFrame>& floating)
{
    for (const QDockWidget* dock : mainWindow.findChildren<QDockWidget*>()) {
        if (dock == &placed || !dock->isVisible())
            continue;
        if (dock->isFloating())
            floating.append(floatingFrame(*dock));
        else
            docked.append(QRect(dock->mapToGlobal(QPoint(0, 0)), dock->size()));
    }
}

} // namespace

qsWindow::qsWindow(QMainWindow* mainWindow, const String& name, const SettingsServices& settings)
    : QWidget(mainWindow)
    , mainWindow(mainWindow)
    , settings(settings)
    , windowName(name)
{
    hide();
}

qsWindow::~qsWindow() = default;

void qsWindow::setName(const String& name)
{
    windowName = name;
}

qsWindowVantoWindow* qsWindow::adapter()
{
    if (!windowAdapter)
        windowAdapter = std::make_unique<qsWindowVantoWindow>(this);
    return windowAdapter.get();
}

OpenWindowsChoice qsWindow::placement(int hintHeight)
{
    const auto choice
        = static_cast<OpenWindowsChoice>(settings.prefInt(SettingsGroup::GeneralSettings, "Open Windows"));
    // A dock area no higher than the main window would squeeze the window.
    if (hintHeight + mainWindow->minimumHeight() > mainWindow->height()) {
        if (choice == OpenWindowsChoice::DockedLeft)
            return OpenWindowsChoice::FloatingLeft;
        if (choice == OpenWindowsChoice::DockedRight)
            return OpenWindowsChoice::FloatingRight;
    }
    return choice;
}

void qsWindow::showWindow()
{
    open();
    if (!currentDock)
        currentDock = new qsDockWidget(mainWindow, windowName, this);
    const QSize dockMinimum = currentDock->minimumSize();
    // A window without a layout has no size hint and asks for no room.
    const QSize hint = sizeHint().expandedTo(QSize(0, 0));
    const OpenWindowsChoice choice = placement(hint.height());
    currentDock->setMinimumHeight(hint.height());
    currentDock->setMinimumWidth(hint.width());
    switch (choice) {
    case OpenWindowsChoice::DockedLeft:
        mainWindow->addDockWidget(Qt::LeftDockWidgetArea, currentDock);
        break;
    case OpenWindowsChoice::DockedRight:
        mainWindow->addDockWidget(Qt::RightDockWidgetArea, currentDock);
        break;
    default:
        mainWindow->addDockWidget(Qt::LeftDockWidgetArea, currentDock);
        currentDock->setFloating(true);
        break;
    }
    openFlag = true;
    currentDock->adjustSize();
    if (currentDock->isFloating())
        placeFloatingDock(choice);
    currentDock->show();
    show();
    // The size hint only opens the dock at a useful size; the user may
    // make it smaller afterwards.
    currentDock->setMinimumSize(dockMinimum);
}

void qsWindow::placeFloatingDock(OpenWindowsChoice choice)
{
    const QPoint usual = usualFloatingPlace(choice, mainWindow->pos(), mainWindow->size(), currentDock->size());
    // Docks shown a moment ago take their places only when the layout runs.
    mainWindow->layout()->activate();
    QVector<QRect> docked;
    QVector<FloatingFrame> floating;
    otherDockFrames(*mainWindow, *currentDock, docked, floating);
    const QWidget* view = mainWindow->centralWidget() ? mainWindow->centralWidget() : mainWindow;
    const QRect viewArea(view->mapToGlobal(QPoint(0, 0)), view->size());
    // The frame a window manager adds around a floating dock may not be
    // known yet; the dock's own size is what is placed.
    const QRect screenArea = mainWindow->screen()->availableGeometry();
    currentDock->move(
        freeFloatingPlace(choice, QRect(usual, currentDock->size()), viewArea, screenArea, docked, floating));
}

void qsWindow::closeWindow()
{
    if (currentDock)
        currentDock->close();
    else
        closed();
    openFlag = false;
    currentDock = nullptr;
    hide();
}

void qsWindow::leaveDock()
{
    setParent(mainWindow);
    closed();
    openFlag = false;
    currentDock = nullptr;
    hide();
}

void qsWindow::open()
{
    show();
    openFlag = true;
}

void qsWindow::closed()
{
    openFlag = false;
}

void qsWindow::refresh()
{
    if (currentDock)
        currentDock->setWindowTitle(qStringFromString(windowName));
}

void qsWindow::saveSectionStates(Array<bool>&)
{
}

void qsWindow::restoreSectionStates(const Array<bool>&)
{
}

qsRowsLayout* qsWindow::setupRowsLayout(bool scrollable)
{
    QWidget* owner = scrollable ? addScrollArea(QSizePolicy::Preferred) : this;
    return new qsRowsLayout(owner, qsRowsLayout::AlignedColumns);
}

QGridLayout* qsWindow::setupGridLayout(bool scrollable)
{
    QWidget* owner = scrollable ? addScrollArea(QSizePolicy::Expanding) : this;
    auto* grid = new QGridLayout(owner);
    grid->setContentsMargins(0, 0, 0, 0);
    if (!scrollable)
        grid->setSpacing(0);
    return grid;
}

QWidget* qsWindow::addScrollArea(QSizePolicy::Policy policy)
{
    auto* outer = new qsRowsLayout(this, qsRowsLayout::IndependentRows);
    auto* area = new QScrollArea(this);
    auto* inner = new QWidget;
    // Inside a scroll area a widget would take the viewport's Base colour.
    inner->setBackgroundRole(QPalette::Window);
    inner->setAutoFillBackground(true);
    area->setWidget(inner);
    area->setWidgetResizable(true);
    area->setSizePolicy(policy, policy);
    outer->addRow(area);
    return inner;
}

qsDockWidget::qsDockWidget(QMainWindow* mainWindow, const String& name, qsWindow* content)
    : QDockWidget(qStringFromString(name), mainWindow)
    , content(content)
{
    setObjectName(qStringFromString(name));
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(content);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

bool qsDockWidget::event(QEvent* event)
{
    if (event->type() == QEvent::Show && isFloating() && windowHandle()) {
        placeUnconfirmed = true;
        lastFollowed.reset();
        followsThatMoved = 0;
        windowHandle()->installEventFilter(this);
    } else if (event->type() == QEvent::Move && event->spontaneous() && !placeUnconfirmed) {
        // A notice from the window manager, which shows the window by now;
        // the program's own moves are ahead of the server until the manager
        // carries them out.
        followServerPlace();
    }
    return QDockWidget::event(event);
}

bool qsDockWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The window manager frames and places a window before it shows it.
    if (placeUnconfirmed && watched == windowHandle() && event->type() == QEvent::Expose
        && windowHandle()->isExposed()) {
        placeUnconfirmed = false;
        followServerPlace();
    }
    return QDockWidget::eventFilter(watched, event);
}

void qsDockWidget::followServerPlace()
{
    if (!isFloating() || !isVisible())
        return;
    const std::optional<QPoint> onServer = insideCornerOnServer(*this);
    const QPoint believed = mapToGlobal(QPoint(0, 0));
    if (!onServer || *onServer == believed) {
        lastFollowed.reset();
        followsThatMoved = 0;
        return;
    }
    // A follow asks the window manager for the place the window already
    // has, and its answer confirms it. Were the window elsewhere after it,
    // the follow itself moved the window: after a few such the window stops
    // chasing its own moves until the toolkit and the server agree again.
    if (lastFollowed)
        followsThatMoved = *onServer == *lastFollowed ? 0 : followsThatMoved + 1;
    if (followsThatMoved > kFollowsThatMayMove)
        return;
    lastFollowed = *onServer;
    move(pos() + (*onServer - believed));
}

void qsDockWidget::closeEvent(QCloseEvent* event)
{
    if (content) {
        // Taken out first, or the dock would delete the window with itself.
        setWidget(nullptr);
        content->leaveDock();
    }
    event->accept();
}

void qsWindowVantoWindow::show()
{
    if (window)
        window->showWindow();
}

void qsWindowVantoWindow::close()
{
    if (window)
        window->closeWindow();
}

void qsWindowVantoWindow::refresh()
{
    if (window)
        window->refresh();
}

bool qsWindowVantoWindow::isVisible()
{
    return window && window->isOpen();
}

bool qsWindowVantoWindow::isDocked()
{
    return window && window->dock() && !window->dock()->isFloating();
}

void qsWindowVantoWindow::setDocked(bool docked)
{
    if (window && window->dock())
        window->dock()->setFloating(!docked);
}

String qsWindowVantoWindow::name()
{
    return window ? window->name() : String();
}

void qsWindowVantoWindow::saveSectionStates(Array<bool>& sectionsOpen)
{
    if (window)
        window->saveSectionStates(sectionsOpen);
}

void qsWindowVantoWindow::restoreSectionStates(const Array<bool>& sectionsOpen)
{
    if (window)
        window->restoreSectionStates(sectionsOpen);
}
