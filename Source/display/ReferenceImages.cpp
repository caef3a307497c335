/*
 * Puts pictures on camera views, selects their planes and takes them away again, working either on
 * the active pane's camera or on cameras found in the camera set. When a picture is set or
 * cleared, the camera lists the planes it gives up in a local array, and retireImagePlanes passes
 * that array to the command manager before it refreshes the selection. The swap retires nothing,
 * because the images move between the cameras and the caller's array.
 */
#include "display/ReferenceImages.h"

#include "core/StringArray.h"
#include "display/Camera.h"
#include "display/CameraSet.h"
#include "display/SceneDisplayManager.h"
#include "display/Viewport.h"
#include "scene/ImageFileTypes.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"
#include "tools/SceneToolManager.h"

Camera* ReferenceImages::activeCamera() const
{
    const Viewport* pane = display.activeViewport();
    return pane ? pane->camera : nullptr;
}

void ReferenceImages::setViewportImage()
{
    SceneApplicationManager& application = applicationManagerOf(*display.managerTable());
    Camera* camera = activeCamera();
    if (!camera || !camera->isFixedOrthographic() || camera->isUvCamera()) {
        application.showMessage(String("You can only set viewport images for non-UV, fixed ortho cameras"), 0);
        return;
    }
    StringArray types;
    imageOpenTypes(types);
    const String path = application.fileDialogs().openDialog(String("Choose Reference Image"), types, String());
    if (path.isEmpty())
        return;
    Array<Shape*> replaced;
    if (!camera->setReferenceImage(path, nullptr, nullptr, replaced)) {
        String message("The image could not be loaded: ");
        message.append(path);
        application.showMessage(message, 0);
    }
    // This runs after a failed load too. If the camera gave up no plane, the list is empty and the
    // call returns at once.
    retireImagePlanes(replaced);
    display.requestRedraw();
}

void ReferenceImages::selectViewportImage()
{
    Camera* camera = activeCamera();
    Shape* plane = camera ? camera->imagePlane() : nullptr;
    if (!plane)
        return;
    // The checks above come first, so a pane without an image keeps the current selection. The old
    // selection is cleared before the plane's vertices take its place.
    selectionManagerOf(*display.managerTable()).clearSelection();
    Array<Shape*> planeShape;
    planeShape.append(plane);
    toolManagerOf(*display.managerTable()).setVertexSelection(plane->vertices, planeShape, true);
    display.requestRedraw();
}

void ReferenceImages::deleteViewportImage()
{
    Camera* camera = activeCamera();
    if (!camera || !camera->imagePlane())
        return;
    Array<Shape*> released;
    camera->clearReferenceImage(released);
    retireImagePlanes(released);
    display.requestRedraw();
}

bool ReferenceImages::setReferenceImageForView(int viewId, const String& path, const Point3D* corners, const float* uvs)
{
    if (!isViewId(viewId))
        return false;
    const bool pinned = viewId == kPerspectiveView;
    Array<Shape*> replaced;
    bool loaded = false;
    // The camera call stands left of || so that it runs for each matching camera. With the
    // operands reversed, the first success would stop later cameras from getting the picture. One
    // success is enough to return true.
    for (Camera* camera : display.cameraSet().cameras())
        if (camera->viewId == viewId)
            loaded = camera->setReferenceImage(path, pinned ? nullptr : corners, pinned ? nullptr : uvs, replaced)
                || loaded;
    retireImagePlanes(replaced);
    display.requestRedraw();
    return loaded;
}

void ReferenceImages::clearReferenceImages()
{
    Array<Shape*> released;
    for (Camera* camera : display.cameraSet().cameras())
        camera->clearReferenceImage(released);
    retireImagePlanes(released);
    display.requestRedraw();
}

void ReferenceImages::swapReferenceImages(Array<ReferenceImage>& held)
{
    const Array<Camera*>& list = display.cameraSet().cameras();
    // Entry i belongs to camera i, so held stays valid only while the camera list keeps its order.
    // With 10 cameras and 3 entries, 7 default ones are appended first; entries beyond the camera
    // count are not touched.
    while (held.count < list.count)
        held.append(ReferenceImage());
    for (int i = 0; i < list.count; ++i)
        list[i]->swapReferenceImage(held[i]);
    // The manipulation may hold a plane that left its view.
    selectionManagerOf(*display.managerTable()).selectionChanged(false);
    display.requestRedraw();
}

void ReferenceImages::retireImagePlanes(const Array<Shape*>& planes)
{
    // An empty list is normal, for example when clearing views that had no image, and it leaves
    // the selection managers alone.
    if (planes.isEmpty())
        return;
    commandManagerOf(*display.managerTable()).retireShapes(planes);
    // The manipulation may hold a plane's vertices.
    selectionManagerOf(*display.managerTable()).selectionChanged(false);
}
