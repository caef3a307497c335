// The numeric entry window opened from Editors/Options in the real main
// window: its rows, the values they show, and values typed into them.
#include "qsNumericalWindow.h"
#include "MenuUser.h"
#include "ShippedWindowTest.h"
#include "qsNumberField.h"
#include "qsStringConversion.h"
#include "qsValueFields.h"

#include "prefs/LengthUnits.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/ToolWindowSet.h"
#include "scenecore/VantoWindow.h"

#include <QLabel>

#include <cmath>
#include <string>

namespace {

// Opens the numeric entry window from its menu entry, types into its fields with key events and
// compares the texts they show with the geometry in the scene. Labels and fields are collected as
// children of the window, so every lookup by index depends on the order in which the rows are
// built. A typed value takes effect while it is typed, and Return ends that edit. After Return,
// rotation and scale go back to their rest values, because they are relative to the start of an
// edit, while size and distance show the new measure.
class NumericalWindow : public ShippedWindowTest {
protected:
    // Googletest also calls this when an ASSERT has ended the test body early.
    void TearDown() override { user.closeAll(); }

    // EXPECT is used because the ASSERT macros cannot stand in a function that returns a value.
    // The result is null when no such child exists, so callers assert on it before using it.
    qsNumericalWindow* openFromMenu()
    {
        EXPECT_TRUE(user.choose(Command::NumericalEditor));
        EXPECT_TRUE(adapter()->isVisible());
        return window.findChild<qsNumericalWindow*>();
    }

    VantoWindow* adapter() { return controller().applicationManager().toolWindows().window(kNumericalWindow); }

    // Each label with the text of the field beside it, as "Angle=0", in
    // the order the rows are built.
    static std::string shownRows(const qsNumericalWindow& numerical)
    {
        // Labels and fields are paired by index alone, which holds as long as every label but the
        // last has exactly one number field.
        const QList<QLabel*> labels = numerical.findChildren<QLabel*>();
        const QList<qsNumberField*> fields = numerical.findChildren<qsNumberField*>();
        std::string text;
        for (int i = 0; i < labels.size(); ++i) {
            text += text.empty() ? "" : " ";
            text += labels[i]->text().toStdString();
            // There are 16 labels and 15 number fields. The last label, Coordinates, belongs to a
            // combo box, so index 15 is written without "=".
            if (i < fields.size())
                text += "=" + fields[i]->text().toStdString();
        }
        return text;
    }

    // Types the text over the field's own, as a user who selected it all.
    static void type(qsNumberField* field, const char* text)
    {
        field->setFocus();
        // With the whole text selected, the first key replaces it; otherwise the keys would be
        // inserted into the old number.
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(text));
    }
    // Return ends the typing: the field has lost its input.
    static void leave(qsNumberField* field) { QTest::keyClick(field, Qt::Key_Return); }
    // Expected texts go through the same formatter as lengths in the scene, so no unit or number
    // of decimals is written into the tests.
    static std::string length(float value) { return qStringFromString(lengthUnits.format(value)).toStdString(); }
    static std::string shown(const qsNumberField* field) { return field->text().toStdString(); }
    // Measured on the selection, not read from the Size X field, so a field and the geometry can
    // be checked against each other.
    float extentAlongX() { return tools().numericEntry().selectionExtentAlong(Point3D(1, 0, 0)); }

    MenuUser user { window };
};

// Indices into the list of number fields, counted from Position X at 0: three positions, three
// rotations (Z is 5), three scales and All (9), three sizes, then Distance. The enum is unscoped
// so that its values index the list directly.
enum NumericField : int { kRotationZ = 5, kAllScale = 9, kSizeX = 10, kSizeY = 11, kSizeZ = 12, kDistance = 13 };

} // namespace

// No object is made first, so lengths and angles rest at 0 and the four scale factors at 1.
TEST_F(NumericalWindow, OpensFromItsMenuEntryWithFifteenFieldsAtRest)
{
    qsNumericalWindow* numerical = openFromMenu();
    ASSERT_TRUE(numerical);
    const std::string length = qStringFromString(lengthUnits.format(0)).toStdString();
    const std::string expected = "Position X=" + length + " Y=" + length + " Z=" + length
        + " Rotation X=0 Y=0 Z=0 Scale X=1 Y=1 Z=1 All=1 Size X=" + length + " Y=" + length + " Z=" + length
        + " Distance=" + length + " Angle=0 Coordinates";
    EXPECT_EQ(shownRows(*numerical), expected);

    const QList<qsNumberField*> fields = numerical->findChildren<qsNumberField*>();
    ASSERT_EQ(fields.size(), 15);
    for (qsNumberField* field : fields) {
        EXPECT_TRUE(field->isVisible());
        EXPECT_TRUE(field->isEnabled());
    }
    // Each empty row between the groups adds only its spacing of 1.
    const int rows[] = { 4, 5, 6, 10, 11, 12, 16, 17, 18, 19, 23, 24, 25, 29, 30 };
    // Measured between rows 4 and 5, which are neighbours, so the test fixes no height for a
    // field.
    const int rowStep = fields[1]->y() - fields[0]->y();
    EXPECT_GT(rowStep, 0);
    // From row 6 to row 10 the expected step is rowStep + 10 - 6 - 1, three pixels more than
    // between neighbours, one for each empty row between them.
    for (int i = 1; i < fields.size(); ++i)
        EXPECT_EQ(fields[i]->y() - fields[i - 1]->y(), rowStep + rows[i] - rows[i - 1] - 1) << "row " << rows[i];

    const qsComboBox* coordinates = numerical->findChild<qsComboBox*>();
    ASSERT_TRUE(coordinates);
    EXPECT_EQ(coordinates->count(), 2);
    EXPECT_EQ(coordinates->itemText(0), "World");
    EXPECT_EQ(coordinates->itemText(1), "Manipulator");
    EXPECT_EQ(coordinates->currentIndex(), 0);
    EXPECT_TRUE(coordinates->isEnabled());

    // Closed and opened again, the window keeps its one set of rows.
    adapter()->close();
    // Without this check the second opening could find a window that had never closed.
    ASSERT_FALSE(adapter()->isVisible());
    ASSERT_EQ(openFromMenu(), numerical);
    EXPECT_EQ(numerical->findChildren<qsNumberField*>().size(), 15);
    EXPECT_EQ(shownRows(*numerical), expected);
}

// With all sides at 2, one expected text serves all three axes.
TEST_F(NumericalWindow, AllScalesTheCubeShowingTheNewSizesAndIsOneAgainOnceLeft)
{
    for (const char* side : { "Width", "Height", "Depth" })
        *controller().applicationManager().preferences().prefFloatAddress(SettingsGroup::Cube, side) = 2;
    controller().runCommand(commandNumber(Command::Cube), String(), 0, 0, 0);
    ASSERT_EQ(shapes().count, 1);
    qsNumericalWindow* numerical = openFromMenu();
    ASSERT_TRUE(numerical);
    const QList<qsNumberField*> fields = numerical->findChildren<qsNumberField*>();
    ASSERT_EQ(fields.size(), 15);
    for (int axis : { kSizeX, kSizeY, kSizeZ })
        EXPECT_EQ(shown(fields[axis]), length(2));

    // Typed twice within one edit, the factor never compounds.
    for (const char* typed : { "2", "2" }) {
        // Both passes scale from the size at the start of the edit: 2 x 2 = 4 each time. Scaling
        // the current size would give 8 on the second pass.
        type(fields[kAllScale], typed);
        for (int axis : { kSizeX, kSizeY, kSizeZ })
            EXPECT_EQ(shown(fields[axis]), length(4)) << "typed " << typed;
        EXPECT_EQ(shown(fields[kAllScale]), "2");
    }
    leave(fields[kAllScale]);
    EXPECT_EQ(shown(fields[kAllScale]), "1");
    EXPECT_EQ(shown(fields[kSizeX]), length(4));
    EXPECT_FLOAT_EQ(extentAlongX(), 4);

    // The scale was one undo step.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(extentAlongX(), 2);
}

// The distance runs from the first object to the last, here 3. Typing 6 doubles every offset from
// the first cube: 0 stays, 1 becomes 2 and 3 becomes 6.
TEST_F(NumericalWindow, TypedDistancesSpreadTheObjectsFromTheirStartPositions)
{
    // The gaps are uneven on purpose: spacing the cubes evenly over 6 would put the middle one at
    // 3, not at 2.
    const float origins[] = { 0, 1, 3 };
    for (float x : origins) {
        controller().runCommand(commandNumber(Command::Cube), String(), 0, 0, 0);
        Shape* cube = shapes()[shapes().count - 1];
        // The vertices are moved directly, so the axis frame has to be moved by the same amount;
        // its origin is what the checks below read.
        for (Vertex* vertex : cube->vertices)
            vertex->x += x;
        cube->axisFrame.origin.x += x;
        cube->renewNormals();
    }
    // Picked one after another, as a user adds each to the selection.
    SceneSelectionManager& selection = controller().selectionManager();
    selection.setSelectionMode(kObjectMode);
    selection.clearSelection();
    for (int i = 0; i < 3; ++i) {
        Array<Geometry*> one;
        one.append(shapes()[i]);
        selection.selectElements(one);
    }
    const Array<Shape*>& manipulated = tools().manipulationContext().objects;
    ASSERT_EQ(manipulated.count, 3);
    // The order of picking matters, since the far cube must be the last one for the distance to
    // read 3.
    ASSERT_EQ(manipulated[2], shapes()[2]);
    qsNumericalWindow* numerical = openFromMenu();
    ASSERT_TRUE(numerical);
    qsNumberField* distance = numerical->findChildren<qsNumberField*>()[kDistance];
    EXPECT_EQ(shown(distance), length(3));

    auto expectOrigins = [this](float second, float third) {
        EXPECT_FLOAT_EQ(shapes()[0]->axisOrigin().x, 0);
        EXPECT_FLOAT_EQ(shapes()[1]->axisOrigin().x, second);
        EXPECT_FLOAT_EQ(shapes()[2]->axisOrigin().x, third);
    };
    type(distance, "6");
    expectOrigins(2, 6);
    leave(distance);
    EXPECT_EQ(shown(distance), length(6));
    // The distance already is 6, so this edit has a factor of 1 and the cubes stay at 2 and 6.
    type(distance, "6");
    leave(distance);
    expectOrigins(2, 6);

    // Undo takes back the spread; the second 6 moved nothing.
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier);
    expectOrigins(1, 3);
}

TEST_F(NumericalWindow, RotationTurnsFromTheStartAndSizeSetsOneExtent)
{
    controller().runCommand(commandNumber(Command::Cube), String(), 0, 0, 0);
    ASSERT_EQ(shapes().count, 1);
    qsNumericalWindow* numerical = openFromMenu();
    ASSERT_TRUE(numerical);
    const QList<qsNumberField*> fields = numerical->findChildren<qsNumberField*>();
    const Vertex* corner = shapes()[0]->vertices[0];
    // A copy of the coordinates, while corner keeps pointing at the live vertex that the edits
    // move.
    const Point3D start(corner->x, corner->y, corner->z);
    const Point3D centre = tools().numericEntry().manipulatorOrigin();
    const Point3D arm = start.minus(centre);
    // A corner on the Z axis through the centre would not move, and the checks below would then
    // prove nothing.
    ASSERT_GT(std::fabs(arm.x) + std::fabs(arm.y), 0);

    // A quarter turn about Z through the frame's origin.
    type(fields[kRotationZ], "90");
    const Point3D turned = Point3D(corner->x, corner->y, corner->z).minus(centre);
    // A quarter turn swaps the sizes of x and y and leaves the two arms at right angles: (1, 0.5)
    // becomes (-0.5, 1), with a dot product of 0. The absolute values accept either direction of
    // turn.
    EXPECT_NEAR(std::fabs(turned.x), std::fabs(arm.y), 1e-5);
    EXPECT_NEAR(std::fabs(turned.y), std::fabs(arm.x), 1e-5);
    EXPECT_NEAR(turned.x * arm.x + turned.y * arm.y, 0, 1e-5);
    EXPECT_FLOAT_EQ(turned.z, arm.z);
    // Typed back to 0 within the same edit, the turn is taken back.
    type(fields[kRotationZ], "0");
    // Exactly 0 is expected, with no tolerance for rounding left over from turning there and back.
    EXPECT_EQ(Point3D(corner->x, corner->y, corner->z).minus(start).length(), 0);
    type(fields[kRotationZ], "90");
    leave(fields[kRotationZ]);
    EXPECT_EQ(shown(fields[kRotationZ]), "0");

    // Read after the quarter turn, which exchanges the extents along X and Y.
    const float sideY = tools().numericEntry().selectionExtentAlong(Point3D(0, 1, 0));
    type(fields[kSizeX], "3");
    leave(fields[kSizeX]);
    EXPECT_FLOAT_EQ(extentAlongX(), 3);
    EXPECT_FLOAT_EQ(tools().numericEntry().selectionExtentAlong(Point3D(0, 1, 0)), sideY);
    EXPECT_EQ(shown(fields[kSizeX]), length(3));
}
