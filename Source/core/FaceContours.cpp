// The contours of a face as a GLU tessellator takes them.
#include "core/FaceContours.h"

#include "core/Vertex.h"

namespace {

void sendContour(GLUtesselator* tessellator, const Array<FaceCorner>& corners, double*& nextPosition)
{
    gluTessBeginContour(tessellator);
    for (const FaceCorner& corner : corners) {
        double* xyz = nextPosition;
        nextPosition += 3;
        xyz[0] = corner.vertex->x;
        xyz[1] = corner.vertex->y;
        xyz[2] = corner.vertex->z;
        gluTessVertex(tessellator, xyz, const_cast<FaceCorner*>(&corner));
    }
    gluTessEndContour(tessellator);
}

} // namespace

void sendFaceContours(GLUtesselator* tessellator, const Face& face, Array<double>& positions)
{
    int cornerTotal = face.corners.count;
    for (const Face& hole : face.holes)
        cornerTotal += hole.corners.count;
    positions.resize(3 * cornerTotal);
    double* nextPosition = positions.items;
    sendContour(tessellator, face.corners, nextPosition);
    for (const Face& hole : face.holes)
        sendContour(tessellator, hole.corners, nextPosition);
}
