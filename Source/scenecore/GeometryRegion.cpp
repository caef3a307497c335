// Closes the elements an edit works on over their vertices and everything
// around those vertices: all an edit that rebuilds faces there can reach.
#include "scenecore/GeometryRegion.h"

#include "core/Edge.h"
#include "core/ElementMembers.h"
#include "core/Face.h"
#include "core/InnerShape.h"
#include "core/Vertex.h"

#include <algorithm>
#include <unordered_set>

namespace {

class RegionWalk {
public:
    explicit RegionWalk(InnerShape& mesh)
        : mesh(mesh)
    {
    }

    GeometryRegion run(const Array<Geometry*>& touched)
    {
        for (Geometry* element : touched)
            takeTouched(element);
        // The queue grows while it is walked.
        for (int i = 0; i < region.faces.count; ++i)
            walkAroundCentres(region.faces[i]);
        addMirrorPartners();
        sortByIndex(region.faces);
        sortByIndex(region.edges);
        sortByIndex(region.vertices);
        return std::move(region);
    }

private:
    // A stale index may hide an element of this mesh, so the mesh is
    // renumbered once before an element is judged foreign.
    template <class T> bool belongs(const Array<T*>& list, const T* element)
    {
        if (!isAtItsIndex(list, element) && !renumbered) {
            mesh.InnerShape::renumberElements();
            renumbered = true;
        }
        return isAtItsIndex(list, element);
    }

    void takeTouched(Geometry* element)
    {
        if (element->elementType() == ElementType::Face) {
            auto* face = static_cast<Face*>(element);
            if (!belongs(mesh.faces, face))
                return;
            addFace(face);
            forEachLoop(*face, [this](const FaceCorner& corner) { addCentre(corner.vertex); });
        } else if (element->elementType() == ElementType::Edge) {
            auto* edge = static_cast<Edge*>(element);
            if (!belongs(mesh.edges, edge))
                return;
            addEdge(edge);
            addCentre(edge->vertex1);
            addCentre(edge->vertex2);
            // Taking an edge out merges its faces, which reaches every
            // corner of them.
            for (Face* face : edge->faces)
                takeTouched(face);
        }
    }

    template <class Visit> static void forEachLoop(const Face& face, Visit visit)
    {
        for (const FaceCorner& corner : face.corners)
            visit(corner);
        for (const Face& hole : face.holes)
            for (const FaceCorner& corner : hole.corners)
                visit(corner);
    }

    // Every edge of the face at a centre, and the faces across it, which
    // meet the same centre and are walked in turn.
    void walkAroundCentres(const Face* face)
    {
        forEachLoop(*face, [this](const FaceCorner& corner) {
            Edge* edge = corner.edge;
            if (!edge || !(centres.count(edge->vertex1) || centres.count(edge->vertex2)))
                return;
            addEdge(edge);
            for (Face* across : edge->faces)
                addFace(across);
        });
    }

    void addMirrorPartners()
    {
        const int faceCount = region.faces.count;
        for (int i = 0; i < faceCount; ++i)
            if (Face* partner = region.faces[i]->mirrorPartner)
                addFace(partner);
        const int vertexCount = region.vertices.count;
        for (int i = 0; i < vertexCount; ++i)
            if (Vertex* partner = region.vertices[i]->mirrorPartner)
                addVertex(partner);
    }

    void addCentre(Vertex* vertex)
    {
        if (centres.insert(vertex).second)
            addVertex(vertex);
    }
    void addVertex(Vertex* vertex) { add(mesh.vertices, region.vertices, vertex); }
    void addEdge(Edge* edge) { add(mesh.edges, region.edges, edge); }
    void addFace(Face* face) { add(mesh.faces, region.faces, face); }

    template <class T> void add(const Array<T*>& meshList, Array<T*>& list, T* element)
    {
        if (taken.insert(element).second && belongs(meshList, element))
            list.append(element);
    }

    template <class T> static void sortByIndex(Array<T*>& list)
    {
        std::sort(list.begin(), list.end(), [](const T* a, const T* b) { return a->index < b->index; });
    }

    InnerShape& mesh;
    GeometryRegion region;
    std::unordered_set<const Vertex*> centres;
    std::unordered_set<const Geometry*> taken;
    bool renumbered = false;
};

} // namespace

GeometryRegion regionAround(InnerShape& mesh, const Array<Geometry*>& touched)
{
    return RegionWalk(mesh).run(touched);
}

Array<Geometry*> facesElseEdges(const Array<Face*>& faces, const Array<Edge*>& edges)
{
    Array<Geometry*> touched;
    if (!faces.isEmpty()) {
        for (Face* face : faces)
            touched.append(face);
    } else {
        for (Edge* edge : edges)
            touched.append(edge);
    }
    return touched;
}
