// File dialogs that reopen where they were last used.
#include "scenecore/FileDialogs.h"

#include "prefs/SettingsGroupIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/StateItemNames.h"
#include "scenecore/VantoApplicationWindow.h"

namespace {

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

// A save dialog starts on the remembered file itself, so that its name is
// offered again; an open dialog only in its folder.
String FileDialogs::rememberedStart(const String& title, const StringArray& types, bool wholePath) const
{
    String folder = rememberedPath(remembered, title);
    if (!wholePath)
        folder = folder.directory();
    if (folder.isEmpty())
        folder = lastFolderOfKind(remembered, types);
    if (folder.isEmpty())
        folder = application.dataFolder();
    return folder;
}

// The title's entry takes the path and becomes the newest; a title met for
// the first time gets its own entry.
void FileDialogs::remember(const String& title, const String& path)
{
    for (int i = remembered.count - 1; i >= 0; --i)
        if (remembered[i].title.equals(title))
            remembered.removeAt(i);
    remembered.append(DialogFolder { title, path });
}

String FileDialogs::openDialog(const String& title, const StringArray& types, const String& startFolder)
{
    const String folder = startFolder.isEmpty() ? rememberedStart(title, types, false) : startFolder;
    application.requestRedraw();
    const String chosen = application.window().openFileDialog(title, folder, types);
    if (!chosen.isEmpty())
        remember(title, chosen);
    return chosen;
}

String FileDialogs::saveDialog(
    const String& title, const StringArray& types, const String& startFolder, const String& defaultName)
{
    String folder = startFolder.isEmpty() ? rememberedStart(title, types, true) : startFolder;
    if (!defaultName.isEmpty())
        folder = folder.directory().concat(defaultName);
    application.requestRedraw();
    const String chosen = application.window().saveFileDialog(title, folder, types);
    if (!chosen.isEmpty())
        remember(title, chosen);
    return chosen;
}

void FileDialogs::storeFolders()
{
    PrefGroup* group = application.preferences().preferenceGroup(SettingsGroup::DialogFolders);
    group->clear();
    for (int i = 0; i < remembered.count; ++i) {
        group->addItem(PrefItem::newText(numberedItemName("DirectoryTitle", i), remembered[i].title));
        group->addItem(PrefItem::newText(numberedItemName("DirectoryFile", i), remembered[i].path));
    }
}

void FileDialogs::applyFolders()
{
    remembered.clear();
    const PrefGroup* group = application.preferences().preferenceGroup(SettingsGroup::DialogFolders);
    for (int i = 0; i < group->itemCount(); ++i) {
        const PrefItem* item = group->itemAt(i);
        const String word = textItemWord(*item);
        if (word.equals(String("DirectoryTitle")))
            remembered.append(DialogFolder { item->stringValue(), String() });
        else if (word.equals(String("DirectoryFile")) && remembered.count > 0)
            remembered.lastItem()->path = item->stringValue();
    }
}
