// The base of every dockable tool window: a name, a body built at the first
// opening, a dock frame made at each show after a close and placed by the
// "Open Windows" setting, and the adapter through which the core opens,
// closes, refreshes and queries the window.
#pragma once

#include "core/Array.h"
#include "core/String.h"
#include "qsFloatingPlace.h"
#include "scenecore/VantoWindow.h"

#include <QDockWidget>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QSizePolicy>
#include <QWidget>

#include <memory>
#include <optional>

class QGridLayout;
class QMainWindow;
class SettingsServices;
class qsDockWidget;
class qsRowsLayout;
class qsWindowVantoWindow;

// The size the narrow reading windows ask for at their first opening: the
// scene information, scene editor and object properties windows.
inline QSize compactToolWindowSize()
{
    return QSize(188, 240);
}

class qsWindow : public QWidget {
    Q_OBJECT

public:
    // A hidden child of the main window, which also owns the docks. The
    // settings supply the "Open Windows" choice at each show.
    qsWindow(QMainWindow* mainWindow, const String& name, const SettingsServices& settings);
    ~qsWindow() override;

    // The dock's title follows at the next refresh.
    void setName(const String& name);
    String name() const { return windowName; }
    bool isOpen() const { return openFlag; }
    // Null before the first show and after every close.
    qsDockWidget* dock() const { return currentDock; }
    // Made at the first call and deleted with the window.
    qsWindowVantoWindow* adapter();

    // Opens the window and places its dock (a new one after a close). A
    // docked placement turns floating on the same side when the main window
    // is too low for the window.
    void showWindow();
    // Closes the dock, leaving the window hidden with its widgets kept.
    void closeWindow();

    // Give the window its top-level layout and return the layout its
    // controls go into; a scrollable one sits in a scroll area that fills
    // the window.
    qsRowsLayout* setupRowsLayout(bool scrollable);
    QGridLayout* setupGridLayout(bool scrollable);

    // Makes the window visible and marks it open. Windows build their
    // widgets at the first call and refresh at every call.
    virtual void open();
    // The size the narrow palette windows (brush, materials, numeric entry)
    // ask for.
    static QSize paletteWindowSize() { return QSize(188, 360); }

    // Marks the window closed; windows may clear their content.
    virtual void closed();
    // Shows the current values; the base renews the dock's title.
    virtual void refresh();
    // One flag per collapsible section, true when open; the base has none.
    virtual void saveSectionStates(Array<bool>& sectionsOpen);
    virtual void restoreSectionStates(const Array<bool>& sectionsOpen);

private:
    friend class qsDockWidget;

    // The dock is closing, by its own button or by closeWindow. The window
    // goes back to the main window, so the main window still deletes it.
    void leaveDock();
    OpenWindowsChoice placement(int hintHeight);
    // Moves the floating dock to the choice's place, clear of the other
    // docks (freeFloatingPlace).
    void placeFloatingDock(OpenWindowsChoice choice);
    // A scroll area as the only row of a new outer layout; answers the
    // inner widget that the returned layout manages.
    QWidget* addScrollArea(QSizePolicy::Policy policy);

    QMainWindow* mainWindow;
    const SettingsServices& settings;
    std::unique_ptr<qsWindowVantoWindow> windowAdapter;
    qsDockWidget* currentDock = nullptr;
    String windowName;
    bool openFlag = false;
};

// The frame a tool window is docked or floats in. It deletes itself when
// closed, handing its window back first.
class qsDockWidget : public QDockWidget {
    Q_OBJECT

public:
    // Dockable left, right and at the bottom; the title and the object
    // name (by which the stored dock layout finds it) are the name.
    qsDockWidget(QMainWindow* mainWindow, const String& name, qsWindow* content);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Floating, takes the place the server shows it at where the toolkit
    // believes another, so that the next floating window is placed clear of
    // it and its popups open beside it.
    void followServerPlace();

    QPointer<qsWindow> content;
    // Shown floating, and not yet shown by the server: until then the
    // server has the window where the manager has yet to put it.
    bool placeUnconfirmed = false;
    // The place the last follow asked for, until the toolkit and the server
    // agree, and how many follows in a row found the window elsewhere after.
    std::optional<QPoint> lastFollowed;
    int followsThatMoved = 0;
    static constexpr int kFollowsThatMayMove = 2;
};

// What the core holds of a tool window. Without a window every operation
// does nothing and every question answers false or an empty text.
class qsWindowVantoWindow : public VantoWindow {
public:
    explicit qsWindowVantoWindow(qsWindow* window)
        : window(window)
    {
    }

    void show() override;
    void close() override;
    void refresh() override;
    // Whether the window is open, docked or floating.
    bool isVisible() override;
    bool isDocked() override;
    // Changes nothing while the window is closed.
    void setDocked(bool docked) override;
    String name() override;
    void saveSectionStates(Array<bool>& sectionsOpen) override;
    void restoreSectionStates(const Array<bool>& sectionsOpen) override;

private:
    qsWindow* window;
};
