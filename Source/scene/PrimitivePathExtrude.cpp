// Builds a path extrusion: a profile's border swept along a chain of edges,
// one ring per path vertex, mitred at the bends, twisted and grown evenly
// along the way.
#include "core/Matrix4.h"
#include "scene/PrimitiveBuild.h"
#include "scene/Primitives.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Bends closer than this to straight or to folding back have no plane of
// their own.
constexpr double kFlatBend = 0.001;
// Scales below this count as 0: spread as a root from the start ring, they
// would blow the rings before it up to a million times the profile and more,
// past the float range for the smallest.
constexpr double kSmallestScale = 1e-6;

Point3D pathOffset(const Point3D& point, const Point3D& from)
{
    return point.minus(from);
}

// The positions of the path's vertices in walking order.
struct PathChain {
    Array<Point3D> points;
    bool closed = false;
};

// Walks the path from its first open end (for a loop, from the first end of
// the first edge), following at each vertex the first two edges that touch it.
PathChain walkPath(const Array<Edge*>& path)
{
    Array<Vertex*> ends;
    for (Edge* edge : path)
        edge->vertex1->number = edge->vertex2->number = -1;
    for (Edge* edge : path)
        for (Vertex* end : { edge->vertex1, edge->vertex2 })
            if (end->number < 0) {
                end->number = ends.count;
                ends.append(end);
            }
    // Fresh slots start at 0.
    Array<int> touches;
    Array<int> firstEdge;
    Array<int> secondEdge;
    touches.resize(ends.count);
    firstEdge.resize(ends.count);
    secondEdge.resize(ends.count);
    for (int e = 0; e < path.count; ++e) {
        const Edge* edge = path[e];
        for (const Vertex* end : { edge->vertex1, edge->vertex2 }) {
            const int i = end->number;
            if (touches[i] == 0)
                firstEdge[i] = e;
            else if (touches[i] == 1)
                secondEdge[i] = e;
            ++touches[i];
        }
    }
    int vertex = 0;
    int edge = 0;
    for (int i = 0; i < ends.count; ++i)
        if (touches[i] == 1) {
            vertex = i;
            edge = firstEdge[i];
            break;
        }
    Array<char> visited;
    visited.resize(path.count);
    Array<int> order;
    for (;;) {
        order.append(vertex);
        visited[edge] = 1;
        const int reached = path[edge]->otherVertex(ends[vertex])->number;
        if (touches[reached] == 1) {
            order.append(reached);
            break;
        }
        const int next = firstEdge[reached] == edge ? secondEdge[reached] : firstEdge[reached];
        if (visited[next])
            break;
        vertex = reached;
        edge = next;
    }
    PathChain chain;
    for (int i : order)
        chain.points.append(*ends[i]);
    chain.closed = order.count >= 3 && path[edge]->hasVertex(ends[order[0]]);
    return chain;
}

// How the path turns at a vertex, from the directions to its neighbours.
struct Bend {
    double angle = 0; // radians; 0 runs straight on
    Point3D axis { 0, 1, 0 };
    Point3D mitre;
    Point3D turnOntoX { 1, 0, 0 };
};

Bend bendAt(const Point3D& at, const Point3D& back, const Point3D& next)
{
    const Point3D toBack = pathOffset(back, at).normalized();
    const Point3D toNext = pathOffset(next, at).normalized();
    double cosine = toBack.dot(toNext);
    if (cosine < -0.99999)
        cosine = -1;
    if (cosine > 0.99999)
        cosine = 1;
    Bend bend;
    bend.angle = kPi - std::acos(cosine);
    bend.mitre = toBack.plus(toNext).normalized();
    if (bend.angle > kFlatBend && bend.angle < kPi - kFlatBend) {
        bend.axis = toBack.cross(toNext).normalized();
        bend.turnOntoX = Point3D(1, 0, 0).cross(bend.mitre).normalized();
    }
    return bend;
}

Matrix4 rotation(const Point3D& axis, double degrees)
{
    Matrix4 matrix;
    matrix.setRotation(axis, degrees);
    return matrix;
}

// first, then second.
Matrix4 then(const Matrix4& first, const Matrix4& second)
{
    Matrix4 product = second;
    product.preMultiply(first);
    return product;
}

// The transform applied about centre instead of the origin.
Matrix4 about(const Point3D& centre, const Matrix4& transform)
{
    Matrix4 toOrigin;
    toOrigin.setTranslation(centre.scaled(-1));
    Matrix4 back;
    back.setTranslation(centre);
    return then(then(toOrigin, transform), back);
}

Matrix4 uniformScale(double factor)
{
    Matrix4 matrix;
    matrix.element(0, 0) = matrix.element(1, 1) = matrix.element(2, 2) = factor;
    return matrix;
}

// The ring turned into the bend's bisecting plane and stretched along the
// mitre, so that it meets both segments' walls.
Matrix4 mitre(const Bend& bend)
{
    const double degrees = std::acos(std::clamp(double(bend.mitre.x), -1.0, 1.0)) * kDegreesPerRadian;
    double cosine = std::cos(bend.angle / 2);
    if (cosine == 0)
        cosine = 0.001;
    Matrix4 stretch;
    stretch.element(0, 0) = 1 / cosine;
    const Matrix4 along = then(then(rotation(bend.turnOntoX, degrees), stretch), rotation(bend.turnOntoX, -degrees));
    return then(rotation(bend.axis, bend.angle * kDegreesPerRadian / 2), along);
}

void transformPoints(Array<Point3D>& points, const Matrix4& transform)
{
    for (Point3D& point : points)
        transform.transformPoint(point);
}

// The profile split into the border that the rings follow and the inner
// vertices that only caps use; each profile vertex's number is its place in
// the carried list, border first.
struct Profile {
    Array<Edge*> border;
    int borderCount = 0;
    Array<Point3D> carried;
    Point3D centre;
    Point3D normal;
};

Profile readProfile(const InnerShape& mesh)
{
    Profile profile;
    for (Vertex* vertex : mesh.vertices)
        vertex->number = -1;
    for (Edge* edge : mesh.edges) {
        if (edge->faces.count >= 2)
            continue;
        profile.border.append(edge);
        for (Vertex* end : { edge->vertex1, edge->vertex2 })
            if (end->number < 0) {
                end->number = profile.carried.count;
                profile.carried.append(*end);
            }
    }
    profile.borderCount = profile.carried.count;
    for (Vertex* vertex : mesh.vertices)
        if (vertex->number < 0) {
            vertex->number = profile.carried.count;
            profile.carried.append(*vertex);
        }
    Point3D sum;
    for (int i = 0; i < profile.borderCount; ++i)
        sum = sum.plus(profile.carried[i]);
    profile.centre = sum.scaled(1.0f / float(profile.borderCount));
    if (profile.borderCount >= 2) {
        const Point3D& b0 = profile.carried[0];
        const Point3D& b1 = profile.carried[1];
        profile.normal = pathOffset(b0, profile.centre).cross(pathOffset(b1, profile.centre)).normalized();
    }
    return profile;
}

// The path edge the profile stands across: of those that cross the
// profile's plane, the one whose middle is nearest its centre; else the first.
int startEdge(const PathChain& path, const Profile& profile)
{
    const int count = path.points.count;
    const int edges = path.closed ? count : count - 1;
    int start = 0;
    float nearest = std::numeric_limits<float>::max();
    for (int k = 0; k < edges; ++k) {
        const Point3D& p = path.points[k];
        const Point3D& q = path.points[(k + 1) % count];
        const float side = profile.normal.dot(pathOffset(p, profile.centre).normalized())
            * profile.normal.dot(pathOffset(q, profile.centre).normalized());
        if (side >= 0)
            continue;
        const float distance = p.plus(q).scaled(0.5f).distanceTo(profile.centre);
        if (distance < nearest) {
            nearest = distance;
            start = k;
        }
    }
    return start;
}

// Carries the profile along the path in both directions from the start
// edge and leaves the finished ring of every path vertex in rings.
class RingSweep {
public:
    RingSweep(const PathChain& path, const Profile& profile, int start, const PathExtrusionOptions& options)
        : path(path)
        , profile(profile)
        , start(start)
        , count(path.points.count)
    {
        twistStep = options.rotation / count;
        // A negative scale has no root to spread along the path.
        const double scale = options.scale >= kSmallestScale ? options.scale : 0;
        scaleStep = count == 1 ? 1 : std::pow(scale, 1.0 / (count - 1));
        rings.resize(count);
    }

    void run()
    {
        walk(start, 0, -1);
        if (start + 1 < count)
            walk(start + 1, count - 1, 1);
    }

    Array<Array<Point3D>> rings;

private:
    int wrap(int index) const { return (index + count) % count; }

    void walk(int first, int last, int direction)
    {
        Array<Point3D> plain = profile.carried;
        Matrix4 place;
        place.setTranslation(pathOffset(path.points[first], profile.centre));
        transformPoints(plain, place);
        for (int p = first;; p += direction) {
            const Point3D& at = path.points[p];
            const int back = wrap(p - direction);
            const bool end = !path.closed && (p == 0 || p == count - 1);
            const Bend bend = end ? Bend() : bendAt(at, path.points[back], path.points[wrap(p + direction)]);
            Array<Point3D> ring = plain;
            transformPoints(ring, about(at, ringTransform(p, back, end, bend)));
            rings[p] = std::move(ring);
            if (p == last)
                return;
            Matrix4 carry = about(at, rotation(bend.axis, bend.angle * kDegreesPerRadian));
            Matrix4 move;
            move.setTranslation(pathOffset(path.points[wrap(p + direction)], at));
            transformPoints(plain, then(carry, move));
        }
    }

    // Twist and size for the vertex's place from the start, and the mitre
    // at every vertex but the ends of an open path.
    Matrix4 ringTransform(int p, int back, bool end, const Bend& bend) const
    {
        const Point3D along = pathOffset(path.points[std::max(p, back)], path.points[std::min(p, back)]);
        Matrix4 transform = then(rotation(along, (start - p) * twistStep), uniformScale(sizeAt(p)));
        return end ? transform : then(transform, mitre(bend));
    }

    // A zero step shrinks every ring after the start to its centre; the
    // rings before it would have to be infinitely large, so they keep the
    // profile's size.
    double sizeAt(int p) const
    {
        if (scaleStep == 0)
            return p <= start ? 1 : 0;
        return std::pow(scaleStep, p - start);
    }

    const PathChain& path;
    const Profile& profile;
    const int start;
    const int count;
    double twistStep = 0;
    double scaleStep = 1;
};

// The caps of an open path: over a curve, the first and the last ring; over
// a surface, each profile face at both ends, its inner vertices carried
// along like the rings. Each cap is wound to agree with the walls, which
// run along the first ring against the border edges and along the last
// ring with them.
void addCaps(Shape& shape, const InnerShape& profileMesh, const Profile& profile, const Array<Array<Point3D>>& carried,
    const Array<Vertex*>& rings)
{
    const int width = profile.borderCount;
    const int last = carried.count - 1;
    Array<Vertex*> startCopies(profile.carried.count);
    Array<Vertex*> endCopies(profile.carried.count);
    for (int i = 0; i < width; ++i) {
        startCopies.append(rings[i]);
        endCopies.append(rings[last * width + i]);
    }
    if (profileMesh.faces.isEmpty()) {
        if (width < 3)
            return;
        Array<Vertex*> endCap(width);
        for (int i = width - 1; i >= 0; --i)
            endCap.append(endCopies[i]);
        addPrimitiveFace(shape, startCopies);
        addPrimitiveFace(shape, endCap);
        return;
    }
    for (int i = width; i < profile.carried.count; ++i)
        startCopies.append(addPrimitiveVertex(shape, carried[0][i]));
    for (int i = width; i < profile.carried.count; ++i)
        endCopies.append(addPrimitiveVertex(shape, carried[last][i]));
    for (const Face* face : profileMesh.faces) {
        Array<Vertex*> start(face->corners.count);
        Array<Vertex*> end(face->corners.count);
        for (const FaceCorner& corner : face->corners) {
            start.append(startCopies[corner.vertex->number]);
            end.append(endCopies[corner.vertex->number]);
        }
        addPrimitiveFace(shape, start);
        addPrimitiveFace(shape, end)->reverse();
    }
}

} // namespace

bool PathExtrude::canSweep(const InnerShape& profile, const Array<Edge*>& path)
{
    if (path.isEmpty())
        return false;
    for (const Edge* edge : profile.edges)
        if (edge->faces.count < 2)
            return true;
    return false;
}

PathExtrude::PathExtrude(
    const InnerShape& profileMesh, const Array<Edge*>& pathEdges, const PathExtrusionOptions& options)
{
    startPrimitive(*this, "Path Extrusion");
    if (!canSweep(profileMesh, pathEdges))
        return;
    // The path is read before the profile numbers its vertices, in case
    // both are one mesh.
    const PathChain path = walkPath(pathEdges);
    const Profile profile = readProfile(profileMesh);
    RingSweep sweep(path, profile, startEdge(path, profile), options);
    sweep.run();

    const int count = path.points.count;
    const int width = profile.borderCount;
    Array<Vertex*> rings(count * width);
    for (const Array<Point3D>& ring : sweep.rings)
        for (int i = 0; i < width; ++i)
            rings.append(addPrimitiveVertex(*this, ring[i]));
    auto at = [&](int k, int i) { return rings[k * width + i]; };
    auto addBand = [&](int from, int to) {
        for (const Edge* edge : profile.border) {
            const int a = edge->vertex1->number;
            const int b = edge->vertex2->number;
            addPrimitiveFace(*this, { at(to, b), at(from, b), at(from, a), at(to, a) });
        }
    };
    for (int k = 0; k + 1 < count; ++k)
        addBand(k, k + 1);
    if (path.closed)
        addBand(count - 1, 0);
    else if (options.capEnds)
        addCaps(*this, profileMesh, profile, sweep.rings, rings);
    finishPrimitive(*this);
}
