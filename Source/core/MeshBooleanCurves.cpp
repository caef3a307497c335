// Cutting one mesh of a boolean along its intersection curves with the
// other: curves that cross a face from side to side split it, curves that
// close inside a face become a piece in a hole of it.
#include "core/InnerShape.h"
#include "core/MeshBooleanCrossings.h"
#include "core/ObjectPool.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

class CurveCut {
public:
    CurveCut(InnerShape& mesh, int side, const BooleanCrossings& crossings, Array<Edge*>& curveEdges)
        : mesh(mesh)
        , side(side)
        , crossings(crossings)
        , curveEdges(curveEdges)
    {
    }

    void run()
    {
        const Array<Face*> originals = facesWithCrossings();
        origin.reserve(size_t(2 * originals.count));
        pieces.reserve(size_t(originals.count));
        for (Face* face : originals) {
            origin[face] = face;
            pieces[face].append(face);
        }
        Array<Face*> pending = originals;
        while (pending.count > 0) {
            Face* face = pending.last();
            pending.removeAt(pending.count - 1);
            Face* made = cutOnce(face);
            if (made) {
                pending.append(face);
                pending.append(made);
            }
        }
        Array<Face*> closedPieces;
        for (const Face* original : originals) {
            const auto inside = crossings.insideFace.find(original);
            if (inside != crossings.insideFace.end())
                cutClosedCurves(original, inside->second, closedPieces);
        }
        // The splits kept the edges; only the pieces of closed curves lack theirs.
        if (closedPieces.count > 0)
            mesh.buildEdgesFromFaces();
        for (Face* piece : closedPieces)
            for (const FaceCorner& corner : piece->corners)
                curveEdges.appendUnique(corner.edge);
    }

private:
    // The faces a curve can cut: those with a crossing on an edge of theirs
    // or inside them, in mesh order.
    Array<Face*> facesWithCrossings() const
    {
        const int listed = takeFreshMarks();
        Array<Face*> found;
        auto list = [&](Face* face) {
            if (face->number != listed) {
                face->number = listed;
                found.append(face);
            }
        };
        for (const BooleanCrossing& crossing : crossings.list) {
            if (crossing.edgeSide == side) {
                list(crossing.edgeFaces[0]);
                list(crossing.edgeFaces[1]);
            } else {
                list(crossing.hitFace);
            }
        }
        std::sort(found.begin(), found.end(), [](const Face* a, const Face* b) { return a->index < b->index; });
        return found;
    }

    bool isOwnCrossing(const Vertex* vertex) const
    {
        const int at = crossings.find(vertex);
        return at >= 0 && crossings.list[at].edgeSide == side;
    }

    // The other face of the crossing edge than from, or null when from is not one of them.
    static Face* acrossEdge(const BooleanCrossing& crossing, const Face* from)
    {
        if (crossing.edgeFaces[0] == from)
            return crossing.edgeFaces[1];
        if (crossing.edgeFaces[1] == from)
            return crossing.edgeFaces[0];
        return nullptr;
    }

    // The next crossing inside the original face along the curve leaving
    // through the other mesh's face: the one made by an edge of that face.
    int nextInside(const Face* original, const Face* through, const Array<Vertex*>& path) const
    {
        const auto listed = crossings.insideFace.find(original);
        if (listed == crossings.insideFace.end())
            return -1;
        for (int at : listed->second) {
            const BooleanCrossing& crossing = crossings.list[at];
            if (!used.count(at) && acrossEdge(crossing, through) && !path.contains(crossing.vertex))
                return at;
        }
        return -1;
    }

    // Follows the curve from the crossing at the corner across the face to
    // another corner on a crossing; false when it ends nowhere on the face.
    bool tracePath(Face* face, int startCorner, Array<Vertex*>& path, Array<int>& inner) const
    {
        Vertex* start = face->corners[startCorner].vertex;
        const Face* original = origin.at(face);
        const Face* through = crossings.list[crossings.find(start)].hitFace;
        path.clear();
        inner.clear();
        path.append(start);
        for (int next = nextInside(original, through, path); next >= 0; next = nextInside(original, through, path)) {
            const BooleanCrossing& crossing = crossings.list[next];
            path.append(crossing.vertex);
            inner.append(next);
            through = acrossEdge(crossing, through);
        }
        for (const FaceCorner& corner : face->corners) {
            if (corner.vertex == start || !isOwnCrossing(corner.vertex))
                continue;
            if (crossings.list[crossings.find(corner.vertex)].hitFace == through) {
                path.append(corner.vertex);
                return true;
            }
        }
        return false;
    }

    // Splits the face along the first curve leaving one of its corners that
    // cuts it; answers the new face, or null when no curve is left to cut.
    Face* cutOnce(Face* face)
    {
        Array<Vertex*> path;
        Array<int> inner;
        for (int k = 0; k < face->corners.count; ++k) {
            if (!isOwnCrossing(face->corners[k].vertex) || !tracePath(face, k, path, inner))
                continue;
            if (!mesh.canSplitFaceAtVertices(path, face))
                continue;
            const int edgesBefore = mesh.edges.count;
            Face* made = mesh.splitFacesAtVertices(path, face);
            if (!made)
                continue;
            for (int i = edgesBefore; i < mesh.edges.count; ++i)
                curveEdges.append(mesh.edges[i]);
            for (int at : inner)
                used.insert(at);
            const Face* original = origin[face];
            origin[made] = original;
            pieces[original].append(made);
            return made;
        }
        return nullptr;
    }

    // The crossings of the original face that no cut used lie on curves
    // closing inside it; each closed chain becomes a piece, wound like the
    // face, filling a hole of the same outline in the piece of the face
    // that holds it.
    void cutClosedCurves(const Face* original, const Array<int>& inside, Array<Face*>& closedPieces)
    {
        for (int last = inside.count - 1; last >= 0; --last) {
            if (used.count(inside[last]))
                continue;
            Array<Vertex*> chain;
            if (traceChain(original, inside[last], chain) && chain.count >= 3)
                closedPieces.append(fillClosedChain(original, chain));
        }
    }

    bool traceChain(const Face* original, int first, Array<Vertex*>& chain)
    {
        const BooleanCrossing& start = crossings.list[first];
        used.insert(first);
        chain.append(start.vertex);
        const Face* through = start.edgeFaces[1];
        for (int next = nextInside(original, through, chain); next >= 0; next = nextInside(original, through, chain)) {
            used.insert(next);
            chain.append(crossings.list[next].vertex);
            through = acrossEdge(crossings.list[next], through);
        }
        return through == start.edgeFaces[0];
    }

    Face* fillClosedChain(const Face* original, Array<Vertex*>& chain)
    {
        const Array<Face*>& candidates = pieces.at(original);
        Face* container = candidates.last();
        for (Face* candidate : candidates) {
            if (candidate->containsPoint(*chain[0])) {
                container = candidate;
                break;
            }
        }
        Face* piece = ObjectPool<Face>::create(chain);
        if (piece->polygonNormal().dot(container->polygonNormal()) < 0) {
            piece->reverse();
            for (int i = 0, j = chain.count - 1; i < j; ++i, --j)
                std::swap(chain[i], chain[j]);
        }
        piece->material = container->material;
        container->holes.append(Face(chain));
        mesh.addFace(piece);
        mesh.appendMissingVertices(chain, 0, chain.count - 1);
        return piece;
    }

    InnerShape& mesh;
    const int side;
    const BooleanCrossings& crossings;
    Array<Edge*>& curveEdges;
    // The face each piece was cut from, and the pieces of each such face.
    std::unordered_map<const Face*, const Face*> origin;
    std::unordered_map<const Face*, Array<Face*>> pieces;
    std::unordered_set<int> used;
};

} // namespace

void cutAlongCurves(InnerShape& mesh, int side, const BooleanCrossings& crossings, Array<Edge*>& curveEdges)
{
    CurveCut(mesh, side, crossings, curveEdges).run();
}
