// The views' reference images: the commands that set, select and delete
// them, and what the scene readers and clearing the scene ask of them. A
// plane a view gives up goes to the command manager, which recycles it once
// no undo record reaches it, and the manipulation lets go of it.
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"
#include "core/String.h"

class Camera;
class SceneDisplayManager;
class Shape;
struct ReferenceImage;

class ReferenceImages {
public:
    // The cameras, the active pane and the managers are the display manager's.
    explicit ReferenceImages(SceneDisplayManager& owner)
        : display(owner)
    {
    }
    ReferenceImages(const ReferenceImages&) = delete;
    ReferenceImages& operator=(const ReferenceImages&) = delete;

    // Command::SetViewportImage: in a fixed orthographic pane that is not a
    // UV pane, the picture chosen in the open dialog, square to the view;
    // any other pane only tells the user.
    void setViewportImage();
    // Command::SelectViewportImage: the selection is cleared and the
    // manipulation takes the active pane's image plane, its frame centred
    // on it; nothing without one.
    void selectViewportImage();
    // Command::DeleteViewportImage: the active pane's image goes.
    void deleteViewportImage();
    // For the scene readers: every camera of the view id takes the
    // picture on the given corners and texture coordinates (each null or
    // four, in the face's corner order); the perspective view always builds
    // its plane from the camera. False, nothing changed, for a number that
    // is no view id (isViewId) or a picture that cannot be read.
    bool setReferenceImageForView(int viewId, const String& path, const Point3D* corners, const float* uvs);
    // Every camera gives up its image (clearing the scene).
    void clearReferenceImages();
    // Every camera trades its image with its entry of held (in camera list
    // order; held grows to one entry a camera).
    void swapReferenceImages(Array<ReferenceImage>& held);

private:
    Camera* activeCamera() const;
    // Hands the planes to the command manager and reloads the manipulation.
    void retireImagePlanes(const Array<Shape*>& planes);

    SceneDisplayManager& display;
};
