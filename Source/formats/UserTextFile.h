// A file the user names in a writer's settings ("Header File", "Footer
// File") whose bytes go into the written file as they stand. Presets made
// elsewhere carry these settings, so only a regular file of a bounded size
// is copied: a device never ends and a named pipe blocks its reader.
#pragma once

#include "core/String.h"

#include <cstdint>
#include <cstdio>

class AtomicFile;
class TextOutput;

// Far above any hand-written header; a larger file is refused unread.
constexpr uint64_t kMaxUserTextBytes = uint64_t(64) << 20;

class UserTextFile {
public:
    // Opens the file at once, so that a writer can refuse before its first
    // write. An empty path names no file. setting names the file in the
    // reason of a refusal.
    UserTextFile(const char* setting, const String& path);
    ~UserTextFile();
    UserTextFile(const UserTextFile&) = delete;
    UserTextFile& operator=(const UserTextFile&) = delete;

    // True when the file can be copied or none is named. Otherwise refuses
    // the target with a reason naming the setting and the file (missing,
    // not a regular file, unreadable, too large) and answers false.
    bool copyableInto(AtomicFile& target) const;
    // The file's bytes, as many as it held when opened, then a line end;
    // nothing without a file. A file cut short meanwhile refuses the target.
    void copyTo(TextOutput& out, AtomicFile& target);

private:
    String settingAndPath;
    FILE* file = nullptr;
    uint64_t size = 0;
    String problem;
};
