// The tool window that shows how large the scene and the current selection
// are, in three collapsible sections: the scene, the selection, and the
// selection's faces by side count. It only reads the scene.
#pragma once

#include "qsWindow.h"

#include "core/Array.h"
#include "scenecore/SceneStatistics.h"

class WindowServices;
class qsTextField;

class qsSceneInfoWindow : public qsWindow {
    Q_OBJECT

public:
    // The rows are built at the first opening.
    qsSceneInfoWindow(QMainWindow* mainWindow, const String& name, WindowServices& services);

    void open() override;
    // Counts afresh; does nothing before the first opening.
    void refresh() override;
    QSize sizeHint() const override { return compactToolWindowSize(); }

    // The text of the field that shows the number; empty before the first
    // opening.
    QString shownValue(int SceneStatistics::*value) const;

private:
    void buildRows();

    WindowServices& services;
    // One per row of the table in the .cpp, in its order.
    Array<qsTextField*> fields;
};
