// Mirrors a mesh across a coordinate plane: one half is kept, the other is
// replaced by the kept half's mirror image.
#include "core/EdgeLookup.h"
#include "core/InnerShape.h"
#include "core/ObjectPool.h"
#include "core/PointTransforms.h"

#include <algorithm>

namespace {

// Where a vertex lies; kept in its number while the mirror is built.
enum Side : int { kDropped = 0, kKept = 1, kOnPlane = 2, kCopy = 3 };

constexpr float kSmallestTolerance = 0.000001f;

float coordinate(const Point3D& p, int axis)
{
    return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
}

struct LoopCount {
    int kept = 0;
    int dropped = 0;
};

LoopCount countLoop(const Array<FaceCorner>& loop)
{
    LoopCount count;
    for (const FaceCorner& corner : loop) {
        count.kept += corner.vertex->number == kKept ? 1 : 0;
        count.dropped += corner.vertex->number == kDropped ? 1 : 0;
    }
    return count;
}

class AxisMirror {
public:
    AxisMirror(InnerShape& mesh, int axis, float tolerance, DroppedElements* dropped)
        : mesh(mesh)
        , dropped(dropped)
        , axis(axis % 3)
        , keepNegative(axis >= 3)
        , tolerance(std::max(tolerance, kSmallestTolerance))
    {
    }

    void run()
    {
        setPlane();
        classifyVertices();
        mirrorWireEdges();
        Array<Face*> newFaces;
        for (Face* face : mesh.faces)
            mirrorFace(face, newFaces);
        mesh.faces = std::move(newFaces);
        keepEdges();
        keepVertices();
        mesh.buildEdgesFromFaces(dropped);
        copyCreases();
    }

private:
    void setPlane()
    {
        Point3D point = mesh.symmetryPlane.point;
        Point3D normal;
        if (axis == 0) {
            point.x = 0;
            normal.x = 1;
        } else if (axis == 1) {
            point.y = 0;
            normal.y = 1;
        } else {
            point.z = 0;
            normal.z = 1;
        }
        mesh.symmetryPlane.set(point, normal);
    }

    void classifyVertices()
    {
        images.resize(mesh.vertices.count);
        for (int i = 0; i < mesh.vertices.count; ++i) {
            Vertex* vertex = mesh.vertices[i];
            vertex->index = i;
            const float p = coordinate(*vertex, axis);
            images[i] = nullptr;
            if (p >= -tolerance && p <= tolerance) {
                vertex->number = kOnPlane;
                vertex->mirrorPartner = vertex;
                images[i] = vertex;
            } else if (keepNegative ? p <= 0 : p >= 0) {
                vertex->number = kKept;
                Vertex* copy = ObjectPool<Vertex>::create(*vertex);
                copy->number = kCopy;
                copy->mirrorPartner = vertex;
                vertex->mirrorPartner = copy;
                copies.append(copy);
                images[i] = copy;
            } else {
                vertex->number = kDropped;
            }
        }
        scalePoints(copies, axis == 0 ? -1.0f : 1.0f, axis == 1 ? -1.0f : 1.0f, axis == 2 ? -1.0f : 1.0f);
    }

    Vertex* imageOf(const Vertex* vertex) const { return images[vertex->index]; }

    // A face-less edge on the kept side gains its mirror edge; one that
    // crosses the plane ends at its kept end's copy instead.
    void mirrorWireEdges()
    {
        for (Edge* edge : mesh.edges) {
            if (edge->faces.count > 0)
                continue;
            const int a = edge->vertex1->number;
            const int b = edge->vertex2->number;
            if (a == kDropped && b == kKept)
                edge->vertex1 = imageOf(edge->vertex2);
            else if (b == kDropped && a == kKept)
                edge->vertex2 = imageOf(edge->vertex1);
            else if (a != kDropped && b != kDropped && (a == kKept || b == kKept))
                wireEdges.append(ObjectPool<Edge>::create(imageOf(edge->vertex1), imageOf(edge->vertex2)));
        }
    }

    void mirrorFace(Face* face, Array<Face*>& newFaces)
    {
        const LoopCount outer = countLoop(face->corners);
        // Old face partners may be dropped; kept faces pair with their images.
        face->mirrorPartner = nullptr;
        if (outer.kept == 0 && outer.dropped > 0) {
            dropElement(face, dropped);
        } else if (outer.kept == 0) {
            dropHolesWithDroppedCorners(face);
            newFaces.append(face);
        } else if (outer.dropped == 0) {
            Face* mirror = mirrorFaceOf(face);
            face->mirrorPartner = mirror;
            mirror->mirrorPartner = face;
            newFaces.append(face);
            newFaces.append(mirror);
        } else {
            clipFace(face, newFaces);
            dropElement(face, dropped);
        }
    }

    // A loop that kept a dropped vertex would point out of the mesh.
    static void dropHolesWithDroppedCorners(Face* face)
    {
        Array<Face> holes;
        for (const Face& hole : face->holes)
            if (countLoop(hole.corners).dropped == 0)
                holes.append(hole);
        face->holes = std::move(holes);
    }

    // The corners backwards through their images, each keeping its own
    // texture coordinates; the edges come from the edge rebuild.
    Array<FaceCorner> mirrorLoop(const Array<FaceCorner>& loop) const
    {
        Array<FaceCorner> mirrored(loop.count);
        for (int k = loop.count - 1; k >= 0; --k) {
            FaceCorner corner = loop[k];
            corner.vertex = imageOf(corner.vertex);
            corner.edge = nullptr;
            mirrored.append(corner);
        }
        return mirrored;
    }

    Face* mirrorFaceOf(Face* face)
    {
        dropHolesWithDroppedCorners(face);
        Face* mirror = ObjectPool<Face>::create();
        mirror->material = face->material;
        mirror->corners = mirrorLoop(face->corners);
        for (const Face& hole : face->holes) {
            if (countLoop(hole.corners).kept == 0)
                continue;
            mirror->holes.append(Face()).corners = mirrorLoop(hole.corners);
        }
        return mirror;
    }

    // Every run of corners that are not dropped, followed by its mirror
    // image, becomes a face (outer loop) or a hole of the last such face.
    void clipFace(const Face* face, Array<Face*>& newFaces)
    {
        Face* last = nullptr;
        Array<Array<Vertex*>> pieces;
        clipLoop(face->corners, pieces);
        for (const Array<Vertex*>& piece : pieces) {
            last = ObjectPool<Face>::create(piece);
            last->material = face->material;
            newFaces.append(last);
        }
        if (!last)
            return;
        for (const Face& hole : face->holes) {
            const LoopCount count = countLoop(hole.corners);
            if (count.kept == 0)
                continue;
            if (count.dropped == 0) {
                // Wholly on the kept side: it and its image stay open.
                last->holes.append(hole);
                last->holes.append(Face()).corners = mirrorLoop(hole.corners);
                continue;
            }
            Array<Array<Vertex*>> holePieces;
            clipLoop(hole.corners, holePieces);
            for (const Array<Vertex*>& piece : holePieces)
                last->holes.append(Face(piece));
        }
    }

    void clipLoop(const Array<FaceCorner>& loop, Array<Array<Vertex*>>& pieces) const
    {
        const int n = loop.count;
        int lastDropped = -1;
        for (int i = 0; i < n; ++i)
            if (loop[i].vertex->number == kDropped)
                lastDropped = i;
        Array<Vertex*> run;
        for (int step = 1; step <= n; ++step) {
            Vertex* vertex = loop[(lastDropped + step) % n].vertex;
            if (vertex->number != kDropped) {
                run.append(vertex);
                continue;
            }
            // Two vertices on the plane are their own images: no face there.
            Array<Vertex*> piece = run.count >= 2 ? pieceOfRun(run) : Array<Vertex*>();
            if (piece.count >= 3)
                pieces.append(std::move(piece));
            run.clear();
        }
    }

    // The run, then the images of its vertices backwards; a vertex on the
    // plane is its own image and appears once.
    Array<Vertex*> pieceOfRun(const Array<Vertex*>& run) const
    {
        Array<Vertex*> piece;
        for (Vertex* vertex : run)
            if (piece.count == 0 || piece[piece.count - 1] != vertex)
                piece.append(vertex);
        for (int k = run.count - 1; k >= 0; --k) {
            Vertex* image = imageOf(run[k]);
            if (piece[piece.count - 1] != image)
                piece.append(image);
        }
        while (piece.count > 1 && piece[piece.count - 1] == piece[0])
            --piece.count;
        return piece;
    }

    // Edges with a dropped end go (a face-less one crossing the plane was
    // moved onto the copy already); the mirrored wire edges follow.
    void keepEdges()
    {
        Array<Edge*> kept(mesh.edges.count + wireEdges.count);
        for (Edge* edge : mesh.edges) {
            if (edge->vertex1->number == kDropped || edge->vertex2->number == kDropped) {
                dropElement(edge, dropped);
                continue;
            }
            edge->faces.clear();
            kept.append(edge);
        }
        for (Edge* edge : wireEdges)
            kept.append(edge);
        mesh.edges = std::move(kept);
    }

    void keepVertices()
    {
        Array<Vertex*> kept(mesh.vertices.count + copies.count);
        for (Vertex* vertex : mesh.vertices) {
            if (vertex->number == kDropped)
                dropElement(vertex, dropped);
            else
                kept.append(vertex);
        }
        for (Vertex* copy : copies)
            kept.append(copy);
        mesh.vertices = std::move(kept);
    }

    // The rebuilt mirror side takes the creases of the side it mirrors.
    void copyCreases()
    {
        EdgeLookup lookup(mesh.edges.count);
        for (Edge* edge : mesh.edges)
            lookup.add(edge);
        for (Edge* edge : mesh.edges) {
            if (!edge->hasFlag(kCrease) || edge->vertex1->number == kCopy || edge->vertex2->number == kCopy)
                continue;
            Vertex* a = edge->vertex1->number == kKept ? edge->vertex1->mirrorPartner : edge->vertex1;
            Vertex* b = edge->vertex2->number == kKept ? edge->vertex2->mirrorPartner : edge->vertex2;
            if (Edge* mirrored = lookup.find(a, b))
                mirrored->setFlag(kCrease);
        }
    }

    InnerShape& mesh;
    DroppedElements* dropped;
    const int axis;
    const bool keepNegative;
    const float tolerance;
    // Per vertex position: the copy of a kept vertex, an on-plane vertex itself, null.
    Array<Vertex*> images;
    Array<Vertex*> copies;
    Array<Edge*> wireEdges;
};

} // namespace

void InnerShape::mirrorAcrossAxis(int axis, float tolerance, DroppedElements* dropped)
{
    markChanged();
    noteMirrorPartners();
    // A negative index would wrap to a negative axis below; bring it into range.
    AxisMirror(*this, std::clamp(axis, 0, 5), tolerance, dropped).run();
}
