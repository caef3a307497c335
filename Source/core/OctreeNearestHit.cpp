// The nearest surface hit along a ray through the octree's faces, answered
// by a triangle hierarchy built beside the tree: the octree's siblings
// overlap where faces straddle their octants, so a ray would have to search
// many of them, while the hierarchy's boxes are cut to keep a ray's visits few.
#include "core/Octree.h"

#include "core/TriangleBvh.h"
#include "core/Vertex.h"

#include <utility>

namespace {

void appendSubtreeFaces(const Octree& node, Array<Face*>& faces)
{
    for (Geometry* element : node.elements)
        if (element->elementType() == ElementType::Face)
            faces.append(static_cast<Face*>(element));
    for (const Octree* child : node.children)
        appendSubtreeFaces(*child, faces);
}

TriangleBvh* hierarchyOver(const Array<Face*>& faces)
{
    size_t slots = 0;
    for (const Face* face : faces)
        slots += size_t(TriangleBvh::slotsFor(face->corners.count));
    LargeArray<TriangleBvh::Piece> pieces(slots);
    for (int i = 0; i < faces.count; ++i)
        pieces[size_t(i)] = TriangleBvh::wholeFace(*faces[i], i);
    return new TriangleBvh(faces.items, std::move(pieces), faces.count);
}

} // namespace

bool Octree::intersectEdge(
    const Edge& edge, const Point3D& direction, Face*& face, Point3D& point, Point3D& normal, float& best) const
{
    if (!rayIndex) {
        Array<Face*> faces;
        appendSubtreeFaces(*this, faces);
        rayIndex.reset(hierarchyOver(faces));
    }
    const Point3D& origin = *edge.vertex1;
    if (best < 0)
        best = origin.distanceTo(*edge.vertex2);
    const float from[3] = { origin.x, origin.y, origin.z };
    const float along[3] = { direction.x, direction.y, direction.z };
    TriangleBvh::Hit hit;
    if (!rayIndex->nearestHit(from, along, best, hit))
        return false;
    face = hit.face;
    point = origin.plus(direction.scaled(best));
    const Point3D na(hit.normals[0]);
    const Point3D nb(hit.normals[1]);
    const Point3D nc(hit.normals[2]);
    normal = na.plus(nb.minus(na).scaled(hit.u)).plus(nc.minus(na).scaled(hit.v));
    return true;
}
