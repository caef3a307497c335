// Tiny meshes built in code: cube, open box, fan, non-manifold edge,
// creased cube and flat grids. Every element comes from its pool, so the
// mesh owns and recycles them as in the program.
#pragma once

#include "core/InnerShape.h"
#include "core/ObjectPool.h"

#include <cmath>
#include <initializer_list>
#include <unordered_map>

namespace mesh_fixtures {

// Each element's position in its list.
template <class Element> std::unordered_map<const Element*, int> slotsOf(const Array<Element*>& list)
{
    std::unordered_map<const Element*, int> slots;
    for (int i = 0; i < list.count; ++i)
        slots[list[i]] = i;
    return slots;
}

// How many faces of the mesh have exactly this many corners.
inline int facesWithCorners(const InnerShape& mesh, int corners)
{
    int found = 0;
    for (const Face* face : mesh.faces)
        found += face->corners.count == corners ? 1 : 0;
    return found;
}

inline Vertex* addVertex(InnerShape& mesh, float x, float y, float z)
{
    Vertex* vertex = ObjectPool<Vertex>::create(x, y, z);
    mesh.addVertex(vertex);
    return vertex;
}

// A face over the mesh's vertices at the given indices, without edges.
inline Face* addFace(InnerShape& mesh, std::initializer_list<int> corners)
{
    Array<Vertex*> loop;
    for (int i : corners)
        loop.append(mesh.vertices[i]);
    Face* face = ObjectPool<Face>::create(loop);
    mesh.addFace(face);
    return face;
}

// The cube [-1, 1]^3 with outward quads: bottom, top, front, back, left, right.
inline void buildCube(InnerShape& mesh, bool withTop = true)
{
    const float c[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                           {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    for (const auto& p : c)
        addVertex(mesh, p[0], p[1], p[2]);
    addFace(mesh, {0, 3, 2, 1});
    if (withTop)
        addFace(mesh, {4, 5, 6, 7});
    addFace(mesh, {0, 1, 5, 4});
    addFace(mesh, {2, 3, 7, 6});
    addFace(mesh, {0, 4, 7, 3});
    addFace(mesh, {1, 2, 6, 5});
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();
}

// The cube without its top (z = 1) face: the rim is four border edges.
inline void buildOpenBox(InnerShape& mesh)
{
    buildCube(mesh, false);
}

// The cube with every edge creased.
inline void buildCreasedCube(InnerShape& mesh)
{
    buildCube(mesh);
    for (Edge* edge : mesh.edges)
        edge->setFlag(kCrease);
}

// Vertex 0 at the origin and n triangles around it in the plane z = 0,
// open between the last and the first rim vertex.
inline void buildFan(InnerShape& mesh, int n)
{
    addVertex(mesh, 0, 0, 0);
    for (int i = 0; i <= n; ++i) {
        const float angle = 3.14159265f * float(i) / float(n);
        addVertex(mesh, std::cos(angle), std::sin(angle), 0);
    }
    for (int i = 1; i <= n; ++i)
        addFace(mesh, {0, i, i + 1});
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();
}

// The square 0 1 2 3 of side 3 around the unit square 4 5 6 7; the face on
// the outer square takes a hole through the given inner corners. Edges are
// not built.
inline Face* addFrameWithHole(InnerShape& mesh, const int (&hole)[4])
{
    const float outer[4][2] = {{0, 0}, {3, 0}, {3, 3}, {0, 3}};
    const float inner[4][2] = {{1, 1}, {1, 2}, {2, 2}, {2, 1}};
    for (const auto& p : outer)
        addVertex(mesh, p[0], p[1], 0);
    for (const auto& p : inner)
        addVertex(mesh, p[0], p[1], 0);
    Face* face = addFace(mesh, {0, 1, 2, 3});
    Array<Vertex*> holeLoop;
    for (int i : hole)
        holeLoop.append(mesh.vertices[i]);
    face->holes.append(Face(holeLoop));
    return face;
}

// Three triangles sharing the edge 0-1.
inline void buildNonManifoldEdge(InnerShape& mesh)
{
    addVertex(mesh, 0, 0, 0);
    addVertex(mesh, 1, 0, 0);
    addVertex(mesh, 0.5f, 1, 0);
    addVertex(mesh, 0.5f, -1, 0);
    addVertex(mesh, 0.5f, 0, 1);
    addFace(mesh, {0, 1, 2});
    addFace(mesh, {1, 0, 3});
    addFace(mesh, {0, 1, 4});
    mesh.buildEdgesFromFaces();
}

// (n + 1)^2 vertices at unit spacing in the plane z = 0, row by row, and
// n x n quads facing +z; edges are not built.
inline void addGrid(InnerShape& mesh, int n)
{
    mesh.vertices.reserve((n + 1) * (n + 1));
    mesh.faces.reserve(n * n);
    for (int row = 0; row <= n; ++row)
        for (int column = 0; column <= n; ++column)
            addVertex(mesh, float(column), float(row), 0);
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            const int a = row * (n + 1) + column;
            Face* face = ObjectPool<Face>::create(mesh.vertices[a], mesh.vertices[a + 1], mesh.vertices[a + n + 2],
                                                  mesh.vertices[a + n + 1]);
            mesh.addFace(face);
        }
    }
}

inline void buildGrid(InnerShape& mesh, int n)
{
    addGrid(mesh, n);
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();
}

// The grid with its edges, bent by z = bend x y so that no normal is trivial.
inline void buildBentGrid(InnerShape& mesh, int n, float bend)
{
    addGrid(mesh, n);
    for (Vertex* vertex : mesh.vertices)
        vertex->z = bend * vertex->x * vertex->y;
    mesh.buildEdgesFromFaces();
}

// A latitude-longitude sphere of radius 1: triangles at the poles, quads between.
inline void buildSphere(InnerShape& mesh, int rings, int segments)
{
    const float pi = 3.14159265f;
    addVertex(mesh, 0, 0, 1);
    for (int ring = 1; ring < rings; ++ring) {
        const float polar = pi * float(ring) / float(rings);
        for (int s = 0; s < segments; ++s) {
            const float azimuth = 2 * pi * float(s) / float(segments);
            addVertex(mesh, std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth), std::cos(polar));
        }
    }
    addVertex(mesh, 0, 0, -1);
    const int south = mesh.vertices.count - 1;
    auto at = [&](int ring, int s) { return 1 + (ring - 1) * segments + (s % segments); };
    for (int s = 0; s < segments; ++s)
        addFace(mesh, {0, at(1, s), at(1, s + 1)});
    for (int ring = 1; ring + 1 < rings; ++ring)
        for (int s = 0; s < segments; ++s)
            addFace(mesh, {at(ring, s), at(ring + 1, s), at(ring + 1, s + 1), at(ring, s + 1)});
    for (int s = 0; s < segments; ++s)
        addFace(mesh, {at(rings - 1, s), south, at(rings - 1, s + 1)});
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();
}

// Mirror partners across x = 0 of a mesh symmetric about it: vertices at
// mirrored positions, and faces whose centroids mirror (a face across the
// plane is its own partner).
inline void pairAcrossX(InnerShape& mesh)
{
    mesh.noteMirrorPartners();
    for (Vertex* a : mesh.vertices)
        for (Vertex* b : mesh.vertices)
            if (a->x == -b->x && a->y == b->y && a->z == b->z)
                a->mirrorPartner = b;
    for (Face* a : mesh.faces)
        for (Face* b : mesh.faces) {
            const Point3D ca = a->centroid(), cb = b->centroid();
            if (ca.x == -cb.x && ca.y == cb.y && ca.z == cb.z)
                a->mirrorPartner = b;
        }
}

// A square pyramid's pentagonal cousin: a pentagon base and five
// triangles to an apex.
inline void buildPentagonPyramid(InnerShape& mesh)
{
    for (int i = 0; i < 5; ++i) {
        const float angle = 2 * 3.14159265f * float(i) / 5;
        addVertex(mesh, std::cos(angle), std::sin(angle), 0);
    }
    addVertex(mesh, 0, 0, 1.5f);
    addFace(mesh, { 4, 3, 2, 1, 0 });
    for (int i = 0; i < 5; ++i)
        addFace(mesh, { i, (i + 1) % 5, 5 });
    mesh.buildEdgesFromFaces();
}

// A 3 x 3 open grid, bent so that no normal is trivial, with an edge
// hanging off one corner and a vertex on no edge.
inline void buildGridWithStrays(InnerShape& mesh)
{
    addGrid(mesh, 3);
    for (Vertex* vertex : mesh.vertices)
        vertex->z = 0.1f * vertex->x * vertex->y;
    mesh.buildEdgesFromFaces();
    addVertex(mesh, -1, -1, 0.5f);
    addVertex(mesh, 5, 5, 5);
    mesh.addEdge(ObjectPool<Edge>::create(mesh.vertices[0], mesh.vertices[16]));
}

// A frame around a square hole that a face of its own fills: the hole's
// edges list both faces, yet only outer loops are refined.
inline void buildFilledHole(InnerShape& mesh)
{
    addFrameWithHole(mesh, { 4, 5, 6, 7 });
    addFace(mesh, { 7, 6, 5, 4 });
    mesh.buildEdgesFromFaces();
}

// A unit quad and, apart from it, a triangle, paired as mirror partners:
// the triangle's children are fewer than the quad's.
inline void buildQuadPairedWithTriangle(InnerShape& mesh)
{
    addVertex(mesh, 0, 0, 0);
    addVertex(mesh, 1, 0, 0);
    addVertex(mesh, 1, 1, 0);
    addVertex(mesh, 0, 1, 0);
    addVertex(mesh, 3, 0, 0);
    addVertex(mesh, 4, 0, 0);
    addVertex(mesh, 3, 1, 0);
    addFace(mesh, { 0, 1, 2, 3 });
    addFace(mesh, { 4, 5, 6 });
    mesh.buildEdgesFromFaces();
    mesh.noteMirrorPartners();
    mesh.faces[0]->mirrorPartner = mesh.faces[1];
    mesh.faces[1]->mirrorPartner = mesh.faces[0];
    mesh.vertices[0]->mirrorPartner = mesh.vertices[5];
}

// The meshes array levels are checked on against the object levels.
struct NamedMesh {
    const char* name;
    void (*build)(InnerShape&);
};
inline const NamedMesh kLevelReferenceMeshes[] = {
    { "cube", [](InnerShape& mesh) { buildCube(mesh); } },
    { "open box", buildOpenBox },
    { "creased cube", buildCreasedCube },
    { "pentagon pyramid", buildPentagonPyramid },
    { "grid with strays", buildGridWithStrays },
    { "non-manifold edge", buildNonManifoldEdge },
    { "filled hole", buildFilledHole },
};

} // namespace mesh_fixtures
