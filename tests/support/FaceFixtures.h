// Small faces for tests: vertices with stable addresses, and faces built
// from coordinate lists, with holes.
#pragma once

#include "core/Edge.h"
#include "core/Face.h"
#include "core/Vertex.h"

#include <deque>
#include <initializer_list>

struct XY {
    float x, y;
};

class FaceFixture {
public:
    Vertex* vertex(float x, float y, float z = 0)
    {
        vertices.emplace_back(x, y, z);
        return &vertices.back();
    }

    // A loop in the plane z = 0, in the order given.
    Array<Vertex*> loop(std::initializer_list<XY> points)
    {
        Array<Vertex*> list;
        for (const XY& p : points)
            list.append(vertex(p.x, p.y));
        return list;
    }

    // A plain edge per corner of every loop (not pooled), so that corner
    // edges can be told apart.
    void giveEdges(Face& face)
    {
        const int n = face.corners.count;
        for (int i = 0; i < n; ++i) {
            edges.emplace_back(face.corners[i].vertex, face.corners[(i + 1) % n].vertex);
            edges.back().faces.append(&face);
            face.corners[i].edge = &edges.back();
        }
        for (Face& hole : face.holes)
            giveEdges(hole);
    }

    // The 4 x 4 square at the origin with the square hole (1, 1) - (3, 3).
    void squareWithHole(Face& face)
    {
        face = Face(loop({{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
        face.holes.append(Face(loop({{1, 1}, {1, 3}, {3, 3}, {3, 1}})));
    }

    std::deque<Vertex> vertices;
    std::deque<Edge> edges;
};
