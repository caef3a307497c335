// A camera's reference image: the picture as a texture on a one-face plane.
#include "core/Face.h"
#include "core/ObjectPool.h"
#include "core/Vertex.h"
#include "display/Camera.h"
#include "scene/Material.h"
#include "shapes/Shape.h"

#include <algorithm>

namespace {

constexpr float kPlaneHeight = 10;

// The face lists the corners counter-clockwise as the eye sees them (lower
// right, upper right, upper left, lower left), so it faces the eye, and the
// picture stands upright across it.
const float kUprightUvs[8] = { 1, 0, 1, 1, 0, 1, 0, 0 };

// Works from the camera's up and line of sight alone, so the plane is centred on the world origin
// wherever the target is. The up vector is used at its own length, so the plane is 10 high only
// for a unit up.
void cornersFacingEye(const Camera& camera, float aspect, Point3D corners[4])
{
    const Point3D up = camera.up.scaled(kPlaneHeight);
    const Point3D halfUp = up.scaled(0.5f);
    // Up crossed with the view direction points to the eye's left. An aspect of 2 gives a
    // half-width of 10, so the plane is 20 wide.
    const Point3D left = camera.up.cross(camera.viewDirection()).normalized().scaled(0.5f * kPlaneHeight * aspect);
    corners[0] = left.scaled(-1).minus(halfUp);
    corners[1] = left.scaled(-1).plus(halfUp);
    corners[2] = left.plus(halfUp);
    corners[3] = left.minus(halfUp);
}

Shape* newImagePlane(const Point3D corners[4], const float uvs[8], Material* material)
{
    Shape* plane = ObjectPool<Shape>::create();
    Vertex* vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = ObjectPool<Vertex>::create(corners[i].x, corners[i].y, corners[i].z);
        plane->addVertex(vertices[i]);
    }
    Face* face = ObjectPool<Face>::create(vertices[0], vertices[1], vertices[2], vertices[3]);
    for (int i = 0; i < 4; ++i) {
        face->corners[i].u = uvs[2 * i];
        face->corners[i].v = uvs[2 * i + 1];
    }
    face->material = material;
    plane->addFace(face);
    // Edges are derived from the faces, so the face must have been added first.
    plane->buildEdgesFromFaces();
    plane->centerAxisOnBounds();
    plane->setShowsTexture(true);
    plane->setShadingMode(kShadeFlat);
    plane->renewNormals();
    return plane;
}

} // namespace

bool Camera::setReferenceImage(const String& path, const Point3D* corners, const float* uvs, Array<Shape*>& retired)
{
    Image picture;
    // An empty picture is refused here because its height divides the aspect below.
    if (!picture.load(path) || picture.width == 0 || picture.height == 0)
        return false;
    Material* material = new Material(1, 1, 1, 1);
    if (!material->uploadTexture(picture)) {
        // Nothing owns the new material yet, so it is deleted here; the camera's image is still
        // untouched.
        delete material;
        return false;
    }
    Point3D placed[4];
    if (corners)
        std::copy(corners, corners + 4, placed);
    else
        cornersFacingEye(*this, float(picture.width) / float(picture.height), placed);
    Shape* made = newImagePlane(placed, uvs ? uvs : kUprightUvs, material);
    // The old image goes only once the new one is complete, and before the new one is stored,
    // since clearing deletes whatever material the camera holds.
    clearReferenceImage(retired);
    reference.material = material;
    reference.plane = made;
    return true;
}

void Camera::clearReferenceImage(Array<Shape*>& retired)
{
    if (reference.plane) {
        // The retired plane outlives the material deleted below, so its faces must let go of it
        // first.
        for (Face* face : reference.plane->faces)
            face->material = defaultMaterial();
        retired.append(reference.plane);
    }
    delete reference.material;
    // Resetting both pointers makes a second call harmless and keeps the deleted material out of
    // reach.
    reference = ReferenceImage();
}

bool Camera::hasFourCornerImagePlane() const
{
    // The counts are tested before the first face is read, so a plane without faces gives false.
    const Shape* plane = reference.plane;
    return reference.material && plane && plane->vertices.count == 4 && plane->faces.count == 1
        && plane->faces[0]->corners.count == 4;
}
