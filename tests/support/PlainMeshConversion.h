// Plain mesh arrays into one of our meshes (pooled elements, edges built,
// creased edges flagged), and level positions out as a flat list, so our
// refinement can be compared with an outside reference and benchmarked on
// the same input.
#pragma once

#include "core/InnerShape.h"
#include "core/ObjectPool.h"
#include "shapes/LevelView.h"
#include "support/PlainMesh.h"

#include <vector>

// The vertex and face objects alone, as a reader makes them from its arrays:
// no edges, no normals, creases not yet flagged.
inline void addPlainMeshElements(InnerShape& mesh, const PlainMesh& plain)
{
    const int vertexCount = plain.vertexCount();
    mesh.vertices.reserve(vertexCount);
    for (int i = 0; i < vertexCount; ++i)
        mesh.addVertex(
            ObjectPool<Vertex>::create(plain.positions[3 * i], plain.positions[3 * i + 1], plain.positions[3 * i + 2]));
    mesh.faces.reserve(plain.faceCount());
    Array<Vertex*> loop;
    size_t next = 0;
    for (int size : plain.faceSizes) {
        loop.resize(0);
        for (int k = 0; k < size; ++k)
            loop.append(mesh.vertices[plain.faceVertices[next++]]);
        mesh.addFace(ObjectPool<Face>::create(loop));
    }
}

inline void fillFromPlainMesh(InnerShape& mesh, const PlainMesh& plain)
{
    addPlainMeshElements(mesh, plain);
    const int vertexCount = plain.vertexCount();
    mesh.buildEdgesFromFaces();
    // Creased pairs are found through the first end's edges, gathered once.
    std::vector<std::vector<Edge*>> edgesAt(static_cast<size_t>(vertexCount));
    for (Edge* edge : mesh.edges)
        edgesAt[size_t(edge->vertex1->index)].push_back(edge);
    for (size_t i = 0; i + 1 < plain.creasedEdges.size(); i += 2) {
        const Vertex* a = mesh.vertices[plain.creasedEdges[i]];
        const Vertex* b = mesh.vertices[plain.creasedEdges[i + 1]];
        for (const Vertex* end : { a, b })
            for (Edge* edge : edgesAt[size_t(end->index)])
                if (edge->hasVertex(a) && edge->hasVertex(b))
                    edge->setFlag(kCrease);
    }
    mesh.renewNormals();
}

inline std::vector<float> positionsOf(const LevelView& level)
{
    std::vector<float> positions;
    positions.reserve(3 * size_t(level.vertexCount()));
    for (int v = 0; v < level.vertexCount(); ++v) {
        const Point3D p = level.position(v);
        positions.push_back(p.x);
        positions.push_back(p.y);
        positions.push_back(p.z);
    }
    return positions;
}
