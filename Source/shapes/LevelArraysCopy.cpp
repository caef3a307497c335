// A level copied out as a mesh of its own, for the commands that read a
// level whole once or make it the control mesh.
#include "shapes/LevelArrays.h"

#include "core/InnerShape.h"
#include "core/ObjectPool.h"

namespace {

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
        vertexAt.resize(level.vertexCount);
        for (int slot = 0; slot < level.vertexCount; ++slot) {
            const uint8_t flags = level.vertexFlags[slot];
            if (flags & LevelArrays::kVertexDead) {
                vertexAt[slot] = nullptr;
                continue;
            }
            const LevelPoint& p = level.positions[slot];
            const LevelPoint& n = level.normals[slot];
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
        faceAt.resize(level.faceCount);
        const bool withUvs = level.cornerUvs.data() != nullptr;
        for (int f = 0; f < level.faceCount; ++f) {
            if (level.isDeadFace(f)) {
                faceAt[f] = nullptr;
                continue;
            }
            Face* face = ObjectPool<Face>::create();
            for (int k = 0; k < 4; ++k) {
                FaceCorner corner;
                corner.vertex = vertexAt[level.faceVertices[4 * size_t(f) + k]];
                if (withUvs) {
                    const LevelPoint& uv = level.cornerUvs[4 * size_t(f) + k];
                    corner.u = uv.x;
                    corner.v = uv.y;
                    corner.w = uv.z;
                }
                face->corners.append(corner);
            }
            const LevelPoint& n = level.faceNormals[f];
            face->normal = Point3D(n.x, n.y, n.z);
            face->material = base.faces[level.faceBase[f]]->material;
            append(out.faces, face);
            faceAt[f] = face;
        }
    }

    // The faces of each edge in the order the level made them.
    void copyEdges()
    {
        edgeAt.resize(level.edgeCount);
        for (int e = 0; e < level.edgeCount; ++e) {
            const uint8_t flags = level.edgeFlags[e];
            if (flags & LevelArrays::kEdgeDead) {
                edgeAt[e] = nullptr;
                continue;
            }
            Edge* edge = ObjectPool<Edge>::create(
                vertexAt[level.edgeVertices[2 * size_t(e)]], vertexAt[level.edgeVertices[2 * size_t(e) + 1]]);
            edge->setFlag(kCrease, (flags & LevelArrays::kEdgeCrease) != 0);
            edge->setFlag(kBorder, (flags & LevelArrays::kEdgeBorder) != 0);
            level.forEachFaceOf(e, [this, edge](int f) {
                if (faceAt[f])
                    edge->faces.append(faceAt[f]);
            });
            append(out.edges, edge);
            edgeAt[e] = edge;
        }
        for (int f = 0; f < level.faceCount; ++f)
            if (faceAt[f])
                for (int k = 0; k < 4; ++k)
                    faceAt[f]->corners[k].edge = edgeAt[level.faceEdges[4 * size_t(f) + k]];
    }

    // As the level stack hands them down: the children of hidden base faces
    // and edges and the counterparts of hidden base vertices.
    void copyHiddenBits()
    {
        for (int b = 0; b < level.baseFaceCount; ++b) {
            if (!base.faces[b]->isHidden())
                continue;
            const int first = level.faceFirstChild[b];
            for (int f = first; f < first + level.faceRunCount(b, levelIndex); ++f)
                faceAt[f]->setFlag(kHidden);
        }
        const int edgeChildren = 1 << levelIndex;
        for (int b = 0; b < level.baseEdgeCount; ++b) {
            if (!base.edges[b]->isHidden())
                continue;
            const int first = level.edgeFirstChild[b];
            for (int e = first; e < first + edgeChildren; ++e)
                edgeAt[e]->setFlag(kHidden);
        }
        for (int b = 0; b < level.baseVertexCount; ++b)
            if (base.vertices[b]->isHidden())
                vertexAt[level.vertexCounterpart[b]]->setFlag(kHidden);
    }

    void copyMirrorPartners()
    {
        for (int slot = 0; slot < level.vertexCount; ++slot) {
            const int partner = level.vertexMirrorOf(slot);
            if (vertexAt[slot] && partner >= 0)
                vertexAt[slot]->mirrorPartner = vertexAt[partner];
        }
        for (int f = 0; f < level.faceCount; ++f) {
            const int partner = level.faceMirrorOf(f);
            if (faceAt[f] && partner >= 0)
                faceAt[f]->mirrorPartner = faceAt[partner];
        }
    }

    // Each element's index is its position in out, as a renumbering gives.
    template <class Element> static void append(Array<Element*>& list, Element* element)
    {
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

void LevelArrays::copyInto(int level, InnerShape& out, const InnerShape& base) const
{
    out.vertices.reserve(vertexCount);
    out.edges.reserve(edgeCount);
    out.faces.reserve(faceCount);
    LevelCopy(*this, level, base, out).run();
}
