// The tool window for typing exact transforms of the manipulated selection:
// position, rotation, per-axis and uniform scale, size along each axis, and
// the distance and angle between selected elements.
#pragma once

#include "qsWindow.h"

#include "core/Array.h"

class ManagerTable;
class qsNumberField;

class qsNumericalWindow : public qsWindow {
    Q_OBJECT

public:
    // The rows are built at the first opening.
    qsNumericalWindow(QMainWindow* mainWindow, const String& name, const ManagerTable& managers);

    void open() override;
    // Shows every value at rest: no offset, rotation or measure, scales 1.
    // Does nothing to the fields before the first opening.
    void refresh() override;
    QSize sizeHint() const override { return paletteWindowSize(); }

private:
    void build();

    static constexpr int kFieldCount = 15;

    // One per row of the field table in the .cpp, in its order; each field
    // is bound to the value of the same index.
    Array<qsNumberField*> fields;
    float values[kFieldCount] = {};
    // The coordinates combo's choice: 0 world, 1 manipulator.
    int coordinates = 0;
};
