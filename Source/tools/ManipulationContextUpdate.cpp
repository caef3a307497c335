// Bringing the manipulated shapes up to date after a movement: symmetry
// partners, instance-mirror seams, repaired texture coordinates, the
// levels' mirror planes, normals and the texture coordinates that UV
// proxies hold.
#include "tools/ManipulationContext.h"

#include "core/MirrorPlane.h"
#include "prefs/SettingsGroupIds.h"
#include "scene/TextureProxy.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"
#include "tools/Tool.h"

namespace {

// How far from an instance mirror's plane a border vertex may start and
// still be kept on the seam. Read at each update, so an edited value
// applies to the next drag.
float seamTolerance()
{
    if (!Tool::managers)
        return 0;
    return applicationManagerOf(*Tool::managers).preferences().prefFloat(SettingsGroup::InstanceMirror, "Tolerance");
}

template <class Test> bool anyShape(const Array<Shape*>& shapes, Test test)
{
    for (const Shape* shape : shapes)
        if (test(*shape))
            return true;
    return false;
}

} // namespace

// The moves that still move vertices in edit mode must leave the levels
// and normals following them.
void ManipulationContext::updateShapes()
{
    if (shapes.isEmpty())
        return;
    mirrorPlane = &shapes[0]->mirrorPlane();
    const bool objectMode = !objects.isEmpty();
    if (!objectMode && anyShape(shapes, [](const Shape& shape) { return shape.isSymmetryOn(); }))
        followSymmetry();
    if (!objectMode && anyShape(shapes, [](const Shape& shape) { return shape.mirrorInstance != nullptr; }))
        keepSeamsOnInstanceMirrors();
    if (!uvRepairFaces.isEmpty())
        for (Shape* shape : shapes)
            shape->repairCornerUvs(uvRepairFaces, uvRepairFrames);
    for (Shape* shape : shapes) {
        if (objectMode) {
            shape->renewPositionsAndNormals();
        } else {
            shape->updateChangedNormals(true, true, -1);
        }
    }
    followUvProxies(objectMode);
}

void ManipulationContext::followUvProxies(bool objectMode)
{
    constexpr int kLiveIterations = 100;
    for (Shape* shape : shapes) {
        if (shape->shapeKind() != kUvProxyKind)
            continue;
        TextureProxy& proxy = *static_cast<TextureProxy*>(shape);
        if (liveUvUnwrapping && !objectMode) {
            // The dragged vertices hold still while their islands are solved
            // again. Only the pins set here are taken off afterwards: a
            // vertex the user pinned stays pinned.
            Array<Vertex*> dragged;
            Array<Vertex*> pinnedHere;
            const int taken = takeFreshMarks();
            for (Vertex* vertex : vertices) {
                if (vertex->weight != 1 || vertex->number == taken)
                    continue;
                vertex->number = taken;
                dragged.append(vertex);
                if (!vertex->hasFlag(kPinned)) {
                    vertex->setFlag(kPinned);
                    pinnedHere.append(vertex);
                }
            }
            proxy.reunwrapMovedIslands(dragged, kLiveIterations);
            for (Vertex* vertex : pinnedHere)
                vertex->clearFlag(kPinned);
        }
        proxy.copyUVsToSource();
    }
}

void ManipulationContext::followSymmetry()
{
    // Each vertex follows the plane of its own shape; owners found once per
    // vertex list keep a drag step local.
    Array<MirrorPlane*> planes;
    for (Shape* shape : shapes)
        planes.append(&shape->mirrorPlane());
    if (shapes.count > 1)
        findVertexOwners();
    const auto planeOf = [&](int i) {
        const int owner = shapes.count > 1 ? vertexOwners[i] : 0;
        return planes[owner < 0 ? 0 : owner];
    };
    // A partner that is not manipulated itself follows with no will of its own.
    const int moving = takeFreshMarks();
    for (Vertex* vertex : vertices)
        vertex->number = moving;
    for (Vertex* vertex : vertices)
        if (vertex->mirrorPartner && vertex->mirrorPartner->number != moving)
            vertex->mirrorPartner->weight = 0;
    // Of a manipulated pair the vertex with the larger weight leads; the
    // first listed leads a tie.
    const int placed = takeFreshMarks();
    for (int i = 0; i < vertices.count; ++i) {
        Vertex* vertex = vertices[i];
        if (vertex->hasFlag(kOnMirrorPlane)) {
            const Point3D onPlane = planeOf(i)->projectOntoPlane(*vertex);
            vertex->setCoordinates(onPlane.x, onPlane.y, onPlane.z);
            vertex->number = placed;
            continue;
        }
        Vertex* partner = vertex->mirrorPartner;
        if (!partner || partner->number == placed)
            continue;
        if (partner->weight <= vertex->weight || partner->weight == 0) {
            const Point3D image = planeOf(i)->reflectPoint(*vertex);
            partner->setCoordinates(image.x, image.y, image.z);
            partner->number = placed;
            vertex->number = placed;
        }
    }
}

void ManipulationContext::keepSeamsOnInstanceMirrors()
{
    const float tolerance = seamTolerance();
    for (Shape* shape : shapes) {
        if (!shape->mirrorInstance)
            continue;
        shape->updateInstanceMirrorPlane();
        const int border = takeFreshMarks();
        bool anyBorder = false;
        for (Edge* edge : shape->edges) {
            if (edge->faces.count == 1) {
                edge->vertex1->number = border;
                edge->vertex2->number = border;
                anyBorder = true;
            }
        }
        if (!anyBorder)
            continue;
        const MirrorPlane& plane = shape->instanceMirrorPlane;
        for (int i = 0; i < vertices.count; ++i) {
            Vertex* vertex = vertices[i];
            if (vertex->number != border || i >= startPositions.count)
                continue;
            const Point3D& start = startPositions[i];
            if (start.distanceTo(plane.projectOntoPlane(start)) > tolerance)
                continue;
            const Point3D onPlane = plane.projectOntoPlane(*vertex);
            vertex->setCoordinates(onPlane.x, onPlane.y, onPlane.z);
        }
    }
}

void ManipulationContext::markMoved()
{
    if (!objects.isEmpty()) {
        for (Shape* object : objects)
            object->markEveryFaceChanged();
        return;
    }
    for (Shape* shape : shapes)
        shape->clearMovedMarks();
    // A shape that lists what moved finds the faces around it without a
    // pass over its whole mesh.
    if (shapes.count == 1) {
        for (Vertex* vertex : vertices)
            shapes[0]->markMoved(vertex);
    } else {
        markMovedOnOwners();
    }
    for (Shape* shape : shapes)
        shape->collectChangedFaces();
}

void ManipulationContext::markMovedOnOwners()
{
    findVertexOwners();
    for (int i = 0; i < vertices.count; ++i)
        if (vertexOwners[i] >= 0)
            shapes[vertexOwners[i]]->markMoved(vertices[i]);
}

void ManipulationContext::findVertexOwners()
{
    if (vertexOwners.count == vertices.count)
        return;
    vertexOwners.clear();
    vertexOwners.reserve(vertices.count);
    const int first = takeFreshMarks(shapes.count);
    for (int s = 0; s < shapes.count; ++s)
        for (Vertex* vertex : shapes[s]->vertices)
            vertex->number = first + s;
    for (Vertex* vertex : vertices) {
        const int s = vertex->number - first;
        vertexOwners.append(s >= 0 && s < shapes.count ? s : -1);
    }
}
