// Reading an exported object's base mesh or shown level slot by slot.
#include "formats/ExportedMesh.h"

#include "core/ShapeKind.h"
#include "scene/Material.h"
#include "shapes/ShapeInstance.h"

namespace {

const Shape* sourceOf(Shape& entry, ShapeInstance* instance)
{
    return instance ? instance->sourceShape() : &entry;
}

int exportedLevelOf(const Shape* mesh, bool shownLevel)
{
    return mesh && shownLevel ? mesh->currentLevel() : 0;
}

} // namespace

ShapeInstance* exportedInstance(Shape& entry)
{
    return entry.shapeKind() == kInstanceKind ? static_cast<ShapeInstance*>(&entry) : nullptr;
}

bool isExportedObject(const Shape& entry, bool selectedOnly)
{
    const int kind = entry.shapeKind();
    return (kind == kShapeKind || kind == kInstanceKind) && (!selectedOnly || entry.isSelected());
}

ExportedMesh::ExportedMesh(Shape& entry, bool shownLevel)
    : mesh(sourceOf(entry, exportedInstance(entry)))
    , instance(exportedInstance(entry))
    , baseShown(exportedLevelOf(mesh, shownLevel) == 0)
    , view(mesh ? mesh->levelView(exportedLevelOf(mesh, shownLevel)) : entry.levelView(-1))
{
    if (!mesh)
        return;
    if (baseShown) {
        for (int i = 0; i < mesh->vertices.count; ++i)
            mesh->vertices[i]->number = i;
        return;
    }
    if (view.liveVertexCount() == view.vertexCount())
        return;
    numbers.resize(view.vertexCount());
    int live = 0;
    for (int v = 0; v < view.vertexCount(); ++v)
        numbers[v] = view.isDeadVertex(v) ? -1 : live++;
}

int ExportedMesh::vertexSlots() const
{
    return view.vertexCount();
}

bool ExportedMesh::isLiveVertex(int slot) const
{
    return !view.isDeadVertex(slot);
}

int ExportedMesh::liveVertexCount() const
{
    return view.liveVertexCount();
}

Point3D ExportedMesh::position(int slot) const
{
    const Point3D at = view.position(slot);
    return instance ? instance->transformPoint(at) : at;
}

Point3D ExportedMesh::vertexNormal(int slot) const
{
    const Point3D normal = view.normal(slot);
    return instance ? instance->transformDirection(normal) : normal;
}

int ExportedMesh::faceSlots() const
{
    return view.faceCount();
}

bool ExportedMesh::isLiveFace(int slot) const
{
    return !view.isDeadFace(slot);
}

Point3D ExportedMesh::faceNormal(int slot) const
{
    const Point3D normal = view.faceNormal(slot);
    return instance ? instance->transformDirection(normal) : normal;
}

const Material* ExportedMesh::faceMaterial(int slot) const
{
    return view.faceMaterial(slot);
}

void ExportedMesh::appendTriangles(int slot, Array<ExportedCorner>& corners) const
{
    if (baseShown) {
        appendBaseTriangles(*mesh->faces[slot], corners);
        return;
    }
    // Every face of a level is a quad: two triangles on the diagonal from corner 0.
    for (int k : { 0, 1, 2, 0, 2, 3 }) {
        const Point3D uv = view.cornerUv(slot, k);
        corners.append(ExportedCorner { view.faceVertex(slot, k), uv.x, uv.y });
    }
}

long long ExportedMesh::triangleCount() const
{
    if (!baseShown)
        return 2LL * view.liveFaceCount();
    long long count = 0;
    Array<int> triangles;
    for (int f = 0; f < faceSlots(); ++f) {
        triangles.clear();
        mesh->faces[f]->triangulate(triangles);
        count += triangles.count / 3;
    }
    return count;
}

void ExportedMesh::appendBaseTriangles(const Face& face, Array<ExportedCorner>& corners) const
{
    // Each vertex notes its last corner in the key word (outer loop, then
    // holes), so that a vertex the face visits twice takes that corner's
    // texture pair.
    Array<const FaceCorner*> loopCorners;
    auto note = [&](const Face& loop) {
        for (const FaceCorner& at : loop.corners) {
            at.vertex->key = loopCorners.count;
            loopCorners.append(&at);
        }
    };
    note(face);
    for (const Face& hole : face.holes)
        note(hole);
    Array<int> triangles;
    face.triangulate(triangles);
    for (int vertex : triangles) {
        const FaceCorner& at = *loopCorners[mesh->vertices[vertex]->key];
        corners.append(ExportedCorner { vertex, at.u, at.v });
    }
}
