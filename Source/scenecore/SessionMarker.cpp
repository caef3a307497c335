// Leaving, checking and removing the marks of running sessions.
#include "scenecore/SessionMarker.h"

#include <fcntl.h>
#include <filesystem>
#include <stdlib.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kMarkPrefix = "session-";
const std::string kMarkSuffix = ".lock";

bool isMark(const fs::path& file)
{
    const std::string name = file.filename().string();
    return name.size() > kMarkPrefix.size() + kMarkSuffix.size() && name.compare(0, kMarkPrefix.size(), kMarkPrefix) == 0
        && name.compare(name.size() - kMarkSuffix.size(), kMarkSuffix.size(), kMarkSuffix) == 0;
}

bool removeIfAbandoned(const fs::path& mark)
{
    const int descriptor = ::open(mark.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool abandoned = SessionMarker::takeIfAbandoned(descriptor, String(mark.c_str()));
    ::close(descriptor);
    return abandoned;
}

} // namespace

bool SessionMarker::takeIfAbandoned(int descriptor, const String& mark)
{
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0)
        return false;
    // A session that closed between the open and the lock removed its mark
    // first: a mark without links, or a name that now holds another file,
    // is no unclean end.
    struct stat opened;
    struct stat named;
    if (fstat(descriptor, &opened) != 0 || opened.st_nlink == 0 || lstat(mark.c_str(), &named) != 0
        || named.st_dev != opened.st_dev || named.st_ino != opened.st_ino)
        return false;
    ::unlink(mark.c_str());
    return true;
}

SessionMarker::~SessionMarker()
{
    if (lockDescriptor < 0)
        return;
    ::unlink(ownMark.c_str());
    ::close(lockDescriptor);
}

bool SessionMarker::begin(const String& folder)
{
    std::error_code error;
    bool abandonedFound = false;
    for (fs::directory_iterator entry(fs::path(folder.c_str()), error), end; !error && entry != end;
         entry.increment(error))
        if (isMark(entry->path()) && removeIfAbandoned(entry->path()))
            abandonedFound = true;
    // Made under another name and locked before it is named as a mark, so
    // that a window starting meanwhile never finds it unlocked; linked, not
    // renamed, so that it never replaces another session's mark. Not handed
    // to programs the session starts, which would keep the lock after it.
    std::string starting = std::string(folder.c_str()) + "starting-XXXXXX";
    const int descriptor = mkostemp(starting.data(), O_CLOEXEC);
    if (descriptor < 0)
        return abandonedFound;
    const std::string mark = std::string(folder.c_str()) + kMarkPrefix
        + starting.substr(starting.size() - 6) + kMarkSuffix;
    const bool marked = flock(descriptor, LOCK_EX | LOCK_NB) == 0 && ::link(starting.c_str(), mark.c_str()) == 0;
    ::unlink(starting.c_str());
    if (!marked) {
        ::close(descriptor);
        return abandonedFound;
    }
    ownMark = String(mark.c_str());
    lockDescriptor = descriptor;
    return abandonedFound;
}
