// Building the brush window and keeping its fields and palette in step with
// the brush list.
#include "qsBrushWindow.h"

#include "qsComIDButton.h"
#include "qsCurveEditor.h"
#include "qsFileField.h"
#include "qsFlexLayout.h"
#include "qsHideButton.h"
#include "qsImageToolButton.h"
#include "qsMenuAction.h"
#include "qsNumberField.h"
#include "qsRowsLayout.h"
#include "qsStringConversion.h"
#include "qsValueFields.h"
#include "scenecore/WindowServices.h"
#include "tools/Brush.h"

#include <QCursor>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>

#include <iterator>

namespace {

// The operation combo is filled in this order and operationValue, to which it is bound, goes to
// Brush::setOperation unchanged, so the order here has to agree with the brush's operation
// numbers.
const char* const kBrushOperationNames[] = { "Push/Pull", "Smooth/Noise", "Pinch/Inflate", "Smudge", "Flatten", "Move" };

} // namespace

qsBrushWindow::qsBrushWindow(QMainWindow* mainWindow, const String& name, WindowServices& services)
    : qsPaletteWindow(mainWindow, name, services.settings())
    , services(services)
{
}

qsBrushWindow::~qsBrushWindow() = default;

// The widgets have to exist before the last two calls, which write into the curve editor, the
// palette layout and the fields. The buttons come before the fields because rebuildBrushButtons
// takes the current brush from the tool and updateFields shows whatever brush that was.
void qsBrushWindow::open()
{
    if (!built)
        build();
    qsWindow::open();
    rebuildBrushButtons();
    updateFields();
}

void qsBrushWindow::refresh()
{
    qsWindow::refresh();
    // A window never opened has no curve editor yet, and rebuildBrushButtons would write into it.
    if (!isOpen() || !built)
        return;
    rebuildBrushButtons();
    updateFields();
}

void qsBrushWindow::build()
{
    // Holds off onVariousChanges while the widgets are being made, so a change signalled by a
    // half-built section cannot reach a brush.
    updating = true;
    QGridLayout* grid = setupGridLayout(false);
    QWidget* section = buildSection();

    QScrollArea* palette = buildPalette();
    QWidget* newRow = buildButtonRow({ { "New", &qsBrushWindow::onNewButton } }, 60);
    QWidget* fileRow = buildButtonRow({ { "Load", &qsBrushWindow::onLoadButton },
                                          { "Import", &qsBrushWindow::onImportButton },
                                          { "Save", &qsBrushWindow::onSaveButton } },
        40);

    arrangeSections(grid, section, newRow, palette);
    sectionHeader->addWidget(fileRow);
    grid->addWidget(fileRow, 4, 0, Qt::AlignHCenter);
    // Row 3 takes the spare height, so the file buttons in row 4 keep their own height at the
    // bottom.
    grid->setRowStretch(3, 1);

    buildMenu();
    // Set only after everything is in place: refresh and updateFields take this flag as proof that
    // all widget pointers are valid.
    built = true;
    updating = false;
}

// Each entry pairs a caption with the member function its button calls. The file row, for example,
// puts Load, Import and Save in columns 1, 2 and 3, each 40 wide.
QWidget* qsBrushWindow::buildButtonRow(std::initializer_list<RowButton> buttons, int width)
{
    auto* row = new QWidget(this);
    auto* rowGrid = new QGridLayout(row);
    rowGrid->setContentsMargins(2, 2, 2, 2);
    int column = 1;
    for (const RowButton& entry : buttons) {
        // The id -1 is not used here: the row connects to the plain QPushButton::clicked and not
        // to the signal that carries the id.
        auto* button = new qsComIDButton(entry.caption, row, -1);
        button->setFixedWidth(width);
        rowGrid->addWidget(button, 0, column++);
        connect(button, &QPushButton::clicked, this, entry.clicked);
    }
    return row;
}

// The fields are bound to the address of a member such as radiusValue. Change handlers therefore
// read the members, and updateFields sets the members first and then tells the widgets to show
// them.
QWidget* qsBrushWindow::buildSection()
{
    auto* section = new QWidget(this);
    auto* rows = new qsRowsLayout(section, qsRowsLayout::AlignedColumns);
    // The editor starts without a curve; showCurveOrStamp gives it the current brush's curve or
    // stamp at the first rebuild.
    curveEditor = new qsCurveEditor("Current Brush", section, nullptr);
    nameField = new qsStringField(&nameValue, section);
    radiusCheck = new qsCheckField("Radius", &radiusFlag, section);
    radiusField = new qsNumberField(&radiusValue, section);
    // Radius and strength get only a lower bound here, while focus is held within 0 to 1.
    radiusField->setMinimum(0);
    radiusField->setStep(0.01);
    strengthCheck = new qsCheckField("Strength", &strengthFlag, section);
    strengthField = new qsNumberField(&strengthValue, section);
    strengthField->setMinimum(0);
    strengthField->setStep(0.01);
    focusCheck = new qsCheckField("Focus", &focusFlag, section);
    focusField = new qsNumberField(&focusValue, section);
    focusField->setMinimum(0);
    focusField->setMaximum(1);
    focusField->setStep(0.005);
    imageField = new qsFileField(section, &imagePathValue, qStringFromString(services.imageFileFilter()), QString());
    operationCombo = new qsComboBox(section, &operationValue);
    for (const char* operation : kBrushOperationNames)
        operationCombo->addItem(operation);
    radiusTypeCombo = new qsComboBox(section, &radiusTypeValue);
    // The order matters: the chosen value is compared with kScreenRadius to decide which of the
    // brush's two radii is read or written.
    radiusTypeCombo->addItems({ "World", "Screen" });

    // The array index is the row number, with the label or pressure check box on the left and its
    // editor on the right. A new setting needs only a new pair, as the loop takes its length from
    // the array.
    QWidget* const cells[][2] = {
        { new QLabel("Falloff", section), curveEditor },
        { new QLabel("Name", section), nameField },
        { radiusCheck, radiusField },
        { strengthCheck, strengthField },
        { focusCheck, focusField },
        { new QLabel("Image", section), imageField },
        { new QLabel("Operation", section), operationCombo },
        { new QLabel("Size To", section), radiusTypeCombo },
    };
    for (int row = 0; row < static_cast<int>(std::size(cells)); ++row) {
        rows->addToRow(cells[row][0], row);
        rows->addToRow(cells[row][1], row);
    }

    for (qsCheckField* check : { radiusCheck, strengthCheck, focusCheck })
        connect(check, &qsCheckField::boolStateChanged, this, &qsBrushWindow::onVariousChanges);
    connect(radiusField, &qsNumberField::valueWasChanged, this, &qsBrushWindow::onRadiusChanged);
    connect(strengthField, &qsNumberField::valueWasChanged, this, &qsBrushWindow::onStrengthChanged);
    connect(focusField, &qsNumberField::valueWasChanged, this, &qsBrushWindow::onFocusChanged);
    // QComboBox emits activated for a choice by the user only, so filling the combos from a brush
    // does not write back into it.
    connect(operationCombo, QOverload<int>::of(&QComboBox::activated), this, &qsBrushWindow::onVariousChanges);
    connect(radiusTypeCombo, QOverload<int>::of(&QComboBox::activated), this, &qsBrushWindow::onRadiusTypeChanged);
    connect(curveEditor, &qsCurveEditor::clicked, this, &qsBrushWindow::onCurveEdit);
    // The editor emits dragged for the press as well as for the moves, so curve edits arrive
    // through this connection.
    connect(curveEditor, &qsCurveEditor::dragged, this, &qsBrushWindow::onCurveEdit);
    connect(nameField, &qsStringField::vantoStringEdited, this, &qsBrushWindow::onNameEdit);
    connect(imageField, &qsFileField::fileChosen, this, &qsBrushWindow::onImageEdit);
    return section;
}

void qsBrushWindow::buildMenu()
{
    menu = new QMenu(this);
    menu->addAction(new qsMenuAction(kNewBrushEntry, "New Brush", menu));
    menu->addAction(new qsMenuAction(kDuplicateBrushEntry, "Duplicate Brush", menu));
    menu->addAction(new qsMenuAction(kRemoveBrushEntry, "Remove Brush", menu));
    // One slot serves the whole menu and tells the entries apart by their command id.
    connect(menu, &QMenu::triggered, this, &qsBrushWindow::onBrushMenuAction);
}

void qsBrushWindow::updateFields()
{
    if (!current || !built)
        return;
    updating = true;
    // The type is read first because it decides which radius the field shows.
    radiusTypeValue = current->radiusType();
    radiusValue = radiusTypeValue == kScreenRadius ? current->screenRadius(nullptr, nullptr)
                                                   : current->worldRadius(nullptr, nullptr);
    focusValue = current->focus();
    strengthValue = current->strength();
    operationValue = current->operation();
    strengthFlag = current->strengthFollowsPressure;
    focusFlag = current->focusFollowsPressure;
    radiusFlag = current->radiusFollowsPressure;
    nameValue = current->name;
    imagePathValue = current->imagePath();
    // All members are loaded before the first widget is touched. onVariousChanges stores the
    // operation and three flags together, so running it half way would mix two brushes' settings;
    // the updating flag keeps it out as well.
    radiusTypeCombo->updateFromValue();
    operationCombo->updateFromValue();
    for (qsNumberField* field : { radiusField, strengthField, focusField })
        field->updateText();
    for (qsCheckField* check : { radiusCheck, strengthCheck, focusCheck })
        check->updateFromValue();
    nameField->updateText();
    imageField->updateText();
    updating = false;
}

// Needs a current brush, since the pointer is used unchecked. The curve is passed by address, so
// dragging a handle changes the brush's own curve without a copy back.
void qsBrushWindow::showCurveOrStamp()
{
    if (current->hasImage())
        curveEditor->showImage(&current->previewImage());
    else
        curveEditor->setCurve(&current->curve);
}

void qsBrushWindow::redrawCurrentButton()
{
    // Null when no button shows the current brush, as before the first rebuild.
    if (currentButton)
        currentButton->updateDisplay();
}

void qsBrushWindow::mousePressEvent(QMouseEvent* event)
{
    // The menu is null until the window is built. The press does not change menuTarget, so
    // Duplicate and Remove still act on the palette button pressed last.
    if (event->button() == Qt::RightButton && menu)
        menu->popup(QCursor::pos());
    qsWindow::mousePressEvent(event);
}
