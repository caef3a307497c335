// The faces of one mesh of a boolean that an edge of the other may cross: a
// uniform grid over the box both meshes share, each cell listing the faces
// whose boxes reach into it. Where the surfaces are far apart the cells an
// edge reaches are empty, so most edges cost a few look-ups.
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"

#include <vector>

class Face;

class MeshBooleanFaceGrid {
public:
    // The listed faces whose boxes meet the box from lo to hi, in cells
    // about twice the size of an average face. Built once; it keeps the face
    // pointers and the boxes the faces had then.
    MeshBooleanFaceGrid(const Array<Face*>& list, const Point3D& lo, const Point3D& hi);

    // Replaces candidates by the faces whose boxes, widened by a rounding's
    // share, meet the box from lo to hi, each once.
    void collect(const Point3D& lo, const Point3D& hi, Array<Face*>& candidates);

private:
    struct Box {
        float lo[3];
        float hi[3];
    };
    // The cell range a box covers, clamped to the grid.
    void cellRange(const Box& box, int first[3], int last[3]) const;
    static bool meets(const Box& box, const Box& other);
    int cellIndex(int x, int y, int z) const { return (z * cells[1] + y) * cells[0] + x; }

    Box bounds;
    float cellSize = 1;
    int cells[3] = { 1, 1, 1 };
    std::vector<Face*> faces;
    std::vector<Box> boxes;
    // Cell c lists faces[entries[k]] for k from cellStart[c] to cellStart[c + 1].
    std::vector<int> cellStart;
    std::vector<int> entries;
    // The query that last listed each face, so that one listed in several cells comes once.
    std::vector<int> listedBy;
    int queries = 0;
};
