// The base faces as the levels last followed them, packed: per face its
// pointer, its material and each corner's vertex, edge and texture
// coordinates, every loop's corners in one shared list. A big base keeps
// no Face object and no heap block per face here.
#pragma once

#include "core/Array.h"

class Edge;
class Face;
class Material;
class Vertex;

// A corner as it was. Plain, so that the list grows where it lies.
struct SeenCorner {
    Vertex* vertex;
    Edge* edge;
    float u;
    float v;
    float w;
};

// A loop's corners, for range loops.
struct SeenCorners {
    const SeenCorner* first;
    const SeenCorner* last;
    const SeenCorner* begin() const { return first; }
    const SeenCorner* end() const { return last; }
    int count() const { return int(last - first); }
};

class FaceSnapshot {
public:
    int count() const { return entries.count; }
    bool isValidIndex(int k) const { return entries.isValidIndex(k); }
    // The face entry k was taken from; it may have been recycled since.
    Face* face(int k) const { return entries[k].face; }
    // The outer loop of entry k.
    SeenCorners corners(int k) const;
    bool hadHoles(int k) const { return entries[k].holeSizes >= 0; }
    // False only when no entry has holes.
    bool mayHoldHoles() const { return !holeSizes.isEmpty(); }
    // The face holds the same vertex and edge at every corner of its outer
    // loop and of each hole as entry k (Face::equals).
    bool sameLoops(int k, const Face& face) const;
    // The face has entry k's material and its outer loop's texture
    // coordinates: what the children of a face take from it.
    bool sameTexture(int k, const Face& face) const;
    void appendCornerVertices(int k, Array<Vertex*>& out) const;

    // One entry per face of the list, in order.
    void take(const Array<Face*>& faces);
    // take(faces) at the cost of what changed: face f keeps entry
    // entryOfFace[f] as it stands, and is copied again where that is -1 or
    // where the face is listed in recopied. dropped lists, each once, the
    // entries no face keeps as they stand: those of the faces that went and
    // of the recopied faces that had one. Where entries move both towards
    // the front and towards the back, and once the corners of dropped
    // entries outweigh the live ones, every face is taken again.
    void follow(const Array<Face*>& faces, const Array<int>& entryOfFace, const Array<Face*>& recopied,
        const Array<int>& dropped);
    void clear();

private:
    // A face's loops are corners first .. end of the shared list, the outer
    // loop's outer of them first; holeSizes, -1 without holes, is where the
    // hole count and each hole's size stand in the list of hole sizes.
    struct Entry {
        Face* face;
        Material* material;
        int first;
        int outer;
        int end;
        int holeSizes;
    };

    // The face's loops appended to the lists, as entry.
    void copyFace(Face* face, Entry& entry);
    // Room for n more, growing by a part of what is held so that the lists
    // of a big base are not doubled by one more face.
    template <class T> static void makeRoom(Array<T>& list, int n);

    Array<Entry> entries;
    Array<SeenCorner> seenCorners;
    Array<int> holeSizes;
    int heldCorners = 0; // of seenCorners, those some entry holds
};
