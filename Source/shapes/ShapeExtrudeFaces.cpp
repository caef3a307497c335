// Extrudes faces into zero-height prisms: as connected regions with walls
// along the region borders, or face by face with walls on every side.
#include "core/ElementMembers.h"
#include "core/ObjectPool.h"
#include "core/TopologyEdit.h"
#include "shapes/Shape.h"

#include <algorithm>

namespace {

// The listed faces of the mesh, with their mirror partners when symmetry is
// on, each once and in mesh order; each carries the answered mark.
int collectRegion(InnerShape& mesh, const Array<Face*>& list, Array<Face*>& region)
{
    if (!mesh.isSymmetryOn() && allAtTheirIndex(mesh.faces, list)) {
        const int inRegion = takeFreshMarks();
        for (Face* face : list) {
            if (face->number != inRegion) {
                face->number = inRegion;
                region.append(face);
            }
        }
        std::sort(region.begin(), region.end(), [](const Face* a, const Face* b) { return a->index < b->index; });
        return inRegion;
    }
    Array<Face*> work;
    mesh.ownFaces(list, work);
    if (mesh.isSymmetryOn())
        mesh.addMirrorFaces(work);
    const int inRegion = takeFreshMarks();
    for (Face* face : work)
        face->number = inRegion;
    for (Face* face : mesh.faces)
        if (face->number == inRegion)
            region.append(face);
    return inRegion;
}

template <class Visit> void forEachLoop(Face* face, Visit visit)
{
    visit(*face);
    for (Face& hole : face->holes)
        visit(hole);
}

// One extrusion of a region as a whole. Border vertices and edges carry
// their position in their list as number, which is how a corner finds its
// copy; the position is checked against the list, so stale numbers of
// other elements never match.
class RegionExtrusion {
public:
    RegionExtrusion(InnerShape& mesh, Array<Face*>& region, int inRegion)
        : mesh(mesh)
        , region(region)
        , inRegion(inRegion)
    {
    }

    void run(Array<Face*>& walls)
    {
        findBorderEdges();
        copyBorderVertices();
        for (Edge* edge : borderEdges)
            addEdge(copyOf(edge->vertex1), copyOf(edge->vertex2));
        for (Edge* edge : sharedEdges)
            sharedCopies.append(copyShared(edge));
        reseatRegion();
        for (Edge* rail : rails)
            mesh.addEdge(rail);
        for (int i = 0; i < borderEdges.count; ++i)
            walls.append(buildWall(i));
        // A rail where the walls stop at the mesh border has one wall.
        for (Edge* rail : rails)
            rail->setFlag(kBorder, rail->faces.count < 2);
        moveInnerEdgeEnds();
    }

private:
    // The edges the region uses an odd number of times, in order of first
    // use: counted with two marks instead of searching a list per corner.
    void findBorderEdges()
    {
        const int odd = takeFreshMarks(2);
        const int even = odd + 1;
        Array<Edge*> used;
        for (Face* face : region) {
            forEachLoop(face, [&](Face& loop) {
                for (FaceCorner& corner : loop.corners) {
                    Edge* edge = corner.edge;
                    if (!edge)
                        continue;
                    if (edge->number == odd) {
                        edge->number = even;
                    } else {
                        if (edge->number != even)
                            used.append(edge);
                        edge->number = odd;
                    }
                }
            });
        }
        bool anyInner = false;
        for (Edge* edge : used)
            anyInner = anyInner || (edge->number == odd && edge->faces.count >= 2);
        // An edge between region faces that faces outside the region also
        // use stays with those faces; the region takes a copy of it.
        for (Edge* edge : used) {
            if (edge->number != even || !hasFaceOutside(edge))
                continue;
            edge->number = sharedEdges.count;
            sharedEdges.append(edge);
        }
        // Where the region reaches the mesh border there is nothing to wall
        // off, unless the whole rim is mesh border (an open patch).
        for (Edge* edge : used) {
            if (edge->number != odd || (anyInner && edge->faces.count < 2))
                continue;
            edge->number = borderEdges.count;
            borderEdges.append(edge);
        }
    }

    void copyBorderVertices()
    {
        for (Edge* edge : borderEdges) {
            for (Vertex* end : { edge->vertex1, edge->vertex2 }) {
                if (isBorderVertex(end))
                    continue;
                end->number = borderVertices.count;
                borderVertices.append(end);
                Vertex* copy = ObjectPool<Vertex>::create(*end);
                copy->number = end->number;
                copies.append(copy);
                mesh.addVertex(copy);
                rails.append(ObjectPool<Edge>::create(end, copy));
            }
        }
    }

    bool hasFaceOutside(const Edge* edge) const
    {
        for (const Face* face : edge->faces)
            if (face->number != inRegion)
                return true;
        return false;
    }

    // The region's faces move from the edge onto the copy; the edge keeps
    // the others, and is border where one is left.
    Edge* copyShared(Edge* edge)
    {
        Edge* copy = ObjectPool<Edge>::create(copyOf(edge->vertex1), copyOf(edge->vertex2));
        mesh.addEdge(copy);
        for (int k = edge->faces.count - 1; k >= 0; --k) {
            Face* face = edge->faces[k];
            if (face->number != inRegion)
                continue;
            edge->faces.removeAt(k);
            copy->faces.insert(0, face);
        }
        edge->setFlag(kBorder, edge->faces.count < 2);
        return copy;
    }

    void addEdge(Vertex* a, Vertex* b)
    {
        Edge* edge = ObjectPool<Edge>::create(a, b);
        mesh.addEdge(edge);
        newEdges.append(edge);
    }

    bool isBorderVertex(const Vertex* vertex) const
    {
        return borderVertices.isValidIndex(vertex->number) && borderVertices[vertex->number] == vertex;
    }
    bool isBorderEdge(const Edge* edge) const
    {
        return borderEdges.isValidIndex(edge->number) && borderEdges[edge->number] == edge;
    }
    bool isSharedEdge(const Edge* edge) const
    {
        return sharedEdges.isValidIndex(edge->number) && sharedEdges[edge->number] == edge;
    }
    Vertex* copyOf(Vertex* vertex) const { return isBorderVertex(vertex) ? copies[vertex->number] : vertex; }
    Edge* railOf(const Vertex* borderVertex) const { return rails[borderVertex->number]; }

    void reseatRegion()
    {
        for (Face* face : region) {
            forEachLoop(face, [&](Face& loop) {
                for (FaceCorner& corner : loop.corners) {
                    corner.vertex = copyOf(corner.vertex);
                    if (corner.edge && isBorderEdge(corner.edge))
                        corner.edge = newEdges[corner.edge->number];
                    else if (corner.edge && isSharedEdge(corner.edge))
                        corner.edge = sharedCopies[corner.edge->number];
                }
            });
        }
    }

    // The wall runs against the region face along their shared top edge,
    // so that the two are turned alike; the loop (outer or hole) that holds
    // the edge tells which way the face runs along it.
    Face* buildWall(int i)
    {
        Edge* border = borderEdges[i];
        Vertex* u = border->vertex1;
        Vertex* v = border->vertex2;
        Face* bordering = nullptr;
        for (Face* face : border->faces) {
            if (face->number == inRegion) {
                bordering = face;
                break;
            }
        }
        bool vBeforeU = false;
        if (bordering) {
            forEachLoop(bordering, [&](Face& loop) {
                for (const FaceCorner& corner : loop.corners)
                    if (corner.edge == newEdges[i] && corner.vertex == copyOf(v))
                        vBeforeU = true;
            });
        }
        // Corners: the old side, a rail, the new side, the other rail.
        Vertex* first = vBeforeU ? v : u;
        Vertex* second = vBeforeU ? u : v;
        Face* wall = ObjectPool<Face>::create(first, second, copyOf(second), copyOf(first));
        Edge* sides[4] = { border, railOf(second), newEdges[i], railOf(first) };
        for (int k = 0; k < 4; ++k) {
            wall->corners[k].edge = sides[k];
            sides[k]->faces.append(wall);
        }
        if (bordering) {
            border->faces.removeFirst(bordering);
            newEdges[i]->faces.append(bordering);
            wall->material = bordering->material;
        }
        mesh.addFace(wall);
        return wall;
    }

    // Edges between two region faces follow the faces onto the copies.
    void moveInnerEdgeEnds()
    {
        for (Face* face : region) {
            forEachLoop(face, [&](Face& loop) {
                for (FaceCorner& corner : loop.corners) {
                    if (!corner.edge)
                        continue;
                    corner.edge->vertex1 = copyOf(corner.edge->vertex1);
                    corner.edge->vertex2 = copyOf(corner.edge->vertex2);
                }
            });
        }
    }

    InnerShape& mesh;
    Array<Face*>& region;
    int inRegion;
    Array<Edge*> borderEdges;
    Array<Edge*> newEdges; // parallel to borderEdges
    Array<Edge*> sharedEdges;
    Array<Edge*> sharedCopies; // parallel to sharedEdges
    Array<Vertex*> borderVertices;
    Array<Vertex*> copies; // parallel to borderVertices
    Array<Edge*> rails; // parallel to borderVertices, from old to copy
};

// One face lifted onto its own copies of its outer corners, with a wall on
// every side; corner edges and face lists are set here, so no edge
// building is needed.
void extrudeOneFace(InnerShape& mesh, Face* face, Array<Face*>& walls)
{
    const int k = face->corners.count;
    Array<Vertex*> tops(k);
    for (const FaceCorner& corner : face->corners) {
        Vertex* copy = ObjectPool<Vertex>::create(*corner.vertex);
        mesh.addVertex(copy);
        tops.append(copy);
    }
    Array<Edge*> topEdges(k);
    Array<Edge*> rails(k);
    for (int m = 0; m < k; ++m) {
        topEdges.append(ObjectPool<Edge>::create(tops[m], tops[(m + 1) % k]));
        rails.append(ObjectPool<Edge>::create(tops[m], face->corners[m].vertex));
        mesh.addEdge(topEdges[m]);
        mesh.addEdge(rails[m]);
    }
    for (int m = 0; m < k; ++m) {
        const int next = (m + 1) % k;
        Edge* side = face->corners[m].edge;
        Face* wall = ObjectPool<Face>::create();
        wall->addVertexWithEdge(face->corners[m].vertex, side);
        wall->addVertexWithEdge(face->corners[next].vertex, rails[next]);
        wall->addVertexWithEdge(tops[next], topEdges[m]);
        wall->addVertexWithEdge(tops[m], rails[m]);
        if (side) {
            side->faces.removeFirst(face);
            side->faces.append(wall);
        }
        for (Edge* edge : { rails[next], topEdges[m], rails[m] })
            edge->faces.append(wall);
        mesh.addFace(wall);
        walls.append(wall);
    }
    for (int m = 0; m < k; ++m) {
        face->corners[m].vertex = tops[m];
        face->corners[m].edge = topEdges[m];
        topEdges[m]->faces.append(face);
    }
}

} // namespace

void Shape::extrudeFacesTogether(const Array<Face*>& list)
{
    TopologyEdit edit(*this);
    edit.touches(list);
    Array<Face*> region;
    const int inRegion = collectRegion(*this, list, region);
    Array<Face*> walls;
    RegionExtrusion(*this, region, inRegion).run(walls);
    edit.made(walls);
    edit.pairMirrors();
    edit.repairUvsOf(walls);
}

void Shape::extrudeFacesSeparately(const Array<Face*>& list)
{
    TopologyEdit edit(*this);
    edit.touches(list);
    Array<Face*> region;
    collectRegion(*this, list, region);
    Array<Face*> walls;
    for (Face* face : region)
        extrudeOneFace(*this, face, walls);
    edit.made(walls);
    edit.pairMirrors();
    edit.repairUvsOf(walls);
}
