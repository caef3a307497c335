// Displacement of level vertices reached by level and vertex index, for the
// manipulation, its undo and the scene files.
#include "shapes/SubdivisionLevels.h"

#include "core/InnerShape.h"
#include "core/Matrix4.h"
#include "core/Vertex.h"

namespace {

// Level 0 is the owner's mesh, whose vertices hold positions, not vectors.
InnerShape* levelAbove0(const LevelRecord* levelRecord, int level)
{
    return level > 0 && levelRecord ? levelRecord->mesh : nullptr;
}

} // namespace

int SubdivisionLevels::levelVertexCount(int level) const
{
    const InnerShape* mesh = levelAbove0(storedRecord(level), level);
    return mesh ? mesh->vertices.count : 0;
}

// Vectors do not depend on positions: pending positions stay pending.
bool SubdivisionLevels::displacementAt(int level, int i, Point3D& vector) const
{
    const float* d = levelAbove0(storedRecord(level), level)->vertices[i]->displacement;
    vector = d ? Point3D(d) : Point3D(0, 0, 0);
    return d != nullptr;
}

void SubdivisionLevels::setDisplacementAt(int level, int i, const Point3D& vector)
{
    Vertex* vertex = levelAbove0(record(level), level)->vertices[i];
    vertex->setDisplacementOrPosition(vector);
    Array<Vertex*> written;
    written.append(vertex);
    evaluateLevelVertices(level, written);
}

// Runs on every step of a drag, whose update evaluates the levels again
// right after: only the vectors change here, and pending positions stay
// pending.
void SubdivisionLevels::transformDisplacement(int level, const Array<Point3D>& startVectors, const Matrix4& transform)
{
    const InnerShape* mesh = levelAbove0(storedRecord(level), level);
    if (!mesh || mesh->vertices.count != startVectors.count)
        return;
    for (int i = 0; i < startVectors.count; ++i) {
        float* vector = mesh->vertices[i]->displacement;
        if (!vector)
            continue;
        Point3D moved = startVectors[i];
        transform.transformPoint(moved);
        vector[0] = moved.x;
        vector[1] = moved.y;
        vector[2] = moved.z;
    }
}

void SubdivisionLevels::levelVertexSlotsOfBaseFace(const Face* baseFace, int level, Array<int>& out) const
{
    const InnerShape* mesh = levelAbove0(storedRecord(level), level);
    if (!mesh)
        return;
    const int visited = takeFreshMarks();
    int count = 0;
    Face** children = childFacesOf(baseFace, level, count);
    for (int k = 0; k < count; ++k) {
        for (const FaceCorner& corner : children[k]->corners) {
            if (corner.vertex->number == visited)
                continue;
            corner.vertex->number = visited;
            out.append(SubdivisionLevels::vertexSlotOf(*mesh, corner.vertex));
        }
    }
}
