// Makes listed vertices and their partners exact mirror images again.
#include "core/InnerShape.h"

namespace {

void moveTo(Vertex* vertex, const Point3D& position)
{
    vertex->setCoordinates(position.x, position.y, position.z);
}

} // namespace

void InnerShape::symmetrizeVertices(const Array<Vertex*>& list)
{
    const int inMesh = takeFreshMarks(3);
    const int listed = inMesh + 1;
    const int done = inMesh + 2;
    setVertexMarks(inMesh);
    for (Vertex* vertex : list)
        if (vertex->number == inMesh)
            vertex->number = listed;
    const MirrorPlane& plane = mirrorPlane();
    for (Vertex* vertex : list) {
        if (vertex->number != listed)
            continue;
        vertex->number = done;
        Vertex* partner = vertex->mirrorPartner;
        if (!partner)
            continue;
        if (partner == vertex) {
            moveTo(vertex, Point3D(*vertex).plus(plane.reflectPoint(*vertex)).scaled(0.5f));
        } else if (partner->number == listed) {
            // Each pair once, so that the vertex ends as the exact image of
            // its partner whichever of the two the list names first.
            partner->number = done;
            moveTo(partner, Point3D(*partner).plus(plane.reflectPoint(*vertex)).scaled(0.5f));
            moveTo(vertex, plane.reflectPoint(*partner));
        } else {
            moveTo(vertex, plane.reflectPoint(*partner));
        }
    }
}
