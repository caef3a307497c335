// The folder Render External writes its scene files into: one for the
// whole session under the system's temporary folder, which only the user
// may enter, so no other user can put a file of the render's name in place
// before the renderer reads it. Each render replaces its file by a rename,
// so a renderer still reading an earlier one reads it whole. The folder
// goes when the session ends; the renderer is started in the working
// folder and writes its pictures there.
#pragma once

#include "core/String.h"

class RenderFolder {
public:
    RenderFolder() = default;
    // Removes the folder and what it holds.
    ~RenderFolder();
    RenderFolder(const RenderFolder&) = delete;
    RenderFolder& operator=(const RenderFolder&) = delete;

    // The folder, ending in '/': the session's, made at the first call and
    // again when it is gone or no longer the user's alone. Empty when none
    // can be made.
    String path();

private:
    // Without the closing '/', so that a link in its place is not followed.
    String folder;
};
