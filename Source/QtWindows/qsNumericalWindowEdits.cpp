// Applying the values typed into the numeric entry window: each change
// replaces the previous one from the start of the manipulation.
#include "qsNumberField.h"
#include "qsNumericalWindow.h"

#include "scenecore/WindowServices.h"

// Turns values typed into the numeric fields into core calls that move, turn, scale or measure the
// selection. The handlers stop when the values are not valid, then call beginEdit, clear newEdit
// and pass their value on, so a run of entries shares the step begun by the first. Axes and pivot
// taken by a turn or scale also serve the rest of the run, until focusLeftInput sets newEdit
// again. With coordinates 0 the axes are unit X, Y and Z instead of the manipulator's.
void qsNumericalWindow::takeAxes()
{
    if (coordinates == 0) {
        axes[0] = Point3D(1, 0, 0);
        axes[1] = Point3D(0, 1, 0);
        axes[2] = Point3D(0, 0, 1);
        return;
    }
    const ManipulatorFrame frame = services.manipulatorFrame();
    for (int axis = 0; axis < 3; ++axis)
        axes[axis] = frame.axes[axis];
}

void qsNumericalWindow::beginEdit(bool takesFrame)
{
    if (!newEdit)
        return;
    services.beginNumericStep();
    if (takesFrame) {
        takeAxes();
        pivot = services.manipulatorFrame().origin;
    }
}

void qsNumericalWindow::positionValueChanged()
{
    if (!valid)
        return;
    beginEdit(false);
    const Point3D typed(values[kPositionX], values[kPositionX + 1], values[kPositionX + 2]);
    newEdit = false;
    services.moveSelectionTo(typed, coordinates != 0);
}

void qsNumericalWindow::rotationValueChanged()
{
    if (!valid)
        return;
    beginEdit(true);
    const float degrees[3] = { values[kRotationX], values[kRotationX + 1], values[kRotationX + 2] };
    newEdit = false;
    services.turnSelection(axes, degrees);
}

void qsNumericalWindow::applyScale(int axis)
{
    if (!valid)
        return;
    beginEdit(true);
    // Axis 3 means a uniform scale: its factor is values[kScaleX + 3], and there is no axes[3], so
    // a default Point3D is passed.
    const Point3D uniform;
    newEdit = false;
    services.scaleSelection(pivot, axis < 3 ? axes[axis] : uniform, values[kScaleX + axis]);
    // A scale changes the extents too, so the size fields are read back.
    showSizes();
}

void qsNumericalWindow::applySize(int axis)
{
    if (!valid)
        return;
    beginEdit(true);
    newEdit = false;
    services.scaleSelectionToSize(pivot, axes[axis], values[kSizeX + axis]);
}

void qsNumericalWindow::showSizes()
{
    for (int axis = 0; axis < 3; ++axis) {
        values[kSizeX + axis] = services.selectionExtentAlong(axes[axis]);
        fields[kSizeX + axis]->updateText();
    }
}

void qsNumericalWindow::applyMeasure(int index)
{
    if (!valid)
        return;
    beginEdit(false);
    newEdit = false;
    if (index == kDistance)
        services.setMeasuredDistance(values[kDistance]);
    else
        services.setMeasuredAngle(values[kAngle]);
}

void qsNumericalWindow::focusLeftInput()
{
    refresh();
    newEdit = true;
}
