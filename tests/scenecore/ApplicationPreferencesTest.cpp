// The application manager's preference store and folders.
#include "scenecore/SceneApplicationManager.h"

#include "scenecore/DocumentsFolder.h"

#include <gtest/gtest.h>

// Checks names and paths from an application manager built on a null pointer: a preference group
// fetched by number, the preferences folder, and a table of folder joins.
TEST(ApplicationPreferences, AGroupMadeOnDemandIsNamedAfterItsCommand)
{
    SceneApplicationManager manager(nullptr);
    EXPECT_STREQ(manager.preferences().preferenceGroup(116)->name().c_str(), "Keyboard Settings");
}

TEST(DataFolder, ComesFromTheDocumentsFolderHook)
{
    EXPECT_STREQ(SceneApplicationManager(nullptr).preferencesFolder().c_str(), "Vanto Data/Preferences/");
    // Backslashes turn into slashes, one slash separates the parts, and an empty documents path
    // leaves a relative folder.
    struct Case {
        const char* documents;
        const char* data;
    } cases[] = {
        { "/home/u/Documents", "/home/u/Documents/Vanto Data/" },
        { "/home/u/Documents/", "/home/u/Documents/Vanto Data/" },
        { "C:\\Users\\u\\Documents", "C:/Users/u/Documents/Vanto Data/" },
        { "", "Vanto Data/" },
    };
    for (const Case& c : cases)
        EXPECT_STREQ(dataFolderUnder(String(c.documents)).c_str(), c.data);
}
