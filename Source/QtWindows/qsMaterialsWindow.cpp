// Building the materials window and showing and storing the current
// material's values.
#include "qsMaterialsWindow.h"

#include "qsColorButton.h"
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
#include "scene/Material.h"
#include "scenecore/WindowServices.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>

#include <iterator>

namespace {

// Edits the current material through member values that the input fields are bound to.
// updateFields() copies the material into those values and then has the widgets redraw. An edit
// runs the other way: a field's signal leads to simpleValueChanged() or textureFileChanged(),
// which changes the material through the window services and then shows it again. The widgets are
// made once, by build() at the first opening. The colour labels, the colour buttons and the rows
// of the colour array share one order, so a change to one needs the same change in the others.
const char* const kColourRowLabels[] = { "Diffuse", "Ambient", "Specular", "Emissive" };
constexpr int kMaxShininess = 127;

} // namespace

qsMaterialsWindow::qsMaterialsWindow(QMainWindow* mainWindow, const String& name, WindowServices& services)
    : qsPaletteWindow(mainWindow, name, services.settings())
    , services(services)
{
}

void qsMaterialsWindow::open()
{
    if (!built)
        build();
    qsWindow::open();
    rebuildSwatches();
}

void qsMaterialsWindow::refresh()
{
    qsWindow::refresh();
    if (!built)
        return;
    rebuildSwatches();
    updateFields();
}

void qsMaterialsWindow::build()
{
    QGridLayout* grid = setupGridLayout(false);
    QWidget* section = buildSection();
    buildMenu();

    QScrollArea* palette = buildPalette();
    // The palette and the fields are filled before the rest is built.
    built = true;
    // refresh() returns early while the built flag is false, so the flag has to be set first. The
    // section and the palette must exist too, because updateFields() uses their widgets without
    // checking them.
    refresh();
    arrangeSections(grid, section, buildButtonRow(), palette);
}

QWidget* qsMaterialsWindow::buildSection()
{
    auto* section = new QWidget(this);
    auto* rows = new qsRowsLayout(section, qsRowsLayout::AlignedColumns);
    preview = new qsCurveEditor("Current Material", section, nullptr);
    nameField = new qsStringField(&nameValue, section);
    // Each button is given one row of the colour array, so updateFields() and simpleValueChanged()
    // exchange colours with it through that row.
    for (int i = 0; i < 4; ++i)
        colourButtons[i] = new qsColorButton(colours[i], section);
    shininessField = new qsNumberField(&shininessValue, section);
    shininessField->setMinimum(0);
    shininessField->setMaximum(kMaxShininess);
    shininessField->setStep(1);
    textureField = new qsFileField(
        section, &texturePath, qStringFromString(services.imageFileFilter()), QString());

    // An empty label takes the label column, so that the preview lines up with the fields below
    // it.
    rows->addToRow(new QLabel(section), 0);
    rows->addToRow(preview, 0);
    rows->addToRow(new QLabel("Name", section), 1);
    rows->addToRow(nameField, 1);
    for (int i = 0; i < 4; ++i) {
        // The four colours take rows 2 to 5, which is why the shininess follows at row 6; another
        // colour would move the rows after it.
        rows->addToRow(new QLabel(kColourRowLabels[i], section), 2 + i);
        rows->addToRow(colourButtons[i], 2 + i);
    }
    rows->addToRow(new QLabel("Shininess", section), 6);
    rows->addToRow(shininessField, 6);
    rows->addToRow(new QLabel("Texture", section), 7);
    rows->addToRow(textureField, 7);

    for (qsColorButton* button : colourButtons)
        connect(button, &qsColorButton::colorChosen, this, &qsMaterialsWindow::simpleValueChanged);
    connect(shininessField, &qsNumberField::valueWasChanged, this, &qsMaterialsWindow::simpleValueChanged);
    // Leaving the field ends the run of changes that counts as one undo step. Its text is
    // rewritten here because updateFields() leaves it alone while the value is being edited.
    connect(shininessField, &qsNumberField::focusLeft, this, [this] {
        shininessEditing = false;
        shininessField->updateText();
    });
    connect(nameField, &qsStringField::vantoStringEdited, this, &qsMaterialsWindow::simpleValueChanged);
    connect(textureField, &qsFileField::fileChosen, this, &qsMaterialsWindow::textureFileChanged);
    return section;
}

QWidget* qsMaterialsWindow::buildButtonRow()
{
    auto* row = new QWidget(this);
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(2, 2, 2, 2);
    const struct {
        const char* text;
        void (qsMaterialsWindow::*slot)();
    } buttons[] = {
        { "New", &qsMaterialsWindow::newMaterialButtonPressed },
        { "Apply", &qsMaterialsWindow::applyMaterialButtonPressed },
        { "Select By", &qsMaterialsWindow::selectByMaterialButtonPressed },
    };
    // The buttons start in grid column 1, so the table index is one less than the column.
    for (int column = 1; column <= static_cast<int>(std::size(buttons)); ++column) {
        auto* button = new qsComIDButton(buttons[column - 1].text, row, -1);
        button->setFixedWidth(60);
        grid->addWidget(button, 0, column);
        connect(button, &QPushButton::clicked, this, buttons[column - 1].slot);
    }
    return row;
}

void qsMaterialsWindow::buildMenu()
{
    menu = new QMenu(this);
    // Each entry carries its id, since one handler receives the triggered action of the whole
    // menu. The menu is the parent of the actions and deletes them.
    menu->addAction(new qsMenuAction(kApplyMaterialEntry, "Apply Material", menu));
    menu->addAction(new qsMenuAction(kNewMaterialEntry, "New Material", menu));
    menu->addAction(new qsMenuAction(kDuplicateMaterialEntry, "Duplicate Material", menu));
    menu->addAction(new qsMenuAction(kRemoveMaterialEntry, "Remove Material", menu));
    menu->addAction(new qsMenuAction(kSetAsDefaultEntry, "Set As Default", menu));
    connect(menu, &QMenu::triggered, this, &qsMaterialsWindow::onMaterialMenuAction);
}

void qsMaterialsWindow::updateFields()
{
    // Without a current material the fields keep what they last showed.
    if (!current || !built)
        return;
    current->getDiffuse(colours[0]);
    current->getAmbient(colours[1]);
    current->getSpecular(colours[2]);
    current->getEmission(colours[3]);
    // The fourth element is filled from the material's own alpha. simpleValueChanged() does not
    // write it back but passes the material's alpha through again.
    colours[0][3] = current->diffuse[3];
    colours[1][3] = current->ambient[3];
    colours[2][3] = current->specular[3];
    colours[3][3] = current->emission[3];
    // The field works in whole numbers, so a shininess of 12.7 is shown as 12.
    shininessValue = static_cast<int>(current->shininess);
    nameValue = current->name;
    texturePath = current->textureFile();
    // The redraws come after all values are copied, because the widgets show what the bound values
    // hold.
    for (qsColorButton* button : colourButtons)
        button->updateColor();
    for (qsImageToolButton* button : swatches) {
        button->updateDisplay();
        button->setSelected(button == currentButton);
    }
    // Rewriting the text during an edit would replace what the user is still typing.
    if (!shininessEditing)
        shininessField->updateText();
    textureField->updateText();
    nameField->updateText();
    if (currentButton)
        preview->showImage(&current->swatch());
}

void qsMaterialsWindow::simpleValueChanged()
{
    // sender() names the emitting object only while a signal is being delivered; after a direct
    // call it is null and the change does not count as a shininess edit.
    const bool fromShininess = sender() == shininessField;
    // Has to be read before the next line overwrites the flag. Typing "1" and then "12" gives
    // false for the first change and true for the second, which joins the same undo step. An edit
    // of another field in between clears the flag, and the next shininess change starts a new
    // step.
    const bool continuesTyping = fromShininess && shininessEditing;
    shininessEditing = fromShininess;
    if (Material* material = liveCurrent()) {
        // The change is passed as a function, so the services decide when the material is written.
        // It captures local variables by reference and must not be kept beyond this call. All
        // values are written whichever field changed; the others still hold what updateFields()
        // loaded.
        services.changeMaterialValues(
            *material,
            [&] {
                material->setDiffuse(colours[0][0], colours[0][1], colours[0][2], material->diffuse[3]);
                material->setAmbient(colours[1][0], colours[1][1], colours[1][2], material->ambient[3]);
                material->setSpecular(colours[2][0], colours[2][1], colours[2][2], material->specular[3]);
                material->setEmission(colours[3][0], colours[3][1], colours[3][2], material->emission[3]);
                material->setShininess(static_cast<float>(shininessValue));
                // The name is taken from the field's text, not from the bound name value.
                material->name = stringFromQString(nameField->text());
            },
            continuesTyping);
    }
    updateFields();
}

void qsMaterialsWindow::textureFileChanged()
{
    // Asks for the live material because an undo may have removed it; nothing is changed then.
    Material* material = liveCurrent();
    if (!material)
        return;
    services.changeMaterialTexture(*material, texturePath);
    // Reads the path back from the material, so the field shows what the material holds after the
    // change and not just what was entered.
    updateFields();
}
