// The injectable documents-folder hook and the data folder beneath it.
#include "scenecore/DocumentsFolder.h"

namespace {

DocumentsFolderHook installedHook = nullptr;

} // namespace

void setDocumentsFolderHook(DocumentsFolderHook hook)
{
    installedHook = hook;
}

String documentsFolder()
{
    return installedHook ? installedHook() : String();
}

String dataFolderUnder(const String& documents)
{
    String folder = documents.replaceAll("\\", "/");
    if (!folder.isEmpty() && folder.charAt(folder.length() - 1) != '/')
        folder.appendChar('/');
    folder.append("Vanto Data/");
    return folder;
}
