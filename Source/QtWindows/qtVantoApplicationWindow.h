// How the scene core reaches the main window: file dialogs, message boxes,
// the status bar and title, cursors, redraws, geometry, the dock layout,
// the colour scheme and the desktop's web and file opening.
// Bodies: qtVantoApplicationWindow.cpp (window, view and status),
// qtVantoApplicationWindowDialogs.cpp (file dialogs and message box),
// qtVantoApplicationWindowPlace.cpp (the window's place on the screens).
#pragma once

#include "scenecore/VantoApplicationWindow.h"

#include <QCursor>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QUrl>
#include <QVector>

class qtApplicationWindow;

// A text of more than four characters beginning with "http" or "www." is a
// web address; anything else is a local file.
QUrl desktopUrlFor(const String& text);

// The frame's corner that shows the title bar (the top titleBarHeight rows
// of the frame, or of a window without a frame the rows the user must
// reach) whole on one of the screens: the frame's own when it does, else
// moved down or up onto the screen the frame covers most.
QPoint frameCornerShowingTitleBar(const QRect& frame, int titleBarHeight, const QVector<QRect>& screens);

// Keeps the main window's title bar on a screen at its first showing; a
// window without a frame keeps its menu bar there instead, the only way
// left to move or quit it. The frame a window manager adds is known only
// once the window is exposed, so a place stored for the client can only
// then be checked.
class qtTitleBarKeeper : public QObject {
public:
    explicit qtTitleBarKeeper(qtApplicationWindow& window);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keepTitleBarOnScreen();

    qtApplicationWindow& window;
};

class qtVantoApplicationWindow : public VantoApplicationWindow {
public:
    explicit qtVantoApplicationWindow(qtApplicationWindow& window);

    // The window icon from Preferences/Icons/ and the four tool cursors from
    // Preferences/Cursors/; a missing image leaves no icon, or the arrow.
    void loadIconAndCursors();

    // Closes the main window, which asks the save question first.
    void close() override;
    String openFileDialog(const String& title, const String& startFolder, const StringArray& filters) override;
    String saveFileDialog(const String& title, const String& startFolderOrFile, const StringArray& filters) override;
    void saveWindowLayout(Array<char>& layout) override;
    // Bytes the toolkit does not accept leave the docks as they are.
    void restoreWindowLayout(const Array<char>& layout) override;
    void redraw() override;
    int messageBox(const String& text, bool okOnly) override;
    // The main window inside its frame.
    void windowSize(int& width, int& height) override;
    // All screens together.
    void screenSize(int& width, int& height) override;
    // The client's top-left corner, without the frame, which is what
    // setWindowGeometry places: a window opens where it was closed.
    void windowPosition(int& x, int& y) override;
    // Places the client; once framed, the title bar is kept on a screen.
    void setWindowGeometry(int x, int y, int width, int height, bool maximized) override;
    // Busy cursors stack; each restoreCursor removes one.
    void setBusyCursor() override;
    void restoreCursor() override;
    void swapBuffers() override;
    // Other kinds leave the cursor as it is.
    void setViewportCursor(int cursor) override;
    // The context menu of the current selection mode, at the pointer; the
    // list is not read.
    void showContextMenu(const StringArray& items) override;
    bool isMaximized() override;
    bool isMinimized() override;
    // Shown until replaced.
    void showStatusMessage(const String& text) override;
    void processPendingEvents() override;
    void setWindowTitle(const String& text) override;
    // The context help window shows the command's help.
    void showHelpText(int commandId) override;
    void applyColorScheme(const float colors[7][3]) override;
    void openUrl(const String& text) override;
    // The file of a Custom Primitives entry.
    String fileNameForCommand(int commandId) override;

private:
    qtApplicationWindow& mainWindow;
    QCursor edgeToolCursor;
    QCursor polygonToolCursor;
    QCursor topologyCursor;
    QCursor cutCursor;
    qtTitleBarKeeper titleBarKeeper;
};
