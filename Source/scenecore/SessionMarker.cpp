// Leaving, checking and removing the marks of running sessions.
#include "scenecore/SessionMarker.h"

#include <fcntl.h>
#include <filesystem>
#include <stdlib.h>
#include <string>
#include <sys/file.h>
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

// A mark whose lock can be taken belongs to no running session; it goes,
// so that one unclean end is reported once.
bool removeIfAbandoned(const fs::path& mark)
{
    const int descriptor = ::open(mark.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool abandoned = flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    if (abandoned)
        ::unlink(mark.c_str());
    ::close(descriptor);
    return abandoned;
}

} // namespace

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
