// What a made mesh's records hold, per face and by kind, for benchmarks
// that set a mesh's memory against a peer's or against a process's peak:
// objects at their pooled size, their lists at what Array allocates.
#pragma once

#include "core/InnerShape.h"
#include "core/SmallBlocks.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <type_traits>

// A list's buffer as Array allocates it: plain records up to the largest
// small-block class take a whole block of their class, others their slots.
template <class T> size_t bufferBytes(int capacity)
{
    const size_t bytes = sizeof(T) * size_t(capacity);
    const bool plain = std::is_trivially_copyable<T>::value && std::is_trivially_destructible<T>::value;
    const int sizeClass = plain ? small_blocks::classFor(bytes) : -1;
    return sizeClass < 0 ? bytes : small_blocks::kClassBytes[sizeClass];
}

template <class T> size_t bufferBytes(const Array<T>& list) { return list.items ? bufferBytes<T>(list.capacity) : 0; }

// Only a spilled list has a buffer; the room inside counts with its owner.
template <class T> size_t bufferBytes(const InlineList<T>& list)
{
    return list.spilled() ? bufferBytes<T>(list.spilledCapacity()) : 0;
}

// Each kind with its own lists and the mesh's list of it. Normals are
// fields of the vertices and faces; corners are the faces' corner lists.
struct MeshBytes {
    size_t vertices = 0;
    size_t faces = 0;
    size_t corners = 0;
    size_t edges = 0;

    explicit MeshBytes(const InnerShape& mesh)
    {
        vertices = bufferBytes(mesh.vertices);
        for (const Vertex* vertex : mesh.vertices)
            vertices += sizeof(Vertex) + bufferBytes(vertex->faces);
        faces = bufferBytes(mesh.faces);
        for (const Face* face : mesh.faces) {
            faces += sizeof(Face) + bufferBytes(face->holes);
            corners += bufferBytes(face->corners);
        }
        edges = bufferBytes(mesh.edges);
        for (const Edge* edge : mesh.edges)
            edges += sizeof(Edge) + bufferBytes(edge->faces);
    }

    size_t total() const { return vertices + faces + corners + edges; }

    // bytesPerFace is the whole; the kinds' shares follow it.
    void setCounters(benchmark::State& state, int faceCount) const
    {
        const double perFace = 1.0 / double(faceCount);
        state.counters["bytesPerFace"] = double(total()) * perFace;
        state.counters["vertexBytesPerFace"] = double(vertices) * perFace;
        state.counters["faceBytesPerFace"] = double(faces) * perFace;
        state.counters["cornerBytesPerFace"] = double(corners) * perFace;
        state.counters["edgeBytesPerFace"] = double(edges) * perFace;
    }
};
