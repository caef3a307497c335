// Temporary-file-and-rename saving shared by every file writer.
#include "core/AtomicFile.h"

#include "core/PathWalk.h"
#include "core/SaveTemporaries.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Refused where the user is not of the group, or the file system has no
// owners: the group the file was made with then stands.
void offerGroup(int descriptor, gid_t group)
{
    if (fchown(descriptor, static_cast<uid_t>(-1), group) != 0)
        return;
}

// A replaced file keeps its group, where the user belongs to it, and its
// mode, so saving never changes who may read it; a new file gets the mode
// an ordinary fopen would give it. The group goes first, since a change of
// group clears the set-group bit. A file system without modes (FAT through
// FUSE) refuses them; the file then has what that file system gives, or
// the user's own access alone it was made with. Fails on any other error.
bool takeOverGroupAndMode(int descriptor, int folder, const String& name)
{
    struct stat old;
    mode_t mode = 0;
    if (fstatat(folder, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
        offerGroup(descriptor, old.st_gid);
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    return fchmod(descriptor, mode) == 0 || errno == ENOSYS || errno == EPERM || errno == EOPNOTSUPP;
}

// Tries this many names before taking the folder for one that cannot take
// a new file.
constexpr int kTemporaryNameTries = 100;

// A file system (or kernel) without unnamed files says so in one of these
// ways; the named temporary then serves.
bool lacksUnnamedFiles(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// An unnamed file is given its name through the process's own list of open
// files, where it stands under this path.
String listedPath(int descriptor)
{
    return String::format("/proc/self/fd/%i", descriptor);
}

// Without that list mounted, an unnamed file could never be named.
bool canBeNamed(int descriptor)
{
    struct stat opened;
    struct stat listed;
    return fstat(descriptor, &opened) == 0 && stat(listedPath(descriptor).c_str(), &listed) == 0
        && opened.st_dev == listed.st_dev && opened.st_ino == listed.st_ino;
}

// On a file system without hard links the old file takes the second name
// itself; only a regular file, and never over a file already there.
bool stepAside(int folder, const String& name, const String& aside)
{
    struct stat status;
    return fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode)
        && fstatat(folder, aside.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0
        && renameat(folder, name.c_str(), folder, aside.c_str()) == 0;
}

} // namespace

AtomicFile::AtomicFile(const String& targetPath)
    : target(targetPath)
{
}

AtomicFile::~AtomicFile()
{
    if (!committed)
        discard();
    if (folder >= 0)
        ::close(folder);
}

bool AtomicFile::open()
{
    // The user may be one who cannot enter the working folder (started
    // from another user's folder); a path from the root does without it.
    int start = -1;
    if (!target.startsWith("/")) {
        start = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (start < 0) {
            refuse(
                String::format("%s is relative to the working folder, which cannot be entered (%s); nothing was saved.",
                    target.c_str(), strerror(errno)));
            return false;
        }
    }
    if (!openFrom(start, String()))
        return false;
    removeAbandonedTemporaries(folder);
    return true;
}

bool AtomicFile::openFrom(int start, const String& startPath)
{
    if (file || folder >= 0 || target.isEmpty()) {
        if (start >= 0)
            ::close(start);
        return false;
    }
    // The folder stays open from the walk to the rename, so a link planted
    // on the way after the check cannot redirect the save.
    FolderAndName reached;
    String link;
    switch (walkToFolderOf(start, startPath, target, reached, link)) {
    case PathWalkEnd::Reached:
        break;
    case PathWalkEnd::Failed:
        fail(errno);
        return false;
    case PathWalkEnd::Untrusted:
        refuse(String::format(
            "%s is a link another user made in a folder others can write to; nothing was saved.", link.c_str()));
        return false;
    }
    folder = reached.folder;
    folderPath = reached.folderPath;
    name = reached.name;
    target = folderPath.concat(name);
    // The rename needs no leave of the old file, but a plain write into a
    // file its owner made read-only would be refused, and so is the save.
    if (faccessat(folder, name.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
        fail(errno);
        return false;
    }
    holder = createTemporary();
    if (holder < 0) {
        fail(errno);
        return false;
    }
    const int descriptor = takeOverGroupAndMode(holder, folder, name) ? fcntl(holder, F_DUPFD_CLOEXEC, 0) : -1;
    if (descriptor < 0 || !(file = fdopen(descriptor, "wb"))) {
        fail(errno);
        if (descriptor >= 0)
            ::close(descriptor);
        discard();
        return false;
    }
    return true;
}

int AtomicFile::createTemporary()
{
    const int unnamed = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (unnamed >= 0) {
        // Locked for the moment it has a name before the rename.
        if (canBeNamed(unnamed) && holdTemporary(unnamed))
            return unnamed;
        ::close(unnamed);
    } else if (!lacksUnnamedFiles(errno)) {
        return -1;
    }
    return createNamedTemporary();
}

int AtomicFile::createNamedTemporary()
{
    for (int tries = 0; tries < kTemporaryNameTries; ++tries) {
        const String candidate = newTemporaryName();
        const int descriptor
            = openat(folder, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor >= 0 && holdNamedTemporary(folder, candidate, descriptor)) {
            temporary = candidate;
            return descriptor;
        }
        if (descriptor >= 0)
            ::close(descriptor);
        else if (errno != EEXIST)
            return -1;
    }
    return -1;
}

bool AtomicFile::nameTemporary(int descriptor)
{
    if (!temporary.isEmpty())
        return true;
    const String path = listedPath(descriptor);
    for (int tries = 0; tries < kTemporaryNameTries; ++tries) {
        const String candidate = newTemporaryName();
        if (linkat(AT_FDCWD, path.c_str(), folder, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temporary = candidate;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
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
    companion.reset(new AtomicFile(fileName));
    if (!companion->openFrom(fcntl(folder, F_DUPFD_CLOEXEC, 0), folderPath)) {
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
    letGoOfTemporary();
    if (companion) {
        companion->committed = true;
        companion->letGoOfTemporary();
    }
    return true;
}

bool AtomicFile::finishWriting()
{
    if (!file)
        return false;
    if (fflush(file) != 0 || fsync(fileno(file)) != 0 || !nameTemporary(fileno(file)))
        fail(errno);
    if (fclose(file) != 0)
        fail(errno);
    file = nullptr;
    return !hasFailed;
}

bool AtomicFile::replaceTargets()
{
    if (!companion)
        return placeTemporary();
    String kept;
    if (!companion->keepOldFile(kept))
        return false;
    const int companionFolder = companion->folder;
    const char* companionName = companion->name.c_str();
    const bool companionPlaced = companion->placeTemporary();
    const bool placed = companionPlaced && placeTemporary();
    const int error = errno;
    if (!placed && !kept.isEmpty())
        renameat(companionFolder, kept.c_str(), companionFolder, companionName);
    else if (!placed && companionPlaced)
        unlinkat(companionFolder, companionName, 0);
    // A second link to the old file is all that can be left (a rename onto
    // another link of the same file changes nothing).
    if (!kept.isEmpty())
        unlinkat(companionFolder, kept.c_str(), 0);
    errno = error;
    return placed;
}

bool AtomicFile::placeTemporary()
{
    return renameat(folder, temporary.c_str(), folder, name.c_str()) == 0;
}

bool AtomicFile::keepOldFile(String& kept)
{
    // The temporary's name is this save's own, so the name beside it is free.
    kept = temporary.concat(".old");
    if (linkat(folder, name.c_str(), folder, kept.c_str(), 0) == 0)
        return true;
    const int error = errno;
    if ((error == EPERM || error == EOPNOTSUPP) && stepAside(folder, name, kept))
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
    if (!temporary.isEmpty() && folder >= 0) {
        unlinkat(folder, temporary.c_str(), 0);
        temporary = String();
    }
    letGoOfTemporary();
}

void AtomicFile::letGoOfTemporary()
{
    if (holder >= 0)
        ::close(holder);
    holder = -1;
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
