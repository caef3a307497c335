// The program's only main window. Its constructor builds the running system
// in a fixed order of named steps: the image loader, the window adapter, the
// status bar, the scene controller with the OpenGL viewport as central
// widget, the tool windows, the controller's start-up, the icon and tool
// cursors, the menus, the title, the welcome text and the filter that opens
// files the desktop hands over.
// Closing asks the controller first.
// Bodies: qtApplicationWindow.cpp (construction and close),
// qtApplicationWindowMenus.cpp (building the menus),
// qtApplicationWindowMenuSlots.cpp (what the menus do).
#pragma once

#include "core/Array.h"
#include "core/String.h"
#include "scenecore/CommandIds.h"
#include "scenecore/MenuCheckStates.h"
#include "scenecore/ProgramCore.h"
#include "scenecore/ToolWindowSet.h"

#include <QMainWindow>

class QAction;
class MainWindowServices;
class SceneController;
class WindowServices;
class qsCustomFilesMenu;
class qsCustomMenu;
class qsCustomMenuBar;
class qsCustomizedDialog;
class qsCustomizedDialogVantoWindow;
class qsHelpWindow;
class qsMenuAction;
class qtVantoApplicationWindow;
class qtVantoGLWidget;

class qtApplicationWindow : public QMainWindow {
    Q_OBJECT

public:
    // The data folder comes from the installed documents-folder hook.
    qtApplicationWindow();
    ~qtApplicationWindow() override;

    SceneController& sceneController() const { return core->controller(); }
    // What the window reads of the program and asks of it beside commands.
    MainWindowServices& services() const { return *mainServices; }
    qtVantoGLWidget& viewport() const { return *glWidget; }
    qtVantoApplicationWindow& adapter() const { return *windowAdapter; }
    qsHelpWindow& contextHelpWindow() const { return *contextHelp; }
    // The generated options form in that slot of the tool windows; null
    // for a slot holding another window or none.
    qsCustomizedDialog* optionsForm(ToolWindowEntry entry) const;

    // Opens a scene named from outside the program (its command line, the
    // desktop's file-open request) as the Open Scene command would, save
    // question included; a relative path counts from the working folder.
    void openSceneFile(const QString& path);

    // The context menu of the current space and selection mode, at the pointer.
    void popupContextMenu();
    // Enables every entry of every menu (the core refuses what it cannot
    // do, with its own message), then refreshes the title.
    void updateActionStates();
    // The file of a Custom Primitives entry; empty for an id without one.
    String customFilePath(int commandId) const;

    qsCustomMenuBar& customMenuBar() const { return *menuBarWidget; }
    // Every menu, sub-menu and context menu, in the order they were made.
    const Array<qsCustomMenu*>& menus() const { return menuList; }
    // Object, multi, face, edge, vertex, then the UV object, face, edge and
    // vertex menus.
    const Array<qsCustomMenu*>& contextMenus() const { return contextMenuList; }

public slots:
    // Runs the entry's command as a menu does: no text, direct phase, no point.
    void menuTriggered(QAction* action);
    void menuHovered(QAction* action);
    // Refreshes the check marks and key texts; the File menu also renews its
    // recent files, the files menu its folder listing.
    void menuAboutToShow(qsCustomMenu* menu);
    // A key pressed over an entry becomes its command's shortcut (the core
    // may ask first); the menu shows again with the new key texts. The key
    // of Context Help opens the context help on the entry instead.
    void assignShortcut(qsCustomMenu* menu, int commandId, int key, int modifiers);
    void menuClosed();

protected:
    // The desktop's file-open requests reach the application object.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closes only when the controller agrees (the save question, then the
    // managers' shut-down). A window-manager request that arrives while a
    // call into the core runs is refused.
    void closeEvent(QCloseEvent* event) override;

private:
    void registerImageLoader();
    void createStatusBar();
    void createSceneAndViewport();
    void sizeForFirstStart();
    // The tool windows, hidden until first shown, handed to the controller.
    void createToolWindows();
    qsCustomizedDialogVantoWindow* createCustomizedDialog(Command command, bool hasPresetRow);
    void createHelpWindows(ToolWindowSet& set);
    void startScene();
    void showWelcome();

    // Menus (qtApplicationWindowMenus.cpp).
    void buildMenus();
    void createMenus();
    void connectMenus();
    void createMenuBar();
    void fillMenuBarMenus();
    void fillContextMenus();
    qsCustomMenu* newMenu(Command id);
    // The menu of that id; for the sub-menus made twice, the menu-bar copy
    // or the context copy.
    qsCustomMenu* findMenu(Command id, bool contextCopy) const;
    // A new entry action, its check mark bound when the command has one.
    qsMenuAction* newAction(Command command);
    // The menu-bar action of the command, which the context menus show too.
    qsMenuAction* barAction(Command command) const;
    void updateRecentFiles();

    qtVantoApplicationWindow* windowAdapter = nullptr;
    ProgramCore* core = nullptr;
    // What the tool windows reach the scene through.
    WindowServices* windowServices = nullptr;
    MainWindowServices* mainServices = nullptr;
    qtVantoGLWidget* glWidget = nullptr;
    qsCustomMenuBar* menuBarWidget = nullptr;
    Array<qsCustomMenu*> menuList;
    Array<qsCustomMenu*> contextMenuList;
    Array<qsMenuAction*> barActions;
    Array<qsMenuAction*> recentFileActions;
    qsCustomMenu* fileMenu = nullptr;
    qsCustomFilesMenu* filesMenu = nullptr;
    qsHelpWindow* contextHelp = nullptr;
    MenuCheckStates checkStates;
    Array<qsCustomizedDialogVantoWindow*> formAdapters;
};
