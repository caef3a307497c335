// How the scene core reaches the main window: file dialogs, message boxes,
// the status bar and title, cursors, redraws, geometry, the dock layout,
// the colour scheme and the desktop's web and file opening.
// Bodies: qtVantoApplicationWindow.cpp (window, view and status),
// qtVantoApplicationWindowDialogs.cpp (file dialogs and message box).
#pragma once

#include "scenecore/VantoApplicationWindow.h"

#include <QCursor>
#include <QUrl>

class qtApplicationWindow;

// A text of more than four characters beginning with "http" or "www." is a
// web address; anything else is a local file.
QUrl desktopUrlFor(const String& text);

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
    // The frame's top-left corner.
    void windowPosition(int& x, int& y) override;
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
};
