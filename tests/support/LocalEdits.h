// Small topology edits built from kernel operations, each keeping a closed
// mesh closed: replacing a face by a ring of faces around a raised copy (as
// an extrude does), turning a face's corner order, putting a new face in
// place of an old one, and splitting an edge. The caller runs the edit
// protocol around them (markChanged before, updateLevels after).
#pragma once

#include "core/InnerShape.h"
#include "core/ObjectPool.h"

namespace local_edits {

// The face keeps its object but moves onto n new corners, lifted by height
// along its normal and pulled toward its centre; n quads join the old
// corners to the new ones.
inline void extrudeFace(InnerShape& mesh, Face* face, float height, float inset = 0.25f)
{
    face->updateNormal();
    const Point3D centre = face->centroid();
    const Point3D lift = face->normal.scaled(height);
    const int n = face->corners.count;
    Array<Vertex*> oldCorners;
    face->appendCornerVertices(oldCorners);
    Array<Vertex*> newCorners;
    for (const Vertex* corner : oldCorners) {
        const Point3D& position = *corner;
        const Point3D towardCentre = centre.minus(position).scaled(inset);
        Vertex* raised = ObjectPool<Vertex>::create(position.plus(towardCentre).plus(lift));
        mesh.addVertex(raised);
        newCorners.append(raised);
    }
    for (int i = 0; i < n; ++i) {
        face->corners[i].vertex = newCorners[i];
        face->corners[i].edge = nullptr;
    }
    for (int i = 0; i < n; ++i) {
        const int next = (i + 1) % n;
        mesh.addFace(ObjectPool<Face>::create(oldCorners[i], oldCorners[next], newCorners[next], newCorners[i]));
    }
    mesh.buildEdgesFromFaces();
}

// The same corners, starting one corner later.
inline void turnCorners(Face* face)
{
    const FaceCorner first = face->corners[0];
    for (int i = 0; i + 1 < face->corners.count; ++i)
        face->corners[i] = face->corners[i + 1];
    face->corners[face->corners.count - 1] = first;
}

// A new face object on the same corners takes the old one's place, which
// leaves the mesh and goes back to its pool.
inline void replaceFaceObject(InnerShape& mesh, Face* face)
{
    Array<Vertex*> corners;
    face->appendCornerVertices(corners);
    for (const FaceCorner& corner : face->corners)
        corner.edge->faces.removeFirst(face);
    mesh.faces.removeFirst(face);
    face->recycle();
    mesh.addFace(ObjectPool<Face>::create(corners));
    mesh.buildEdgesFromFaces();
}

// A new vertex at the middle of the edge joins every face of the edge; the
// edge leaves the mesh and two halves replace it.
inline void splitEdge(InnerShape& mesh, Edge* edge)
{
    Vertex* middle = ObjectPool<Vertex>::create(edge->vertex1->plus(*edge->vertex2).scaled(0.5f));
    mesh.addVertex(middle);
    for (Face* face : edge->faces) {
        const int at = face->cornerIndexOfEdge(edge);
        face->corners[at].edge = nullptr;
        FaceCorner inserted;
        inserted.vertex = middle;
        face->corners.insert(at + 1, inserted);
    }
    mesh.edges.removeFirst(edge);
    edge->recycle();
    mesh.buildEdgesFromFaces();
}

} // namespace local_edits
