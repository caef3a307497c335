// First start: the data folder's layout made and the shipped defaults copied
// into it where the user has no file of that name yet.
#include "scenecore/DataFolderSetup.h"

#include "core/AtomicFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

String shippedFolder;

// Folders that the program writes into later (autosaves, presets, button
// images) must exist even though the shipped defaults hold no file there.
const char* const kLayout[] = {
    "Preferences/Icons/",
    "Preferences/Cursors/",
    "Preferences/Buttons/",
    "Preferences/Presets/",
    "Primitives/",
    "Help/Internal/",
    "Autosaves/",
};

bool makeFolder(const fs::path& folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    return fs::is_directory(folder, error);
}

bool copyFile(const fs::path& from, const fs::path& to)
{
    FILE* source = std::fopen(from.c_str(), "rb");
    if (!source)
        return false;
    // Through the atomic writer, so a copy cut short (a full disk) never
    // leaves a damaged settings file that would count as present next time.
    AtomicFile target(String(to.c_str()));
    bool good = target.open();
    char buffer[1 << 14];
    size_t n;
    while (good && (n = std::fread(buffer, 1, sizeof buffer, source)) > 0)
        good = target.write(buffer, n);
    good = good && !std::ferror(source);
    std::fclose(source);
    return good && target.commit();
}

DataFolderProblem copyMissingFiles(const fs::path& shipped, const fs::path& data, String& failedPath)
{
    std::error_code error;
    fs::recursive_directory_iterator entry(shipped, error);
    if (error)
        return DataFolderProblem::none;
    for (; entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        if (error)
            break;
        const fs::path target = data / fs::relative(entry->path(), shipped, error);
        if (error)
            break;
        // Whatever the user has under that name stays, whatever its kind.
        if (fs::exists(fs::symlink_status(target, error)))
            continue;
        if (entry->is_directory(error)) {
            if (!makeFolder(target)) {
                failedPath = String(target.c_str());
                return DataFolderProblem::cannotMakeFolder;
            }
        } else if (entry->is_regular_file(error) && !copyFile(entry->path(), target)) {
            failedPath = String(target.c_str());
            return DataFolderProblem::cannotCopyFile;
        }
    }
    return DataFolderProblem::none;
}

} // namespace

void setShippedDataFolder(const String& folder)
{
    shippedFolder = folder;
}

const String& shippedDataFolder()
{
    return shippedFolder;
}

DataFolderProblem installDataFolder(const String& shipped, const String& dataFolder, String& failedPath)
{
    const fs::path data(dataFolder.c_str());
    for (const char* folder : kLayout) {
        if (!makeFolder(data / folder)) {
            failedPath = dataFolder.concat(folder);
            return DataFolderProblem::cannotMakeFolder;
        }
    }
    if (shipped.isEmpty())
        return DataFolderProblem::none;
    return copyMissingFiles(fs::path(shipped.c_str()), data, failedPath);
}

String dataFolderProblemMessage(DataFolderProblem problem, const String& path)
{
    switch (problem) {
    case DataFolderProblem::cannotMakeFolder:
        return String("Could not make the data folder ")
            .concat(path)
            .concat(": settings, presets and autosaves will not be kept.");
    case DataFolderProblem::cannotCopyFile:
        return String("Could not copy the default file ").concat(path).concat(" into the data folder.");
    case DataFolderProblem::none:
        break;
    }
    return String();
}
