// The generated options forms in the real main window, each opened from its
// menu entry or key: every group edits in a form whose changes apply at
// once and show on the screen, presets load and save, and the forms follow
// the commands.
#include "ColorDialogScript.h"
#include "FileDialogScript.h"
#include "FormControls.h"
#include "MenuUser.h"
#include "ModalScript.h"
#include "ScreenUser.h"
#include "ShippedBindings.h"
#include "WidgetEvents.h"
#include "WindowPatience.h"
#include "qsColorButton.h"
#include "qsComIDButton.h"
#include "qsCustomizedDialog.h"
#include "qsNumberField.h"
#include "qsValueFields.h"

#include "core/Vertex.h"
#include "prefs/LengthUnits.h"
#include "prefs/PrefGroup.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/UndoHistory.h"
#include "support/PointExpect.h"
#include "tools/BevelManipulator.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStatusBar>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Operates the generated option forms with key presses, clicks and scripted dialogs, then checks
// the stored preference, the scene or screen, and the form itself. The tool form is shared: it
// shows whichever group was opened last, so its controls are looked up after a menu entry or
// command has filled it. The creation form works the same way for primitives, while the three
// settings groups have forms of their own. The cube helper must run before the vertex lookups,
// because it measures the extents they are built from.
class OptionsFormInWindow : public ShippedBindings {
protected:
    SceneApplicationManager& application() { return controller().applicationManager(); }
    qsCustomizedDialog& form(ToolWindowEntry entry) { return *window.optionsForm(entry); }
    qsCustomizedDialog& toolForm() { return form(kToolPropertiesWindow); }

    // The label is the text the item has in its preference group. typeInto and stepCombo assert on
    // the pointer they get, so a result can be handed straight to them.
    template <typename Control> Control* control(qsCustomizedDialog& options, const char* label)
    {
        return formControl<Control>(options, label);
    }
    // Replaces the field's text as a user types it, one key at a time.
    static void typeInto(qsNumberField* field, const char* text)
    {
        // A failed assertion returns from this helper only; the calling test carries on with its
        // next line.
        ASSERT_TRUE(field);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        // The selected old text is replaced by the first character. No Return is sent, so tests
        // that read the preference right afterwards rely on the field applying its text as it is
        // typed.
        QTest::keyClicks(field, QString::fromLatin1(text));
    }
    // A key on a focused closed combo steps its choice as a user does.
    static void stepCombo(QComboBox* combo, Qt::Key key)
    {
        ASSERT_TRUE(combo);
        combo->setFocus();
        // On a closed combo Down and Up move to the neighbouring entry and End jumps to the last
        // one, without a popup opening.
        QTest::keyClick(combo, key);
    }
    // Switches the pane under the pointer to the given view. The point lies a quarter in from the
    // left and the top, so in a viewport of 800 by 600 it is (200, 150).
    void useView(int viewId)
    {
        // The pointer picks the pane first.
        moveTo(QPoint(viewport().width() / 4, viewport().height() / 4), Qt::NoButton);
        display().setActiveViewCamera(viewId);
        viewport().update();
        // Lets the requested repaint run, so that the pane has been drawn with the new view before
        // the caller projects points or clicks.
        QApplication::processEvents();
    }
    Vertex* vertexNear(Shape& shape, const Point3D& point)
    {
        // Corners are found by position, so the tests need not know the order of the vertex array.
        // The first one within 1e-4 is returned, or null if none is that close.
        for (Vertex* vertex : shape.vertices)
            if (vertex->distanceTo(point) < 1e-4f)
                return vertex;
        return nullptr;
    }
    // Shift+C, seen from the top with vertex mode on; corners at +-half
    // across, the top at top.
    Shape& topViewOfACube()
    {
        key(Qt::Key_C, Qt::ShiftModifier);
        Shape& cube = *shapes()[0];
        // half is taken from x alone but is used for z as well, which holds for a cube centred on
        // the vertical axis with a square base.
        for (const Vertex* vertex : cube.vertices) {
            half = std::max(half, vertex->x);
            top = std::max(top, vertex->y);
            bottom = std::min(bottom, vertex->y);
        }
        useView(kTopView);
        key(Qt::Key_1);
        return cube;
    }
    void clickVertex(Vertex* vertex)
    {
        ASSERT_TRUE(vertex);
        click(widgetPoint(*vertex));
        const Array<Vertex*>& selected = controller().selectionManager().selectedVertices();
        ASSERT_EQ(selected.count, 1);
        // Seen from the top, an upper corner lies right over a lower one, so this check settles
        // which of the two the click took.
        ASSERT_EQ(selected[0], vertex);
    }

    MenuUser user { window };
    ScreenUser screen;
    float half = 0;
    // top starts low and bottom starts high so that the cube's own heights replace them in the
    // first pass of max and min. A vertex has to lie above -10 and below 10 for that to work.
    float top = -10;
    float bottom = 10;
};

// Works out how many widgets a form should hold for a group: one for a bool or a command button,
// none for a point, two for the other types, and nothing for an item hidden from dialogs. One
// bool, two floats and a point give 1 + 2 + 2 + 0 = 5.
int expectedWidgets(const PrefGroup& group)
{
    int count = 0;
    for (int i = 0; i < group.itemCount(); ++i) {
        const PrefItem& item = *group.itemAt(i);
        if (!item.isShownInDialog())
            continue;
        switch (item.baseType()) {
        case kPrefBool:
        case kPrefCommandButton:
            count += 1;
            break;
        case kPrefPoint:
            break;
        default:
            count += 2;
        }
    }
    return count;
}

// A group with option pages shows controls that depend on the page chosen, so expectedWidgets
// cannot predict its count. The caller then asks only for a form that is not empty.
bool holdsOptionPages(const PrefGroup& group)
{
    for (int i = 0; i < group.itemCount(); ++i)
        if (group.itemAt(i)->baseType() == kPrefOptionPages)
            return true;
    return false;
}

// The heights a shape's vertices stand at: one more than a cylinder's
// height sections.
int heightsOf(const Shape& shape)
{
    std::vector<float> heights;
    // A height counts as new only if no collected height lies within 1e-4 of it, so rounding does
    // not split one ring in two. Vertices at 0, 0.00001 and 1 give 2 heights.
    for (const Vertex* vertex : shape.vertices)
        if (std::none_of(heights.begin(), heights.end(), [&](float y) { return std::fabs(y - vertex->y) < 1e-4f; }))
            heights.push_back(vertex->y);
    return int(heights.size());
}

} // namespace

TEST_F(OptionsFormInWindow, EveryGroupShowsInTheToolFormWithOneControlPerShownItem)
{
    ASSERT_TRUE(user.choose(Command::ToolProperties));
    ASSERT_TRUE(toolForm().isOpen());
    EXPECT_EQ(toolForm().name(), String("Tool Properties"));
    EXPECT_EQ(toolForm().formWidgets().count, 0) << "its own group is empty";
    int shown = 0;
    for (PrefGroup* group : application().preferences().preferenceGroups()) {
        SCOPED_TRACE(group->name().c_str());
        // Opening by group id needs no menu entry, so the loop can reach the groups straight from
        // the preference list.
        application().toolWindows().showToolProperties(group->id());
        ASSERT_TRUE(toolForm().isOpen());
        EXPECT_EQ(toolForm().name(), group->name());
        if (!holdsOptionPages(*group))
            EXPECT_EQ(toolForm().formWidgets().count, expectedWidgets(*group));
        else
            EXPECT_GT(toolForm().formWidgets().count, 0) << "the first page's controls follow the page choice";
        ++shown;
    }
    // Without this floor an empty or badly shortened group list would pass, since the loop would
    // have little or nothing to check.
    EXPECT_GT(shown, 50);
    toolForm().closeWindow();
    EXPECT_FALSE(toolForm().isOpen());
    EXPECT_EQ(toolForm().formWidgets().count, 0) << "closing empties the form";
    EXPECT_EQ(toolForm().name(), String("Tool Properties"));
}

TEST_F(OptionsFormInWindow, TheSettingsFormsOpenFromTheirMenuEntriesAndOnlyColorSettingsHasPresets)
{
    const struct {
        Command command;
        ToolWindowEntry entry;
        SettingsGroup group;
        bool presets;
    } cases[] = {
        { Command::GeneralSettings, kGeneralSettingsWindow, SettingsGroup::GeneralSettings, false },
        { Command::ColorSettings, kColorSettingsWindow, SettingsGroup::ColorSettings, true },
        { Command::DisplaySettings, kDisplaySettingsWindow, SettingsGroup::DisplaySettings, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(commandNumber(c.command));
        ASSERT_TRUE(user.choose(c.command));
        // The three cases use three different entries, so opening one settings group does not
        // refill the form of another, as it would in the shared tool form.
        qsCustomizedDialog& settings = form(c.entry);
        ASSERT_TRUE(settings.isOpen());
        const PrefGroup& group = *application().preferences().preferenceGroup(c.group);
        EXPECT_EQ(settings.name(), group.name());
        EXPECT_EQ(settings.formWidgets().count, expectedWidgets(group));
        // presetChoice() is null on a form without presets, so the pointer itself is compared with
        // the expected flag.
        EXPECT_EQ(settings.presetChoice() != nullptr, c.presets);
    }
}

TEST_F(OptionsFormInWindow, TheFormKeepsItsRowsAndSizeRules)
{
    ASSERT_TRUE(user.chooseOption(Command::MirrorGeometryOptions));
    qsCustomizedDialog& options = toolForm();
    ASSERT_EQ(options.name(), String("Mirror Geometry"));
    QWidget* axis = control<QWidget>(options, "Mirror From Axis");
    QWidget* check = control<QWidget>(options, "Enable Symmetry");
    QWidget* button = control<QWidget>(options, "Mirror");
    ASSERT_TRUE(axis && check && button);
    // Layout work waits in the event queue, so the geometry is read only after the events have
    // run.
    QApplication::processEvents();
    // Row 4 starts 5 pixels down; after three fields (rows 4 to 6) the seven
    // rows of the gap cost a pixel each, so the button sits on row 14.
    EXPECT_EQ(std::min(axis->geometry().top(), options.formWidgets()[0]->geometry().top()), 5);
    // QRect's bottom() is the last pixel inside, so the next free one is bottom() + 1. From row 6
    // to row 14 there are eight one-pixel spacings, which makes bottom() + 9: a check box ending
    // at pixel 59 puts the button at 68.
    EXPECT_EQ(button->geometry().top(), check->geometry().bottom() + 2 + 7);
    const QSize hint = options.sizeHint();
    EXPECT_GE(hint.width(), 230);
    EXPECT_GE(hint.height(), 240);

    // The reported size is the content plus 10 across and 30 down, but at least 230 by 240. So 200
    // wide gives 210, raised to 230, and 300 high gives 330; in the last case 100 high gives 130,
    // raised to 240.
    const struct {
        QSize content;
        QSize reported;
    } sizes[] = {
        { QSize(200, 300), QSize(230, 330) },
        { QSize(250, 300), QSize(260, 330) },
        { QSize(300, 100), QSize(310, 240) },
    };
    for (const auto& s : sizes)
        EXPECT_EQ(optionsFormSize(s.content), s.reported) << s.content.width() << " x " << s.content.height();

    // A drag rate of 0.1 without a smallest step: the notches step along
    // 0.1 x 1.1^n, so one notch up from 0.1 gives 0.11.
    ASSERT_TRUE(user.chooseOption(Command::ExtrudeOptions));
    qsNumberField* amount = control<qsNumberField>(toolForm(), "Default Amount");
    ASSERT_TRUE(amount);
    // A reference to the stored value itself, so the check after the wheel event reads the new
    // amount without a second lookup.
    float& extrude = *application().preferences().prefFloatAddress(SettingsGroup::Extrude, "Default Amount");
    // 120 is the angle delta Qt reports for one notch of an ordinary mouse wheel; a positive value
    // turns it up.
    sendWheel(amount, 120);
    EXPECT_FLOAT_EQ(extrude, 0.11f);
}

// The Load or Save button beside the preset list.
QPushButton* presetButton(QComboBox& presets, const QString& text)
{
    // The search is limited to widgets under the list's own parent, so a button with the same text
    // elsewhere in the window is not picked. Null means that no such button was found.
    for (QPushButton* button : presets.parentWidget()->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

TEST_F(OptionsFormInWindow, ColorPresetsLoadIntoTheirGroupAloneSaveAndRefuseDamagedFiles)
{
    const QString folder = QString::fromStdString(dataFile("Preferences/Presets/Color Settings/"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The assertion inside leaves only the lambda. Both files are written before the form opens,
    // so its preset list can already hold them.
    auto writeFile = [&](const char* name, const char* text) {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // The file also carries a radius of 7 for another group. That value is the bait: after the
    // load the radius must still be 2, which shows that a colour preset touches its own group
    // alone.
    writeFile("Autumn.vnp",
        "<preffile>\n<prefgrp name=\"Color Settings\" id=\"114\">\n"
        "\t<item type=\"color\" name=\"Viewport Background\" val=\"0.5 0.25 0.125\"></item>\n"
        "</prefgrp>\n<prefgrp name=\"Soft Selection Options\" id=\"161\">\n"
        "\t<item type=\"float\" name=\"Radius\" val=\"7\"></item>\n</prefgrp>\n</preffile>\n");
    // The text stops in the middle of an attribute, so the item has neither a name nor a value
    // that could be applied.
    writeFile("Broken.vnp", "<preffile>\n<prefgrp name=\"Color Settings\" id=\"114\">\n\t<item type=\"color\" na");
    // Points at the live colour components, so the checks below see each load at once, and the
    // test can later overwrite the colour through the same pointer.
    float* background = application().preferences().findPrefItem(114, "Viewport Background")->colorValuePtr();

    ASSERT_TRUE(user.choose(Command::ColorSettings));
    qsCustomizedDialog& colors = form(kColorSettingsWindow);
    QComboBox* presets = colors.presetChoice();
    ASSERT_TRUE(presets);
    // One title entry plus the two files make 3. The files are listed by name without their
    // extension.
    ASSERT_EQ(presets->count(), 3);
    EXPECT_EQ(presets->itemText(0), QStringLiteral("Presets"));
    EXPECT_EQ(presets->itemText(1), QStringLiteral("Autumn"));
    EXPECT_EQ(presets->itemText(2), QStringLiteral("Broken"));

    ModalScript no { QStringLiteral("No") };
    // The script is armed before the key press because the question is modal: stepCombo does not
    // return until something has answered it.
    no.arm();
    stepCombo(presets, Qt::Key_Down);
    EXPECT_TRUE(no.answered());
    EXPECT_TRUE(no.shownText().contains("Loading a preset will overwrite current settings.  Continue?"));
    EXPECT_FLOAT_EQ(background[0], 0.1f) << "a declined question changes nothing";
    EXPECT_EQ(presets->currentIndex(), 0);

    ModalScript yes { QStringLiteral("Yes") };
    yes.arm();
    // The declined load put the list back on its title at index 0, so one step down lands on
    // Autumn again.
    stepCombo(presets, Qt::Key_Down);
    ASSERT_TRUE(yes.answered());
    EXPECT_FLOAT_EQ(background[0], 0.5f);
    EXPECT_FLOAT_EQ(background[2], 0.125f);
    EXPECT_FLOAT_EQ(application().preferences().prefFloat(SettingsGroup::SoftSelection, "Radius"), 2)
        << "other groups stay";
    EXPECT_EQ(presets->currentIndex(), 0) << "the title shows again";
    EXPECT_EQ(presets->count(), 3);

    ModalScript damaged { QStringLiteral("Yes") };
    damaged.arm();
    // End jumps to the last entry, which is Broken at index 2.
    stepCombo(presets, Qt::Key_End);
    ASSERT_TRUE(damaged.answered());
    EXPECT_FLOAT_EQ(background[0], 0.5f) << "the cut-off item set nothing";
    EXPECT_TRUE(window.statusBar()->currentMessage().contains("damaged"))
        << window.statusBar()->currentMessage().toStdString();
    EXPECT_TRUE(colors.isOpen());

    QPushButton* save = presetButton(*presets, QStringLiteral("Save"));
    QPushButton* load = presetButton(*presets, QStringLiteral("Load"));
    ASSERT_TRUE(save && load);
    const QString saved = folder + "Saved.vnp";
    FileDialogScript saving { saved };
    saving.arm();
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(saving.answered());
    EXPECT_EQ(saving.title(), QStringLiteral("Save Color Settings"));
    ASSERT_TRUE(QFile::exists(saved));

    // 0.9 stands in neither the preset files nor the earlier checks, so finding 0.5 again after
    // the load shows that the value came from the saved file.
    background[0] = 0.9f;
    FileDialogScript loading { saved };
    loading.arm();
    QTest::mouseClick(load, Qt::LeftButton);
    ASSERT_TRUE(loading.answered());
    EXPECT_FLOAT_EQ(background[0], 0.5f) << "the saved preset comes back";
}

// Save offers the folder the list reads, made at the first save, and the
// preset saved there shows in the list at once.
TEST_F(OptionsFormInWindow, AColorPresetSavedShowsInThePresetList)
{
    const QString folder = QString::fromStdString(dataFile("Preferences/Presets/Color Settings"));
    // The folder has to be absent at the start, otherwise the test could not show that saving
    // creates it.
    ASSERT_FALSE(QDir(folder).exists());
    ASSERT_TRUE(user.choose(Command::ColorSettings));
    QComboBox* presets = form(kColorSettingsWindow).presetChoice();
    ASSERT_TRUE(presets);
    QPushButton* save = presetButton(*presets, QStringLiteral("Save"));
    ASSERT_TRUE(save);

    FileDialogScript saving { folder + QStringLiteral("/Mine.vnp") };
    saving.arm();
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(saving.answered());
    // canonicalPath() resolves links and relative parts, so two spellings of one folder compare
    // equal. It returns an empty string for a folder that does not exist, so the comparison waits
    // until after the save.
    EXPECT_EQ(QDir(saving.folder()).canonicalPath().toStdString(), QDir(folder).canonicalPath().toStdString());
    ASSERT_TRUE(QFile::exists(folder + QStringLiteral("/Mine.vnp")));
    ASSERT_EQ(presets->count(), 2);
    EXPECT_EQ(presets->itemText(1), QStringLiteral("Mine"));
}

TEST_F(OptionsFormInWindow, TheSoftSelectionTypeChangedInItsFormTakesEffectOnTheNextDrag)
{
    Shape& cube = topViewOfACube();
    Vertex* clicked = vertexNear(cube, Point3D(-half, top, -half));
    // The opposite corner: nearer in space than over the surface.
    Vertex* opposite = vertexNear(cube, Point3D(half, bottom, half));
    ASSERT_TRUE(opposite);
    clickVertex(clicked);
    key(Qt::Key_S);
    ASSERT_TRUE(controller().selectionManager().softSelection().enabled());
    ASSERT_TRUE(user.chooseOption(Command::SoftSelectionOptions));
    ASSERT_EQ(toolForm().name(), String("Soft Selection"));
    // The radius has to cover the way over the surface. On a cube of side 1 the shortest such way
    // between opposite corners is the square root of 5, about 2.24, which is beyond 2 but within
    // 3.
    typeInto(control<qsNumberField>(toolForm(), "Radius"), "3");
    const float overSurface = opposite->weight;
    ASSERT_GT(overSurface, 0) << "the wider radius reached the corner at once";
    // Up moves the choice to index 0. Straight through a cube of side 1 the opposite corner is
    // only about 1.73 away, so its weight has to rise, and without a drag or another click.
    stepCombo(control<QComboBox>(toolForm(), "Type"), Qt::Key_Up);
    EXPECT_EQ(application().preferences().prefInt(SettingsGroup::SoftSelection, "Type"), 0) << "spherical";
    EXPECT_GT(opposite->weight, overSurface + 0.05f) << "straight through space it lies nearer";

    const float wasX = opposite->x;
    // The weight and the old x are read before the drag, which moves this corner by weight times
    // travel. With a weight of 0.4 and a travel of 0.5 it would move 0.2.
    const float weight = opposite->weight;
    const float travel = dragXCone();
    // With no travel the next check would hold even if nothing had moved.
    ASSERT_GT(travel, 0.1f);
    EXPECT_NEAR(opposite->x - wasX, weight * travel, 1e-4f);
}

TEST_F(OptionsFormInWindow, TheSymmetryAxisChangedInItsFormTakesEffectOnTheNextDrag)
{
    Shape& cube = topViewOfACube();
    ASSERT_TRUE(user.chooseOption(Command::SymmetryOptions));
    ASSERT_EQ(toolForm().name(), String("Symmetry"));
    stepCombo(control<QComboBox>(toolForm(), "Symmetry Axis"), Qt::Key_End);
    EXPECT_EQ(application().preferences().prefInt(SettingsGroup::Symmetry, "Symmetry Axis"), 2) << "local Z";

    // Symmetry is switched on after the axis has been chosen, so the partners are matched across
    // the new plane.
    key(Qt::Key_M, Qt::AltModifier);
    ASSERT_TRUE(cube.isSymmetryOn());
    Vertex* clicked = vertexNear(cube, Point3D(-half, top, -half));
    Vertex* acrossZ = vertexNear(cube, Point3D(-half, top, half));
    clickVertex(clicked);
    ASSERT_EQ(clicked->mirrorPartner, acrossZ) << "the partner lies across the Z plane";
    // Copied by value, because the drag moves this vertex and the check needs the place it started
    // from.
    const Point3D was(acrossZ->x, acrossZ->y, acrossZ->z);
    const float travel = dragXCone();
    ASSERT_GT(travel, 0.1f);
    // Mirroring across the Z plane flips only z, so a move of (travel, 0, 0) stays the same for
    // the partner. Across an X plane it would have become (-travel, 0, 0).
    EXPECT_POINT_NEAR(*acrossZ, was.plus(Point3D(travel, 0, 0)), 1e-4f) << "mirrored across Z, it goes the same way";
}

TEST_F(OptionsFormInWindow, TheExtrudeAmountTypedInItsFormIsUsedByTheNextAltE)
{
    key(Qt::Key_C, Qt::ShiftModifier);
    ASSERT_TRUE(user.chooseOption(Command::ExtrudeOptions));
    ASSERT_EQ(toolForm().name(), String("Extrude"));
    typeInto(control<qsNumberField>(toolForm(), "Default Amount"), "0.5");
    EXPECT_FLOAT_EQ(application().preferences().prefFloat(SettingsGroup::Extrude, "Default Amount"), 0.5f);
    EXPECT_EQ(shapes()[0]->vertices.count, 8) << "typing moved nothing";

    key(Qt::Key_3);
    const std::vector<VisibleFace> seen = facesSeenInPerspective(*shapes()[0]);
    ASSERT_GE(seen.size(), 1u);
    // Without a manipulator no handle can lie over the face centre and take the click.
    ASSERT_EQ(controller().runCommand(commandNumber(Command::NoManipulatorTool), String(), 0, 0, 0), 1);
    click(seen[0].centre);
    ASSERT_EQ(selectedFaces().count, 1);
    // The extrusion keeps this face object as the moved cap and adds four sides, so 6 faces become
    // 10 and the pointer can be used afterwards. Its normal and centre are copied first, as the
    // start of the measurement.
    Face* face = selectedFaces()[0];
    const Point3D normal(face->normal.x, face->normal.y, face->normal.z);
    const Point3D centre = face->centroid();
    key(Qt::Key_E, Qt::AltModifier);
    ASSERT_EQ(shapes()[0]->faces.count, 10);
    // The typed 0.5 is applied along the old normal: a face centred at (0, 1, 0) with normal (0,
    // 1, 0) ends at (0, 1.5, 0).
    EXPECT_POINT_NEAR(face->centroid(), centre.plus(normal.scaled(0.5f)), 1e-4f);
}

TEST_F(OptionsFormInWindow, TheOpenToolFormFollowsSmoothFlattenAndABevelDrag)
{
    // The form is opened before the commands run, and from here on only the commands themselves
    // change what it shows.
    key(Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(toolForm().isOpen());
    key(Qt::Key_C, Qt::ShiftModifier);
    const struct {
        Qt::Key key;
        const char* group;
        const char* field;
    } commands[] = {
        { Qt::Key_S, "Smooth", "Iterations" },
        { Qt::Key_F, "Flatten", "Axis" },
    };
    for (const auto& c : commands) {
        key(c.key, Qt::AltModifier);
        EXPECT_EQ(toolForm().name(), String(c.group));
        EXPECT_TRUE(control<QWidget>(toolForm(), c.field)) << c.group;
    }
    qsNumberField* iterationsShown = nullptr;
    // The loop ended on Flatten, which filled the form with its own group, so Smooth runs once
    // more and its field is looked up afresh.
    key(Qt::Key_S, Qt::AltModifier);
    iterationsShown = control<qsNumberField>(toolForm(), "Iterations");
    ASSERT_TRUE(iterationsShown);
    EXPECT_EQ(iterationsShown->text(), QStringLiteral("5"));

    useView(kFrontView);
    ASSERT_EQ(controller().runCommand(commandNumber(Command::NoManipulatorTool), String(), 0, 0, 0), 1);
    key(Qt::Key_2);
    float halfWidth = 0;
    float height = 0;
    // Measured now rather than after the cube was made, because the smooth and flatten commands
    // have run on it since.
    for (const Vertex* vertex : shapes()[0]->vertices) {
        halfWidth = std::max(halfWidth, vertex->x);
        height = std::max(height, vertex->y);
    }
    // This is the middle of the upper edge nearest the front view. The half width found in x
    // serves as its z, so the shape must still be as deep as it is wide.
    click(widgetPoint(Point3D(0, height, halfWidth)));
    ASSERT_EQ(controller().selectionManager().selectedEdges().count, 1);
    key(Qt::Key_B);
    ASSERT_EQ(tools().activeTools()[0], &tools().bevelManipulator());
    ASSERT_EQ(toolForm().name(), String("Bevel"));
    qsNumberField* amount = control<qsNumberField>(toolForm(), "Default Amount");
    ASSERT_TRUE(amount);
    // Kept as text, so that the later comparison shows the visible field changed and not just the
    // preference behind it.
    const QString before = amount->text();

    const QPoint handle = widgetPoint(*tools().manipulationContext().origin());
    QTest::mousePress(&viewport(), Qt::LeftButton, Qt::NoModifier, handle);
    // The drag goes in twelve moves of one pixel with the button held, so the manipulator receives
    // a run of small moves as it would from a hand.
    for (int step = 1; step <= 12; ++step)
        moveTo(handle + QPoint(step, 0), Qt::LeftButton);
    QTest::mouseRelease(&viewport(), Qt::LeftButton, Qt::NoModifier, handle + QPoint(12, 0));
    const float reached = tools().manipulationContext().amount();
    EXPECT_GT(reached, 0.1f);
    EXPECT_FLOAT_EQ(application().preferences().prefFloat(SettingsGroup::Bevel, "Default Amount"), reached);
    EXPECT_NE(amount->text(), before) << "the form shows the amount the drag reached";
    EXPECT_FLOAT_EQ(float(amount->value()), reached);
}

TEST_F(OptionsFormInWindow, ShiftCThenCubeOptionsReMakesTheCubeAndOneCtrlZTakesItAway)
{
    key(Qt::Key_C, Qt::ShiftModifier);
    ASSERT_EQ(shapes().count, 1);
    // Taken after the cube was made, so it already includes that step. An equal count after the
    // new height means the re-made cube took over the step instead of adding one.
    const int steps = controller().commandManager().editHistory().undoCount();
    ASSERT_TRUE(user.chooseOption(Command::CubeOptions));
    qsCustomizedDialog& create = form(kCreatePropertiesWindow);
    ASSERT_TRUE(create.isOpen());
    ASSERT_EQ(create.name(), String("Cube"));
    typeInto(control<qsNumberField>(create, "Height"), "3");
    ASSERT_EQ(shapes().count, 1);
    float low = 1e9f;
    float high = -1e9f;
    // The height is measured as highest minus lowest vertex, so the check does not depend on where
    // the re-made cube stands.
    for (const Vertex* vertex : shapes()[0]->vertices) {
        low = std::min(low, vertex->y);
        high = std::max(high, vertex->y);
    }
    EXPECT_FLOAT_EQ(high - low, 3.0f) << "the cube was made again with the new height";
    EXPECT_EQ(controller().commandManager().editHistory().undoCount(), steps) << "one step per primitive";

    // A single undo must empty the scene: the first cube must not come back from under the re-made
    // one.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shapes().count, 0);
}

TEST_F(OptionsFormInWindow, AFieldOfViewChangeInDisplaySettingsChangesThePerspectiveView)
{
    key(Qt::Key_C, Qt::ShiftModifier);
    const Vertex& vertex = *shapes()[0]->vertices[0];
    // A copy of the corner's place, so both measurements project the same world point.
    const Point3D corner(vertex.x, vertex.y, vertex.z);
    // How far the corner shows from where the origin shows.
    auto spread = [&] {
        QPoint at;
        QPoint origin;
        EXPECT_TRUE(seenInPerspective(corner, at));
        EXPECT_TRUE(seenInPerspective(Point3D(0, 0, 0), origin));
        // Measuring from the projected origin cancels a shift of the whole picture. The result is
        // the sum of both distances: an offset of (30, -40) gives 70.
        return (at - origin).manhattanLength();
    };
    const int before = spread();

    ASSERT_TRUE(user.choose(Command::DisplaySettings));
    qsCustomizedDialog& settings = form(kDisplaySettingsWindow);
    qsNumberField* fieldOfView = control<qsNumberField>(settings, "Camera Field Of View");
    ASSERT_TRUE(fieldOfView);
    typeInto(fieldOfView, "10");
    EXPECT_FLOAT_EQ(application().preferences().prefFloat(SettingsGroup::DisplaySettings, "Camera Field Of View"), 10);
    // The margin of 5 pixels keeps rounding to whole pixels from passing as a larger picture.
    EXPECT_GT(spread(), before + 5) << "a narrower view shows the cube larger";
}

TEST_F(OptionsFormInWindow, AWindowColourChosenInColorSettingsRepaintsTheInterface)
{
    ASSERT_TRUE(user.choose(Command::ColorSettings));
    qsCustomizedDialog& colors = form(kColorSettingsWindow);
    qsColorButton* windowColor = control<qsColorButton>(colors, "Window");
    ASSERT_TRUE(windowColor);
    // The form's own background, left of its last row.
    QWidget* page = colors.formWidgets()[0]->parentWidget();
    auto background = [page] {
        // The pending repaints have to run before the grab, or the sampled pixel could still show
        // the previous colour.
        QApplication::processEvents();
        return page->grab().toImage().pixelColor(2, page->height() - 3);
    };
    EXPECT_EQ(background(), QColor(127, 127, 127)) << "the stored scheme replaced the start-up one";

    answerColorDialog(*windowColor, QColor(200, 40, 40));
    EXPECT_EQ(background(), QColor(200, 40, 40));
    // The status bar lies outside the form, so its palette shows that the colour reached the main
    // window too.
    EXPECT_EQ(window.statusBar()->palette().color(QPalette::Window), QColor(200, 40, 40));
}

TEST_F(OptionsFormInWindow, UnitsChosenInGeneralSettingsShowInTheOpenLengthFields)
{
    ASSERT_TRUE(user.choose(Command::DisplaySettings));
    // This field belongs to the display settings form, which stays open while the units are
    // changed in another form. The same pointer is read again after each change to see the text
    // follow.
    qsNumberField* gridWidth = control<qsNumberField>(form(kDisplaySettingsWindow), "Work Grid Width");
    ASSERT_TRUE(gridWidth);
    EXPECT_EQ(gridWidth->text(), QStringLiteral("10")) << "plain numbers until other units are chosen";

    ASSERT_TRUE(user.choose(Command::GeneralSettings));
    stepCombo(control<QComboBox>(form(kGeneralSettingsWindow), "Units"), Qt::Key_Down);
    EXPECT_TRUE(lengthUnits.isMetric());
    EXPECT_EQ(gridWidth->text(), QStringLiteral("10m"));
    // The scale divides the shown length: 10 / 2 = 5.
    typeInto(control<qsNumberField>(form(kGeneralSettingsWindow), "Unit Scale"), "2");
    EXPECT_EQ(gridWidth->text(), QStringLiteral("5m"));
}

TEST_F(OptionsFormInWindow, ANumberAndAChoiceChangedInTheSettingsFormsAndTheKeysSurviveANewWindow)
{
    ASSERT_TRUE(user.choose(Command::GeneralSettings));
    typeInto(control<qsNumberField>(form(kGeneralSettingsWindow), "Undo Level"), "42");
    ASSERT_TRUE(user.choose(Command::DisplaySettings));
    stepCombo(control<QComboBox>(form(kDisplaySettingsWindow), "Rotate Camera Around"), Qt::Key_Down);
    ASSERT_EQ(application().preferences().prefInt(SettingsGroup::GeneralSettings, "Undo Level"), 42);
    ASSERT_EQ(application().preferences().prefInt(SettingsGroup::DisplaySettings, "Rotate Camera Around"), 1);
    // The first window is closed before the second is built, so the new one starts from the
    // settings kept between windows and not from a running neighbour.
    ASSERT_TRUE(window.close());

    qtApplicationWindow restarted;
    SceneApplicationManager& settings = restarted.sceneController().applicationManager();
    EXPECT_EQ(settings.preferences().prefInt(SettingsGroup::GeneralSettings, "Undo Level"), 42);
    EXPECT_EQ(settings.preferences().prefInt(SettingsGroup::DisplaySettings, "Rotate Camera Around"), 1);
    EXPECT_EQ(settings.bindings().commandForKey('Z', 1), commandNumber(Command::Undo));
    EXPECT_EQ(settings.bindings().commandForKey('E', 1), commandNumber(Command::CreaseEdges));
}

// The manipulator's form changes nothing in the scene, so only its apply
// command redraws the views: the screen shows the new size at once, read
// from the X server without the test drawing anything.
TEST_F(OptionsFormInWindow, AManipulatorSizeTypedInItsFormShowsOnTheScreen)
{
    ASSERT_TRUE(screen.ready());
    key(Qt::Key_C, Qt::ShiftModifier);
    ASSERT_TRUE(user.chooseOption(Command::ManipulatorOptions));
    ASSERT_EQ(toolForm().name(), String("Manipulator Options")) << "the option cell beside its sub-menu's row";
    qsNumberField* size = control<qsNumberField>(toolForm(), "Manipulator Size");
    ASSERT_TRUE(size);
    const QRect area = screen.areaOf(viewport().winId());
    auto onScreen = [&] {
        // Pending paint events run before the grab, so the picture includes whatever the program
        // has already asked to redraw.
        QApplication::processEvents();
        return screen.grab(area);
    };
    // What the program draws now, without showing it.
    auto drawn = [&] {
        viewport().makeCurrent();
        controller().paint();
        // Converted to one pixel format without alpha, so that the frame can be compared directly
        // with the picture taken from the screen.
        return viewport().grabFrameBuffer().convertToFormat(QImage::Format_RGB32);
    };
    // The display catches up in its own time, so the comparison is repeated until it matches or
    // the patience runs out. The smaller picture is stored only after this match.
    ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen() == drawn(); }, kWindowPatienceMs))
        << "the screen shows the view";
    const QImage smaller = onScreen();

    typeInto(size, "160");
    ASSERT_EQ(application().preferences().prefInt(SettingsGroup::ManipulatorOptions, "Manipulator Size"), 160);
    const QImage larger = drawn();
    // The two pictures must differ, otherwise the wait below would succeed at once on the old one.
    ASSERT_NE(larger, smaller) << "the manipulator is drawn larger";
    EXPECT_TRUE(QTest::qWaitFor([&] { return onScreen() == larger; }, kWindowPatienceMs)) << "the screen shows it";
}

// Ctrl+Shift+P opens the form where primitives' options are set, Ctrl+P the
// tool's; each names itself until an options entry fills it.
TEST_F(OptionsFormInWindow, CtrlShiftPOpensTheCreatePropertiesFormAndCtrlPTheToolOne)
{
    qsCustomizedDialog& create = form(kCreatePropertiesWindow);
    // Both forms must start closed, so that the checks after each key can tell which one it
    // opened.
    ASSERT_FALSE(create.isOpen());
    ASSERT_FALSE(toolForm().isOpen());
    key(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(create.isOpen());
    EXPECT_EQ(create.name(), String("Create Properties"));
    EXPECT_FALSE(toolForm().isOpen());

    key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(toolForm().isOpen());
    EXPECT_EQ(toolForm().name(), String("Tool Properties"));
    ASSERT_TRUE(user.chooseOption(Command::CubeOptions));
    EXPECT_EQ(create.name(), String("Cube")) << "the cube's options fill the open form";
}

// Choosing which elements a click picks changes nothing in the scene: the
// cylinder Shift+Y made stays the one its form re-makes after face mode and
// back, and the whole run is still one step.
TEST_F(OptionsFormInWindow, TheCylinderShiftYMadeIsReMadeFromItsFormAfterSelectionModeKeys)
{
    key(Qt::Key_Y, Qt::ShiftModifier);
    ASSERT_EQ(shapes().count, 1);
    ASSERT_TRUE(user.chooseOption(Command::CylinderOptions));
    qsCustomizedDialog& create = form(kCreatePropertiesWindow);
    ASSERT_STREQ(create.name().c_str(), "Cylinder");
    qsNumberField* heightSections = control<qsNumberField>(create, "Height Sections");
    typeInto(heightSections, "3");
    ASSERT_EQ(shapes().count, 1);
    // Three sections give four heights. This shows that re-making works before the mode keys are
    // pressed, so a failure further down points at them.
    ASSERT_EQ(heightsOf(*shapes()[0]), 4);

    key(Qt::Key_3);
    ASSERT_EQ(mode(), kFaceMode);
    key(Qt::Key_4);
    ASSERT_EQ(mode(), kObjectMode);
    const Array<Shape*>& selected = controller().selectionManager().selectedObjects();
    ASSERT_EQ(selected.count, 1);
    ASSERT_EQ(selected[0], shapes()[0]) << "the cylinder stays selected";
    // The field found earlier is used again without reopening the form, so the form and its link
    // to the cylinder have to outlast both mode changes.
    typeInto(heightSections, "5");
    QTest::keyClick(heightSections, Qt::Key_Return);
    ASSERT_EQ(shapes().count, 1);
    EXPECT_EQ(heightsOf(*shapes()[0]), 6) << "made again with five height sections";

    // One undo takes the cylinder away, although it was made once and then re-made for the typed
    // values.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shapes().count, 0);
}

// A creation form left on an earlier sphere's options, open or closed, shows
// the cylinder a plain Shift+Y made, and typing there re-makes it.
TEST_F(OptionsFormInWindow, TheCreationFormShowsThePrimitiveShiftYMadeNotAnEarlierOne)
{
    // The two cases differ in whether the form is closed while the cylinder is made. They also
    // type different section counts, so the expected heights are 3 and then 4.
    const struct {
        const char* name;
        bool openThroughout;
        const char* heightSections;
    } cases[] = {
        { "open throughout", true, "2" },
        { "opened after Shift+Y", false, "3" },
    };
    qsCustomizedDialog& create = form(kCreatePropertiesWindow);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        key(Qt::Key_S, Qt::ShiftModifier);
        ASSERT_TRUE(user.chooseOption(Command::SphereOptions));
        ASSERT_STREQ(create.name().c_str(), "Sphere");
        if (!c.openThroughout)
            create.closeWindow();
        key(Qt::Key_Y, Qt::ShiftModifier);
        if (!c.openThroughout)
            key(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(create.isOpen());
        EXPECT_STREQ(create.name().c_str(), "Cylinder");
        // The scene is not emptied between the cases: each adds a sphere and a cylinder. The count
        // is therefore compared with itself around the typing, and the newest shape is taken with
        // last().
        const int count = shapes().count;
        typeInto(control<qsNumberField>(create, "Height Sections"), c.heightSections);
        EXPECT_EQ(shapes().count, count);
        EXPECT_EQ(heightsOf(*shapes().last()), atoi(c.heightSections) + 1) << "the cylinder was made again";
    }
}
