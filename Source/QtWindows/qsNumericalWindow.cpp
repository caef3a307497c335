// Building the numeric entry rows and showing their values at rest.
#include "qsNumericalWindow.h"

#include "qsNumberField.h"
#include "qsRowsLayout.h"
#include "qsValueFields.h"
#include "scenecore/ManagerAccess.h"

#include <QLabel>

#include <iterator>

namespace {

struct NumericFieldRow {
    int row;
    const char* label;
    double step;
    bool isLength;
    // What the field shows when nothing is being typed: no offset or
    // rotation, and scale factors of 1.
    float restValue;
};

// The empty rows between the groups only add spacing.
const NumericFieldRow kNumericFieldRows[] = {
    { 4, "Position X", 0.02, true, 0 },
    { 5, "Y", 0.02, true, 0 },
    { 6, "Z", 0.02, true, 0 },
    { 10, "Rotation X", 1, false, 0 },
    { 11, "Y", 1, false, 0 },
    { 12, "Z", 1, false, 0 },
    { 16, "Scale X", 0.02, false, 1 },
    { 17, "Y", 0.02, false, 1 },
    { 18, "Z", 0.02, false, 1 },
    { 19, "All", 0.02, false, 1 },
    { 23, "Size X", 0.005, true, 0 },
    { 24, "Y", 0.005, true, 0 },
    { 25, "Z", 0.005, true, 0 },
    { 29, "Distance", 0.005, true, 0 },
    { 30, "Angle", 0.5, false, 0 },
};

const int kCoordinatesRow = 39;

} // namespace

qsNumericalWindow::qsNumericalWindow(QMainWindow* mainWindow, const String& name, const ManagerTable& managers)
    : qsWindow(mainWindow, name, applicationManagerOf(managers))
{
}

void qsNumericalWindow::open()
{
    if (fields.isEmpty())
        build();
    qsWindow::open();
    refresh();
}

// The tool manager cannot apply typed transforms yet, so every control is
// shown disabled rather than accepting input that would do nothing.
void qsNumericalWindow::build()
{
    static_assert(std::size(kNumericFieldRows) == kFieldCount, "one value per field row");
    qsRowsLayout* rows = setupRowsLayout(true);
    QWidget* body = rows->parentWidget();
    for (int i = 0; i < kFieldCount; ++i) {
        const NumericFieldRow& row = kNumericFieldRows[i];
        auto* field = new qsNumberField(&values[i], body);
        field->setStep(row.step);
        field->setUsesUnits(row.isLength);
        field->setEnabled(false);
        fields.append(field);
        rows->addToRow(new QLabel(QString::fromUtf8(row.label), body), row.row);
        rows->addToRow(field, row.row);
    }
    auto* combo = new qsComboBox(body, &coordinates);
    combo->addItem(QStringLiteral("World"));
    combo->addItem(QStringLiteral("Manipulator"));
    combo->updateFromValue();
    combo->setEnabled(false);
    rows->addToRow(new QLabel(QStringLiteral("Coordinates"), body), kCoordinatesRow);
    rows->addToRow(combo, kCoordinatesRow);
}

void qsNumericalWindow::refresh()
{
    qsWindow::refresh();
    for (int i = 0; i < fields.count; ++i) {
        values[i] = kNumericFieldRows[i].restValue;
        fields[i]->updateText();
    }
}
