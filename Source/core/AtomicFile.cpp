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

// The file a chain of links ends at, which need not exist yet; a link's
// relative target counts from the link's own folder. Empty when the chain
// loops or a link cannot be read.
String followLinks(const String& path)
{
    String current = path;
    for (int followed = 0; followed <= kMostLinksFollowed; ++followed) {
        struct stat status;
        if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return current;
        char named[PATH_MAX];
        const ssize_t length = readlink(current.c_str(), named, sizeof named);
        if (length <= 0 || length >= static_cast<ssize_t>(sizeof named))
            return String();
        named[length] = 0;
        current = named[0] == '/' ? String(named) : folderOf(current).concat(named);
    }
    return String();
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
    if (!replaceLinkedFile()) {
        fail(ELOOP);
        return false;
    }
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

bool AtomicFile::replaceLinkedFile()
{
    const String linked = followLinks(target);
    if (linked.isEmpty())
        return false;
    if (linked != target && temporaryGiven)
        temporary = folderOf(linked).concat(temporary.fileName());
    target = linked;
    return true;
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
    if (!companion->open())
        companion.reset();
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
