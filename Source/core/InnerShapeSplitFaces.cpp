// Cuts a face in two along a vertex path, and its mirror face along the mirror path.
#include "core/InnerShape.h"

#include "core/ObjectPool.h"
#include "core/Scalar.h"
#include "core/WorkCounters.h"

#include <utility>

namespace {

enum class CutKind {
    Refused,
    BetweenOuterCorners,
    ThroughHoles, // both ends on holes
    HoleToOutline, // one end on a hole, the other an outer corner
};

// What the check found, so the cut need not search again.
struct CutPlan {
    CutKind kind = CutKind::Refused;
    Face* face = nullptr;
    int firstCorner = -1;
    int lastCorner = -1;
};

bool onOutlineOrHole(const Face* face, const Vertex* vertex)
{
    return face->cornerIndexOfVertex(vertex) >= 0 || face->holeIndexOfVertex(vertex) >= 0;
}

Face* findFaceToCut(const InnerShape& mesh, const Vertex* first, const Vertex* last)
{
    for (Face* face : mesh.faces) {
        ++workCounters().cutFaceSearches;
        if (face->cornerIndexOfVertex(first) >= 0 && face->cornerIndexOfVertex(last) >= 0)
            return face;
    }
    for (Face* face : mesh.faces) {
        ++workCounters().cutFaceSearches;
        if (onOutlineOrHole(face, first) && onOutlineOrHole(face, last))
            return face;
    }
    return nullptr;
}

// Paths that would make an edge from a vertex to itself or a face of two
// corners: the cut would corrupt the mesh rather than split the face.
bool isDegeneratePath(const Array<Vertex*>& path)
{
    for (int i = 0; i + 1 < path.count; ++i)
        if (path[i] == path[i + 1])
            return true;
    return path[0] == path.last() && path.count < 4;
}

CutPlan planCut(const InnerShape& mesh, const Array<Vertex*>& path, Face* face)
{
    CutPlan plan;
    if (path.count < 2 || isDegeneratePath(path))
        return plan;
    Vertex* first = path[0];
    Vertex* last = path.last();
    if (!face)
        face = findFaceToCut(mesh, first, last);
    if (!face)
        return plan;
    // A cut across a face that is its own mirror cannot be mirrored onto
    // another face; only a straight side between two of its corners stays symmetric.
    if (mesh.isSymmetryOn() && face->mirrorPartner == face && path.count > 2)
        return plan;
    plan.face = face;
    const bool firstOnHole = face->holeIndexOfVertex(first) >= 0;
    const bool lastOnHole = face->holeIndexOfVertex(last) >= 0;
    if (firstOnHole && lastOnHole) {
        plan.kind = first != last ? CutKind::ThroughHoles : CutKind::Refused;
        return plan;
    }
    if (firstOnHole || lastOnHole) {
        const bool outlineEnd = face->cornerIndexOfVertex(firstOnHole ? last : first) >= 0;
        plan.kind = outlineEnd ? CutKind::HoleToOutline : CutKind::Refused;
        return plan;
    }
    plan.firstCorner = face->cornerIndexOfVertex(first);
    plan.lastCorner = face->cornerIndexOfVertex(last);
    if (plan.firstCorner < 0 || plan.lastCorner < 0)
        return plan;
    const int apart = plan.firstCorner - plan.lastCorner;
    const bool neighbours
        = apart == 1 || apart == -1 || apart == face->corners.count - 1 || apart == 1 - face->corners.count;
    if (path.count == 2 && neighbours)
        return plan; // that side exists already
    plan.kind = CutKind::BetweenOuterCorners;
    return plan;
}

void replaceFaceInEdge(Edge* edge, const Face* from, Face* to)
{
    if (!edge)
        return;
    const int at = edge->faces.indexOf(const_cast<Face*>(from));
    if (at >= 0)
        edge->faces[at] = to;
}

void appendPathCorner(Array<FaceCorner>& loop, Vertex* vertex, Edge* edge)
{
    FaceCorner corner;
    corner.vertex = vertex;
    corner.edge = edge;
    loop.append(corner);
}

// Gives every corner of the loop whose vertex was a corner of the face
// before the cut the coordinates of that vertex's first corner then.
// Linear: the old corners are found through marks, not by search.
void restoreCornerUvs(Face* face, const Array<FaceCorner>& before, int mark)
{
    if (!face)
        return;
    for (FaceCorner& corner : face->corners) {
        if (corner.vertex->number != mark)
            continue;
        const FaceCorner& old = before[corner.vertex->key];
        corner.u = old.u;
        corner.v = old.v;
        corner.w = old.w;
    }
}

} // namespace

bool InnerShape::canSplitFaceAtVertices(const Array<Vertex*>& path, Face* face) const
{
    return planCut(*this, path, face).kind != CutKind::Refused;
}

namespace {

// One cut of one face: the mesh, the path and what the check found.
class FaceCut {
public:
    FaceCut(InnerShape& mesh, const Array<Vertex*>& path, const CutPlan& plan, DroppedElements* dropped)
        : mesh(mesh)
        , path(path)
        , plan(plan)
        , dropped(dropped)
    {
    }

    // Answers the new face (null when two holes were joined).
    Face* run()
    {
        Face* face = plan.face;
        const Array<FaceCorner> before = face->corners;
        Face* made = nullptr;
        switch (plan.kind) {
        case CutKind::ThroughHoles:
            made = mesh.splitFaceThroughHoles(face, path);
            break;
        case CutKind::HoleToOutline: {
            Array<Vertex*> keyholePath = path; // may be reversed in place
            made = mesh.connectHoleToOuterLoop(face, keyholePath, dropped);
            break;
        }
        case CutKind::BetweenOuterCorners:
            made = cutBetweenOuterCorners();
            break;
        case CutKind::Refused:
            return nullptr;
        }
        if (made)
            made->updateNormal();
        const int mark = takeFreshMarks();
        for (int i = before.count - 1; i >= 0; --i) {
            before[i].vertex->number = mark;
            before[i].vertex->key = i;
        }
        restoreCornerUvs(face, before, mark);
        if (made != face)
            restoreCornerUvs(made, before, mark);
        return made;
    }

private:
    Face* cutBetweenOuterCorners()
    {
        Face* face = plan.face;
        const int lo = minInt(plan.firstCorner, plan.lastCorner);
        const int hi = maxInt(plan.firstCorner, plan.lastCorner);
        const bool startsAtLo = plan.firstCorner == lo;
        const int n = path.count;

        Face* piece = ObjectPool<Face>::create();
        piece->material = face->material;
        mesh.faces.append(piece);
        Array<Edge*> pathEdges;
        for (int i = 0; i + 1 < n; ++i) {
            Edge* edge = ObjectPool<Edge>::create(path[i], path[i + 1]);
            edge->faces.append(piece);
            edge->faces.append(face);
            pathEdges.append(edge);
            mesh.edges.append(edge);
        }
        mesh.appendMissingVertices(path, 1, n - 2);

        // The piece runs the way the face does: its corners lo .. hi - 1,
        // then back along the path to corner lo.
        for (int k = lo; k < hi; ++k) {
            piece->corners.append(face->corners[k]);
            replaceFaceInEdge(face->corners[k].edge, face, piece);
        }
        Array<FaceCorner> pathFromLo;
        if (startsAtLo) {
            for (int i = n - 1; i >= 1; --i)
                appendPathCorner(piece->corners, path[i], pathEdges[i - 1]);
            for (int i = 0; i + 1 < n; ++i)
                appendPathCorner(pathFromLo, path[i], pathEdges[i]);
        } else {
            for (int i = 0; i + 1 < n; ++i)
                appendPathCorner(piece->corners, path[i], pathEdges[i]);
            for (int i = n - 1; i >= 1; --i)
                appendPathCorner(pathFromLo, path[i], pathEdges[i - 1]);
        }

        Array<FaceCorner> reduced;
        for (int k = 0; k < lo; ++k)
            reduced.append(face->corners[k]);
        reduced.appendAll(pathFromLo);
        for (int k = hi; k < face->corners.count; ++k)
            reduced.append(face->corners[k]);
        face->corners = std::move(reduced);
        sortHoles(piece);
        return piece;
    }

    // Each hole stays with the cut face when that face still contains its
    // first vertex, otherwise it moves to the piece with its sides.
    void sortHoles(Face* piece)
    {
        Face* face = plan.face;
        Array<Face> holes = std::move(face->holes);
        face->holes.clear();
        const Point3D keptNormal = face->normal; // the containment test rewrites it
        for (Face& hole : holes) {
            if (hole.corners.isEmpty() || face->containsPoint(*hole.corners[0].vertex)) {
                face->holes.append(hole);
                continue;
            }
            for (const FaceCorner& corner : hole.corners)
                replaceFaceInEdge(corner.edge, face, piece);
            piece->holes.append(hole);
        }
        face->normal = keptNormal;
    }

    InnerShape& mesh;
    const Array<Vertex*>& path;
    CutPlan plan;
    DroppedElements* dropped;
};

// The path through the partners of its vertices; a vertex without one gets
// a new partner at its mirror image. Answers the partners it created.
void buildMirrorPath(
    const MirrorPlane& plane, const Array<Vertex*>& path, Array<Vertex*>& mirrored, Array<Vertex*>& created)
{
    for (Vertex* vertex : path) {
        if (!vertex->mirrorPartner) {
            Vertex* partner = ObjectPool<Vertex>::create(plane.reflectPoint(*vertex));
            partner->mirrorPartner = vertex;
            vertex->mirrorPartner = partner;
            created.append(partner);
        }
        mirrored.append(vertex->mirrorPartner);
    }
}

} // namespace

Face* InnerShape::splitFacesAtVertices(const Array<Vertex*>& path, Face* face, DroppedElements* dropped)
{
    markChanged();
    MirrorPlane& plane = mirrorPlane();
    const CutPlan plan = planCut(*this, path, face);
    if (plan.kind == CutKind::Refused)
        return nullptr;
    Face* made = FaceCut(*this, path, plan, dropped).run();
    if (!isSymmetryOn())
        return made;

    Face* partnerFace = plan.face->mirrorPartner;
    if (partnerFace && partnerFace != plan.face) {
        Array<Vertex*> mirrored;
        Array<Vertex*> created;
        noteMirrorPartners();
        buildMirrorPath(plane, path, mirrored, created);
        const CutPlan mirrorPlan = planCut(*this, mirrored, partnerFace);
        if (mirrorPlan.kind != CutKind::Refused) {
            Face* mirrorMade = FaceCut(*this, mirrored, mirrorPlan, dropped).run();
            if (!made)
                made = mirrorMade;
        } else {
            // Unused partners would point outside the mesh and never go back to their pool.
            for (Vertex* partner : created) {
                partner->mirrorPartner->mirrorPartner = nullptr;
                partner->recycle();
            }
        }
    }
    rebuildMirrorPairs(nullptr, nullptr, nullptr, kMirrorTolerance);
    return made;
}
