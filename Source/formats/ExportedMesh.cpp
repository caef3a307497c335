// Reading an exported object's base mesh or shown level slot by slot.
#include "formats/ExportedMesh.h"

#include "scene/Material.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/ShapeInstance.h"

namespace {

const Shape* sourceOf(Shape& entry, ShapeInstance* instance)
{
    return instance ? instance->sourceShape() : &entry;
}

ShapeInstance* instanceOf(Shape& entry)
{
    return entry.shapeKind() == kInstanceKind ? static_cast<ShapeInstance*>(&entry) : nullptr;
}

int shownLevelOf(const Shape* mesh, bool shownLevel)
{
    return mesh && shownLevel ? mesh->currentLevel() : 0;
}

} // namespace

bool isExportedObject(const Shape& entry, bool selectedOnly)
{
    const int kind = entry.shapeKind();
    return (kind == kShapeKind || kind == kInstanceKind) && (!selectedOnly || entry.isSelected());
}

ExportedMesh::ExportedMesh(Shape& entry, bool shownLevel)
    : mesh(sourceOf(entry, instanceOf(entry)))
    , instance(instanceOf(entry))
    , levelShown(shownLevelOf(mesh, shownLevel) > 0)
    , view(entry.levels, 0)
{
    if (!mesh)
        return;
    if (levelShown) {
        view = mesh->levelView(mesh->currentLevel());
        if (view.liveVertexCount() == view.vertexCount())
            return;
        numbers.resize(view.vertexCount());
        int live = 0;
        for (int v = 0; v < view.vertexCount(); ++v)
            numbers[v] = view.isDeadVertex(v) ? -1 : live++;
        return;
    }
    for (int i = 0; i < mesh->vertices.count; ++i)
        mesh->vertices[i]->number = i;
}

int ExportedMesh::vertexSlots() const
{
    return !mesh ? 0 : levelShown ? view.vertexCount() : mesh->vertices.count;
}

bool ExportedMesh::isLiveVertex(int slot) const
{
    return !levelShown || !view.isDeadVertex(slot);
}

int ExportedMesh::liveVertexCount() const
{
    return levelShown ? view.liveVertexCount() : vertexSlots();
}

Point3D ExportedMesh::position(int slot) const
{
    const Point3D at = levelShown ? view.position(slot) : Point3D(*mesh->vertices[slot]);
    return instance ? instance->transformPoint(at) : at;
}

Point3D ExportedMesh::vertexNormal(int slot) const
{
    const Point3D normal = levelShown ? view.normal(slot) : mesh->vertices[slot]->normalVector();
    return instance ? instance->transformDirection(normal) : normal;
}

int ExportedMesh::faceSlots() const
{
    return !mesh ? 0 : levelShown ? view.faceCount() : mesh->faces.count;
}

bool ExportedMesh::isLiveFace(int slot) const
{
    return !levelShown || !view.isDeadFace(slot);
}

Point3D ExportedMesh::faceNormal(int slot) const
{
    const Point3D normal = levelShown ? view.faceNormal(slot) : mesh->faces[slot]->normal;
    return instance ? instance->transformDirection(normal) : normal;
}

const Material* ExportedMesh::faceMaterial(int slot) const
{
    return levelShown ? view.faceMaterial(slot) : mesh->faces[slot]->material;
}

void ExportedMesh::appendTriangles(int slot, Array<ExportedCorner>& corners) const
{
    if (!levelShown) {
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
    if (!mesh)
        return 0;
    if (levelShown)
        return 2LL * view.liveFaceCount();
    long long count = 0;
    Array<int> triangles;
    for (const Face* face : mesh->faces) {
        triangles.clear();
        face->triangulate(triangles);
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
