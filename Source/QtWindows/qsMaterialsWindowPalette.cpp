// The materials window's palette: the swatches, choosing the current
// material, and the operations of its buttons, menu and keys.
#include "qsMaterialsWindow.h"

#include "qsCurveEditor.h"
#include "qsFlexLayout.h"
#include "qsImageToolButton.h"
#include "qsMenuAction.h"
#include "scene/Material.h"
#include "scenecore/WindowServices.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

// Keeps the row of swatches in step with the scene's materials and runs the commands on the chosen
// one, which current points to. Commands that act on an existing material first ask liveCurrent,
// which compares the address with the default and the service's list and answers null when it is
// in neither. Commands that create, remove or re-rank materials end in refresh(); applying and
// selecting faces do not. Menu entries, buttons and the Delete key lead into the same methods.
Material* qsMaterialsWindow::liveCurrent() const
{
    if (current == defaultMaterial() || services.materials().contains(current))
        return current;
    return nullptr;
}

void qsMaterialsWindow::rebuildSwatches()
{
    const Array<Material*>& materials = services.materials();
    for (qsImageToolButton* button : swatches) {
        paletteLayout->removeWidget(button);
        button->hide();
        // Buttons are kept for reuse, so when the list shrinks the spare ones must drop pointers
        // to materials that may be gone.
        button->setMaterial(nullptr);
    }
    // Must come before the loop and the preview below, which need a current material that still
    // exists.
    if (!liveCurrent())
        current = defaultMaterial();
    currentButton = nullptr;
    // Swatch 0 is the default material and the list follows one place later: with 3 materials
    // there are 4 swatches, and swatch 3 shows materials[2].
    for (int i = 0; i <= materials.count; ++i) {
        Material* material = i == 0 ? defaultMaterial() : materials[i - 1];
        if (i < swatches.count) {
            swatches[i]->setMaterial(material);
        } else {
            auto* button = new qsImageToolButton(material, this);
            connect(button, &qsImageToolButton::buttonLeftClicked, this, &qsMaterialsWindow::materialButtonPressed);
            connect(button, &qsImageToolButton::buttonRightClicked, this, &qsMaterialsWindow::materialRightClicked);
            swatches.append(button);
        }
        if (material == current)
            currentButton = swatches[i];
    }
    // A second pass, because currentButton is known only after the first. Spare buttons beyond the
    // count stay hidden and out of the layout.
    for (int i = 0; i <= materials.count; ++i) {
        swatches[i]->setSelected(swatches[i] == currentButton);
        paletteLayout->addWidget(swatches[i]);
        swatches[i]->show();
    }
    preview->showImage(&current->swatch());
}

void qsMaterialsWindow::materialButtonPressed(qsImageToolButton* button)
{
    if (!button->material())
        return;
    current = button->material();
    currentButton = button;
    updateFields();
}

void qsMaterialsWindow::materialRightClicked(qsImageToolButton* button)
{
    // Selects first, so that the menu's commands act on the swatch under the pointer.
    materialButtonPressed(button);
    menu->popup(QCursor::pos());
}

void qsMaterialsWindow::onMaterialMenuAction(QAction* action)
{
    auto* entry = qobject_cast<qsMenuAction*>(action);
    if (!entry)
        return;
    switch (entry->commandId()) {
    case kApplyMaterialEntry:
        applyMaterialButtonPressed();
        break;
    case kNewMaterialEntry:
        newMaterial();
        break;
    case kDuplicateMaterialEntry:
        duplicateMaterial();
        break;
    case kRemoveMaterialEntry:
        removeMaterial();
        break;
    case kSetAsDefaultEntry:
        setDefaultMaterial();
        break;
    default:
        break;
    }
}

void qsMaterialsWindow::newMaterialButtonPressed()
{
    newMaterial();
}

void qsMaterialsWindow::newMaterial()
{
    current = services.newMaterial();
    refresh();
}

void qsMaterialsWindow::duplicateMaterial()
{
    if (Material* material = liveCurrent())
        current = services.duplicateMaterial(*material);
    refresh();
}

void qsMaterialsWindow::removeMaterial()
{
    if (Material* material = liveCurrent())
        services.removeMaterial(material);
    // The removed material must not stay current; rebuildSwatches turns null into the default
    // material.
    current = nullptr;
    refresh();
}

void qsMaterialsWindow::setDefaultMaterial()
{
    if (Material* material = liveCurrent())
        services.makeMaterialDefault(material);
    refresh();
}

void qsMaterialsWindow::applyMaterialButtonPressed()
{
    if (Material* material = liveCurrent())
        services.applyMaterial(material);
}

void qsMaterialsWindow::selectByMaterialButtonPressed()
{
    if (Material* material = liveCurrent())
        services.selectFacesUsing(material);
}

void qsMaterialsWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && menu)
        menu->popup(QCursor::pos());
    qsWindow::mousePressEvent(event);
}

void qsMaterialsWindow::keyPressEvent(QKeyEvent* event)
{
    // Holding the key down sends repeats; ignoring them lets one press remove one material at
    // most.
    if (event->key() == Qt::Key_Delete && !event->isAutoRepeat())
        removeMaterial();
}
