// Start-up and shut-down of the application manager: the main window's
// geometry comes back from, and goes into, the "Window Options" group; the
// dock layout comes back from its own file.
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/VantoApplicationWindow.h"
#include "scenecore/WindowGeometry.h"

namespace {

constexpr int kWindowOptionsGroup = 100107;

} // namespace

void SceneApplicationManager::initialize()
{
    restoreWindowGeometry();
    readSettings();
    readWindowLayout(windowLayoutPath());
}

void SceneApplicationManager::shutdown()
{
    writeSettings();
    storeWindowGeometry();
    requestRedraw();
}

void SceneApplicationManager::restoreWindowGeometry()
{
    WindowGeometry stored;
    stored.x = prefInt(kWindowOptionsGroup, "Window X");
    stored.y = prefInt(kWindowOptionsGroup, "Window Y");
    stored.width = prefInt(kWindowOptionsGroup, "Window Width");
    stored.height = prefInt(kWindowOptionsGroup, "Window Height");
    stored.maximized = prefBool(kWindowOptionsGroup, "Window Maximized");
    // Nothing stored yet (a first start): a 100-pixel window would be a poor
    // welcome, so the window keeps the size the shell chose for it.
    if (stored.width == 0 && stored.height == 0)
        return;
    int screenWidth = 0;
    int screenHeight = 0;
    mainWindow->screenSize(screenWidth, screenHeight);
    const WindowGeometry fitted = fitWindowToScreen(stored, screenWidth, screenHeight);
    mainWindow->setWindowGeometry(fitted.x, fitted.y, fitted.width, fitted.height, fitted.maximized);
}

void SceneApplicationManager::storeWindowGeometry()
{
    int* x = prefIntAddress(kWindowOptionsGroup, "Window X");
    int* y = prefIntAddress(kWindowOptionsGroup, "Window Y");
    int* width = prefIntAddress(kWindowOptionsGroup, "Window Width");
    int* height = prefIntAddress(kWindowOptionsGroup, "Window Height");
    bool* maximized = prefBoolAddress(kWindowOptionsGroup, "Window Maximized");
    if (!x || !y || !width || !height || !maximized)
        return;
    if (!mainWindow->isMaximized() && !mainWindow->isMinimized()) {
        mainWindow->windowSize(*width, *height);
        mainWindow->windowPosition(*x, *y);
    }
    *maximized = mainWindow->isMaximized();
}
