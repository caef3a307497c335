// The views' reference images: the commands that set, select and delete
// them, and what the scene readers and clearing the scene ask of them.
#include "core/StringArray.h"
#include "display/Camera.h"
#include "display/CameraSet.h"
#include "display/SceneDisplayManager.h"
#include "display/Viewport.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"
#include "tools/SceneToolManager.h"

// Gives cameras their reference images, takes them away and keeps the selection in step with image
// planes that leave. The three commands work on the active viewport's camera, while the remaining
// calls go through the whole camera set. Setting and clearing collect the planes the cameras give
// up in a local array and pass it to retireImagePlanes() before asking for a redraw. Swapping
// retires nothing, since the images change places with those in the caller's array.
void SceneDisplayManager::setViewportImage()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    Camera* camera = activeViewport() ? activeViewport()->camera : nullptr;
    if (!camera || !camera->isFixedOrthographic() || camera->isUvCamera()) {
        application.showMessage(String("You can only set viewport images for non-UV, fixed ortho cameras"), 0);
        return;
    }
    StringArray types;
    SceneApplicationManager::imageOpenFormats(types);
    const String path = application.openFileDialog(String("Choose Reference Image"), types, String());
    if (path.isEmpty())
        return;
    Array<Shape*> replaced;
    // The null corners and UVs mean that the command supplies no placement of its own. A failed
    // load is reported but does not return early, so any plane already put into the array is still
    // retired.
    if (!camera->setReferenceImage(path, nullptr, nullptr, replaced)) {
        String message("The image could not be loaded: ");
        message.append(path);
        application.showMessage(message, 0);
    }
    retireImagePlanes(replaced);
    requestRedraw();
}

void SceneDisplayManager::selectViewportImage()
{
    Camera* camera = activeViewport() ? activeViewport()->camera : nullptr;
    Shape* plane = camera ? camera->imagePlane() : nullptr;
    if (!plane)
        return;
    selectionManagerOf(*managerTable()).clearSelection();
    Array<Shape*> planeShape;
    planeShape.append(plane);
    toolManagerOf(*managerTable()).setVertexSelection(plane->vertices, planeShape, true);
    requestRedraw();
}

void SceneDisplayManager::deleteViewportImage()
{
    Camera* camera = activeViewport() ? activeViewport()->camera : nullptr;
    if (!camera || !camera->imagePlane())
        return;
    Array<Shape*> released;
    camera->clearReferenceImage(released);
    retireImagePlanes(released);
    requestRedraw();
}

bool SceneDisplayManager::setReferenceImageForView(
    int viewId, const String& path, const Point3D* corners, const float* uvs)
{
    if (!isViewId(viewId))
        return false;
    // The perspective view drops the caller's corners and UVs, even when both are given.
    const bool pinned = viewId == kPerspectiveView;
    Array<Shape*> replaced;
    bool loaded = false;
    // Several cameras may share a view id. The call stands to the left of the ||, so it runs for
    // each matching camera even after one has loaded, and one success is enough for true.
    for (Camera* camera : cameras->cameras())
        if (camera->viewId == viewId)
            loaded = camera->setReferenceImage(path, pinned ? nullptr : corners, pinned ? nullptr : uvs, replaced)
                || loaded;
    retireImagePlanes(replaced);
    requestRedraw();
    return loaded;
}

void SceneDisplayManager::clearReferenceImages()
{
    Array<Shape*> released;
    for (Camera* camera : cameras->cameras())
        camera->clearReferenceImage(released);
    retireImagePlanes(released);
    requestRedraw();
}

void SceneDisplayManager::swapReferenceImages(Array<ReferenceImage>& held)
{
    const Array<Camera*>& list = cameras->cameras();
    // Images and cameras are paired by position, so the camera list must keep its order between
    // two swaps with the same array. A short array is padded with empty images: with 6 cameras and
    // 4 held images, two are appended.
    while (held.count < list.count)
        held.append(ReferenceImage());
    for (int i = 0; i < list.count; ++i)
        list[i]->swapReferenceImage(held[i]);
    // The manipulation may hold a plane that left its view.
    selectionManagerOf(*managerTable()).selectionChanged(false);
    requestRedraw();
}

void SceneDisplayManager::retireImagePlanes(const Array<Shape*>& planes)
{
    if (planes.isEmpty())
        return;
    // The planes go to the command manager instead of being deleted here, and the selection is
    // told only after they have been handed over.
    commandManagerOf(*managerTable()).retireShapes(planes);
    // The manipulation may hold a plane's vertices.
    selectionManagerOf(*managerTable()).selectionChanged(false);
}
