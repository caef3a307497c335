// Normals of vertex, face and edge lists, and vertex normals from faces.
#include "core/ListNormals.h"

#include "core/Edge.h"
#include "core/Face.h"
#include "core/Vertex.h"

#include <cmath>

namespace {

// Sums face normals or cross products of edge directions and scales the result to unit length.
// Contributions can cancel, so the list functions compare the sum with a shortest length and fall
// back on the last contribution. Face normals are read as stored, so they must be current before
// any call here.
constexpr float kShortest = 0.001f;
// Repeated additions of a last contribution before giving up on it.
constexpr int kRetries = 101;

// Adds extra to sum until sum is long enough; false when it never is.
bool lengthenWith(Point3D& sum, const Point3D& extra)
{
    // From a zero sum, 101 additions reach 0.001 only if extra is about 0.00001 long or more; a
    // zero extra fails.
    for (int i = 0; i < kRetries && sum.length() < kShortest; ++i)
        sum = sum.plus(extra);
    return sum.length() >= kShortest;
}

Point3D faceUp(const Point3D& n)
{
    const Point3D unit = n.normalized();
    // A y of zero is not flipped, so a sideways normal keeps the sign the list order gave it.
    return unit.y < 0 ? unit.scaled(-1) : unit;
}

} // namespace

void Vertex::updateNormalFromFaces()
{
    Point3D sum(0, 0, 0);
    // Each face adds its stored normal, unweighted by area.
    for (const Face* face : faces)
        sum = sum.plus(face->normal);
    setNormal(sum.normalized());
}

Point3D normalOfPointList(const Array<Vertex*>& vertices)
{
    const int n = vertices.count;
    if (n == 1)
        return vertices[0]->normalVector();
    if (n == 2) {
        const Point3D d = vertices[1]->Point3D::minus(*vertices[0]).normalized();
        // The auxiliary axis must not be parallel to d: (1, 0, 0) is crossed with z, (0, 0, 1)
        // with x.
        const Point3D auxiliary = std::fabs(d.x) > 0.3f ? Point3D(0, 0, 1) : Point3D(1, 0, 0);
        return faceUp(d.cross(auxiliary));
    }
    if (n == 0)
        return Point3D(0, 1, 0);
    Point3D sum(0, 0, 0);
    Point3D last(0, 0, 0);
    for (int i = 0; i + 2 < n; ++i) {
        const Point3D& middle = *vertices[i + 1];
        // Its length is twice the corner triangle's area, so larger corners weigh more and
        // straight ones add nothing.
        last = vertices[i]->Point3D::minus(middle).cross(vertices[i + 2]->Point3D::minus(middle));
        sum = sum.plus(last);
    }
    if (!lengthenWith(sum, last))
        return Point3D(0, 1, 0);
    return faceUp(sum);
}

Point3D averageNormalOfFaces(const Array<Face*>& faces)
{
    Point3D sum(0, 0, 0);
    // Has to precede faces.last(), which needs an element.
    if (faces.count == 0)
        return sum;
    for (const Face* face : faces)
        sum = sum.plus(face->normal);
    if (!lengthenWith(sum, faces.last()->normal))
        return Point3D(0, 1, 0);
    return sum.normalized();
}

Point3D averageNormalOfEdges(const Array<Edge*>& edges)
{
    Point3D sum(0, 0, 0);
    const Edge* reference = nullptr;
    Point3D lastCross(0, 0, 0);
    for (const Edge* edge : edges) {
        if (edge->faces.count == 2) {
            sum = sum.plus(edge->faces[0]->normal).plus(edge->faces[1]->normal);
            continue;
        }
        // The reference edge adds nothing itself; later edges without exactly two faces are
        // crossed with it.
        if (!reference) {
            reference = edge;
            continue;
        }
        const Point3D along = edge->vertex2->Point3D::minus(*edge->vertex1);
        const Point3D referenceAlong = reference->vertex2->Point3D::minus(*reference->vertex1);
        lastCross = along.cross(referenceAlong);
        sum = sum.plus(lastCross.normalized());
    }
    // Added once and unnormalised; it is still zero if no edge was crossed.
    if (sum.length() < kShortest)
        sum = sum.plus(lastCross);
    return sum.normalized();
}
