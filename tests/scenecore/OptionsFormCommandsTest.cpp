// The options commands as the dispatcher runs them against scripted forms:
// which form shows which group, when a form only reloads, the refreshes
// before the commands that have options, and presets read from files.
#include "prefs/PrefGroup.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/OptionsCommands.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "support/ScriptedWindows.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Puts three scripted forms in place of the real windows and watches how often each is shown and
// which preference group it was last given. A command that opens options shows its form once and
// afterwards just reloads it, while an editing command reloads the tool form if that is open and
// leaves it closed otherwise. The remaining tests check that opening forms does not disturb the
// live re-creation of a cube and that preset files change the requested group alone. Forms keep
// their counts for a whole test, so table rows compare against the count they started from.
class OptionsForms : public CommandSceneTest {
protected:
    OptionsForms()
    {
        set.windows[kToolPropertiesWindow] = &toolForm;
        set.windows[kCreatePropertiesWindow] = &createForm;
        set.windows[kGeneralSettingsWindow] = &generalForm;
        controller.setToolWindowSet(set);
    }

    ScriptedDialog toolForm;
    ScriptedDialog createForm;
    ScriptedDialog generalForm;
    ToolWindowSet set;
};

} // namespace

TEST_F(OptionsForms, EachOptionsCommandShowsItsOwnGroupInItsFormAndOpensIt)
{
    // The command number is also the number its preference group is looked up by, which is why one
    // column serves both for running the command and for finding the expected group.
    const struct {
        int command;
        ScriptedDialog* form;
    } cases[] = {
        { 49, &toolForm },
        { 140, &toolForm },
        { 161, &toolForm },
        { 214, &toolForm },
        { 230, &toolForm },
        { 305, &toolForm },
        { 100000, &toolForm },
        { 100006, &toolForm },
        { 100119, &toolForm },
        { 164, &createForm },
        { 176, &createForm },
        { 240, &createForm },
        { 300, &createForm },
        { 100120, &createForm },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Several rows share a form, so it is closed again for each row; otherwise only the first
        // row for that form would count as an opening.
        c.form->visible = false;
        const int shows = c.form->shows;
        run(c.command);
        ASSERT_FALSE(c.form->shownGroups.empty());
        EXPECT_EQ(c.form->shownGroups.back(), application.preferences().preferenceGroup(c.command));
        EXPECT_EQ(c.form->shows, shows + 1);
        // Shown again while open, the form reloads without a second opening.
        run(c.command);
        EXPECT_EQ(c.form->shows, shows + 1);
    }
    // kToolWindowCount stands for no form at all, being outside the range of window indexes.
    // Creating a cube has no options form to show, and the command for the tool form itself is not
    // an options command either.
    EXPECT_EQ(optionsFormOfCommand(commandNumber(Command::Cube)), kToolWindowCount);
    EXPECT_EQ(optionsFormOfCommand(commandNumber(Command::ToolProperties)), kToolWindowCount);
}

TEST_F(OptionsForms, CommandsWithOptionsReloadTheToolFormOnlyWhileItIsOpen)
{
    cube();
    run(Command::Smooth);
    EXPECT_TRUE(toolForm.shownGroups.empty()) << "a closed form stays closed";
    EXPECT_EQ(toolForm.shows, 0);
    // Set by hand instead of through a command, so the count of openings stays at 0 and the last
    // check can show that reloads are not openings.
    toolForm.visible = true;
    // The group is not always named like its command: BooleanSubtract loads the Booleans group.
    // What the commands do to the cube is not checked here.
    const struct {
        Command command;
        SettingsGroup group;
    } cases[] = {
        { Command::Smooth, SettingsGroup::Smooth },
        { Command::Flatten, SettingsGroup::Flatten },
        { Command::MirrorGeometry, SettingsGroup::MirrorGeometry },
        { Command::BooleanSubtract, SettingsGroup::Booleans },
        { Command::Extrude, SettingsGroup::Extrude },
        { Command::Bevel, SettingsGroup::Bevel },
        { Command::Shell, SettingsGroup::Shell },
        { Command::LocalMove, SettingsGroup::LocalMove },
        { Command::InsetScale, SettingsGroup::InsetScale },
        { Command::LocalScale, SettingsGroup::LocalScale },
        { Command::Slide, SettingsGroup::Slide },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(commandNumber(c.command));
        run(c.command);
        ASSERT_FALSE(toolForm.shownGroups.empty());
        EXPECT_EQ(toolForm.shownGroups.back(), application.preferences().preferenceGroup(c.group));
    }
    EXPECT_EQ(toolForm.shows, 0);
}

TEST_F(OptionsForms, TheFormsOwnCommandsEmptyTheirGroupAndOpenTheForm)
{
    PrefGroup* own = application.preferences().preferenceGroup(commandNumber(Command::ToolProperties));
    // An item put there beforehand shows that the command really empties the group and does not
    // just find it empty.
    own->addItem(PrefItem::newInt(String("Left From A File"), 3));
    run(Command::ToolProperties);
    EXPECT_EQ(own->itemCount(), 0);
    EXPECT_EQ(toolForm.shows, 1);
    run(Command::CreateProperties);
    EXPECT_EQ(createForm.shows, 1);
    run(Command::GeneralSettings);
    EXPECT_EQ(generalForm.shows, 1);
}

// Opening a primitive's options between its creation and the change keeps
// the live re-creation: the form changes nothing in the scene.
TEST_F(OptionsForms, OpeningOptionsAfterACreationStillReMakesThePrimitive)
{
    cube();
    run(Command::CubeOptions);
    run(Command::ToolProperties);
    // Counted after the forms were opened, so the comparison below concerns the change to the cube
    // alone.
    const int steps = edits.undoCount();
    *application.preferences().prefIntAddress(SettingsGroup::Cube, "Width Sections") = 3;
    run(Command::ApplyCube);
    ASSERT_EQ(shapes().count, 1);
    // The four sides that run along the width are split into three each, and the two ends stay
    // whole: 4 * 3 + 2 = 14.
    EXPECT_EQ(shapes()[0]->faces.count, 14) << "three sections across";
    // The new cube replaces the old one within the creation step, so no step is added and one undo
    // empties the scene.
    EXPECT_EQ(edits.undoCount(), steps);
    run(Command::Undo);
    EXPECT_EQ(shapes().count, 0);
}

TEST_F(OptionsForms, APresetFileFillsItsOneGroupAndADamagedOneSaysWhy)
{
    TemporaryFolder folder;
    // Refers to the stored value itself, so it can be reset before each file and shows at once
    // what reading the file did.
    float& radius = *application.preferences().prefFloatAddress(SettingsGroup::SoftSelection, "Radius");
    // The sound file also holds a second group with a Default Amount of 9, which must not be taken
    // over when group 161 is asked for. The failing rows expect a radius of 2, the value set
    // before reading.
    const struct {
        const char* name;
        const char* text;
        bool read;
        float radius;
    } files[] = {
        { "sound",
            "<preffile>\n<prefgrp name=\"x\" id=\"161\">\n<item type=\"float\" name=\"Radius\" val=\"4\"></item>\n"
            "</prefgrp>\n<prefgrp name=\"y\" id=\"140\">\n"
            "<item type=\"float\" name=\"Default Amount\" val=\"9\"></item>\n</prefgrp>\n</preffile>\n",
            true, 4 },
        { "cut off in a tag", "<preffile>\n<prefgrp name=\"x\" id=\"161\">\n<item type=\"float\" name=\"Rad", false,
            2 },
        { "empty", "", false, 2 },
        { "not settings",
            "\x7f"
            "ELF\x02\x01\x01\x00\x00\x00\xff\xfe",
            false, 2 },
        { "overlong name", nullptr, false, 2 },
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        radius = 2;
        const std::string path = folder.file("preset.vnp");
        {
            // The inner block closes the stream, so the whole text is on disk before the file is
            // read.
            std::ofstream out(path, std::ios::binary);
            // A null text marks the row whose content is built here: a group name of 1 << 20, or
            // 1048576, letters in a file that ends before the group is closed.
            if (f.text)
                out << f.text;
            else
                out << "<preffile>\n<prefgrp name=\"" << std::string(1 << 20, 'a') << "\" id=\"161\">\n";
        }
        // Messages of the row before would otherwise be taken for a message about this file.
        window.statusMessages.clear();
        EXPECT_EQ(application.settingsFiles().readPresetFile(String(path.c_str()), 161), f.read);
        EXPECT_FLOAT_EQ(radius, f.radius);
        EXPECT_FLOAT_EQ(application.preferences().prefFloat(SettingsGroup::Bevel, "Default Amount"), 0.1f)
            << "other groups stay";
        EXPECT_EQ(window.statusMessages.empty(), f.read) << "a failure says why";
    }
    EXPECT_FALSE(application.settingsFiles().readPresetFile(String(folder.file("missing.vnp").c_str()), 161));
}
