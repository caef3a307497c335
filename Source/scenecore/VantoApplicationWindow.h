// How the scene core reaches the main window: dialogs, message boxes,
// status bar, title, cursors, redraw and window geometry. Commands run in
// the core; the window hears of them through these alone.
#pragma once

#include "core/StringArray.h"
#include "scenecore/VantoWindow.h"

// Answers of messageBox.
enum MessageAnswer { kAnswerNo = 0, kAnswerYes = 1, kAnswerCancel = 2 };

// The viewport's cursors.
enum ViewportCursor {
    kArrowCursor = 0,
    kEdgeToolCursor = 1,
    kPolygonToolCursor = 2,
    kCutCursor = 3,
    kTopologyCursor = 4,
    kPlainArrowCursor = 5, // the arrow under a second number
};

// The base behaviour is that of a window that shows nothing: dialogs
// answer as if cancelled, message boxes answer 0.
class VantoApplicationWindow : public VantoWindow {
public:
    // filters: pairs of (extension without dot, description). Both dialogs
    // answer the chosen path, or an empty text when the user cancelled.
    virtual String openFileDialog(const String& title, const String& startFolder, const StringArray& filters);
    virtual String saveFileDialog(const String& title, const String& startFolderOrFile, const StringArray& filters);
    // The dock and tool-bar layout as bytes, and back.
    virtual void saveWindowLayout(Array<char>& layout);
    virtual void restoreWindowLayout(const Array<char>& layout);
    // Renders and swaps before returning.
    virtual void redraw();
    // A modal box titled "Vanto". okOnly: one "OK" button, answering 1;
    // otherwise "Yes", "No", "Cancel" answering 1, 0, 2 (closing answers 2).
    virtual int messageBox(const String& text, bool okOnly);
    virtual void windowSize(int& width, int& height);
    virtual void screenSize(int& width, int& height);
    // The corner of the window's inside, without the frame: the corner
    // setWindowGeometry places, so a stored place comes back unchanged.
    virtual void windowPosition(int& x, int& y);
    // Sizes and places the window's inside, then maximizes when asked.
    virtual void setWindowGeometry(int x, int y, int width, int height, bool maximized);
    virtual void setBusyCursor();
    virtual void restoreCursor();
    virtual void swapBuffers();
    // One of ViewportCursor; any other number leaves the cursor as it is.
    virtual void setViewportCursor(int cursor);
    // Pops up the context menu of the current selection mode at the pointer;
    // the list is passed empty.
    virtual void showContextMenu(const StringArray& items);
    virtual bool isMaximized();
    virtual bool isMinimized();
    virtual void showStatusMessage(const String& text);
    // Lets the window repaint while a long operation holds the one thread;
    // user input waits, so nothing can change the scene meanwhile.
    virtual void processPendingEvents();
    // The program's name and version, then " - " and the text unless it is empty.
    virtual void setWindowTitle(const String& text);
    virtual void showHelpText(int commandId);
    // Seven interface colours, r, g, b from 0 to 1 each.
    virtual void applyColorScheme(const float colors[7][3]);
    // A web address in the browser, anything else as a local file.
    virtual void openUrl(const String& text);
    // The file behind a file-menu entry id; empty for ids without one.
    virtual String fileNameForCommand(int commandId);
};
