// Replaces a file only once its new content is safely on disk.
#pragma once

#include "core/String.h"

#include <cstddef>
#include <cstdio>
#include <memory>

// Every writer of the program saves through this: the content goes to a
// temporary file in the target's folder, every write is checked, and only a
// complete, flushed and synced file is renamed over the target. A failed
// save therefore never destroys the previous file, and leaves no temporary
// file behind. Where the file system has unnamed files, the temporary one
// has no name until it is whole, so that a save killed while it writes
// leaves nothing either; elsewhere (FAT and exFAT sticks, FUSE mounts) the
// next save into that folder removes what it left, never the temporary of a
// save still running. A target that is a symbolic link (or a chain of
// them) stays one: the file it names is replaced, in that file's folder,
// and is created there when it does not exist yet. Every link on the way to the target,
// folder links included, is followed only when the user made it, the owner
// of the folder it lies in made it, or no one but that owner may write
// there; any other link refuses the save. The target's folder is held open
// from the check to the rename, so a link planted meanwhile changes nothing.
class AtomicFile {
public:
    // The temporary file, in the folder of the file replaced, gets a short
    // name of its own, whatever the target's length: ".vanto-" and random
    // letters, taken only when no file holds it; an unnamed one gets it
    // once written and synced, just before it replaces the target.
    explicit AtomicFile(const String& targetPath);
    // Removes the temporary file when commit did not succeed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file next to the target, and removes those that
    // saves no longer running left in that folder. A path from the root
    // never needs the working folder; a relative one does.
    // Fails (returns false) when the folder cannot take a new file, the old
    // file is one the user may not write (where a plain write into it would
    // be refused: root may), the path ends in a folder ('/', "." or ".."),
    // its links loop, a link on the way (the file's or a folder's) is
    // another user's that must not be followed (refused, with the link
    // named), or the path is relative and the working folder cannot be
    // entered (refused, saying so).
    bool open();
    // Each write records its failure; later writes after a failure do nothing.
    bool write(const void* bytes, size_t size);
    bool writeText(const char* text);
    bool writeText(const String& text) { return writeText(text.c_str()); }
    // Overwrites bytes already written at an offset from the file's start,
    // then goes on writing at the end.
    bool writeAt(long offset, const void* bytes, size_t size);
    bool failed() const { return hasFailed; }
    // A writer that will not write this content (it cannot be expressed in
    // the format) fails the file with its own reason; commit then refuses.
    void refuse(const String& reason);
    // Why the file failed: the writer's refusal, else the system's text for
    // the first error met (no space, no permission, not a folder); empty
    // while nothing failed.
    String failureReason() const;
    // The file replaced: once open, the one the target's links name.
    const String& targetPath() const { return target; }

    // A second file, named fileName, in the folder of the file this one
    // replaces, that commits with it: commit then replaces both or neither.
    // Requires an open file without a companion yet. Answers null when the
    // companion cannot be created; this file then commits alone, but for a
    // companion whose name is a link that must not be followed: this file
    // is then refused with that reason.
    AtomicFile* openCompanion(const String& fileName);

    // Flushes, syncs and closes the temporary file (and the companion's),
    // then renames it over the target. Returns false when any step (or any
    // earlier write) failed; the targets are then unchanged and the
    // temporary files are removed.
    bool commit();

private:
    // Opens the target, walked from start (an open folder it takes over,
    // whose path is startPath).
    bool openFrom(int start, const String& startPath);
    // Answers the new file's descriptor, -1 when none could be made:
    // unnamed where the file system allows, else named.
    int createTemporary();
    int createNamedTemporary();
    // Gives an unnamed temporary file its name; false when it cannot.
    bool nameTemporary(int descriptor);
    // Flushes, syncs and closes the temporary file; false when any step failed.
    bool finishWriting();
    // Renames the temporaries over the targets, the companion first, and
    // puts the companion's old file back when this one cannot follow.
    bool replaceTargets();
    // Renames the temporary file over the target in the target's folder.
    bool placeTemporary();
    // Gives the old file a second name beside it (empty when there is no
    // old file) so that it can be put back; false when that fails.
    bool keepOldFile(String& kept);
    // Removes the temporary file, if named, and lets go of it.
    void discard();
    // Closes the descriptor whose lock marks this save as running.
    void letGoOfTemporary();
    // Marks the file failed, keeping the first error's number.
    void fail(int error);

    // As given until open, then the file the links name, as a path.
    String target;
    // Once open: the folder the target lies in, its path and the target's
    // name in it.
    int folder = -1;
    String folderPath;
    String name;
    // The temporary file's name in that folder; empty while it has none.
    String temporary;
    // Open from creation to the rename (or the removal), holding the lock.
    int holder = -1;
    FILE* file = nullptr;
    bool hasFailed = false;
    int firstError = 0;
    String refusal;
    bool committed = false;
    std::unique_ptr<AtomicFile> companion;
};
