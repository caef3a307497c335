// The tool window for typing exact transforms of the manipulated selection:
// position, rotation, per-axis and uniform scale, size along each axis, and
// the distance and angle between selected elements.
#pragma once

#include "qsWindow.h"

#include "core/Array.h"
#include "core/Point3D.h"

class WindowServices;
class qsNumberField;

class qsNumericalWindow : public qsWindow {
    Q_OBJECT

public:
    // The rows are built at the first opening.
    qsNumericalWindow(QMainWindow* mainWindow, const String& name, WindowServices& services);

    void open() override;
    // Shows the manipulation at rest: the frame's origin (an offset of 0 in
    // manipulator coordinates), no rotation, scales 1, the extents along
    // the axes and the measured distance and angle. Does nothing to the
    // fields before the first opening.
    void refresh() override;
    QSize sizeHint() const override { return paletteWindowSize(); }

private slots:
    void positionValueChanged();
    void rotationValueChanged();
    void xScaleValueChanged() { applyScale(0); }
    void yScaleValueChanged() { applyScale(1); }
    void zScaleValueChanged() { applyScale(2); }
    void allScaleValueChanged() { applyScale(3); }
    void sizeValueXChanged() { applySize(0); }
    void sizeValueYChanged() { applySize(1); }
    void sizeValueZChanged() { applySize(2); }
    void distanceValueChanged() { applyMeasure(kDistance); }
    void angleValueChanged() { applyMeasure(kAngle); }
    // Shows the new state; the next change begins a new manipulation.
    void focusLeftInput();

private:
    void build();
    // The first change of a manipulation records the one before as an undo
    // step; a turn, scale or size also takes the axes (and the pivot)
    // it works along for the rest of the manipulation.
    void beginEdit(bool takesFrame);
    // Axis 0, 1, 2, or 3 for all of them at once.
    void applyScale(int axis);
    void applySize(int axis);
    // The distance or the angle, by its field's index.
    void applyMeasure(int index);
    // The world axes in world coordinates, the manipulator's otherwise.
    void takeAxes();
    // The extents along the axes into the size fields.
    void showSizes();

    static constexpr int kFieldCount = 15;
    // The first value of each group of fields.
    enum FieldIndex : int { kPositionX = 0, kRotationX = 3, kScaleX = 6, kSizeX = 10, kDistance = 13, kAngle = 14 };

    WindowServices& services;
    // False while a refresh writes the values, so that it does not feed
    // back into the slots.
    bool valid = true;
    bool newEdit = true;
    Point3D pivot;
    Point3D axes[3] = { Point3D(1, 0, 0), Point3D(0, 1, 0), Point3D(0, 0, 1) };
    // One per row of the field table in the .cpp, in its order; each field
    // is bound to the value of the same index.
    Array<qsNumberField*> fields;
    float values[kFieldCount] = {};
    // The coordinates combo's choice: 0 world, 1 manipulator.
    int coordinates = 0;
};
