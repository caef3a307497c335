// The on-screen button pages kept in group 115 between runs and in the
// button settings files.
#pragma once

#include "core/String.h"

class SceneApplicationManager;

class ButtonPageSettings {
public:
    // The group, the image folder and the display manager's pages are
    // reached through the application manager.
    explicit ButtonPageSettings(SceneApplicationManager& owner)
        : application(owner)
    {
    }
    ButtonPageSettings(const ButtonPageSettings&) = delete;
    ButtonPageSettings& operator=(const ButtonPageSettings&) = delete;

    // Every button page and its buttons go into the group.
    void store();
    // Replaces the display manager's pages with the group's only when a
    // file read since the last apply held the group; image files are looked
    // for in the folder, then in the preferences' "Buttons/".
    void apply(const String& folder);
    // The reader's note that a file held the group.
    void noteRead() { pagesRead = true; }

private:
    SceneApplicationManager& application;
    bool pagesRead = false;
};
