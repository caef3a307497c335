// Walking a path one name at a time, so that every link met on the way to a
// file, folder links included, is checked before it is followed.
#pragma once

#include "core/String.h"

// How a walk ended.
enum class PathWalkEnd {
    Reached, // the folder that holds the last name is open
    Failed, // a name on the way is missing or not a folder, or the links loop: errno tells
    Untrusted, // a link another user made in a folder others can write to
};

// The folder a path's last name lies in, held open, and that name.
struct FolderAndName {
    int folder = -1; // the caller closes it
    String folderPath; // the folder as the walk reached it: empty or ending in '/'
    String name;
};

// Walks path from start, an open folder (which the walk takes over and
// closes) whose path is startPath: empty, or ending in '/'. A path from
// the root starts there instead, so its start may be -1. No link is left
// to the system: each one met, on the way or as the last name, is read and
// followed only when its owner is the user or the owner of the folder it
// lies in, or when no one but that folder's owner may write there (the
// kernel's rule for shared temporary folders). The last name need not exist; a path ending in a
// folder ('/', "." or "..") fails with EISDIR. On Untrusted, link is the
// path of the link that was not followed.
PathWalkEnd walkToFolderOf(
    int start, const String& startPath, const String& path, FolderAndName& reached, String& link);
