// The base behaviour of the main-window interface: a window that shows
// nothing and answers every question as if cancelled.
#include "scenecore/VantoApplicationWindow.h"

// Gives the window interface bodies that do nothing or answer with an empty text, 0 or false. A
// derived window therefore overrides only the calls it serves, and the rest act as if the user had
// declined.
String VantoApplicationWindow::openFileDialog(const String&, const String&, const StringArray&)
{
    return String();
}

String VantoApplicationWindow::saveFileDialog(const String&, const String&, const StringArray&)
{
    return String();
}

// The array is left as passed, not emptied.
void VantoApplicationWindow::saveWindowLayout(Array<char>&) {}

void VantoApplicationWindow::restoreWindowLayout(const Array<char>&) {}

void VantoApplicationWindow::redraw() {}

// Answers 0 even for an okOnly box, whose single button would answer 1.
int VantoApplicationWindow::messageBox(const String&, bool)
{
    return kAnswerNo;
}

// Leaves both numbers untouched, so the caller must give them values beforehand; screenSize and
// windowPosition do the same.
void VantoApplicationWindow::windowSize(int&, int&) {}

void VantoApplicationWindow::screenSize(int&, int&) {}

void VantoApplicationWindow::windowPosition(int&, int&) {}

void VantoApplicationWindow::setWindowGeometry(int, int, int, int, bool) {}

void VantoApplicationWindow::setBusyCursor() {}

void VantoApplicationWindow::restoreCursor() {}

void VantoApplicationWindow::swapBuffers() {}

void VantoApplicationWindow::setViewportCursor(int) {}

void VantoApplicationWindow::showContextMenu(const StringArray&) {}

bool VantoApplicationWindow::isMaximized()
{
    return false;
}

bool VantoApplicationWindow::isMinimized()
{
    return false;
}

void VantoApplicationWindow::showStatusMessage(const String&) {}

void VantoApplicationWindow::processPendingEvents() {}

void VantoApplicationWindow::setWindowTitle(const String&) {}

void VantoApplicationWindow::showHelpText(int) {}

void VantoApplicationWindow::applyColorScheme(const float[7][3]) {}

void VantoApplicationWindow::openUrl(const String&) {}

// Looks the same to the caller as an id that has no file.
String VantoApplicationWindow::fileNameForCommand(int)
{
    return String();
}
