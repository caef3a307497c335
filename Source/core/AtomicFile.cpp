// Temporary-file-and-rename saving shared by every file writer.
#include "core/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A new file gets the mode an ordinary fopen would give it; a replaced file
// keeps its own mode, so saving never changes who may read it.
mode_t modeForReplacement(const String& target)
{
    struct stat status;
    if (stat(target.c_str(), &status) == 0)
        return status.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The system's own bound on a chain of links; a longer chain is a loop.
constexpr int kMostLinksFollowed = 40;

// The path up to and including its last '/', empty for a bare file name.
String folderOf(const String& path)
{
    const char* text = path.c_str();
    const char* slash = strrchr(text, '/');
    return slash ? path.substring(0, static_cast<int>(slash - text)) : String("");
}

// Why a chain of links was not followed.
enum class LinkRefusal {
    None,
    Unreadable, // a loop, or a link that cannot be read
    Untrusted, // a link another user made in a folder others can write to
};

// A link that someone else made in a folder others can write to may name
// any file the user can write, who would replace it unaware. As the
// kernel's rule for shared temporary folders has it, such a link is
// followed only when the user or the folder's owner made it.
bool mayFollowLink(const String& link, const struct stat& linkStatus)
{
    if (linkStatus.st_uid == geteuid())
        return true;
    const String folder = folderOf(link);
    struct stat status;
    if (stat(folder.isEmpty() ? "." : folder.c_str(), &status) != 0)
        return false;
    return (status.st_mode & (S_IWGRP | S_IWOTH)) == 0 || status.st_uid == linkStatus.st_uid;
}

// Sets linked to the file a chain of links ends at, which need not exist
// yet; a link's relative target counts from the link's own folder. On a
// refusal linked is the link that was not followed.
LinkRefusal followLinks(const String& path, String& linked)
{
    linked = path;
    for (int followed = 0; followed <= kMostLinksFollowed; ++followed) {
        struct stat status;
        if (lstat(linked.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return LinkRefusal::None;
        if (!mayFollowLink(linked, status))
            return LinkRefusal::Untrusted;
        char named[PATH_MAX];
        const ssize_t length = readlink(linked.c_str(), named, sizeof named);
        if (length <= 0 || length >= static_cast<ssize_t>(sizeof named))
            return LinkRefusal::Unreadable;
        named[length] = 0;
        linked = named[0] == '/' ? String(named) : folderOf(linked).concat(named);
    }
    return LinkRefusal::Unreadable;
}

// On a file system without hard links the old file takes the second name
// itself; only a regular file, and never over a file already there.
bool stepAside(const String& path, const String& aside)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && lstat(aside.c_str(), &status) != 0
        && rename(path.c_str(), aside.c_str()) == 0;
}

} // namespace

AtomicFile::AtomicFile(const String& targetPath) : target(targetPath) {}

AtomicFile::AtomicFile(const String& targetPath, const String& temporaryPath)
    : target(targetPath), temporary(temporaryPath), temporaryGiven(true)
{
}

AtomicFile::~AtomicFile()
{
    if (!committed)
        discard();
}

bool AtomicFile::open()
{
    if (file || target.isEmpty())
        return false;
    String linked;
    switch (followLinks(target, linked)) {
    case LinkRefusal::None:
        break;
    case LinkRefusal::Unreadable:
        fail(ELOOP);
        return false;
    case LinkRefusal::Untrusted:
        refuse(String::format(
            "%s is a link another user made in a folder others can write to; nothing was saved.", linked.c_str()));
        return false;
    }
    replaceByLinkedFile(linked);
    const int descriptor = temporaryGiven ? createGivenTemporary() : createUniqueTemporary();
    if (descriptor < 0) {
        fail(errno);
        return false;
    }
    if (fchmod(descriptor, modeForReplacement(target)) != 0 || !(file = fdopen(descriptor, "wb"))) {
        fail(errno);
        if (!file)
            ::close(descriptor);
        discard();
        return false;
    }
    return true;
}

void AtomicFile::replaceByLinkedFile(const String& linked)
{
    if (linked != target && temporaryGiven)
        temporary = folderOf(linked).concat(temporary.fileName());
    target = linked;
}

int AtomicFile::createUniqueTemporary()
{
    const String pattern = target.concat(".XXXXXX");
    Array<char> name(pattern.length() + 1);
    memcpy(name.items, pattern.c_str(), static_cast<size_t>(pattern.length()) + 1);
    const int descriptor = mkstemp(name.items);
    if (descriptor >= 0)
        temporary = String(name.items);
    return descriptor;
}

int AtomicFile::createGivenTemporary()
{
    // Never takes over a file that is already there: it is someone else's.
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (descriptor < 0)
        temporary = String();
    return descriptor;
}

bool AtomicFile::write(const void* bytes, size_t size)
{
    if (!file || hasFailed)
        return false;
    if (size > 0 && fwrite(bytes, 1, size, file) != size)
        fail(errno);
    return !hasFailed;
}

bool AtomicFile::writeAt(long offset, const void* bytes, size_t size)
{
    if (!file || hasFailed)
        return false;
    if (fseek(file, offset, SEEK_SET) != 0 || fwrite(bytes, 1, size, file) != size || fseek(file, 0, SEEK_END) != 0)
        fail(errno);
    return !hasFailed;
}

bool AtomicFile::writeText(const char* text)
{
    return write(text, strlen(text));
}

AtomicFile* AtomicFile::openCompanion(const String& fileName)
{
    if (!file || companion)
        return nullptr;
    companion.reset(new AtomicFile(folderOf(target).concat(fileName)));
    if (!companion->open()) {
        // Saving without the companion is for a folder that cannot take
        // it, not for a link that must not be followed.
        if (!companion->refusal.isEmpty())
            refuse(companion->refusal);
        companion.reset();
    }
    return companion.get();
}

bool AtomicFile::commit()
{
    if (!file || committed)
        return false;
    const bool written = finishWriting() && (!companion || companion->finishWriting());
    if (!written || !replaceTargets()) {
        if (companion && companion->hasFailed)
            fail(companion->firstError);
        fail(errno);
        discard();
        if (companion)
            companion->discard();
        return false;
    }
    committed = true;
    if (companion)
        companion->committed = true;
    return true;
}

bool AtomicFile::finishWriting()
{
    if (!file)
        return false;
    if (fflush(file) != 0 || fsync(fileno(file)) != 0)
        fail(errno);
    if (fclose(file) != 0)
        fail(errno);
    file = nullptr;
    return !hasFailed;
}

bool AtomicFile::replaceTargets()
{
    if (!companion)
        return rename(temporary.c_str(), target.c_str()) == 0;
    String kept;
    if (!companion->keepOldFile(kept))
        return false;
    const bool companionPlaced = rename(companion->temporary.c_str(), companion->target.c_str()) == 0;
    const bool placed = companionPlaced && rename(temporary.c_str(), target.c_str()) == 0;
    const int error = errno;
    if (!placed && !kept.isEmpty())
        rename(kept.c_str(), companion->target.c_str());
    else if (!placed && companionPlaced)
        unlink(companion->target.c_str());
    // A second link to the old file is all that can be left (a rename onto
    // another link of the same file changes nothing).
    if (!kept.isEmpty())
        unlink(kept.c_str());
    errno = error;
    return placed;
}

bool AtomicFile::keepOldFile(String& kept)
{
    // The temporary's name is this save's own, so the name beside it is free.
    kept = temporary.concat(".old");
    if (link(target.c_str(), kept.c_str()) == 0)
        return true;
    const int error = errno;
    if ((error == EPERM || error == EOPNOTSUPP) && stepAside(target, kept))
        return true;
    kept = String();
    errno = error;
    return error == ENOENT;
}

void AtomicFile::discard()
{
    if (file) {
        fclose(file);
        file = nullptr;
    }
    if (!temporary.isEmpty()) {
        unlink(temporary.c_str());
        temporary = String();
    }
}

void AtomicFile::fail(int error)
{
    if (!hasFailed)
        firstError = error;
    hasFailed = true;
}

void AtomicFile::refuse(const String& reason)
{
    if (!hasFailed)
        refusal = reason;
    hasFailed = true;
}

String AtomicFile::failureReason() const
{
    if (!refusal.isEmpty())
        return refusal;
    if (!hasFailed && companion && companion->hasFailed)
        return companion->failureReason();
    if (!hasFailed || firstError == 0)
        return String();
    return String(strerror(firstError));
}
