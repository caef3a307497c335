// Button pages kept in group 115: stored and applied again, files that lack
// the group, and damaged or hostile groups.
#include "display/ButtonPage.h"
#include "display/OverlayButton.h"
#include "display/SceneDisplayManager.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "support/MemoryImageLoader.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Both pictures share these pixels, so the tests tell the up and down images apart by file name,
// not by content.
const unsigned char kOpaqueBlue[4] = { 20, 40, 220, 255 };

// Each test starts from its own scene. A test either stores the pages through writeSettings and
// applies them back from memory, or hands readAndApply a settings text written by hand.
class ButtonPagesSettings : public ::testing::Test {
protected:
    SceneDisplayManager& display() { return scene.controller->displayManager(); }
    SceneApplicationManager& application() { return scene.controller->applicationManager(); }

    // Reads the text as a settings file, then applies what it held.
    bool readAndApply(const std::string& text)
    {
        const std::string path = scene.documents.file("buttons.vnp");
        writeWholeFile(path, text);
        // The result is kept rather than acted on, because apply must run even after a read that
        // failed: the truncation test expects the part read before the cut to take effect.
        const bool read = application().settingsFile().read(String(path.c_str()), Array<PrefGroup*>());
        application().buttonPageSettings().apply(String());
        return read;
    }

    // Wraps item lines in a complete file that holds the button group. Each line in items must end
    // with its own newline. The closing tags add 23 characters, which matters to the tests that
    // cut the text by length.
    static std::string group(const std::string& items)
    {
        return "<preffile>\n<prefgrp name=\"Button Settings\" id=\"115\">\n" + items + "</prefgrp>\n</preffile>\n";
    }

    SceneFixture scene;
};

// A round trip without a settings file: writeSettings fills the group in memory, deleteAll removes
// the pages, and apply has to rebuild them from the group alone.
TEST_F(ButtonPagesSettings, StoredPagesComeBackAsTheyWere)
{
    // The files must be on disk to be found; their pixels come from memory.
    const std::string up = scene.documents.file("up.png");
    const std::string down = scene.documents.file("down.png");
    writeWholeFile(up, "");
    writeWholeFile(down, "");
    MemoryImageLoader loader;
    loader.addPicture(up, 16, 12, kOpaqueBlue);
    loader.addPicture(down, 16, 12, kOpaqueBlue);
    ButtonPage* first = new ButtonPage(String("First"));
    display().onScreenButtons().addPage(first);
    ButtonPage* second = new ButtonPage(String("Second"));
    second->persistent = true;
    display().onScreenButtons().addPage(second);
    // The size passed here is 0 by 0, so the width of 16 expected at the end has to come from the
    // picture.
    OverlayButton* a = new OverlayButton(commandNumber(Command::Cube), String(up.c_str()), 0, 0, 0, 0);
    a->setAnchor(kAnchorCustom);
    // The anchor offsets and the position are separate pairs. All four numbers differ, so a
    // swapped axis or a mixed-up pair would show below.
    a->setAnchorOffsets(30, 70);
    a->setPosition(-12, 40);
    a->loadDownImage(String(down.c_str()));
    display().onScreenButtons().addButton(a, first);
    display().onScreenButtons().addButton(
        new OverlayButton(commandNumber(Command::MultiManipulatorTool), String(), 0, 0, 0, 0), second);
    display().onScreenButtons().pages()[1]->buttons[0]->setAnchor(kAnchorAutoTopLeft);

    application().writeSettings();
    const PrefGroup* stored = application().preferences().preferenceGroup(SettingsGroup::ButtonSettings);
    // The number in an item's name counts buttons across pages: 0 is the Cube button on the first
    // page and 1 is the button on the second.
    ASSERT_NE(stored->findItem("DownFile 0"), nullptr);
    EXPECT_EQ(stored->findItem("DownFile 1"), nullptr) << "a derived pressed image has no file";
    // The pointers first, second and a must not be used after this, since their pages and buttons
    // are deleted. The checks below fetch the rebuilt ones from the display.
    display().onScreenButtons().deleteAll();
    // No file is read here, so noteRead takes the place of the read that readAndApply does.
    // Without a group noted as read, apply would keep the pages as they are, which are now none.
    application().buttonPageSettings().noteRead();
    application().buttonPageSettings().apply(String());

    const Array<ButtonPage*>& pages = display().onScreenButtons().pages();
    ASSERT_EQ(pages.count, 2);
    EXPECT_EQ(pages[0]->name, String("First"));
    EXPECT_FALSE(pages[0]->persistent);
    EXPECT_TRUE(pages[1]->persistent);
    EXPECT_EQ(display().onScreenButtons().current(), pages[0]);
    ASSERT_EQ(pages[0]->buttons.count, 1);
    const OverlayButton& back = *pages[0]->buttons[0];
    EXPECT_EQ(back.commandId, commandNumber(Command::Cube));
    EXPECT_EQ(back.upFile, String(up.c_str()));
    EXPECT_EQ(back.downFile, String(down.c_str()));
    EXPECT_EQ(back.anchorType, kAnchorCustom);
    EXPECT_EQ(back.anchorX, 30);
    EXPECT_EQ(back.anchorY, 70);
    EXPECT_EQ(back.offsetX, -12);
    EXPECT_EQ(back.offsetY, 40);
    // This is the width of the loader's picture, so the image was found again by its stored name.
    // A button whose image is missing gets 32, as the hostile test shows.
    EXPECT_EQ(back.width, 16);
    ASSERT_EQ(pages[1]->buttons.count, 1);
    EXPECT_EQ(pages[1]->buttons[0]->commandId, commandNumber(Command::MultiManipulatorTool));
    EXPECT_EQ(pages[1]->buttons[0]->anchorType, kAnchorAutoTopLeft);
}

TEST_F(ButtonPagesSettings, OnlyAFileThatHoldsTheGroupReplacesThePages)
{
    // The button is added with no page given, which still leaves the scene with one page to hold
    // it. The count after the read relies on that.
    display().onScreenButtons().addButton(
        new OverlayButton(commandNumber(Command::Cube), String(), 0, 0, 0, 0), nullptr);
    // The read succeeds although the button group is absent, so its result alone can't tell
    // whether the pages should be replaced.
    EXPECT_TRUE(readAndApply("<preffile>\n<prefgrp name=\"General Settings\" id=\"113\">\n</prefgrp>\n</preffile>\n"));
    ASSERT_EQ(display().onScreenButtons().pages().count, 1) << "a file without the group keeps the user's pages";

    // Items of a longer list stored before must not survive a shorter file.
    application().writeSettings();
    // The stored group now holds the Cube button's items from writeSettings and this extra one.
    // The next file names a page and no buttons, so the read has to drop them all for the page to
    // come out empty.
    application()
        .preferences()
        .preferenceGroup(SettingsGroup::ButtonSettings)
        ->addItem(PrefItem::newInt(String("Button 7"), 5));
    EXPECT_TRUE(readAndApply(group("\t<item type=\"string\" name=\"ButtonPage 0\" val=\"Only\"></item>\n")));
    ASSERT_EQ(display().onScreenButtons().pages().count, 1);
    EXPECT_EQ(display().onScreenButtons().pages()[0]->name, String("Only"));
    EXPECT_TRUE(display().onScreenButtons().pages()[0]->buttons.isEmpty());

    EXPECT_TRUE(readAndApply(group("")));
    EXPECT_TRUE(display().onScreenButtons().pages().isEmpty()) << "an empty group in the file empties the pages";
}

TEST_F(ButtonPagesSettings, HostileItemsAreRefusedOrBoundedWithoutHarm)
{
    // Items are taken in file order, and a button goes to the page named before it. Button 0 has
    // no page yet and is dropped, so five buttons in the text give four in the scene, and
    // buttons[0] below is Button 1.
    const std::string items = "\t<item type=\"int\" name=\"Button 0\" val=\"34\"></item>\n" // before any page
                              "\t<item type=\"point\" name=\"Position 0\" val=\"5 5 0\"></item>\n"
                              "\t<item type=\"string\" name=\"ButtonPage 0\" val=\"P\"></item>\n"
                              "\t<item type=\"int\" name=\"Button 1\" val=\"99999\"></item>\n"
                              "\t<item type=\"int\" name=\"AnchorType 1\" val=\"13\"></item>\n"
                              "\t<item type=\"point\" name=\"Position 1\" val=\"1e30 -1e30 0\"></item>\n"
                              "\t<item type=\"string\" name=\"Button 2\" val=\"not a number\"></item>\n"
                              "\t<item type=\"int\" name=\"AnchorType 2\" val=\"13\"></item>\n"
                              "\t<item type=\"string\" name=\"Position 2\" val=\"3 4 0\"></item>\n"
                              "\t<item type=\"string\" name=\"UpFile 2\" val=\"/no/such/file.png\"></item>\n"
                              "\t<item type=\"int\" name=\"Button 3\" val=\"-5\"></item>\n"
                              "\t<item type=\"int\" name=\"AnchorType 3\" val=\"-7\"></item>\n"
                              "\t<item type=\"int\" name=\"Button 4\" val=\"309\"></item>\n"
                              "\t<item type=\"int\" name=\"AnchorType 4\" val=\"12\"></item>\n";
    EXPECT_TRUE(readAndApply(group(items)));
    ASSERT_EQ(display().onScreenButtons().pages().count, 1);
    const Array<OverlayButton*>& buttons = display().onScreenButtons().pages()[0]->buttons;
    ASSERT_EQ(buttons.count, 4);
    const int noFunction = commandNumber(Command::NoFunction);
    EXPECT_EQ(buttons[0]->commandId, noFunction) << "not a command";
    // 1e30 is far outside the range of int, where a plain conversion from floating point is
    // undefined in C++. The position has to be limited first, so each axis ends at the nearest int
    // limit.
    EXPECT_EQ(buttons[0]->offsetX, 2147483647);
    // The lowest int is written as a subtraction because 2147483648 doesn't fit an int, so
    // negating it wouldn't give an int constant.
    EXPECT_EQ(buttons[0]->offsetY, -2147483647 - 1);
    EXPECT_EQ(buttons[1]->commandId, noFunction) << "a text is no command";
    EXPECT_EQ(buttons[1]->offsetX, -40) << "a text is no position: the offset is the one the column gave it";
    EXPECT_EQ(buttons[1]->upFile, String("/no/such/file.png")) << "a missing image keeps its name for the next save";
    EXPECT_EQ(buttons[1]->width, 32);
    EXPECT_EQ(buttons[2]->commandId, noFunction);
    EXPECT_EQ(buttons[2]->anchorType, kAnchorAutoRight) << "an unknown anchor type is ignored";
    // The last button is well formed. It shows that the bad items before it neither stop the
    // reading nor shift later values onto the wrong button.
    EXPECT_EQ(buttons[3]->commandId, commandNumber(Command::MultiManipulatorTool));
    EXPECT_EQ(buttons[3]->anchorType, kAnchorCenter);
    // The stored offset stays at the int limit and only the place on screen is bounded. With a
    // window 640 wide and a button 32 wide, the furthest left edge is 608.
    display().resizeWindow(640, 480);
    EXPECT_EQ(buttons[0]->screenX, 640 - 32) << "a far position is kept inside the window";
}

TEST_F(ButtonPagesSettings, ManyButtonsAndTruncatedFilesStopWithoutHarm)
{
    std::string items = "\t<item type=\"string\" name=\"ButtonPage 0\" val=\"Many\"></item>\n";
    // The numbers run from 0 to 999 without a gap, so the limit on the count is what ends the
    // reading. The page and its first 256 buttons stay, and the read still reports success.
    for (int b = 0; b < 1000; ++b)
        items += "\t<item type=\"int\" name=\"Button " + std::to_string(b) + "\" val=\"108\"></item>\n";
    EXPECT_TRUE(readAndApply(group(items)));
    ASSERT_EQ(display().onScreenButtons().pages().count, 1);
    EXPECT_EQ(display().onScreenButtons().pages()[0]->buttons.count, 256)
        << "more buttons than this are taken for damage";

    const std::string whole = group("\t<item type=\"string\" name=\"ButtonPage 0\" val=\"A\"></item>\n"
                                    "\t<item type=\"int\" name=\"Button 0\" val=\"108\"></item>\n"
                                    "\t<item type=\"string\" name=\"ButtonPage 1\" val=\"B\"></item>\n");
    // The text has 242 characters, so the cuts fall at 80, 121 and 212: inside the first page's
    // item, inside the button's item and inside the last item's closing tag.
    for (size_t cut : { whole.size() / 3, whole.size() / 2, whole.size() - 30 }) {
        // The read's result is left unchecked, as these cuts only have to end without a crash and
        // without more pages than the whole text names.
        readAndApply(whole.substr(0, cut));
        EXPECT_LE(display().onScreenButtons().pages().count, 2) << cut;
    }
    // This cut ends at "Butto" in the second page's name. The first page and its button are
    // complete before it, so exactly those two are expected.
    readAndApply(whole.substr(0, whole.find("ButtonPage 1") + 5));
    ASSERT_EQ(display().onScreenButtons().pages().count, 1) << "the sound part before the cut is applied";
    EXPECT_EQ(display().onScreenButtons().pages()[0]->buttons.count, 1);
}

} // namespace
