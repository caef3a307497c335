/*
 * Checks how mouse buttons and keys are turned into command numbers, and how shortcuts are
 * reassigned. Mouse look-ups go through a table indexed by button and modifiers, key look-ups
 * through an ordered list in which the first match wins. The fixture fills both directly, and the
 * tests then read them back through the look-ups or as a list of strings. Reassigning may ask a
 * question, so a test puts its answers in the scripted window before the call.
 */
#include "prefs/ViewportCodes.h"
#include "scenecore/SceneApplicationManager.h"

#include "scenecore/CommandIds.h"
#include "support/ScriptedWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kNone = viewportCode(ViewportModifier::None);
constexpr int kCtrl = viewportCode(ViewportModifier::Ctrl);
constexpr int kAlt = viewportCode(ViewportModifier::Alt);

class Bindings : public ::testing::Test {
protected:
    ScriptedApplicationWindow window;
    SceneApplicationManager manager{&window};

    void SetUp() override
    {
        // Each entry holds 1000 plus its own index, so a look-up's result tells which entry was
        // read: 1013 means entry 13. No entry can be mistaken for the -1 of a failed look-up.
        for (int entry = 0; entry < InputBindings::kMouseEntryCount; ++entry)
            manager.bindings().mouse[entry] = 1000 + entry;
    }

    // Appends straight to the list, without the questions and clean-up of assignShortcut, so tests
    // can set up duplicates and choose the order.
    void bind(int key, int modifiers, int command)
    {
        KeyBinding binding;
        binding.key = key;
        binding.modifiers = modifiers;
        binding.command = command;
        manager.bindings().keys.append(binding);
    }

    // Writes each binding as key+modifiers:command in list order, with the key as its character
    // code: 'K' with Ctrl for command 39 reads 75+1:39.
    std::vector<std::string> keys()
    {
        std::vector<std::string> list;
        for (const KeyBinding& b : manager.bindings().keys)
            list.push_back(std::to_string(b.key) + "+" + std::to_string(b.modifiers) + ":" + std::to_string(b.command));
        return list;
    }
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(Bindings, MouseTableLookUps)
{
    // Modifiers add up from Ctrl 1, Alt 2 and Shift 4, but the table has its own order: 0, 2, 4,
    // 1, 6, 3, 5 give offsets 0 to 6. Button 1 starts at entry 8, so Ctrl+Alt, 3, gives 8 + 5 =
    // 13. For button 0 the values 7, 8 and 9 fall back to the plain entry.
    struct Case {
        int button;
        int modifiers;
        int entry;
    } cases[] = {
        {0, 0, 0},   {0, 2, 1},   {0, 4, 2},  {0, 1, 3},  {0, 6, 4},   {0, 3, 5},  {0, 5, 6},
        {1, 3, 13},  {0, 7, 0},   {0, 8, 0},  {0, 9, 0},  {2, 1, 19},  {3, 0, 42}, {4, 5, 56},
        {5, 1, 31},  {6, 6, 39},  {7, 3, 7},  {8, 0, 15}, {9, 6, 23},  {10, 1, 49}, {11, 2, 57},
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager.bindings().commandForMouse(c.button, c.modifiers), 1000 + c.entry)
            << c.button << " " << c.modifiers;
    EXPECT_EQ(manager.bindings().commandForMouse(12, 0), -1);
    EXPECT_EQ(manager.bindings().commandForMouse(-1, 0), -1);
    EXPECT_STREQ(InputBindings::mouseEntryName(13), "CtrlAltMMB");
    EXPECT_STREQ(InputBindings::mouseEntryName(23), "DRMB");
    EXPECT_STREQ(InputBindings::mouseEntryName(27), "CtrlLMMB");
    EXPECT_STREQ(InputBindings::mouseEntryName(57), "DX2");
    EXPECT_EQ(InputBindings::mouseEntryName(58), nullptr);
}

TEST_F(Bindings, MouseItemsAreBoundToTheTable)
{
    PrefGroup group("Mouse Settings", 217);
    manager.bindings().addMouseItems(group);
    ASSERT_EQ(group.itemCount(), InputBindings::kMouseEntryCount);
    // Setting the item changes the table entry itself, so the look-up sees the new command with no
    // step to copy it over.
    group.findItem("ShiftSD")->setIntValue(commandNumber(Command::RotateView));
    EXPECT_EQ(manager.bindings().commandForMouse(6, 4), commandNumber(Command::RotateView));
    EXPECT_STREQ(group.itemAt(24)->name().c_str(), "LMMB");
}

TEST_F(Bindings, KeyLookUpsTakeTheFirstMatch)
{
    bind('K', kCtrl, 10);
    bind('K', kCtrl, 11);
    bind('L', 7, 12);
    EXPECT_EQ(manager.bindings().commandForKey('K', kCtrl), 10);
    EXPECT_EQ(manager.bindings().commandForKey('K', kNone), -1);
    // Ctrl+Alt+Shift keys come in as 7 and are a combination of their own.
    EXPECT_EQ(manager.bindings().commandForKey('L', 7), 12);
    EXPECT_EQ(manager.bindings().commandForKey('L', kNone), -1);
    int key = 0;
    int modifiers = 0;
    // Command 11 is hidden behind 10 when looking up by key, yet the search by command still finds
    // its binding.
    EXPECT_TRUE(manager.bindings().keyForCommand(11, key, modifiers));
    EXPECT_EQ(key, 'K');
    EXPECT_FALSE(manager.bindings().keyForCommand(99, key, modifiers));
}

// Three bindings become two: K leaves command 37, command 39 loses its old Alt+L, and the new pair
// goes to the front, ahead of the untouched A.
TEST_F(Bindings, OverwritingAKeyMovesItToTheNewCommand)
{
    const int C = 39, D = 37;
    bind('A', kNone, 1);
    bind('K', kNone, D);
    bind('L', kAlt, C);
    window.answers = {kAnswerYes};
    manager.bindings().assignShortcut(C, 'K', kNone);
    EXPECT_EQ(window.questions, Strings{"That shortcut is already assigned to Extrude.  Overwrite?"});
    EXPECT_EQ(keys(), (Strings{"75+0:39", "65+0:1"}));
    EXPECT_EQ(manager.bindings().commandForKey('K', kNone), C);
    EXPECT_EQ(manager.bindings().commandForKey('L', kAlt), -1);
    int key, modifiers;
    EXPECT_FALSE(manager.bindings().keyForCommand(D, key, modifiers));
    EXPECT_TRUE(manager.needsRedraw());
}

TEST_F(Bindings, AnsweringNoOrCancelKeepsTheBindings)
{
    bind('K', kNone, 37);
    bind('L', kNone, 39);
    // Both answers leave the list as it was, including the old key of 39, so the second pass
    // starts from the same bindings as the first.
    for (int answer : {kAnswerNo, kAnswerCancel}) {
        window.answers = {answer};
        manager.bindings().assignShortcut(39, 'K', kNone);
        EXPECT_EQ(keys(), (Strings{"75+0:37", "76+0:39"}));
    }
}

TEST_F(Bindings, AFreeKeyIsBoundAtTheFrontWithoutAQuestion)
{
    bind('L', kNone, 39);
    // Nobody holds Ctrl+M, so no question is asked, though command 39 still gives up L for it.
    manager.bindings().assignShortcut(39, 'M', kCtrl);
    EXPECT_TRUE(window.questions.empty());
    EXPECT_EQ(keys(), Strings{"77+1:39"});
}

TEST_F(Bindings, AssigningACommandItsOwnKeyOffersToRemoveIt)
{
    bind('K', kNone, 39);
    window.answers = {kAnswerNo};
    manager.bindings().assignShortcut(39, 'K', kNone);
    EXPECT_EQ(window.questions, Strings{"Remove keyboard shortcut assigned to Bevel?"});
    EXPECT_EQ(keys(), Strings{"75+0:39"});
    // After a yes the key is removed and not bound again, so the list ends up empty.
    window.answers = {kAnswerYes};
    manager.bindings().assignShortcut(39, 'K', kNone);
    EXPECT_TRUE(keys().empty());
}

// The shortcut editor takes a command's key away by passing key -1.
TEST_F(Bindings, KeyMinusOneRemovesTheCommandsKeyAndBindsNothing)
{
    bind('K', kNone, 39);
    bind('J', kNone, 40);
    window.answers = {kAnswerYes};
    manager.bindings().assignShortcut(39, -1, kNone);
    EXPECT_EQ(window.questions, Strings{"Remove keyboard shortcut assigned to Bevel?"});
    EXPECT_EQ(keys(), Strings{"74+0:40"});
    // The -1 here means no command was found, so no binding with key -1 was stored.
    EXPECT_EQ(manager.bindings().commandForKey(-1, kNone), -1);
}

// A binding is dropped if an earlier kept one has its key or its command. K:37 goes for the key,
// L:39 because 39 already has K, and M:41 for the key, which leaves two of five.
TEST_F(Bindings, DuplicatesKeepTheEarliestBinding)
{
    bind('K', kNone, 39);
    bind('K', kNone, 37);
    bind('L', kNone, 39);
    bind('M', kNone, 40);
    bind('M', kNone, 41);
    manager.bindings().removeDuplicateKeys();
    EXPECT_EQ(keys(), (Strings{"75+0:39", "77+0:40"}));
}
