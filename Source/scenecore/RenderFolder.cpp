// Making, checking and removing the session's render folder.
#include "scenecore/RenderFolder.h"

#include <filesystem>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// A folder, not a link, of this user that no one else may enter: what
// mkdtemp made, unless something took its place since.
bool isOwnPrivateFolder(const String& path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid()
        && (status.st_mode & 077) == 0;
}

String freshFolder()
{
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error)
        return String();
    std::string pattern = (temporary / "vanto-render-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return String();
    return String(pattern.c_str());
}

} // namespace

RenderFolder::~RenderFolder()
{
    std::error_code error;
    if (!folder.isEmpty() && isOwnPrivateFolder(folder))
        std::filesystem::remove_all(folder.c_str(), error);
}

String RenderFolder::path()
{
    if (folder.isEmpty() || !isOwnPrivateFolder(folder))
        folder = freshFolder();
    return folder.isEmpty() ? folder : folder.concat("/");
}
