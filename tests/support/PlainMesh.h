// A polygon mesh as bare arrays, the form subdivision results are exchanged
// in when they are compared with an outside reference: no pools, no edges.
#pragma once

#include <initializer_list>
#include <vector>

struct PlainMesh {
    std::vector<float> positions;  // x, y, z per vertex
    std::vector<int> faceSizes;    // corner count per face
    std::vector<int> faceVertices; // every face's corners in turn
    std::vector<int> creasedEdges; // vertex index pairs of infinitely sharp edges

    int vertexCount() const { return int(positions.size() / 3); }
    int faceCount() const { return int(faceSizes.size()); }

    int addVertex(float x, float y, float z)
    {
        positions.push_back(x);
        positions.push_back(y);
        positions.push_back(z);
        return vertexCount() - 1;
    }
    void addFace(std::initializer_list<int> corners)
    {
        faceSizes.push_back(int(corners.size()));
        faceVertices.insert(faceVertices.end(), corners);
    }
    void addCrease(int a, int b)
    {
        creasedEdges.push_back(a);
        creasedEdges.push_back(b);
    }
};
