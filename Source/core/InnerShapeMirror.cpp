// Derives the mirror pairs of vertices and faces across the symmetry plane:
// the plane and the elements on it, then faces paired across in-plane edges
// and spread face by face; leftovers go to the position and neighbour
// pairing of InnerShapeMirrorMatch.cpp.
#include "core/InnerShape.h"

#include "core/MirrorSides.h"
#include "core/WorkCounters.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// Shorter in-plane edges say nothing about the faces around them.
constexpr float kDegenerateEdgeLength = 0.000001f;

// Face marks of the spreading.
constexpr int kWaiting = 0;
constexpr int kPaired = 1;
constexpr int kDone = 2;

void putOnPlane(Vertex* vertex)
{
    vertex->setFlag(kOnMirrorPlane);
    vertex->mirrorPartner = vertex;
}

bool endsOnPlane(const Edge* edge)
{
    return edge->vertex1->hasFlag(kOnMirrorPlane) && edge->vertex2->hasFlag(kOnMirrorPlane);
}

// The point and its reflection closer than tolerance on every axis.
bool liesOnPlane(const MirrorPlane& plane, const Point3D& p, float tolerance)
{
    const Point3D m = plane.reflectPoint(p);
    return std::fabs(m.x - p.x) < tolerance && std::fabs(m.y - p.y) < tolerance && std::fabs(m.z - p.z) < tolerance;
}

bool cornerSideOnPlane(const Face* face, int i)
{
    return face->corners[i].vertex->hasFlag(kOnMirrorPlane) && nextCornerVertex(face, i)->hasFlag(kOnMirrorPlane);
}

// The last side of the outer loop with both ends on the plane, or null.
Edge* lastSideOnPlane(const Face* face)
{
    Edge* found = nullptr;
    for (int i = 0; i < face->corners.count; ++i) {
        Edge* side = face->corners[i].edge;
        if (side && cornerSideOnPlane(face, i) && endsOnPlane(side))
            found = side;
    }
    return found;
}

// Spreads face pairs across shared edges from every face that has a
// partner, handling faces exactly as passes over the face array in order,
// repeated until one pairs nothing, would: a face paired ahead of the pass
// is handled in the same pass, one paired behind it in the next. A heap of
// array positions replaces the rescans, so the work follows the pairs made
// rather than passes times faces (a shuffled mesh needs many passes).
class PairSpread {
public:
    explicit PairSpread(InnerShape& mesh) : mesh(mesh) {}

    void run()
    {
        const Array<Face*>& faces = mesh.faces;
        for (int i = 0; i < faces.count; ++i) {
            faces[i]->number = kWaiting;
            faces[i]->key = i;
            if (faces[i]->mirrorPartner)
                nextPass.append(i);
        }
        while (nextPass.count > 0) {
            thisPass = std::move(nextPass); // leaves nextPass empty
            std::make_heap(thisPass.begin(), thisPass.end(), std::greater<int>());
            position = -1;
            while (thisPass.count > 0) {
                std::pop_heap(thisPass.begin(), thisPass.end(), std::greater<int>());
                const int at = thisPass[--thisPass.count];
                if (at == position)
                    continue;
                position = at;
                Face* face = faces[at];
                if (face->number != kDone && face->mirrorPartner)
                    handle(face);
            }
        }
    }

private:
    void handle(Face* face)
    {
        Face* partner = face->mirrorPartner;
        face->number = kDone;
        for (const FaceCorner& corner : face->corners) {
            Edge* edge = corner.edge;
            if (!edge)
                continue;
            Face* across = otherFaceOfEdge(face, edge);
            if (!across || across->number != kWaiting)
                continue;
            const Edge* mirrored = sideJoining(partner, edge->vertex1->mirrorPartner, edge->vertex2->mirrorPartner);
            Face* mirrorAcross = mirrored ? otherFaceOfEdge(partner, mirrored) : nullptr;
            if (!mirrorAcross)
                continue;
            pairMirrorPartners(across, mirrorAcross);
            across->number = kPaired;
            mirrorAcross->number = kPaired;
            schedule(across);
            schedule(mirrorAcross);
            mesh.pairFaceVertices(across, mirrorAcross, edge);
        }
    }

    void schedule(const Face* face)
    {
        const int at = face->key;
        if (!mesh.faces.isValidIndex(at) || mesh.faces[at] != face)
            return; // listed by an edge but not part of the mesh
        if (at > position) {
            thisPass.append(at);
            std::push_heap(thisPass.begin(), thisPass.end(), std::greater<int>());
        } else {
            nextPass.append(at);
        }
    }

    InnerShape& mesh;
    Array<int> thisPass; // min-heap of positions still ahead in this pass
    Array<int> nextPass; // positions paired at or behind the pass
    int position = -1;   // where the pass is
};

void collectUnpaired(const InnerShape& mesh, Array<Face*>& faces, Array<Vertex*>& vertices)
{
    faces.clear();
    vertices.clear();
    for (Face* face : mesh.faces)
        if (!face->mirrorPartner)
            faces.append(face);
    for (Vertex* vertex : mesh.vertices)
        if (!vertex->mirrorPartner)
            vertices.append(vertex);
}

} // namespace

void InnerShape::rebuildMirrorPairs(const Point3D* point, const Point3D* normal, Edge* edge, float tolerance)
{
    tolerance = std::max(tolerance, kMirrorTolerance);
    workCounters().mirrorPairingVisits += vertices.count + faces.count;
    noteMirrorPartners();
    for (Vertex* vertex : vertices) {
        vertex->mirrorPartner = nullptr;
        vertex->clearFlag(kOnMirrorPlane);
    }
    for (Face* face : faces)
        face->mirrorPartner = nullptr;

    if (edge) {
        putOnPlane(edge->vertex1);
        putOnPlane(edge->vertex2);
        fitMirrorPlane(edge);
    } else {
        if (point && normal)
            symmetryPlane.set(*point, *normal);
        markOnPlaneElements(vertices, tolerance);
    }
    pairFacesFromPlaneEdges(faces);

    Array<Face*> unpairedFaces;
    Array<Vertex*> unpairedVertices;
    collectUnpaired(*this, unpairedFaces, unpairedVertices);
    if (unpairedVertices.count > 0) {
        pairVerticesByPosition(unpairedVertices);
        pairFacesByVertices(unpairedFaces);
    }
    collectUnpaired(*this, unpairedFaces, unpairedVertices);
    if (unpairedVertices.count > 0) {
        verticesOfFaces(unpairedFaces, unpairedVertices);
        pairVerticesThroughNeighbours(unpairedVertices, false);
        pairFacesByVertices(unpairedFaces);
        pairFacesFromPlaneEdges(faces);
    }
    for (Vertex* vertex : vertices)
        if (vertex->mirrorPartner == vertex)
            vertex->setFlag(kOnMirrorPlane);
}

void InnerShape::refreshMirrorPairs()
{
    if (isSymmetryOn())
        rebuildMirrorPairs(nullptr, nullptr, nullptr, kMirrorTolerance);
}

bool InnerShape::hasMirrorPairs() const
{
    for (const Vertex* vertex : vertices)
        if (vertex->mirrorPartner)
            return true;
    return false;
}

void InnerShape::forgetPartnersMarked(int mark)
{
    if (!partnersMayExist)
        return;
    bool anyLeft = false;
    for (Vertex* vertex : vertices) {
        if (vertex->mirrorPartner && vertex->mirrorPartner->number == mark)
            vertex->mirrorPartner = nullptr;
        anyLeft = anyLeft || vertex->mirrorPartner;
    }
    for (Face* face : faces) {
        if (face->mirrorPartner && face->mirrorPartner->number == mark)
            face->mirrorPartner = nullptr;
        anyLeft = anyLeft || face->mirrorPartner;
    }
    partnersMayExist = anyLeft;
}

void InnerShape::fitMirrorPlane(Edge* edge)
{
    bool anyOnPlane = false;
    for (const Vertex* vertex : vertices)
        anyOnPlane = anyOnPlane || vertex->hasFlag(kOnMirrorPlane);
    if (!anyOnPlane)
        return;
    // The face normals, not averageNormalOfEdges: that one ignores the face
    // of a border edge, which would leave the plane without a normal.
    Point3D faceNormal(0, 0, 0);
    for (const Face* face : edge->faces)
        faceNormal = faceNormal.plus(face->normal);
    const Point3D along = edge->vertex1->Point3D::minus(*edge->vertex2).normalized();
    const Point3D planeNormal = faceNormal.normalized().cross(along).normalized();
    // A face-less or zero-length edge fixes no plane. A zero normal would
    // make reflection the identity and put every vertex on the plane at
    // every later refresh, so the plane stays as it was.
    if (planeNormal.length() == 0)
        return;
    symmetryPlane.set(edge->vertex1->Point3D::plus(*edge->vertex2).scaled(0.5f), planeNormal);
}

bool InnerShape::markOnPlaneElements(const Array<Vertex*>& list, float tolerance)
{
    noteMirrorPartners();
    const MirrorPlane& plane = mirrorPlane();
    bool marked = false;
    for (Vertex* vertex : list) {
        if (liesOnPlane(plane, *vertex, tolerance)) {
            putOnPlane(vertex);
            marked = true;
        }
    }
    Array<Face*> around;
    facesOfVertices(list, around);
    // Only sides with both ends on the plane matter to the release, and
    // repeats change nothing there: one pass serves both.
    Array<Edge*> sides;
    for (Face* face : around) {
        if (liesOnPlane(plane, face->centroid(), tolerance)) {
            face->mirrorPartner = face;
            marked = true;
        }
        for (int i = 0; i < face->corners.count; ++i) {
            Edge* side = face->corners[i].edge;
            if (side && cornerSideOnPlane(face, i))
                sides.append(side);
        }
    }
    releaseInPlaneFaces(sides);
    return marked;
}

void InnerShape::releaseInPlaneFaces(const Array<Edge*>& list)
{
    constexpr int kUntouched = -1;
    constexpr int kBesideDegenerate = -2;
    constexpr int kBesidePlaneEdge = 0;
    noteMirrorPartners();
    setFaceMarks(kUntouched);
    for (const Edge* edge : list) {
        if (!endsOnPlane(edge))
            continue;
        const bool degenerate = edge->vertex1->distanceTo(*edge->vertex2) < kDegenerateEdgeLength;
        for (Face* face : edge->faces) {
            if (degenerate)
                face->number = kBesideDegenerate;
            else if (face->number == kUntouched)
                face->number = kBesidePlaneEdge;
        }
    }
    const int inPlane = takeFreshMarks();
    Array<Face*> inPlaneFaces;
    for (Face* face : faces) {
        if (face->number != kBesidePlaneEdge)
            continue;
        int onPlane = 0;
        for (const FaceCorner& corner : face->corners)
            onPlane += corner.vertex->hasFlag(kOnMirrorPlane) ? 1 : 0;
        if (onPlane >= 3)
            inPlaneFaces.append(face);
    }
    for (Face* face : inPlaneFaces) {
        face->number = inPlane;
        for (const FaceCorner& corner : face->corners) {
            corner.vertex->clearFlag(kOnMirrorPlane);
            corner.vertex->mirrorPartner = nullptr;
        }
    }
    // Where two in-plane faces meet, the shared side stays a seam.
    for (const Face* face : inPlaneFaces) {
        Edge* shared = nullptr;
        for (const FaceCorner& corner : face->corners) {
            Edge* edge = corner.edge;
            const Face* other = edge && edge->faces.count == 2 ? otherFaceOfEdge(face, edge) : nullptr;
            if (other && other->number == inPlane)
                shared = edge;
        }
        if (shared) {
            putOnPlane(shared->vertex1);
            putOnPlane(shared->vertex2);
        }
    }
}

void InnerShape::pairFacesFromPlaneEdges(const Array<Face*>& list)
{
    noteMirrorPartners();
    for (Edge* edge : edges)
        if (edge->faces.count == 2 && endsOnPlane(edge))
            pairMirrorPartners(edge->faces[0], edge->faces[1]);

    int seeds = 0;
    for (Face* face : list) {
        Edge* seam = lastSideOnPlane(face);
        Face* across = seam ? otherFaceOfEdge(face, seam) : nullptr;
        if (!across)
            continue;
        pairMirrorPartners(face, across);
        pairFaceVertices(face, across, seam);
        seam->vertex1->mirrorPartner = seam->vertex1;
        seam->vertex2->mirrorPartner = seam->vertex2;
        ++seeds;
    }
    if (seeds == 0) {
        // Each face on its own: corners shared between faces would otherwise
        // sit at one position twice, and such vertices are never paired.
        for (const Face* face : list) {
            if (face->mirrorPartner != face)
                continue;
            Array<Vertex*> corners;
            face->appendCornerVertices(corners);
            pairVerticesByPosition(corners);
            ++seeds;
        }
    }
    if (seeds > 0)
        PairSpread(*this).run();
}
