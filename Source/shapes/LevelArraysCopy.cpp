// A level copied out as a mesh of its own, for the commands that read a
// level whole once or make it the control mesh.
#include "shapes/LevelArrays.h"

#include "core/InnerShape.h"
#include "core/ObjectPool.h"

#include <algorithm>

namespace {

// Turns a level's slot arrays into linked mesh elements in out. Three tables, indexed by the
// level's slot numbers, hold the element made for each slot, with null for a dead one. References
// between elements are slot numbers in the level and become pointers by way of these tables, so a
// slot number must not be used as an index into out's lists.
class LevelCopy {
public:
    LevelCopy(const LevelArrays& level, int levelIndex, const InnerShape& base, InnerShape& out)
        : level(level)
        , levelIndex(levelIndex)
        , base(base)
        , out(out)
    {
    }

    void run()
    {
        // The order matters: faces look up vertexAt, edges look up vertexAt and faceAt, and the
        // last two steps look up elements that must already exist.
        copyVertices();
        copyFaces();
        copyEdges();
        copyHiddenBits();
        copyMirrorPartners();
    }

private:
    // Dead slots left by a patch are skipped: out's lists close up.
    void copyVertices()
    {
        // Sized by slots, dead ones included, and every entry is written below, so later steps can
        // index it by any slot the level has and test for null.
        vertexAt.resize(level.vertexSlotCount());
        for (int slot = 0; slot < level.vertexSlotCount(); ++slot) {
            const uint8_t flags = level.vertexFlagsOf(slot);
            if (flags & LevelArrays::kVertexDead) {
                vertexAt[slot] = nullptr;
                continue;
            }
            const LevelPoint& p = level.position(slot);
            const LevelPoint& n = level.normal(slot);
            Vertex* vertex = ObjectPool<Vertex>::create(p.x, p.y, p.z);
            vertex->setNormal(Point3D(n.x, n.y, n.z));
            vertex->setFlag(kBorder, (flags & LevelArrays::kVertexBorder) != 0);
            vertex->setFlag(kCrease, (flags & LevelArrays::kVertexCrease) != 0);
            append(out.vertices, vertex);
            vertexAt[slot] = vertex;
        }
    }

    void copyFaces()
    {
        faceAt.resize(level.faceSlotCount());
        for (int f = 0; f < level.faceSlotCount(); ++f) {
            if (level.isDeadFace(f)) {
                faceAt[f] = nullptr;
                continue;
            }
            // The corners get their vertex and texture coordinates here but not their edge, as no
            // edge exists yet; copyEdges fills that in.
            Face* face = ObjectPool<Face>::create();
            for (int k = 0; k < 4; ++k) {
                FaceCorner corner;
                corner.vertex = vertexAt[level.faceVertex(f, k)];
                const LevelPoint uv = level.cornerUv(f, k);
                corner.u = uv.x;
                corner.v = uv.y;
                corner.w = uv.z;
                face->corners.append(corner);
            }
            const LevelPoint& n = level.faceNormal(f);
            face->normal = Point3D(n.x, n.y, n.z);
            // A face whose base face is no longer in the base keeps the material it was created
            // with.
            if (base.faces.isValidIndex(level.baseFaceOf(f)))
                face->material = base.faces[level.baseFaceOf(f)]->material;
            append(out.faces, face);
            faceAt[f] = face;
        }
    }

    // The faces of each edge in the order the level made them.
    void copyEdges()
    {
        edgeAt.resize(level.edgeSlotCount());
        for (int e = 0; e < level.edgeSlotCount(); ++e) {
            const uint8_t flags = level.edgeFlagsOf(e);
            if (flags & LevelArrays::kEdgeDead) {
                edgeAt[e] = nullptr;
                continue;
            }
            // The ends are not tested for null, so a live edge must name live vertex slots.
            Edge* edge = ObjectPool<Edge>::create(vertexAt[level.edgeVertex(e, 0)], vertexAt[level.edgeVertex(e, 1)]);
            edge->setFlag(kCrease, (flags & LevelArrays::kEdgeCrease) != 0);
            edge->setFlag(kBorder, (flags & LevelArrays::kEdgeBorder) != 0);
            level.forEachFaceOf(e, [this, edge](int f) {
                if (faceAt[f])
                    edge->faces.append(faceAt[f]);
            });
            append(out.edges, edge);
            edgeAt[e] = edge;
        }
        // Second pass over the faces, now that edgeAt is complete: corner k takes the edge the
        // level lists at the same k.
        for (int f = 0; f < level.faceSlotCount(); ++f)
            if (faceAt[f])
                for (int k = 0; k < 4; ++k)
                    faceAt[f]->corners[k].edge = edgeAt[level.faceEdge(f, k)];
    }

    // As the level stack hands them down: the children of hidden base faces
    // and edges and the counterparts of hidden base vertices, where the
    // level still holds them.
    void copyHiddenBits()
    {
        // The level's map and the base's list may differ in length, so only indices that both hold
        // are visited.
        const int faces = std::min(level.mappedBaseFaceCount(), base.faces.count);
        for (int b = 0; b < faces; ++b)
            if (base.faces[b]->isHidden())
                hideRun(faceAt, level.firstChildFace(b), level.faceRunCount(b, levelIndex));
        // A base edge splits in two at each level, so its children are a run of 2^levelIndex
        // slots: 8 at level 3.
        const int edges = std::min(level.mappedBaseEdgeCount(), base.edges.count);
        for (int b = 0; b < edges; ++b)
            if (base.edges[b]->isHidden())
                hideRun(edgeAt, level.firstChildEdge(b), 1 << levelIndex);
        // The counterpart is a run of one. A base vertex without one (-1) gives the range from 0
        // up to but not including 0, so nothing is hidden.
        const int vertices = std::min(level.mappedBaseVertexCount(), base.vertices.count);
        for (int b = 0; b < vertices; ++b)
            if (base.vertices[b]->isHidden())
                hideRun(vertexAt, level.counterpartOf(b), 1);
    }

    // The run is cut off at the end of the table, and the null entries of dead slots are passed
    // over.
    template <class Element> static void hideRun(const Array<Element*>& copied, int first, int count)
    {
        for (int i = std::max(first, 0); i < first + count && i < copied.count; ++i)
            if (copied[i])
                copied[i]->setFlag(kHidden);
    }

    void copyMirrorPartners()
    {
        out.noteMirrorPartners();
        // Partners are slot numbers too, so they go through the table and end up pointing at
        // elements of the copy, not of the base. A dead partner slot gives a null partner.
        for (int slot = 0; slot < level.vertexSlotCount(); ++slot) {
            const int partner = level.vertexMirrorOf(slot);
            if (vertexAt[slot] && partner >= 0)
                vertexAt[slot]->mirrorPartner = vertexAt[partner];
        }
        for (int f = 0; f < level.faceSlotCount(); ++f) {
            const int partner = level.faceMirrorOf(f);
            if (faceAt[f] && partner >= 0)
                faceAt[f]->mirrorPartner = faceAt[partner];
        }
    }

    // Each element's index is its position in out, as a renumbering gives.
    template <class Element> static void append(Array<Element*>& list, Element* element)
    {
        // Read before the append, when the count is still the new element's position. With slot 1
        // of three dead and an empty list, slots 0 and 2 get indices 0 and 1.
        element->index = list.count;
        list.append(element);
    }

    const LevelArrays& level;
    const int levelIndex;
    const InnerShape& base;
    InnerShape& out;
    Array<Vertex*> vertexAt;
    Array<Face*> faceAt;
    Array<Edge*> edgeAt;
};

} // namespace

// Appends to out without clearing it. base must be the mesh this level's base maps index into, and
// level this level's own number, since the lengths of the child runs follow from it.
void LevelArrays::copyInto(int level, InnerShape& out, const InnerShape& base) const
{
    // The counts include dead slots, so they are upper bounds on what is appended.
    out.vertices.reserve(vertexCount);
    out.edges.reserve(edgeCount);
    out.faces.reserve(faceCount);
    LevelCopy(*this, level, base, out).run();
}
