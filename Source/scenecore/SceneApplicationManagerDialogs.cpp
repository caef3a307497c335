// File dialogs that reopen where they were last used, the type lists they
// offer, and the dock layout file written at close and read at start-up.
#include "scenecore/SceneApplicationManager.h"

#include "core/AtomicFile.h"
#include "scene/Image.h"
#include "scenecore/VantoApplicationWindow.h"

#include <cstdio>

namespace {

// Qt's saved state of a main window is a few kilobytes; a bigger file is
// not one the program wrote.
constexpr long kMaxWindowLayoutBytes = 1 << 20;

const char* const kImageOpenExtensions[] = { "png", "jpg", "jpeg", "bmp", "tga", "gif", "tif", "tiff" };
const char* const kImageSaveExtensions[] = { "png", "jpg", "bmp", "tif", "gif" };

void appendType(StringArray& out, const char* extension, const String& description)
{
    out.append(String(extension));
    out.append(description);
}

// The title's entry takes the path and becomes the newest; a title met for
// the first time gets its own entry.
void rememberPath(Array<DialogFolder>& folders, const String& title, const String& path)
{
    for (int i = folders.count - 1; i >= 0; --i)
        if (folders[i].title.equals(title))
            folders.removeAt(i);
    folders.append(DialogFolder { title, path });
}

// The last remembered path of that title, empty when there is none.
String rememberedPath(const Array<DialogFolder>& folders, const String& title)
{
    String path;
    for (const DialogFolder& folder : folders)
        if (folder.title.equals(title))
            path = folder.path;
    return path;
}

// The folder of the newest file of one of the types (pairs of extension and
// description) chosen under any title, so that a first save of a scene
// starts where the last scene was opened; empty when there is none.
String lastFolderOfKind(const Array<DialogFolder>& folders, const StringArray& types)
{
    for (int i = folders.count - 1; i >= 0; --i)
        for (int t = 0; t < types.count; t += 2)
            if (folders[i].path.extension().equalsIgnoreCase(types[t].c_str()))
                return folders[i].path.directory();
    return String();
}

} // namespace

String SceneApplicationManager::openFileDialog(const String& title, const StringArray& types, const String& startFolder)
{
    String folder = startFolder;
    if (folder.isEmpty())
        folder = rememberedPath(folders, title).directory();
    if (folder.isEmpty())
        folder = lastFolderOfKind(folders, types);
    if (folder.isEmpty())
        folder = userDataFolder;
    requestRedraw();
    const String chosen = mainWindow->openFileDialog(title, folder, types);
    if (!chosen.isEmpty())
        rememberPath(folders, title, chosen);
    return chosen;
}

String SceneApplicationManager::saveFileDialog(
    const String& title, const StringArray& types, const String& startFolder, const String& defaultName)
{
    String folder = startFolder;
    if (folder.isEmpty())
        folder = rememberedPath(folders, title);
    if (folder.isEmpty())
        folder = lastFolderOfKind(folders, types);
    if (folder.isEmpty())
        folder = userDataFolder;
    if (!defaultName.isEmpty())
        folder = folder.directory().concat(defaultName);
    requestRedraw();
    const String chosen = mainWindow->saveFileDialog(title, folder, types);
    if (!chosen.isEmpty())
        rememberPath(folders, title, chosen);
    return chosen;
}

void SceneApplicationManager::imageOpenFormats(StringArray& out)
{
    for (const char* extension : kImageOpenExtensions)
        appendType(out, extension, String());
}

void SceneApplicationManager::imageSaveFormats(StringArray& out)
{
    // Not every toolkit writes every format (Qt 5 reads GIF but cannot write it).
    for (const char* extension : kImageSaveExtensions)
        if (imageLoaderWrites(String(extension)))
            appendType(out, extension, String());
}

String SceneApplicationManager::imageFileFilter()
{
    return String("Images (*.png *.jpg *jpeg *.bmp *.tga *.gif *.tif *tiff)");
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
    FILE* file = fopen(path.c_str(), "rb");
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
    const bool saved = saveStartupSettings();
    writeWindowLayout(windowLayoutPath());
    return saved;
}
