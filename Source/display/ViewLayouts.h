// The six view layouts with the current one, the single-pane toggle and the
// layouts' settings groups.
#pragma once

#include "core/Array.h"

class Camera;
class CameraSet;
class SceneApplicationManager;
class ViewportLayout;

class ViewLayouts {
public:
    // Layouts 0, 4, 5, 1, 2, 3 with their panes on the set's cameras; the
    // single layout (0) is current, alternate layout 1, last asked for 0.
    explicit ViewLayouts(const CameraSet& cameras);
    ~ViewLayouts();
    ViewLayouts(const ViewLayouts&) = delete;
    ViewLayouts& operator=(const ViewLayouts&) = delete;

    ViewportLayout* current() const { return currentLayout; }
    // The layout of that number; null for numbers outside 0 .. 5.
    ViewportLayout* layout(int number) const;
    const Array<ViewportLayout*>& layouts() const { return list; }
    int alternateNumber() const { return alternate; }
    int lastNumber() const { return last; }

    // 1 to 5 show that layout. 0 toggles the single pane: from a multi-pane
    // layout the single pane shows paneCamera (when given) and the layout
    // left becomes the one to return to; from the single pane the alternate
    // layout returns. Other numbers are refused (false, nothing changes).
    // The caller resizes the current layout afterwards.
    bool select(int number, Camera* paneCamera);

    // Each layout into the group of its command (91, 93, 94, 255, 256, 92 in
    // that order): per pane its camera's name and its four borders, then
    // whether it is the alternate and whether it is the current layout.
    void writeSettings(SceneApplicationManager& application) const;
    // Reads the groups back: cameras by name (unknown names change nothing),
    // borders, the alternate layout and the current layout, which is shown
    // with the cameras it was saved with. Unknown items are ignored.
    void readSettings(SceneApplicationManager& application, const CameraSet& cameras);

private:
    Array<ViewportLayout*> list;
    ViewportLayout* currentLayout = nullptr;
    int alternate = 1;
    int last = 0;
};
