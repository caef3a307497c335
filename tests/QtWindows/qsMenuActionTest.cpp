/*
 * Checks the label, command number and check mark of menu entries. An entry given a pointer to a
 * bool or an int is checkable and looks at that variable when updateChecked is called, so the
 * tests change the variable first and then call it. An entry without a variable stays uncheckable.
 */
#include "qsMenuAction.h"

#include "scenecore/CommandCatalogue.h"

#include <QObject>

#include <gtest/gtest.h>

#include <cstring>

namespace {

const int kOpenScene = 96;

TEST(MenuActionTest, TakesTheMenuLabelOfItsCommandAndStartsWithoutShortcutText)
{
    QObject owner;
    qsMenuAction plain(kOpenScene, &owner);
    EXPECT_EQ(plain.commandId(), kOpenScene);
    EXPECT_EQ(plain.text(), QString(commandMenuLabel(kOpenScene)));
    EXPECT_EQ(plain.text(), QString("Open Scene..."));
    EXPECT_FALSE(plain.isCheckable());
    EXPECT_TRUE(plain.shortcutText().isEmpty());

    // With a label of its own, the entry shows that text instead of looking one up by its number.
    qsMenuAction named(200000, "arch", &owner);
    EXPECT_EQ(named.commandId(), 200000);
    EXPECT_EQ(named.text(), QString("arch"));
    EXPECT_FALSE(named.isCheckable());
}

TEST(MenuActionTest, FlagEntryIsCheckedOnlyWhileTheByteHoldsOne)
{
    QObject owner;
    bool flag = false;
    qsMenuAction action(kOpenScene, &owner, &flag);
    ASSERT_TRUE(action.isCheckable());

    const unsigned char bytes[] = {1, 0, 2, 1, 255};
    const bool expected[] = {true, false, false, true, false};
    for (int i = 0; i < 5; ++i) {
        // Copies the raw byte, because assigning 2 to a bool would store true. Bytes 2 and 255
        // must leave the entry unchecked.
        std::memcpy(&flag, &bytes[i], 1);
        action.updateChecked();
        EXPECT_EQ(action.isChecked(), expected[i]) << "byte " << int(bytes[i]);
    }
}

TEST(MenuActionTest, NumberEntryIsCheckedWhileTheNumberEqualsItsValue)
{
    QObject owner;
    int mode = 0;
    qsMenuAction action(kOpenScene, &owner, &mode, 3);
    ASSERT_TRUE(action.isCheckable());
    // -3 shows that the sign counts, and the second 3 that the mark comes back after it was
    // cleared.
    for (const int value : {3, 2, 3, -3}) {
        mode = value;
        action.updateChecked();
        EXPECT_EQ(action.isChecked(), value == 3) << "value " << value;
    }
}

TEST(MenuActionTest, UncheckableEntryKeepsItsCheckState)
{
    QObject owner;
    qsMenuAction action(kOpenScene, &owner);
    action.updateChecked();
    EXPECT_FALSE(action.isChecked());
    action.setShortcutText("Ctrl+O");
    EXPECT_STREQ(action.shortcutText().c_str(), "Ctrl+O");
}

} // namespace
