// Copying the user's header and footer files into a written file.
#include "formats/UserTextFile.h"

#include "core/AtomicFile.h"
#include "core/RegularFile.h"
#include "formats/TextOutput.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// Why openRegularFile gave nothing: the path's own error, or its kind.
String whyNotOpened(const String& path)
{
    // Asked anew after the failed open, so the reason comes from the path itself and errno belongs
    // to this stat call.
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return String(strerror(errno));
    if (!S_ISREG(status.st_mode))
        return String("it is not a regular file");
    // Reached when stat finds a regular file that still could not be opened, for instance for lack
    // of read permission.
    return String("it cannot be opened");
}

} // namespace

UserTextFile::UserTextFile(const char* setting, const String& path)
    : settingAndPath(String(setting).concat(" \"").concat(path).concat("\""))
{
    // Leaves file null and problem empty: copyableInto then answers true and copyTo writes
    // nothing, not even the line end.
    if (path.isEmpty())
        return;
    file = openRegularFile(path.c_str(), size);
    // A file that is too large stays open until the destructor; it is the non-empty problem that
    // keeps copyTo from reading it. The shift turns the limit back into megabytes: (64 << 20) >>
    // 20 prints 64.
    if (!file)
        problem = whyNotOpened(path);
    else if (size > kMaxUserTextBytes)
        problem = String::format("it is larger than %llu MB", static_cast<unsigned long long>(kMaxUserTextBytes >> 20));
}

UserTextFile::~UserTextFile()
{
    if (file)
        fclose(file);
}

bool UserTextFile::copyableInto(AtomicFile& target) const
{
    if (problem.isEmpty())
        return true;
    target.refuse(settingAndPath.concat(": ").concat(problem));
    return false;
}

void UserTextFile::copyTo(TextOutput& out, AtomicFile& target)
{
    // Both tests are needed, because an oversized file has an open handle and a problem at once.
    if (!file || !problem.isEmpty())
        return;
    char block[1 << 16];
    // Counts down from the size taken at opening, so bytes appended to the file since then are
    // left out. A file of 150000 bytes is read in blocks of 65536, 65536 and 18928. The handle is
    // not rewound, so one object serves one copy: a second call on a non-empty file would start at
    // its end and refuse the target.
    for (uint64_t left = size; left > 0;) {
        const size_t got = fread(block, 1, left < sizeof block ? size_t(left) : sizeof block, file);
        // Zero bytes while some are still due means the file ended early or the read failed.
        // Without this exit left would stop shrinking and the loop would not end. The blocks
        // already passed to out stay there; refusing the target is what marks the result as
        // unusable.
        if (got == 0) {
            target.refuse(settingAndPath.concat(": it changed while it was copied"));
            return;
        }
        for (size_t i = 0; i < got; ++i)
            out.character(block[i]);
        left -= got;
    }
    // Written whether or not the copied text already ends in a line end, and for an empty file
    // too, so that what the writer puts out next starts on a line of its own.
    out.character('\n');
}
