// Path walking that checks each link before following it.
#include "core/PathWalk.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The system's own bound on a chain of links; a longer chain is a loop.
constexpr int kMostLinksFollowed = 40;

// Pushes the names of a path, separated by '/', last name first, so that
// popping them gives them in order. A leading '/' gives an empty first name
// and a trailing one an empty last name.
void pushNames(const String& path, Array<String>& pending)
{
    const char* text = path.c_str();
    int end = path.length();
    for (int i = end - 1; i >= -1; --i)
        if (i < 0 || text[i] == '/') {
            pending.append(end > i + 1 ? path.substring(i + 1, end - 1) : String());
            end = i;
        }
}

String popName(Array<String>& pending)
{
    const String name = pending[pending.count - 1];
    pending.removeAt(pending.count - 1);
    return name;
}

bool namesAFolderItself(const String& name)
{
    return name.isEmpty() || name.equals(String(".")) || name.equals(String(".."));
}

// A link that someone else made in a folder others can write to may name
// any file or folder the user can write, who would replace it unaware. As
// the kernel's rule for shared temporary folders has it, such a link is
// followed only when the user or the folder's owner made it.
bool mayFollowLink(int folder, const struct stat& linkStatus)
{
    if (linkStatus.st_uid == geteuid())
        return true;
    struct stat status;
    if (fstat(folder, &status) != 0)
        return false;
    return (status.st_mode & (S_IWGRP | S_IWOTH)) == 0 || status.st_uid == linkStatus.st_uid;
}

// The folder reached so far, held without following a link: entering a
// name that became a link since it was checked fails instead.
class PathWalk {
public:
    PathWalk(int start, const String& startPath)
        : folder(start)
        , folderPath(startPath)
    {
    }
    ~PathWalk()
    {
        if (folder >= 0)
            ::close(folder);
    }
    PathWalk(const PathWalk&) = delete;
    PathWalk& operator=(const PathWalk&) = delete;

    PathWalkEnd run(const String& path, FolderAndName& reached, String& link)
    {
        // A path from the root needs no start: the working folder may be
        // one the user cannot enter. errno still tells why a start failed.
        if (folder < 0 && !path.startsWith("/"))
            return PathWalkEnd::Failed;
        Array<String> pending;
        if (!spliceIn(path, pending))
            return PathWalkEnd::Failed;
        int followed = 0;
        while (pending.count > 0) {
            const String name = popName(pending);
            const bool last = pending.count == 0;
            if (namesAFolderItself(name)) {
                if (last) {
                    errno = EISDIR;
                    return PathWalkEnd::Failed;
                }
                if (name.equals(String("..")) && !enter(name))
                    return PathWalkEnd::Failed;
                continue;
            }
            struct stat status;
            if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
                if (!last || errno != ENOENT)
                    return PathWalkEnd::Failed;
            } else if (S_ISLNK(status.st_mode)) {
                link = folderPath.concat(name);
                if (!mayFollowLink(folder, status))
                    return PathWalkEnd::Untrusted;
                if (++followed > kMostLinksFollowed) {
                    errno = ELOOP;
                    return PathWalkEnd::Failed;
                }
                if (!followLink(name, pending))
                    return PathWalkEnd::Failed;
                continue;
            }
            if (last) {
                reached.folder = folder;
                reached.folderPath = folderPath;
                reached.name = name;
                folder = -1;
                return PathWalkEnd::Reached;
            }
            if (!enter(name))
                return PathWalkEnd::Failed;
        }
        errno = EISDIR;
        return PathWalkEnd::Failed;
    }

private:
    // Puts the path's names before those pending; a path from the root
    // starts the walk again there.
    bool spliceIn(const String& path, Array<String>& pending)
    {
        if (path.startsWith("/")) {
            const int root = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (root < 0)
                return false;
            moveTo(root, String("/"));
        }
        pushNames(path, pending);
        return true;
    }

    bool followLink(const String& name, Array<String>& pending)
    {
        char named[PATH_MAX];
        const ssize_t length = readlinkat(folder, name.c_str(), named, sizeof named);
        if (length <= 0 || length >= static_cast<ssize_t>(sizeof named)) {
            if (length >= 0)
                errno = ENAMETOOLONG;
            return false;
        }
        named[length] = 0;
        return spliceIn(String(named), pending);
    }

    bool enter(const String& name)
    {
        const int next = openat(folder, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0)
            return false;
        moveTo(next, folderPath.concat(name).concat('/'));
        return true;
    }

    void moveTo(int next, const String& nextPath)
    {
        if (folder >= 0)
            ::close(folder);
        folder = next;
        folderPath = nextPath;
    }

    int folder;
    String folderPath;
};

} // namespace

PathWalkEnd walkToFolderOf(int start, const String& startPath, const String& path, FolderAndName& reached, String& link)
{
    return PathWalk(start, startPath).run(path, reached, link);
}
