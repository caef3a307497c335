// Makes listed vertices and their partners exact mirror images again.
#include "core/InnerShape.h"

namespace {

// What symmetrizing moves: positions, or in displacement mode the
// displacement vectors of level vertices. A vector mirrors without the
// plane's offset, else a plane away from the origin would shift it.
class MirroredValue {
public:
    MirroredValue(const MirrorPlane& plane, bool useDisplacement) : plane(plane), useDisplacement(useDisplacement) {}

    Point3D of(const Vertex* vertex) const
    {
        return useDisplacement ? vertex->displacementOrPosition() : Point3D(vertex->x, vertex->y, vertex->z);
    }

    void set(Vertex* vertex, const Point3D& value) const
    {
        if (useDisplacement)
            vertex->setDisplacementOrPosition(value);
        else
            vertex->setCoordinates(value.x, value.y, value.z);
    }

    Point3D mirrored(const Vertex* vertex, const Point3D& value) const
    {
        return isVector(vertex) ? plane.reflectDirection(value) : plane.reflectPoint(value);
    }

    Point3D onPlane(const Vertex* vertex, const Point3D& value) const
    {
        return value.plus(mirrored(vertex, value)).scaled(0.5f);
    }

private:
    bool isVector(const Vertex* vertex) const { return useDisplacement && vertex->isLevelVertex(); }

    const MirrorPlane& plane;
    bool useDisplacement;
};

} // namespace

void InnerShape::symmetrizeVertices(const Array<Vertex*>& list, bool useDisplacement)
{
    const int inMesh = takeFreshMarks(3);
    const int listed = inMesh + 1;
    const int done = inMesh + 2;
    setVertexMarks(inMesh);
    for (Vertex* vertex : list)
        if (vertex->number == inMesh)
            vertex->number = listed;
    const MirroredValue value(mirrorPlane(), useDisplacement);
    for (Vertex* vertex : list) {
        if (vertex->number != listed)
            continue;
        vertex->number = done;
        Vertex* partner = vertex->mirrorPartner;
        if (!partner)
            continue;
        if (partner == vertex) {
            value.set(vertex, value.onPlane(vertex, value.of(vertex)));
        } else if (partner->number == listed) {
            // Each pair once, so that the vertex ends as the exact image of
            // its partner whichever of the two the list names first.
            partner->number = done;
            const Point3D middle = value.of(partner).plus(value.mirrored(vertex, value.of(vertex))).scaled(0.5f);
            value.set(partner, middle);
            value.set(vertex, value.mirrored(partner, value.of(partner)));
        } else {
            value.set(vertex, value.mirrored(partner, value.of(partner)));
        }
    }
}
