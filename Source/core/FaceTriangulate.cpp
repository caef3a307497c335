// Triangulating a face into vertex numbers through a private GLU
// tessellator, and the face area built on it. Nothing here draws: the
// callbacks only record, so triangulating is safe with or without a context.
#include "core/Face.h"

#include "core/FaceContours.h"
#include "core/Vertex.h"

namespace {

// Turns a face into triangles in two stages: GLU callbacks write a flat list in which a negative
// marker opens each run of vertex numbers, and the list is then expanded into plain triples. The
// vertices' number fields are the shared state. They must be zero or more, since the sign alone
// tells a vertex from a marker, and appendTriangleVertices overwrites them with list positions
// before it triangulates. The area is summed over the triangles this path gives.
enum PrimitiveMarker { kFan = -1, kStrip = -2, kTriangles = -3, kLineLoop = -4 };

struct Recording {
    Array<int>* entries;
    bool failed;
};

int markerOf(GLenum type)
{
    switch (type) {
    case GL_TRIANGLE_FAN:
        return kFan;
    case GL_TRIANGLE_STRIP:
        return kStrip;
    case GL_TRIANGLES:
        return kTriangles;
    default:
        return kLineLoop;
    }
}

void GLAPIENTRY recordBegin(GLenum type, void* data)
{
    static_cast<Recording*>(data)->entries->append(markerOf(type));
}

void GLAPIENTRY recordVertex(void* vertexData, void* data)
{
    const FaceCorner* corner = static_cast<const FaceCorner*>(vertexData);
    // The pointer comes back as it was handed to GLU, so sendFaceContours has to pass a FaceCorner
    // with each vertex.
    static_cast<Recording*>(data)->entries->append(corner->vertex->number);
}

void GLAPIENTRY recordError(GLenum, void* data)
{
    static_cast<Recording*>(data)->failed = true;
}

// Appends the triangles of one recorded primitive run, keeping the winding.
void expandRun(int marker, const int* run, int length, Array<int>& triangles)
{
    auto addTriangle = [&triangles](int a, int b, int c) {
        triangles.append(a);
        triangles.append(b);
        triangles.append(c);
    };
    switch (marker) {
    case kFan:
        // A run 5 6 7 8 gives 5 6 7 and 5 7 8.
        for (int i = 1; i + 1 < length; ++i)
            addTriangle(run[0], run[i], run[i + 1]);
        break;
    case kStrip:
        // Every second triangle swaps its first two vertices.
        for (int i = 0; i + 2 < length; ++i) {
            // A run 5 6 7 8 gives 5 6 7, then 7 6 8 rather than 6 7 8, which would face the other
            // way.
            if (i % 2 == 0)
                addTriangle(run[i], run[i + 1], run[i + 2]);
            else
                addTriangle(run[i + 1], run[i], run[i + 2]);
        }
        break;
    case kTriangles:
        for (int i = 0; i + 2 < length; i += 3)
            addTriangle(run[i], run[i + 1], run[i + 2]);
        break;
    default:
        break;
    }
}

} // namespace

void Face::tessellateToIndices(Array<int>& recorded) const
{
    // Recording nothing keeps the face whole: triangulate then fans it.
    if (!tessellatorTakes(*this))
        return;
    GLUtesselator* tessellator = gluNewTess();
    if (!tessellator)
        return;
    Array<double> positions;
    Array<int> entries;
    Recording recording { &entries, false };
    // No edge flag callback is set among these, which leaves GLU free to send fans and strips
    // besides separate triangles.
    gluTessCallback(tessellator, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(recordBegin));
    gluTessCallback(tessellator, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(recordVertex));
    gluTessCallback(tessellator, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(recordError));
    gluTessBeginPolygon(tessellator, &recording);
    sendFaceContours(tessellator, *this, positions);
    gluTessEndPolygon(tessellator);
    gluDeleteTess(tessellator);

    // A failed tessellation may have recorded part of the face; keep none of it.
    if (!recording.failed)
        recorded.appendAll(entries);
}

void Face::triangulate(Array<int>& triangles) const
{
    Array<int> recorded;
    tessellateToIndices(recorded);
    // Nothing recorded also covers a tessellator that could not be made and a failed run. The fan
    // reads the outer corners alone: corners 0 to 3 give 0 1 2 and 0 2 3, and fewer than three
    // give nothing.
    if (recorded.count == 0) {
        for (int i = 1; i + 1 < corners.count; ++i) {
            triangles.append(corners[0].vertex->number);
            triangles.append(corners[i].vertex->number);
            triangles.append(corners[i + 1].vertex->number);
        }
        return;
    }
    trianglesFromRecording(recorded, triangles);
}

void Face::appendTriangleVertices(Array<Vertex*>& triangles) const
{
    Array<Vertex*> numbered;
    appendCornerVertices(numbered);
    for (const Face& hole : holes)
        hole.appendCornerVertices(numbered);
    // A vertex listed twice keeps its last position; both slots hold the same pointer, so the
    // lookup below still finds it.
    for (int i = 0; i < numbered.count; ++i)
        numbered[i]->number = i;
    Array<int> indices;
    triangulate(indices);
    for (int index : indices)
        triangles.append(numbered[index]);
}

void Face::trianglesFromRecording(const Array<int>& recorded, Array<int>& triangles)
{
    int i = 0;
    while (i < recorded.count) {
        const int marker = recorded[i++];
        const int start = i;
        // Stops at the next marker: in -1 0 1 2 3 -3 4 5 6 the first run starts at 1 and has
        // length 4, the second starts at 6 with length 3.
        while (i < recorded.count && recorded[i] >= 0)
            ++i;
        expandRun(marker, recorded.items + start, i - start, triangles);
    }
}

float Face::area()
{
    Array<Vertex*> triangles;
    appendTriangleVertices(triangles);
    float sum = 0;
    for (int t = 0; t + 2 < triangles.count; t += 3) {
        const Vertex& a = *triangles[t];
        const Vertex& b = *triangles[t + 1];
        const Vertex& c = *triangles[t + 2];
        // Half the cross product's length, so winding does not matter: legs of 3 and 4 at a right
        // angle add 6.
        sum += 0.5f * b.Point3D::minus(a).cross(c.Point3D::minus(a)).length();
    }
    return sum;
}
