// The brush window's palette: choosing, adding, copying and removing the
// displacement tool's brushes, their preset files, and the edits that go
// into the current brush.
#include "qsBrushWindow.h"

#include "qsFlexLayout.h"
#include "qsImageToolButton.h"
#include "qsMenuAction.h"
#include "qtCoreCall.h"
#include "core/String.h"
#include "scenecore/WindowServices.h"
#include "tools/Brush.h"
#include "tools/DisplacementTool.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMenu>

DisplacementTool& qsBrushWindow::tool() const
{
    return services.displacementTool();
}

int qsBrushWindow::brushCount() const
{
    return tool().brushes().count;
}

// Buttons belong to positions, not to brushes. With 5 buttons and 3 brushes the last two buttons
// are deleted; with 3 buttons and 5 brushes the first three are given their brush again and two
// are created.
void qsBrushWindow::rebuildBrushButtons()
{
    current = tool().currentBrush();
    while (paletteButtons.count > brushCount()) {
        delete paletteButtons.last();
        paletteButtons.removeAt(paletteButtons.count - 1);
    }
    // takeAt hands over the layout item, which has to be deleted here; the button inside it
    // survives and is added again below, in list order.
    while (paletteLayout->count() > 0)
        delete paletteLayout->takeAt(0);
    // The old pointer may name a button deleted above, so it is cleared before the search.
    currentButton = nullptr;
    for (int i = 0; i < brushCount(); ++i) {
        Brush* brush = tool().brushes()[i];
        if (i < paletteButtons.count) {
            paletteButtons[i]->setBrush(brush);
        } else {
            auto* button = new qsImageToolButton(brush, this);
            button->setSelected(false);
            connect(button, &qsImageToolButton::buttonLeftClicked, this, &qsBrushWindow::onButtonPressed);
            connect(button, &qsImageToolButton::buttonRightClicked, this, &qsBrushWindow::onButtonRightClicked);
            // Here i equals the old count, so the new button lands at index i, where the
            // comparison below looks for it.
            paletteButtons.append(button);
        }
        if (brush == current)
            currentButton = paletteButtons[i];
    }
    showCurveOrStamp();
    for (qsImageToolButton* button : paletteButtons) {
        button->setSelected(button == currentButton);
        paletteLayout->addWidget(button);
    }
}

void qsBrushWindow::onButtonPressed(qsImageToolButton* button)
{
    // The brush is read from the button and given to the tool before the rebuild, which takes
    // current back from the tool and would otherwise return to the previous brush.
    current = button->brush();
    tool().setCurrentBrush(current);
    currentButton = button;
    menuTarget = button;
    updateFields();
    rebuildBrushButtons();
}

void qsBrushWindow::onButtonRightClicked(qsImageToolButton* button)
{
    // The press comes first so that menuTarget is this button by the time an entry is chosen.
    onButtonPressed(button);
    menu->popup(QCursor::pos());
}

void qsBrushWindow::onNewButton()
{
    newBrush();
}

void qsBrushWindow::newBrush()
{
    tool().setCurrentBrush(new Brush);
    rebuildBrushButtons();
    updateFields();
}

void qsBrushWindow::onBrushMenuAction(QAction* action)
{
    // An action of another class casts to null and is ignored. New needs no target, whereas the
    // other two entries need the button pressed last to exist still.
    auto* entry = qobject_cast<qsMenuAction*>(action);
    if (!entry)
        return;
    switch (entry->commandId()) {
    case kNewBrushEntry: newBrush(); break;
    case kDuplicateBrushEntry:
        if (menuTarget)
            duplicateBrush(menuTarget->brush());
        break;
    case kRemoveBrushEntry:
        if (menuTarget)
            removeBrush(menuTarget->brush());
        break;
    default: break;
    }
}

void qsBrushWindow::duplicateBrush(Brush* brush)
{
    // Only the address is compared, so a brush no longer in the list is turned away before it is
    // dereferenced.
    if (!tool().brushes().contains(brush))
        return;
    tool().addBrushCopy(*brush);
    rebuildBrushButtons();
}

void qsBrushWindow::removeBrush(Brush* brush)
{
    tool().removeBrush(brush);
    // The removed brush may have been the current one; the rebuild replaces that pointer before
    // updateFields reads through it.
    rebuildBrushButtons();
    updateFields();
}

void qsBrushWindow::onLoadButton()
{
    loadBrushPreset(true);
}

void qsBrushWindow::onImportButton()
{
    loadBrushPreset(false);
}

void qsBrushWindow::loadBrushPreset(bool replace)
{
    bool read = false;
    {
        // The inner braces end this scope object before the palette is rebuilt.
        CoreCallScope call;
        read = services.loadBrushPreset(replace);
    }
    // A read already refreshed this window through the tool manager.
    if (!read)
        rebuildBrushButtons();
}

void qsBrushWindow::onSaveButton()
{
    CoreCallScope call;
    services.saveBrushPreset();
}

void qsBrushWindow::onRadiusChanged()
{
    if (!current)
        return;
    // The number goes in as shown, without conversion: 0.5 in the field becomes a screen radius of
    // 0.5 or a world radius of 0.5, depending on the type.
    if (radiusTypeValue == kScreenRadius)
        current->setScreenRadius(radiusValue);
    else
        current->setWorldRadius(radiusValue);
}

void qsBrushWindow::onRadiusTypeChanged()
{
    if (current)
        current->setRadiusType(radiusTypeValue);
}

void qsBrushWindow::onStrengthChanged()
{
    if (current)
        current->setStrength(strengthValue);
}

void qsBrushWindow::onFocusChanged()
{
    if (current)
        current->setFocus(focusValue);
}

void qsBrushWindow::onVariousChanges()
{
    // While updateFields fills the widgets, their signals must not write back into the brush.
    if (updating || !current)
        return;
    current->setOperation(operationValue);
    current->radiusFollowsPressure = radiusFlag;
    current->strengthFollowsPressure = strengthFlag;
    current->focusFollowsPressure = focusFlag;
}

void qsBrushWindow::onNameEdit()
{
    if (!current)
        return;
    current->name = nameValue;
    redrawCurrentButton();
}

void qsBrushWindow::onCurveEdit(int, int)
{
    if (!current)
        return;
    // The editor has already moved the control point in the bound curve, so the position is not
    // needed. The rebuild comes before the redraw so that the button is drawn from the new shape.
    current->rebuildCurve();
    redrawCurrentButton();
}

void qsBrushWindow::onImageEdit()
{
    if (!current)
        return;
    // The stamp is changed before showCurveOrStamp, which asks the brush whether it has one.
    if (fileExists(imagePathValue))
        current->loadImage(imagePathValue);
    else
        current->clearImage();
    redrawCurrentButton();
    showCurveOrStamp();
}

void qsBrushWindow::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // The keypad flag is masked out, so keypad digits count as plain. Shift does not, so a capital
    // letter gets through only with Caps Lock.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // Empty or longer text becomes the null character, which fails all three ranges below.
    const QChar c = text.size() == 1 ? text[0] : QChar();
    const bool hotKeyText = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!current || !plain || !hotKeyText) {
        qsWindow::keyPressEvent(event);
        return;
    }
    // The key code is the same for 'a' and 'A', so Caps Lock makes no difference to the stored
    // key.
    const int code = event->key();
    bool takenFromAnother = false;
    // The key is cleared wherever it is found, the current brush included, and then set once. If
    // another brush held Q, it drops to 0 and all buttons are refreshed; otherwise redrawing one
    // is enough.
    for (Brush* brush : tool().brushes()) {
        if (brush->shortcutKey == code && brush != current)
            takenFromAnother = true;
        if (brush->shortcutKey == code)
            brush->shortcutKey = 0;
    }
    current->shortcutKey = code;
    if (takenFromAnother)
        rebuildBrushButtons();
    else
        redrawCurrentButton();
}
