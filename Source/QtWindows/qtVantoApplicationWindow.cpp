// The main window as the core sees it: redraws, cursors, status, title,
// dock layout, colour scheme and desktop opening.
#include "qtVantoApplicationWindow.h"

#include "qsHelpWindow.h"
#include "qsInterfaceColors.h"
#include "qsStringConversion.h"
#include "qsStyleImages.h"
#include "qtApplicationWindow.h"
#include "qtVantoGLWidget.h"
#include "scenecore/MainWindowServices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QStatusBar>

namespace {

// A missing or unreadable file gives a null pixmap of height 0, which falls back to the arrow. The
// hot spot of -1, -1 has Qt use the image's centre, so a 32 by 32 image points with its pixel 16,
// 16.
QCursor cursorFromImage(const String& path)
{
    const QPixmap image(qStringFromString(path));
    if (image.height() < 1)
        return QCursor(Qt::ArrowCursor);
    return QCursor(image, -1, -1);
}

// Colour settings come from the settings file, so values outside 0 to 1
// (or not numbers at all) are held to the byte range.
unsigned char colorByte(float channel)
{
    // Written as a negated test because every comparison with NaN is false: NaN ends here as 0,
    // where "channel <= 0" would let it through to the cast, whose result would be undefined.
    if (!(channel > 0))
        return 0;
    if (channel >= 1)
        return 255;
    // The cast drops the fraction: 0.5 gives 127.5 and so 127. Only values strictly between 0 and
    // 1 get here, so the product fits a byte.
    return static_cast<unsigned char>(channel * 255);
}

ColorBytes colorBytes(const float color[3])
{
    ColorBytes bytes;
    bytes.red = colorByte(color[0]);
    bytes.green = colorByte(color[1]);
    bytes.blue = colorByte(color[2]);
    return bytes;
}

} // namespace

QUrl desktopUrlFor(const String& text)
{
    const QString path = qStringFromString(text);
    if (text.length() > 4 && (text.startsWith("http") || text.startsWith("www.")))
        return QUrl(path);
    // fromLocalFile takes the text as a plain path, so a "#" or "%" in a file name stays part of
    // the name.
    return QUrl::fromLocalFile(path);
}

// Building titleBarKeeper installs its event filter on the window, so this object must exist
// before the window is first shown for that showing to be checked. The tool cursors are plain
// arrows until loadIconAndCursors runs.
qtVantoApplicationWindow::qtVantoApplicationWindow(qtApplicationWindow& window)
    : mainWindow(window)
    , titleBarKeeper(window)
{
}

void qtVantoApplicationWindow::loadIconAndCursors()
{
    const String preferences = mainWindow.services().preferencesFolder();
    const QPixmap icon(qStringFromString(preferences.concat("Icons/vanto_logo_16.png")));
    if (!icon.isNull())
        mainWindow.setWindowIcon(QIcon(icon));
    const String cursors = preferences.concat("Cursors/");
    edgeToolCursor = cursorFromImage(cursors.concat("addline.png"));
    polygonToolCursor = cursorFromImage(cursors.concat("addpoly.png"));
    cutCursor = cursorFromImage(cursors.concat("cut.png"));
    topologyCursor = cursorFromImage(cursors.concat("topology.png"));
}

void qtVantoApplicationWindow::close()
{
    mainWindow.close();
}

void qtVantoApplicationWindow::saveWindowLayout(Array<char>& layout)
{
    // The 0 is a layout version and must match the one in restoreWindowLayout, since restoreState
    // refuses a state saved under another number.
    const QByteArray state = mainWindow.saveState(0);
    // Bytes are added after whatever the array already holds, so pass an empty one.
    for (char byte : state)
        layout.append(byte);
}

void qtVantoApplicationWindow::restoreWindowLayout(const Array<char>& layout)
{
    // The count is passed explicitly because the state is binary and may contain zero bytes.
    mainWindow.restoreState(QByteArray(layout.items, layout.count), 0);
}

void qtVantoApplicationWindow::redraw()
{
    mainWindow.viewport().renderFrame();
}

void qtVantoApplicationWindow::setBusyCursor()
{
    // An override cursor covers the whole application, so a cursor set by setViewportCursor
    // meanwhile shows only after the last override is removed.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void qtVantoApplicationWindow::restoreCursor()
{
    QApplication::restoreOverrideCursor();
}

void qtVantoApplicationWindow::swapBuffers()
{
    // The viewport has automatic swapping off, and renderFrame swaps for itself; this is for
    // drawing done outside it.
    mainWindow.viewport().swapBuffers();
}

void qtVantoApplicationWindow::setViewportCursor(int cursor)
{
    const QCursor* chosen = nullptr;
    // Declared outside the switch because chosen may point to it until setCursor has copied the
    // cursor.
    const QCursor arrow(Qt::ArrowCursor);
    switch (cursor) {
    case kArrowCursor:
    case kPlainArrowCursor:
        chosen = &arrow;
        break;
    case kEdgeToolCursor:
        chosen = &edgeToolCursor;
        break;
    case kPolygonToolCursor:
        chosen = &polygonToolCursor;
        break;
    case kCutCursor:
        chosen = &cutCursor;
        break;
    case kTopologyCursor:
        chosen = &topologyCursor;
        break;
    default:
        return;
    }
    mainWindow.viewport().setCursor(*chosen);
}

void qtVantoApplicationWindow::showContextMenu(const StringArray&)
{
    mainWindow.popupContextMenu();
}

bool qtVantoApplicationWindow::isMaximized()
{
    return mainWindow.isMaximized();
}

bool qtVantoApplicationWindow::isMinimized()
{
    return mainWindow.isMinimized();
}

void qtVantoApplicationWindow::showStatusMessage(const String& text)
{
    mainWindow.statusBar()->showMessage(qStringFromString(text));
}

void qtVantoApplicationWindow::processPendingEvents()
{
    // Repaints and timers run here, while clicks and keys stay queued, so no user input starts a
    // command in the middle of the caller's work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void qtVantoApplicationWindow::setWindowTitle(const String& text)
{
    String title(kProductTitle);
    if (!text.isEmpty())
        title = title.concat(" - ").concat(text);
    mainWindow.setWindowTitle(qStringFromString(title));
}

void qtVantoApplicationWindow::showHelpText(int commandId)
{
    mainWindow.contextHelpWindow().showCommandHelp(commandId);
}

// The colour settings hand light before dark; the derivation takes dark first.
void qtVantoApplicationWindow::applyColorScheme(const float colors[7][3])
{
    applyInterfaceColors(colorBytes(colors[0]), colorBytes(colors[2]), colorBytes(colors[1]), colorBytes(colors[3]),
        colorBytes(colors[4]), colorBytes(colors[5]), colorBytes(colors[6]));
    // Starting from the current palette keeps any role that setInterfacePalette leaves alone.
    QPalette palette = mainWindow.palette();
    setInterfacePalette(palette);
    updateStyleIconColors();
    mainWindow.setPalette(palette);
    mainWindow.statusBar()->setPalette(palette);
    QApplication::setPalette(palette);
    mainWindow.update();
}

void qtVantoApplicationWindow::openUrl(const String& text)
{
    QDesktopServices::openUrl(desktopUrlFor(text));
}

String qtVantoApplicationWindow::fileNameForCommand(int commandId)
{
    return mainWindow.customFilePath(commandId);
}
