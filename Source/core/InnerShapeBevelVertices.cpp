// Bevels vertices: each becomes a small cap face whose corners slide out
// along the vertex's edges.
#include "core/InnerShape.h"

#include "core/ElementMembers.h"
#include "core/ObjectPool.h"
#include "core/TopologyEdit.h"
#include "core/VertexEdgeLists.h"

namespace {

// The bevel opens this far while normals and mirror pairs are computed, so
// that they see faces with area.
constexpr float kOpening = 0.01f;

class VertexBevel {
public:
    VertexBevel(InnerShape& mesh, Array<VertexSlide>& slides)
        : mesh(mesh)
        , slides(slides)
        , firstSlide(slides.count)
    {
    }

    void run(const Array<Vertex*>& chosen, DroppedElements* dropped)
    {
        pickVertices(chosen);
        if (bevelled.isEmpty())
            return;
        {
            TopologyEdit edit(mesh);
            // Normals and mirror pairs are taken with the bevel opened.
            edit.leaveNormals();
            for (int b = 0; b < bevelled.count; ++b)
                splitEnds(b);
            for (int b = 0; b < bevelled.count; ++b)
                walkAround(b);
            cutCorners();
            for (Face* cap : caps)
                mesh.addFace(cap);
            removeBevelled(dropped);
            mesh.buildEdgesFromFaces(dropped);
            changedFaces.appendAll(caps);
            mesh.unifyNormals(caps);
            // With every face changed nothing is left to continue the
            // mapping of: each corner keeps the coordinates it was made from.
            if (changedFaces.count < mesh.faces.count)
                edit.repairUvsOf(changedFaces);
        }
        settleOpened();
    }

private:
    // Bevelled vertex b and its copies carry the number firstId + b.
    bool isBevelled(const Vertex* vertex) const
    {
        const int b = vertex->number - firstId;
        return b >= 0 && b < bevelled.count && bevelled[b] == vertex;
    }

    // The end of the edge that stands for bevelled vertex b, or null.
    Vertex* copyOn(const Edge* edge, int b) const
    {
        if (!edge)
            return nullptr;
        if (edge->vertex1->number == firstId + b)
            return edge->vertex1;
        return edge->vertex2->number == firstId + b ? edge->vertex2 : nullptr;
    }

    // The listed vertices with more than two edges, in vertex-array order,
    // each with its edges in edge-array order.
    void pickVertices(const Array<Vertex*>& chosen)
    {
        const VertexEdgeLists edgesAt(mesh.vertices, mesh.edges);
        const int listed = takeFreshMarks();
        for (Vertex* vertex : chosen)
            vertex->number = listed;
        for (int v = 0; v < mesh.vertices.count; ++v) {
            Vertex* vertex = mesh.vertices[v];
            if (vertex->number != listed || edgesAt.countAt(v) <= 2)
                continue;
            bevelled.append(vertex);
            ringStart.append(ring.count);
            for (int k = 0; k < edgesAt.countAt(v); ++k)
                ring.append(edgesAt.edgeAt(v, k));
        }
        ringStart.append(ring.count);
        firstId = takeFreshMarks(bevelled.count);
        for (int b = 0; b < bevelled.count; ++b)
            bevelled[b]->number = firstId + b;
    }

    // Every edge at the vertex gets a copy of it as its end there, pointing
    // along the edge.
    void splitEnds(int b)
    {
        Vertex* vertex = bevelled[b];
        for (int k = ringStart[b]; k < ringStart[b + 1]; ++k) {
            Edge* edge = ring[k];
            Vertex* copy = ObjectPool<Vertex>::create(*vertex);
            copy->number = firstId + b;
            copy->setFlag(kChanged);
            Vertex*& end = edge->vertex1 == vertex ? edge->vertex1 : edge->vertex2;
            end = copy;
            mesh.addVertex(copy);
            slides.append(VertexSlide { copy, Point3D(*edge->otherVertex(copy)).minus(*vertex).normalized() });
            origins.append(Point3D(*vertex));
        }
    }

    // The cap through the copies in the order of the faces around the
    // vertex: from edge to edge across shared faces, jumping to the next
    // border edge where the faces end. Each edge is taken once, so the cap
    // never repeats a corner; a border vertex starts at a border edge, so
    // its cap runs from one border round to the other.
    void walkAround(int b)
    {
        const int first = ringStart[b];
        const int end = ringStart[b + 1];
        const int visited = takeFreshMarks();
        for (int k = first; k < end; ++k)
            ring[k]->clearFlag(kSelected);
        Edge* edge = startEdge(first, end);
        Face* face = edge->faces.count > 0 ? edge->faces[0] : nullptr;
        const Face* const startFace = face;
        Array<Vertex*> cap;
        Array<const FaceCorner*> sources;
        while (edge) {
            edge->number = visited;
            if (!edge->hasFlag(kHidden) && !edge->hasFlag(kLocked))
                edge->setFlag(kSelected);
            cap.append(copyOn(edge, b));
            sources.append(face ? cornerOf(*face, bevelled[b]) : nullptr);
            Edge* next = nullptr;
            for (int k = first; k < end && !next; ++k) {
                Edge* candidate = ring[k];
                if (candidate->number != visited && candidate->faces.count == 2
                    && (candidate->faces[0] == face || candidate->faces[1] == face))
                    next = candidate;
            }
            if (next) {
                face = next->faces[0] == face ? next->faces[1] : next->faces[0];
            } else {
                for (int k = first; k < end && !next; ++k)
                    if (ring[k]->number != visited && ring[k]->faces.count == 1)
                        next = ring[k];
                face = next ? next->faces[0] : nullptr;
            }
            edge = next;
        }
        if (cap.count > 2)
            caps.append(capOf(cap, sources, startFace));
    }

    // The corner of the face (outer loop or hole) at the vertex, or null.
    static const FaceCorner* cornerOf(const Face& face, const Vertex* vertex)
    {
        for (const FaceCorner& corner : face.corners)
            if (corner.vertex == vertex)
                return &corner;
        for (const Face& hole : face.holes)
            for (const FaceCorner& corner : hole.corners)
                if (corner.vertex == vertex)
                    return &corner;
        return nullptr;
    }

    // The cap in the material of the face its walk began in, each corner
    // with the coordinates the face it was taken from had at the vertex.
    static Face* capOf(const Array<Vertex*>& cap, const Array<const FaceCorner*>& sources, const Face* from)
    {
        Face* face = ObjectPool<Face>::create(cap);
        for (int i = 0; i < cap.count; ++i) {
            if (!sources[i])
                continue;
            face->corners[i].u = sources[i]->u;
            face->corners[i].v = sources[i]->v;
            face->corners[i].w = sources[i]->w;
        }
        if (from)
            face->material = from->material;
        return face;
    }

    // The first border edge, else the first edge with a face, else the first.
    Edge* startEdge(int first, int end) const
    {
        for (int k = first; k < end; ++k)
            if (ring[k]->faces.count == 1)
                return ring[k];
        for (int k = first; k < end; ++k)
            if (ring[k]->faces.count > 0)
                return ring[k];
        return ring[first];
    }

    // Every corner on a bevelled vertex becomes two: the copy on the edge
    // coming in, then the copy on the edge going out, the new side between
    // them. Both keep the corner's texture coordinates.
    void cutCorners()
    {
        for (Face* face : mesh.faces) {
            bool changed = cutCornersOf(*face);
            for (Face& hole : face->holes)
                changed = cutCornersOf(hole) || changed;
            if (changed)
                changedFaces.append(face);
        }
    }

    bool cutCornersOf(Face& loop)
    {
        const int n = loop.corners.count;
        bool changed = false;
        Array<FaceCorner> cut(n + 2);
        for (int i = 0; i < n; ++i) {
            const FaceCorner& corner = loop.corners[i];
            if (!isBevelled(corner.vertex)) {
                cut.append(corner);
                continue;
            }
            const int b = corner.vertex->number - firstId;
            Vertex* incoming = copyOn(loop.corners[(i + n - 1) % n].edge, b);
            Vertex* outgoing = copyOn(corner.edge, b);
            if (!incoming || !outgoing) {
                // Without edges to tell the copies apart the corner stays,
                // and so does its vertex.
                corner.vertex->key = stillUsed;
                cut.append(corner);
                continue;
            }
            changed = true;
            if (incoming != outgoing)
                cut.append(FaceCorner { incoming, nullptr, corner.u, corner.v, corner.w });
            cut.append(FaceCorner { outgoing, corner.edge, corner.u, corner.v, corner.w });
        }
        if (changed)
            loop.corners = std::move(cut);
        return changed;
    }

    void removeBevelled(DroppedElements* dropped)
    {
        int kept = 0;
        Array<Geometry*> gone;
        for (Vertex* vertex : mesh.vertices) {
            if (isBevelled(vertex) && vertex->key != stillUsed)
                gone.append(vertex);
            else
                mesh.vertices[kept++] = vertex;
        }
        mesh.vertices.resize(kept);
        for (Vertex* vertex : mesh.vertices)
            if (vertex->mirrorPartner && isBevelled(vertex->mirrorPartner))
                vertex->mirrorPartner = nullptr;
        for (Geometry* vertex : gone)
            dropElement(vertex, dropped);
    }

    // Normals and mirror pairs are taken with the bevel slightly open; then
    // every copy goes back to where its vertex was.
    void settleOpened()
    {
        for (int s = firstSlide; s < slides.count; ++s) {
            const VertexSlide& slide = slides[s];
            const Point3D open = origins[s - firstSlide].plus(slide.direction.scaled(kOpening));
            slide.vertex->setCoordinates(open.x, open.y, open.z);
        }
        mesh.renewNormals();
        if (mesh.isSymmetryOn())
            mesh.rebuildMirrorPairs(nullptr, nullptr, nullptr, InnerShape::kMirrorTolerance);
        for (int s = firstSlide; s < slides.count; ++s) {
            const Point3D& origin = origins[s - firstSlide];
            slides[s].vertex->setCoordinates(origin.x, origin.y, origin.z);
        }
    }

    InnerShape& mesh;
    Array<VertexSlide>& slides;
    const int firstSlide;
    Array<Vertex*> bevelled;
    Array<int> ringStart; // per bevelled vertex into ring, and one past the last
    Array<Edge*> ring;
    int firstId = 0;
    const int stillUsed = takeFreshMarks();
    Array<Point3D> origins; // per slide made here
    Array<Face*> caps;
    Array<Face*> changedFaces;
};

} // namespace

void InnerShape::bevelVertices(const Array<Vertex*>& list, Array<VertexSlide>& slides, DroppedElements* dropped)
{
    markChanged();
    Array<Vertex*> chosen = membersOf(vertices, list);
    if (isSymmetryOn())
        extendVerticesByMirror(chosen);
    VertexBevel(*this, slides).run(chosen, dropped);
}
