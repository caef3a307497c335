// Applying the values typed into the numeric entry window: each change
// replaces the previous one from the start of the manipulation.
#include "qsNumberField.h"
#include "qsNumericalWindow.h"

#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "tools/SceneToolManager.h"

void qsNumericalWindow::takeAxes()
{
    if (coordinates == 0) {
        axes[0] = Point3D(1, 0, 0);
        axes[1] = Point3D(0, 1, 0);
        axes[2] = Point3D(0, 0, 1);
        return;
    }
    const NumericEntry& numeric = toolManagerOf(managers).numericEntry();
    axes[0] = numeric.manipulatorXAxis();
    axes[1] = numeric.manipulatorYAxis();
    axes[2] = numeric.manipulatorZAxis();
}

void qsNumericalWindow::beginEdit(bool takesFrame)
{
    if (!newEdit)
        return;
    // Mirror partners and displacement follow every move, so the step
    // keeps them too, or Undo would leave them where the edit put them.
    SceneToolManager& tools = toolManagerOf(managers);
    tools.recordMoveUndoAndUpdate(true);
    if (takesFrame) {
        takeAxes();
        pivot = tools.numericEntry().manipulatorOrigin();
    }
}

void qsNumericalWindow::positionValueChanged()
{
    if (!valid)
        return;
    beginEdit(false);
    const Point3D typed(values[kPositionX], values[kPositionX + 1], values[kPositionX + 2]);
    toolManagerOf(managers).numericEntry().setNumericPosition(typed, coordinates != 0);
    newEdit = false;
    applicationManagerOf(managers).updateManagers();
}

void qsNumericalWindow::rotationValueChanged()
{
    if (!valid)
        return;
    beginEdit(true);
    SceneToolManager& tools = toolManagerOf(managers);
    // Each turn starts from the start positions again, so only the last
    // axis with a value shows; with none, the turn of 0 takes back what an
    // earlier value of this manipulation turned.
    bool turned = false;
    for (int axis = 0; axis < 3; ++axis) {
        if (values[kRotationX + axis] != 0) {
            tools.numericEntry().setNumericRotation(axes[axis], values[kRotationX + axis]);
            turned = true;
        }
    }
    if (!turned)
        tools.numericEntry().setNumericRotation(axes[0], 0);
    newEdit = false;
    applicationManagerOf(managers).updateManagers();
}

void qsNumericalWindow::applyScale(int axis)
{
    if (!valid)
        return;
    beginEdit(true);
    const Point3D uniform;
    toolManagerOf(managers).numericEntry().setNumericScale(
        pivot, axis < 3 ? axes[axis] : uniform, values[kScaleX + axis]);
    showSizes();
    newEdit = false;
    applicationManagerOf(managers).updateManagers();
}

void qsNumericalWindow::applySize(int axis)
{
    if (!valid)
        return;
    beginEdit(true);
    toolManagerOf(managers).numericEntry().scaleSelectionToSize(pivot, axes[axis], values[kSizeX + axis]);
    newEdit = false;
    applicationManagerOf(managers).updateManagers();
}

void qsNumericalWindow::showSizes()
{
    const NumericEntry& numeric = toolManagerOf(managers).numericEntry();
    for (int axis = 0; axis < 3; ++axis) {
        values[kSizeX + axis] = numeric.selectionExtentAlong(axes[axis]);
        fields[kSizeX + axis]->updateText();
    }
}

void qsNumericalWindow::applyMeasure(int index)
{
    if (!valid)
        return;
    beginEdit(false);
    SceneToolManager& tools = toolManagerOf(managers);
    if (index == kDistance)
        tools.numericEntry().setNumericDistance(values[kDistance]);
    else
        tools.numericEntry().setNumericAngle(values[kAngle]);
    newEdit = false;
    applicationManagerOf(managers).redrawNow();
}

void qsNumericalWindow::focusLeftInput()
{
    refresh();
    newEdit = true;
}
