// The scene manager that owns what the user looks through: the ten cameras
// and the six view layouts, one of them current, in a window of known size.
#pragma once

#include "core/Array.h"
#include "scenecore/SceneManager.h"

class CameraSet;
class ViewLayouts;
class Viewport;

class SceneDisplayManager : public SceneManager {
public:
    // The cameras and layouts; the single-pane layout is current.
    SceneDisplayManager();
    ~SceneDisplayManager() override;

    // Stores the size and lays out the panes of the current layout; the
    // scene counts as changed, so everything that depends on the pane
    // rectangles is brought up to date in the update pass.
    void resizeWindow(int width, int height);
    int windowWidth() const { return width; }
    int windowHeight() const { return height; }
    // The current pane of the current layout.
    Viewport* activeViewport() const;
    // Whether a pane of the current layout shows a UV camera.
    bool anyPaneShowsUV() const;
    const CameraSet& cameraSet() const { return *cameras; }
    const ViewLayouts& viewLayouts() const { return *layouts; }

    // One frame into the current GL context: the background, then every pane
    // with its camera, the overlay managers' 3-D and on-top passes in the
    // active pane, and their 2-D pass over the whole window, each in list order.
    void renderScene(const Array<SceneManager*>& overlayManagers);

private:
    CameraSet* cameras;
    ViewLayouts* layouts;
    int width = 0;
    int height = 0;
};
