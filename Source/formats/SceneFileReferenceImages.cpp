// Keeping the views' reference images a scene file read names.
#include "formats/SceneFileReferenceImages.h"

#include "scene/ViewIds.h"

#include <cmath>

bool keepReferenceImage(Array<StoredReferenceImage>& kept, const StoredReferenceImage& image)
{
    bool finite = true;
    for (const Point3D& corner : image.corners)
        finite = finite && std::isfinite(corner.x) && std::isfinite(corner.y) && std::isfinite(corner.z);
    for (float uv : image.uvs)
        finite = finite && std::isfinite(uv);
    // Both tests come before kept is touched, so a refused image leaves an earlier one of the same
    // view in place.
    if (!isViewId(image.viewId) || !finite)
        return false;
    for (StoredReferenceImage& earlier : kept)
        if (earlier.viewId == image.viewId) {
            // Overwriting in place keeps one record a view; the last sound one in the file wins.
            earlier = image;
            return true;
        }
    kept.append(image);
    return true;
}
