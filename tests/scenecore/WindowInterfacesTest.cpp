/*
 * Calls the window and dialog base classes directly, with no derived class between, and pins the
 * answers their methods give by default. Results come back in two ways: as return values, checked
 * to be empty, false or 0, and through variables the caller passes in, checked to hold what they
 * held before.
 */
#include "prefs/PrefGroup.h"
#include "scenecore/CommandIds.h"
#include "scenecore/VantoApplicationWindow.h"
#include "scenecore/VantoDialog.h"

#include <gtest/gtest.h>

// The bare interfaces stand in for a missing toolkit: nothing is shown,
// every dialog is cancelled and every question answered 0.
TEST(WindowInterfaces, BaseBehaviourIsHarmless)
{
    VantoApplicationWindow window;
    window.show();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isDocked());
    EXPECT_TRUE(window.name().isEmpty());
    EXPECT_TRUE(window.openFileDialog("Open Scene", String(), StringArray()).isEmpty());
    EXPECT_TRUE(window.saveFileDialog("Save Scene", String(), StringArray()).isEmpty());
    EXPECT_EQ(window.messageBox("Save current file before closing?", false), 0);
    EXPECT_TRUE(window.fileNameForCommand(200000).isEmpty());
    EXPECT_FALSE(window.isMaximized());
    // Unusual non-zero sizes, so that a default writing 0 into its arguments would show.
    int width = 7;
    int height = 9;
    window.windowSize(width, height);
    EXPECT_EQ(width, 7);
    Array<char> layout;
    window.saveWindowLayout(layout);
    EXPECT_EQ(layout.count, 0);
    Array<bool> sections;
    window.saveSectionStates(sections);
    EXPECT_EQ(sections.count, 0);

    VantoDialog dialog;
    PrefGroup group("Bevel", 140);
    int value = 3;
    dialog.addIntField(value, "Segments");
    dialog.showPreferenceGroup(&group);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(value, 3);
}
