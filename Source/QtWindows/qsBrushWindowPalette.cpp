// The brush window's palette: choosing, adding, copying and removing
// brushes, and the edits that go into the current brush.
#include "qsBrushWindow.h"

#include "qsFlexLayout.h"
#include "qsImageToolButton.h"
#include "qsMenuAction.h"
#include "core/String.h"
#include "tools/Brush.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMenu>

int qsBrushWindow::indexOf(const Brush* brush) const
{
    for (int i = 0; i < brushCount(); ++i)
        if (brushes[i].get() == brush)
            return i;
    return -1;
}

void qsBrushWindow::rebuildBrushButtons()
{
    if (brushes.empty())
        brushes.push_back(std::make_unique<Brush>());
    if (indexOf(current) < 0)
        current = brushes.front().get();
    while (paletteButtons.count > brushCount()) {
        delete paletteButtons.last();
        paletteButtons.removeAt(paletteButtons.count - 1);
    }
    while (paletteLayout->count() > 0)
        delete paletteLayout->takeAt(0);
    currentButton = nullptr;
    for (int i = 0; i < brushCount(); ++i) {
        Brush* brush = brushes[i].get();
        if (i < paletteButtons.count) {
            paletteButtons[i]->setBrush(brush);
        } else {
            auto* button = new qsImageToolButton(brush, this);
            button->setSelected(false);
            connect(button, &qsImageToolButton::buttonLeftClicked, this, &qsBrushWindow::onButtonPressed);
            connect(button, &qsImageToolButton::buttonRightClicked, this, &qsBrushWindow::onButtonRightClicked);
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
    current = button->brush();
    currentButton = button;
    menuTarget = button;
    updateFields();
    rebuildBrushButtons();
}

void qsBrushWindow::onButtonRightClicked(qsImageToolButton* button)
{
    onButtonPressed(button);
    menu->popup(QCursor::pos());
}

void qsBrushWindow::onNewButton()
{
    newBrush();
}

void qsBrushWindow::newBrush()
{
    brushes.push_back(std::make_unique<Brush>());
    current = brushes.back().get();
    rebuildBrushButtons();
    updateFields();
}

void qsBrushWindow::onBrushMenuAction(QAction* action)
{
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
    if (indexOf(brush) < 0)
        return;
    brushes.push_back(std::make_unique<Brush>());
    brushes.back()->copyFrom(*brush);
    rebuildBrushButtons();
}

void qsBrushWindow::removeBrush(Brush* brush)
{
    const int index = indexOf(brush);
    if (index < 0)
        return;
    brushes.erase(brushes.begin() + index);
    if (brush == current)
        current = nullptr;
    rebuildBrushButtons();
    updateFields();
}

void qsBrushWindow::onRadiusChanged()
{
    if (!current)
        return;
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
    current->rebuildCurve();
    redrawCurrentButton();
}

void qsBrushWindow::onImageEdit()
{
    if (!current)
        return;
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
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const QChar c = text.size() == 1 ? text[0] : QChar();
    const bool hotKeyText = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!current || !plain || !hotKeyText) {
        qsWindow::keyPressEvent(event);
        return;
    }
    const int code = event->key();
    bool takenFromAnother = false;
    for (const std::unique_ptr<Brush>& brush : brushes) {
        if (brush->shortcutKey == code && brush.get() != current)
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
