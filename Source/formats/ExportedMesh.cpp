// Reading an exported object's base mesh or shown level slot by slot.
#include "formats/ExportedMesh.h"

#include "core/ShapeKind.h"
#include "scene/Material.h"
#include "shapes/ShapeInstance.h"

namespace {

// Resolves an object to the mesh and level to export, then answers for its vertices, faces and
// triangles by slot. The constructor makes all the choices; the queries read the level view and,
// for an instance, carry positions and normals through its transform. Base triangles also depend
// on the number words the constructor writes into the mesh's vertices, so these must stay
// unchanged until the last appendTriangles call.
const Shape* sourceOf(Shape& entry, ShapeInstance* instance)
{
    return instance ? instance->sourceShape() : &entry;
}

int exportedLevelOf(const Shape* mesh, bool shownLevel)
{
    return mesh && shownLevel ? mesh->currentLevel() : 0;
}

} // namespace

void appendTrianglePlaces(const Face& face, Array<int>& places)
{
    // The tessellator reports corners by their vertices' number words: each
    // takes its place for the call, and the words are given back afterwards,
    // last first, so that a vertex the face visits twice ends as it began.
    Array<Vertex*> placed;
    // Outer loop first, then the holes in order: cornerAtPlace counts the same way, and the two
    // must agree.
    face.appendCornerVertices(placed);
    for (const Face& hole : face.holes)
        hole.appendCornerVertices(placed);
    Array<int> kept;
    for (int place = 0; place < placed.count; ++place) {
        kept.append(placed[place]->number);
        placed[place]->number = place;
    }
    face.triangulate(places);
    // A vertex numbered 7 at places 0 and 3 has 7 kept for place 0 and 0 for place 3; going
    // backwards writes 0, then 7.
    for (int place = placed.count - 1; place >= 0; --place)
        placed[place]->number = kept[place];
}

const FaceCorner& cornerAtPlace(const Face& face, int place)
{
    // With an outer loop of 4 and holes of 3 and 3, place 8 becomes 4, then 1: the second hole's
    // corner 1.
    if (place < face.corners.count)
        return face.corners[place];
    place -= face.corners.count;
    for (const Face& hole : face.holes) {
        if (place < hole.corners.count)
            return hole.corners[place];
        place -= hole.corners.count;
    }
    return face.corners[place];
}

ShapeInstance* exportedInstance(Shape& entry)
{
    return entry.shapeKind() == kInstanceKind ? static_cast<ShapeInstance*>(&entry) : nullptr;
}

bool hasTexturePairs(const LevelView& view)
{
    for (int f = 0; f < view.faceCount(); ++f)
        if (!view.isDeadFace(f))
            for (int k = 0; k < view.faceCornerCount(f); ++k) {
                const Point3D uv = view.cornerUv(f, k);
                if (uv.x != 0 || uv.y != 0)
                    return true;
            }
    return false;
}

bool isExportedObject(const Shape& entry, bool selectedOnly)
{
    const int kind = entry.shapeKind();
    return (kind == kShapeKind || kind == kInstanceKind) && (!selectedOnly || entry.isSelected());
}

// Members are initialised in the order the class declares them: mesh comes before instance, so it
// asks exportedInstance itself, and baseShown and view may read mesh only because they follow it.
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
    // Without dead slots numbers stays empty, and vertexNumber answers the slot itself.
    if (view.liveVertexCount() == view.vertexCount())
        return;
    numbers.resize(view.vertexCount());
    int live = 0;
    // Slots live, dead, live get 0, -1, 1.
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
        const Face& face = *mesh->faces[slot];
        Array<int> places;
        appendTrianglePlaces(face, places);
        for (int place : places) {
            // Going by place rather than by vertex keeps the texture pairs apart where two corners
            // of the face share a vertex.
            const FaceCorner& at = cornerAtPlace(face, place);
            corners.append(ExportedCorner { at.vertex->number, at.u, at.v });
        }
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
    // An instance without source also counts as base shown, but its empty view gives no slots, so
    // the null mesh is not touched.
    for (int f = 0; f < faceSlots(); ++f) {
        triangles.clear();
        // Only the length of the result matters here, so the vertices' number words need no places
        // first.
        mesh->faces[f]->triangulate(triangles);
        count += triangles.count / 3;
    }
    return count;
}
