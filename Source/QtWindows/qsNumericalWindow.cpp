// Building the numeric entry rows and showing the manipulation's values.
#include "qsNumericalWindow.h"

#include "qsNumberField.h"
#include "qsRowsLayout.h"
#include "qsValueFields.h"
#include "scenecore/WindowServices.h"

#include <QLabel>

#include <iterator>

namespace {

// Lays out the numeric entry rows from one table and fills them with the state of the selection at
// rest. Row i of the table, fields[i] and values[i] belong together, and the FieldIndex constants
// count on that order, so a row added or moved must change all of them alike. build() runs once,
// at the first opening; refresh() then writes the values array directly and has each field show
// its own entry. A change made in a field travels through valueWasChanged to the slot named in its
// row.
struct NumericFieldRow {
    int row;
    const char* label;
    double step;
    bool isLength;
    // What the field shows when nothing is being typed: no offset or
    // rotation, and scale factors of 1.
    float restValue;
    // Where its changes go, as the toolkit names a slot.
    const char* slot;
};

// The empty rows between the groups only add spacing.
const NumericFieldRow kNumericFieldRows[] = {
    { 4, "Position X", 0.02, true, 0, SLOT(positionValueChanged()) },
    { 5, "Y", 0.02, true, 0, SLOT(positionValueChanged()) },
    { 6, "Z", 0.02, true, 0, SLOT(positionValueChanged()) },
    { 10, "Rotation X", 1, false, 0, SLOT(rotationValueChanged()) },
    { 11, "Y", 1, false, 0, SLOT(rotationValueChanged()) },
    { 12, "Z", 1, false, 0, SLOT(rotationValueChanged()) },
    { 16, "Scale X", 0.02, false, 1, SLOT(xScaleValueChanged()) },
    { 17, "Y", 0.02, false, 1, SLOT(yScaleValueChanged()) },
    { 18, "Z", 0.02, false, 1, SLOT(zScaleValueChanged()) },
    { 19, "All", 0.02, false, 1, SLOT(allScaleValueChanged()) },
    { 23, "Size X", 0.005, true, 0, SLOT(sizeValueXChanged()) },
    { 24, "Y", 0.005, true, 0, SLOT(sizeValueYChanged()) },
    { 25, "Z", 0.005, true, 0, SLOT(sizeValueZChanged()) },
    { 29, "Distance", 0.005, true, 0, SLOT(distanceValueChanged()) },
    { 30, "Angle", 0.5, false, 0, SLOT(angleValueChanged()) },
};

const int kCoordinatesRow = 39;

} // namespace

qsNumericalWindow::qsNumericalWindow(QMainWindow* mainWindow, const String& name, WindowServices& services)
    : qsWindow(mainWindow, name, services.settings())
    , services(services)
{
}

void qsNumericalWindow::open()
{
    // An empty field list marks a window not yet built. The rows must exist before refresh, which
    // returns early without them.
    if (fields.isEmpty())
        build();
    qsWindow::open();
    refresh();
}

void qsNumericalWindow::build()
{
    static_assert(std::size(kNumericFieldRows) == kFieldCount, "one value per field row");
    qsRowsLayout* rows = setupRowsLayout(true);
    QWidget* body = rows->parentWidget();
    for (int i = 0; i < kFieldCount; ++i) {
        const NumericFieldRow& row = kNumericFieldRows[i];
        // The field keeps a pointer into the values array, which is a member and so does not move
        // while the window lives.
        auto* field = new qsNumberField(&values[i], body);
        field->setStep(row.step);
        field->setUsesUnits(row.isLength);
        // Connected by name because the slot differs from row to row. Such names are checked only
        // at run time, so a misspelt one still compiles but leaves its field without effect.
        connect(field, SIGNAL(valueWasChanged()), this, row.slot);
        connect(field, &qsNumberField::focusLeft, this, &qsNumericalWindow::focusLeftInput);
        fields.append(field);
        rows->addToRow(new QLabel(QString::fromUtf8(row.label), body), row.row);
        rows->addToRow(field, row.row);
    }
    auto* combo = new qsComboBox(body, &coordinates);
    combo->addItem(QStringLiteral("World"));
    combo->addItem(QStringLiteral("Manipulator"));
    // Needs the items above, since a choice can be shown only once its entry exists.
    combo->updateFromValue();
    // activated comes from the user's choice only, so setting the combo from code does not end a
    // manipulation.
    connect(combo, QOverload<int>::of(&qsComboBox::activated), this, &qsNumericalWindow::focusLeftInput);
    rows->addToRow(new QLabel(QStringLiteral("Coordinates"), body), kCoordinatesRow);
    rows->addToRow(combo, kCoordinatesRow);
}

void qsNumericalWindow::refresh()
{
    qsWindow::refresh();
    if (fields.isEmpty())
        return;
    // Stays false until the last field has been updated; leaving early between here and the end
    // would keep it false.
    valid = false;
    for (int i = 0; i < fields.count; ++i)
        values[i] = kNumericFieldRows[i].restValue;
    // In world coordinates the position is the manipulator's origin; in its own coordinates the
    // resting 0 from the loop above stands.
    if (coordinates == 0) {
        const Point3D origin = services.manipulatorFrame().origin;
        values[kPositionX] = origin.x;
        values[kPositionX + 1] = origin.y;
        values[kPositionX + 2] = origin.z;
    }
    // Must precede the extents, which are measured along these axes and change with the chosen
    // coordinates.
    takeAxes();
    for (int axis = 0; axis < 3; ++axis)
        values[kSizeX + axis] = services.selectionExtentAlong(axes[axis]);
    values[kDistance] = services.measuredDistance();
    values[kAngle] = services.measuredAngle();
    for (qsNumberField* field : fields)
        field->updateText();
    valid = true;
}
