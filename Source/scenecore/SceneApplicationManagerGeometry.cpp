// Start-up and shut-down of the application manager: the main window's
// geometry comes back from, and goes into, the "Window Options" group; the
// dock layout file is written at close and read at start-up; the session
// is marked as running once the rest is in place.
#include "core/AtomicFile.h"
#include "core/RegularFile.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/VantoApplicationWindow.h"
#include "scenecore/WindowGeometry.h"

#include <cstdio>

namespace {

// Qt's saved state of a main window is a few kilobytes; a bigger file is
// not one the program wrote.
constexpr long kMaxWindowLayoutBytes = 1 << 20;

} // namespace

void SceneApplicationManager::initialize()
{
    restoreWindowGeometry();
    readSettings();
    readWindowLayout(windowLayoutPath());
    document.autosave().startSession();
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
    stored.x = preferenceStore.prefInt(SettingsGroup::WindowOptions, "Window X");
    stored.y = preferenceStore.prefInt(SettingsGroup::WindowOptions, "Window Y");
    stored.width = preferenceStore.prefInt(SettingsGroup::WindowOptions, "Window Width");
    stored.height = preferenceStore.prefInt(SettingsGroup::WindowOptions, "Window Height");
    stored.maximized = preferenceStore.prefBool(SettingsGroup::WindowOptions, "Window Maximized");
    // No size stored yet (a first start, or a window only ever closed
    // maximised): a 100-pixel window would be a poor welcome, so the window
    // keeps the size the shell chose for it, maximised if it was.
    if (stored.width == 0 && stored.height == 0) {
        if (!stored.maximized)
            return;
        mainWindow->windowPosition(stored.x, stored.y);
        mainWindow->windowSize(stored.width, stored.height);
    }
    int screenWidth = 0;
    int screenHeight = 0;
    mainWindow->screenSize(screenWidth, screenHeight);
    const WindowGeometry fitted = fitWindowToScreen(stored, screenWidth, screenHeight);
    mainWindow->setWindowGeometry(fitted.x, fitted.y, fitted.width, fitted.height, fitted.maximized);
}

void SceneApplicationManager::storeWindowGeometry()
{
    int* x = preferenceStore.prefIntAddress(SettingsGroup::WindowOptions, "Window X");
    int* y = preferenceStore.prefIntAddress(SettingsGroup::WindowOptions, "Window Y");
    int* width = preferenceStore.prefIntAddress(SettingsGroup::WindowOptions, "Window Width");
    int* height = preferenceStore.prefIntAddress(SettingsGroup::WindowOptions, "Window Height");
    bool* maximized = preferenceStore.prefBoolAddress(SettingsGroup::WindowOptions, "Window Maximized");
    if (!x || !y || !width || !height || !maximized)
        return;
    if (!mainWindow->isMaximized() && !mainWindow->isMinimized()) {
        mainWindow->windowSize(*width, *height);
        mainWindow->windowPosition(*x, *y);
    }
    *maximized = mainWindow->isMaximized();
}

String SceneApplicationManager::windowLayoutPath() const
{
    return preferencesFolder().concat("windowdata.dat");
}

bool SceneApplicationManager::writeWindowLayout(const String& path)
{
    Array<char> layout;
    mainWindow->saveWindowLayout(layout);
    if (layout.count == 0)
        return false;
    AtomicFile file(path);
    return file.open() && file.write(layout.items, size_t(layout.count)) && file.commit();
}

bool SceneApplicationManager::readWindowLayout(const String& path)
{
    // The layout is the program's own file, but a pipe planted in its place
    // must not hold the start.
    uint64_t size = 0;
    FILE* file = openRegularFile(path.c_str(), size);
    if (!file)
        return false;
    Array<char> layout;
    int byte;
    while ((byte = fgetc(file)) != EOF && layout.count <= kMaxWindowLayoutBytes)
        layout.append(static_cast<char>(byte));
    const bool sound = !ferror(file) && layout.count > 0 && layout.count <= kMaxWindowLayoutBytes;
    fclose(file);
    if (sound)
        mainWindow->restoreWindowLayout(layout);
    return sound;
}

bool SceneApplicationManager::saveSettingsAndLayout()
{
    const bool saved = settingsFile().saveStartup();
    writeWindowLayout(windowLayoutPath());
    return saved;
}
