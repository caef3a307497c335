// Naming, locking and clearing away the temporary files of saves.
#include "core/SaveTemporaries.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kPrefix[] = ".vanto-";
constexpr size_t kPrefixLength = sizeof kPrefix - 1;
constexpr size_t kRandomLetters = 12;
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

bool isTemporaryName(const char* name)
{
    if (strncmp(name, kPrefix, kPrefixLength) != 0 || strlen(name) != kPrefixLength + kRandomLetters)
        return false;
    return strspn(name + kPrefixLength, kLetters) == kRandomLetters;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the name in the folder still names the open file.
bool namesFile(int folder, const char* name, int descriptor)
{
    struct stat opened;
    struct stat named;
    return fstat(descriptor, &opened) == 0 && fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0
        && sameFile(opened, named);
}

// Only a regular file whose lock no one holds, still under its name once
// locked, is taken away; the lock is kept until the name is gone, so a
// save's own attempt to lock it fails meanwhile.
void removeIfAbandoned(int folder, const char* name)
{
    const int descriptor = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return;
    struct stat status;
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && flock(descriptor, LOCK_EX | LOCK_NB) == 0
        && namesFile(folder, name, descriptor))
        unlinkat(folder, name, 0);
    ::close(descriptor);
}

} // namespace

String newTemporaryName()
{
    static unsigned counter = 0;
    unsigned char bytes[kRandomLetters];
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes))
        for (unsigned char& byte : bytes)
            byte = static_cast<unsigned char>(++counter * 131u + static_cast<unsigned>(getpid()));
    String name(kPrefix);
    for (const unsigned char byte : bytes)
        name = name.concat(kLetters[byte % (sizeof kLetters - 1)]);
    return name;
}

bool holdTemporary(int descriptor)
{
    return flock(descriptor, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

bool holdNamedTemporary(int folder, const String& name, int descriptor)
{
    return holdTemporary(descriptor) && namesFile(folder, name.c_str(), descriptor);
}

void removeAbandonedTemporaries(int folder)
{
    const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR* entries = fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return;
    }
    while (const dirent* entry = readdir(entries)) {
        if ((entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN) && isTemporaryName(entry->d_name))
            removeIfAbandoned(folder, entry->d_name);
    }
    closedir(entries);
}
