// Turns a surface into a solid: the faces reversed become the inner wall,
// copies of them on copied vertices the outer wall, and rim quads close every
// border between the two. The copies start on the inner wall; the shell
// manipulator drags them outwards.
#include "core/ManipulationSink.h"
#include "core/ObjectPool.h"
#include "core/TopologyEdit.h"
#include "shapes/Shape.h"

#include <cmath>
#include <initializer_list>

namespace {

// Probes are placed this far out, then scaled back, so that the planes
// they are found on can be met at a finite distance.
constexpr float kProbeDistance = 50;
// Gives every face plane 0.3 of thickness per unit of amount.
constexpr float kSpeed = 0.3f / kProbeDistance;
// A face plane closer than this to running along a probe line does not
// pin the probe.
constexpr float kMinimumAlignment = 0.05f;

// Where the line through point along direction meets the plane through
// planePoint with the normal; false when they run parallel.
bool meetPlane(
    const Point3D& point, const Point3D& direction, const Point3D& planePoint, const Point3D& normal, Point3D& out)
{
    const double across = double(normal.dot(direction));
    if (std::fabs(across) < 1e-9)
        return false;
    const double along = double(normal.dot(planePoint.minus(point))) / across;
    out = point.plus(direction.scaled(float(along)));
    return true;
}

class ShellBuild {
public:
    explicit ShellBuild(Shape& shape)
        : mesh(shape)
    {
    }
    void copyElements();
    void addOuterWall();
    void addRims();
    void findDirections();
    void registerMoves(ManipulationSink& context) const;
    void joinCopies();
    const Array<Face*>& rimFaces() const { return rims; }
    const Array<Vertex*>& newVertices() const { return copies; }

private:
    Face outerLoop(const Face& loop) const;
    void probeFromEdges();
    void chooseClosingFaces();

    Shape& mesh;
    // Per vertex (by number = index) and per edge, their copies.
    Array<Vertex*> copies;
    Array<Edge*> edgeCopies;
    Array<Face*> outer;
    Array<Face*> rims;
    // Per vertex: the direction of the line its probe lies on, the lowest
    // dot product of face normals at its edges, the best alignment of a face
    // plane across the line and the face holding it.
    Array<Point3D> lines;
    Array<float> sharpest;
    Array<float> alignments;
    Array<Face*> closing;
    Array<Point3D> directions;
};

void ShellBuild::copyElements()
{
    const int n = mesh.vertices.count;
    copies.reserve(n);
    lines.resize(n);
    sharpest.resize(n);
    alignments.resize(n);
    closing.resize(n);
    for (int i = 0; i < n; ++i) {
        Vertex* vertex = mesh.vertices[i];
        vertex->number = i;
        copies.append(ObjectPool<Vertex>::create(*vertex));
        lines[i] = Point3D();
        sharpest[i] = 1;
        alignments[i] = kMinimumAlignment;
        closing[i] = nullptr;
    }
    edgeCopies.reserve(mesh.edges.count);
    for (int i = 0; i < mesh.edges.count; ++i) {
        Edge* edge = mesh.edges[i];
        edge->number = i;
        Edge* copy = ObjectPool<Edge>::create(copies[edge->vertex1->number], copies[edge->vertex2->number]);
        copy->setFlag(kDiagonal, edge->hasFlag(kDiagonal));
        edgeCopies.append(copy);
    }
}

// The loop on the copies in reverse order, so that it faces the way the
// reversed loop faced before; corners keep their texture coordinates.
Face ShellBuild::outerLoop(const Face& loop) const
{
    Face copy;
    const int n = loop.corners.count;
    for (int k = 0; k < n; ++k) {
        const FaceCorner& source = loop.corners[n - 1 - k];
        const Edge* side = loop.corners[(2 * n - 2 - k) % n].edge;
        const bool known = side && mesh.edges.isValidIndex(side->number) && mesh.edges[side->number] == side;
        copy.addVertexWithEdge(copies[source.vertex->number], known ? edgeCopies[side->number] : nullptr);
        FaceCorner& corner = *copy.corners.lastItem();
        corner.u = source.u;
        corner.v = source.v;
        corner.w = source.w;
    }
    return copy;
}

void ShellBuild::addOuterWall()
{
    for (const Face* face : mesh.faces) {
        Face* wall = ObjectPool<Face>::create();
        const Face loop = outerLoop(*face);
        wall->corners = loop.corners;
        for (const Face& hole : face->holes)
            wall->holes.append(outerLoop(hole));
        outer.append(wall);
    }
}

void ShellBuild::addRims()
{
    for (Edge* edge : mesh.edges) {
        if (edge->faces.count != 1)
            continue;
        edge->clearFlag(kSeam);
        Array<Vertex*> quad;
        quad.append(edge->vertex2);
        quad.append(edge->vertex1);
        quad.append(copies[edge->vertex1->number]);
        quad.append(copies[edge->vertex2->number]);
        rims.append(ObjectPool<Face>::create(quad));
    }
}

// Each vertex's probe goes out on the line where the planes of its sharpest
// edge's two faces meet once both moved outwards (the last such edge wins).
void ShellBuild::probeFromEdges()
{
    for (const Edge* edge : mesh.edges) {
        if (edge->faces.count < 1 || edge->faces.count > 2)
            continue;
        const Point3D a = edge->faces[0]->normal;
        float dot = 1;
        Point3D offset = a;
        if (edge->faces.count == 2) {
            const Point3D b = edge->faces[1]->normal;
            dot = a.dot(b);
            const Point3D middle = a.plus(b).normalized();
            float reach = middle.dot(a);
            if (reach == 0 || std::isnan(reach))
                reach = 0.001f;
            offset = middle.scaled(1 / reach);
        }
        const Point3D line = Point3D(*edge->vertex2).minus(*edge->vertex1).normalized();
        for (const Vertex* vertex : { edge->vertex1, edge->vertex2 }) {
            const int i = vertex->number;
            if (dot > sharpest[i])
                continue;
            sharpest[i] = dot;
            const Point3D probe = Point3D(*vertex).minus(offset.scaled(kProbeDistance));
            copies[i]->setCoordinates(probe.x, probe.y, probe.z);
            lines[i] = line;
        }
    }
}

// Of the faces at each vertex's edges, the one whose plane lies most across
// the probe's line pins the probe where its moved plane meets the line: the
// common corner of three moved planes.
void ShellBuild::chooseClosingFaces()
{
    for (const Edge* edge : mesh.edges) {
        for (const Vertex* vertex : { edge->vertex1, edge->vertex2 }) {
            const int i = vertex->number;
            for (Face* face : edge->faces) {
                const float alignment = std::fabs(face->normal.dot(lines[i]));
                if (alignment > alignments[i]) {
                    alignments[i] = alignment;
                    closing[i] = face;
                }
            }
        }
    }
}

void ShellBuild::findDirections()
{
    probeFromEdges();
    chooseClosingFaces();
    directions.resize(copies.count);
    for (int i = 0; i < copies.count; ++i) {
        Vertex* copy = copies[i];
        const Face* face = closing[i];
        Point3D pinned;
        if (face && lines[i].length() > 0) {
            const Point3D planePoint = face->centroid().minus(face->normal.scaled(kProbeDistance));
            if (meetPlane(*copy, lines[i], planePoint, face->normal, pinned))
                copy->setCoordinates(pinned.x, pinned.y, pinned.z);
        }
        const Vertex* vertex = mesh.vertices[i];
        directions[i] = Point3D(*copy).minus(*vertex).scaled(kSpeed);
        copy->setPositionAndNormal(*vertex);
    }
}

void ShellBuild::registerMoves(ManipulationSink& context) const
{
    for (int i = 0; i < copies.count; ++i)
        context.addVertex(copies[i], directions[i]);
}

void ShellBuild::joinCopies()
{
    for (Vertex* copy : copies)
        mesh.addVertex(copy);
    for (Face* face : outer)
        mesh.addFace(face);
    for (Face* face : rims)
        mesh.addFace(face);
    for (Edge* edge : edgeCopies)
        mesh.addEdge(edge);
}

} // namespace

void Shape::shell(ManipulationSink* context, DroppedElements* dropped)
{
    ShellBuild build(*this);
    {
        TopologyEdit edit(*this);
        // Face normals now point to what becomes the inside; the levels
        // follow once, after the whole edit.
        InnerShape::reverseFaces(faces);
        build.copyElements();
        build.addOuterWall();
        build.addRims();
        build.findDirections();
        if (context) {
            context->addShape(this);
            build.registerMoves(*context);
        }
        build.joinCopies();
        buildEdgesFromFaces(dropped);
        unifyNormals(build.rimFaces());
        edit.pairMirrors();
        edit.repairUvsOf(build.rimFaces());
    }
    // A drag then refreshes the normals around the copies only.
    clearMovedMarks();
    for (Vertex* copy : build.newVertices())
        markMoved(copy);
    collectChangedFaces();
}
