// A bounding volume hierarchy over the fan triangles of a set of faces, for
// the nearest hit along a ray: four children per node with their boxes side
// by side, so that one pass tests all four, and leaves of a few pieces (a
// triangle, a quad's two fan triangles, or one fan triangle of a larger
// face) whose corners lie in one array in leaf order, a quad's four once.
// Built once; it copies the corners and their vertex normals, so it answers
// for the geometry as it was when built.
#pragma once

#include "core/LargeStorage.h"

class Face;

class TriangleBvh {
public:
    // A face, or one fan triangle of a face of five or more corners, on its
    // way into the tree: its box, worked out once so that cutting reads no
    // vertex, and where it comes from. Half a cache line, as the cuts move
    // pieces about many times over.
    struct Piece {
        float lo[3];
        float hi[3];
        // The face's index in the list the hierarchy is built over.
        int source;
        // A piece is the fan triangles (corner 0, corner k, corner k + 1) for
        // k from fanCorner on; a whole face of fewer than three or more than
        // four corners, not yet cut or dropped, has 0.
        int fanCorner : 29;
        int triangles : 3;
    };
    // The whole face, the source-th of the list, boxed by its outer loop; a
    // face without corners has an empty box (lo above hi).
    static Piece wholeFace(const Face& face, int source);
    // The slots building takes for a face of that many corners.
    static int slotsFor(int cornerCount) { return cornerCount > 4 ? cornerCount - 2 : 1; }

    struct Corner {
        float position[3];
    };

    // Over the fans (corner 0, corner k, corner k + 1) of the outer loops of
    // the faces pieces[0] .. pieces[count - 1] stand for, whole faces as
    // wholeFace gives them, taken in that order; faces of fewer than three
    // corners give none. pieces must hold the sum of slotsFor over those
    // faces; building uses them up. Every corner must be finite. cornerRoom,
    // if it has room for every corner the leaves lay out, is written over
    // with them rather than taking fresh storage.
    TriangleBvh(
        Face* const* faces, LargeArray<Piece> pieces, int count, LargeArray<Corner> cornerRoom = LargeArray<Corner>());
    TriangleBvh(const TriangleBvh&) = delete;
    TriangleBvh& operator=(const TriangleBvh&) = delete;

    struct Hit {
        // The face whose fan triangle (corner 0, corner k, corner k + 1) was
        // hit, and its corners' vertex normals as they were when built.
        Face* face = nullptr;
        float normals[3][3] = {};
        // Barycentric coordinates towards the second and the third vertex.
        float u = 0;
        float v = 0;
    };

    // The nearest triangle the ray from origin along direction meets at a
    // distance t with 0 <= t < best, found with the same arithmetic as
    // intersectRayTriangle. A hit lowers best to t, writes hit and answers
    // true; a miss, or a ray that is not finite, changes nothing.
    bool nearestHit(const float origin[3], const float direction[3], float& best, Hit& hit) const;

    // How deep a walk down the tree can go; the builder keeps to it.
    static constexpr int kMaxDepth = 64;
    // A node's child that is a leaf holds at most this many triangles:
    // eight rather than four spares a level that a ray would wait on memory
    // for and a build would cut, while a leaf's corners stay one prefetched run.
    static constexpr int kLeafTriangles = 8;

    // On a cache line boundary, so that a node spans two lines, not three.
    struct alignas(64) Node {
        // By axis, then child; an unused lane has an empty box at infinity.
        float minimum[3][4];
        float maximum[3][4];
        // A leaf's first corner, or an inner child's node index.
        int first[4];
        // A leaf's piece count in the low four bits and above them a bit
        // for each of its pieces that is a quad; 0 for an inner child, -1
        // for an unused lane.
        int count[4];
    };
    static int leafPieces(int count) { return count & 15; }
    // Bit i set when the leaf's piece i is a quad.
    static unsigned leafQuads(int count) { return unsigned(count) >> 4; }
    static int leafCorners(int count) { return 3 * leafPieces(count) + __builtin_popcount(leafQuads(count)); }
    // What a hit reads of its piece: the face, then its corners' vertex
    // normals, copied so that the hit taken costs one read rather than one
    // per vertex. A piece's source takes one unit per corner, which it fits
    // (8 + 12 bytes a corner), so that it starts at the unit of its first
    // corner's index and needs no index of its own.
    struct alignas(16) SourceUnit {
        unsigned char bytes[16];
    };
    // Where in its source a piece's corner's normal starts.
    static size_t sourceNormalAt(int corner) { return sizeof(Face*) + sizeof(float[3]) * size_t(corner); }

private:
    class Builder;

    // Room for the most nodes a build can make, of which the first nodeCount
    // are made: the pages past them are never touched.
    LargeArray<Node> nodes;
    int nodeCount = 0;
    LargeArray<Corner> corners;
    LargeArray<SourceUnit> sources;
    // The largest coordinate magnitude of any corner, which scales the
    // allowance the box tests make for rounding.
    float magnitude = 0;
};
