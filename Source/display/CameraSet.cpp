// Making the view cameras and their grids.
#include "display/CameraSet.h"

#include "display/Camera.h"
#include "display/ReferenceGrid.h"
#include "shapes/Shape.h"

namespace {

// The last kind makes no grid of its own; it stands for the one already made for the UV 3D camera.
enum GridKind { kGridXZ, kGridZY, kGridXY, kGridUv, kGridOfUv3D };

struct ViewRow {
    CameraSetup setup;
    GridKind grid;
    bool uvCamera;
};

// These points must stay above the view table: constants of one source file are initialised in the
// order they are defined, and the table copies them.
const Point3D kAxisX(1, 0, 0), kAxisY(0, 1, 0), kAxisZ(0, 0, 1);
// Top and Bottom look along the Y axis, so Y cannot be their up vector; they use negative Z
// instead.
const Point3D kOrigin(0, 0, 0), kUvCentre(0.5f, 0.5f, 0), kDownZ(0, 0, -1);

// In creation order; the grid field of each setup is filled in on creation.
const ViewRow kViews[] = {
    { { Point3D(9, 9, 9), kOrigin, kAxisY, 20, 10, kPerspective, false, nullptr, "Perspective", kPerspectiveView },
        kGridXZ, false },
    { { Point3D(2, -2, 2), kUvCentre, kAxisZ, 20, 10, kPerspective, false, nullptr, "UV 3D", kUv3DView }, kGridUv,
        true },
    { { Point3D(0.5f, 0.5f, 200), kUvCentre, kAxisY, 1, 1, kOrthographic, true, nullptr, "UV 2D", kUv2DView },
        kGridOfUv3D, true },
    { { Point3D(0, 200, 0), kOrigin, kDownZ, 20, 20, kOrthographic, true, nullptr, "Top", kTopView }, kGridXZ, false },
    { { Point3D(100, 100, 100), kOrigin, kAxisY, 20, 20, kOrthographic, false, nullptr, "Free Ortho", kFreeOrthoView },
        kGridXZ, false },
    { { Point3D(0, -200, 0), kOrigin, kDownZ, 20, 20, kOrthographic, true, nullptr, "Bottom", kBottomView }, kGridXZ,
        false },
    { { Point3D(200, 0, 0), kOrigin, kAxisY, 20, 20, kOrthographic, true, nullptr, "Right", kRightView }, kGridZY,
        false },
    { { Point3D(-200, 0, 0), kOrigin, kAxisY, 20, 20, kOrthographic, true, nullptr, "Left", kLeftView }, kGridZY,
        false },
    { { Point3D(0, 0, 200), kOrigin, kAxisY, 20, 20, kOrthographic, true, nullptr, "Front", kFrontView }, kGridXY,
        false },
    { { Point3D(0, 0, -200), kOrigin, kAxisY, 20, 20, kOrthographic, true, nullptr, "Back", kBackView }, kGridXY,
        false },
};

// The two axes span the grid's plane, and the flag is true only for the UV grid. Null comes back
// for the shared kind, which the constructor never passes.
ReferenceGrid* newGrid(GridKind kind)
{
    switch (kind) {
    case kGridXZ:
        return new ReferenceGrid(kAxisX, kAxisZ, false);
    case kGridZY:
        return new ReferenceGrid(kAxisZ, kAxisY, false);
    case kGridXY:
        return new ReferenceGrid(kAxisX, kAxisY, false);
    case kGridUv:
        return new ReferenceGrid(kAxisX, kAxisY, true);
    case kGridOfUv3D:
        break;
    }
    return nullptr;
}

} // namespace

CameraSet::CameraSet()
{
    // Holds the UV 3D grid until the UV 2D row asks for it, so the UV 3D row must come first in
    // the table; otherwise the UV 2D camera would get a null grid.
    ReferenceGrid* uvGrid = nullptr;
    for (const ViewRow& row : kViews) {
        CameraSetup setup = row.setup;
        // Only new grids join the list, so the shared one is in it once and is deleted once.
        setup.grid = row.grid == kGridOfUv3D ? uvGrid : grids.append(newGrid(row.grid));
        if (row.grid == kGridUv)
            uvGrid = setup.grid;
        Camera* camera = list.append(new Camera(setup));
        camera->uvCamera = row.uvCamera;
    }
}

CameraSet::~CameraSet()
{
    // Nothing outlives the cameras that could reach their image planes.
    Array<Shape*> planes;
    for (int i = 0; i < list.count; ++i) {
        // A camera does not release its reference image itself, so this must come before its
        // deletion.
        list.items[i]->clearReferenceImage(planes);
        delete list.items[i];
    }
    // Planes come from the object pool and are recycled, not deleted.
    for (Shape* plane : planes)
        plane->recycle();
    // Grids go after the cameras that point to them.
    for (int i = 0; i < grids.count; ++i)
        delete grids.items[i];
}

Camera* CameraSet::cameraForView(int viewId) const
{
    Camera* perspective = nullptr;
    for (int i = 0; i < list.count; ++i) {
        if (list.items[i]->viewId == viewId)
            return list.items[i];
        // Only remembered as the fallback while the search goes on, so a later exact match still
        // wins; an id of 42 ends up with Perspective.
        if (list.items[i]->viewId == kPerspectiveView && !perspective)
            perspective = list.items[i];
    }
    return perspective;
}

Camera* CameraSet::cameraNamed(const String& name) const
{
    for (int i = 0; i < list.count; ++i)
        if (list.items[i]->name() == name)
            return list.items[i];
    return nullptr;
}

void CameraSet::applyFieldOfView(double degrees)
{
    // The constructor makes both cameras, so neither lookup gives null. The setter clamps the
    // value, and the orthographic cameras keep theirs.
    cameraForView(kPerspectiveView)->setFieldOfView(degrees);
    cameraForView(kUv3DView)->setFieldOfView(degrees);
}
