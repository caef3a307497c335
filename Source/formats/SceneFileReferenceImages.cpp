// Gathering the views' reference images for the scene writers and giving
// them back to the views after a read.
#include "formats/SceneFileReferenceImages.h"

#include "core/Face.h"
#include "core/Vertex.h"
#include "display/Camera.h"
#include "display/CameraSet.h"
#include "display/SceneDisplayManager.h"
#include "scene/Material.h"
#include "scenecore/ManagerAccess.h"
#include "shapes/Shape.h"

#include <cmath>

void gatherReferenceImages(const ManagerTable& managers, const String& folder, Array<StoredReferenceImage>& out)
{
    for (const Camera* camera : displayManagerOf(managers).cameraSet().cameras()) {
        if (!camera->hasFourCornerImagePlane())
            continue;
        StoredReferenceImage& image = out.append(StoredReferenceImage());
        image.viewId = camera->viewId;
        image.path = camera->referenceMaterial()->textureFile().withoutPrefix(folder.c_str());
        const Face& face = *camera->imagePlane()->faces[0];
        for (int i = 0; i < 4; ++i) {
            const FaceCorner& corner = face.corners[i];
            image.corners[i] = Point3D(corner.vertex->x, corner.vertex->y, corner.vertex->z);
            image.uvs[2 * i] = corner.u;
            image.uvs[2 * i + 1] = corner.v;
        }
    }
}

bool keepReferenceImage(Array<StoredReferenceImage>& kept, const StoredReferenceImage& image)
{
    bool finite = true;
    for (const Point3D& corner : image.corners)
        finite = finite && std::isfinite(corner.x) && std::isfinite(corner.y) && std::isfinite(corner.z);
    for (float uv : image.uvs)
        finite = finite && std::isfinite(uv);
    if (!isViewId(image.viewId) || !finite)
        return false;
    for (StoredReferenceImage& earlier : kept)
        if (earlier.viewId == image.viewId) {
            earlier = image;
            return true;
        }
    kept.append(image);
    return true;
}

bool applyReferenceImages(const Array<StoredReferenceImage>& images, const String& folder, const ManagerTable& managers)
{
    bool allLoaded = true;
    for (const StoredReferenceImage& image : images) {
        const String found = findExistingFile(image.path, folder);
        allLoaded = !found.isEmpty()
            && displayManagerOf(managers).referenceImages().setReferenceImageForView(
                image.viewId, found, image.corners, image.uvs)
            && allLoaded;
    }
    return allLoaded;
}
