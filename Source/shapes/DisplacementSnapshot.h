// The displacement painted on a shape's levels, saved per base face so it
// survives a rebuild of the levels, topology edits and undo.
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"

class Face;
class Shape;
class Vertex;

class DisplacementSnapshot {
public:
    // One base face: its corners when taken, and for level 1, then 2 and so
    // on, one vector per distinct corner vertex of its children on that
    // level (in child and corner order); kNoDisplacement marks none.
    struct Record {
        Face* face = nullptr;
        Array<Vertex*> cornerVertices;
        Array<Point3D> displacements;
    };

    static constexpr float kNoDisplacement = 100000.0f;

    // Takes the displacement of every level of the shape; a shape without
    // levels gives an empty snapshot.
    explicit DisplacementSnapshot(Shape& source);

    // Gives the saved displacement back to every base face that is still in
    // the shape with the same corner vertices in the same order, except the
    // excluded faces; builds missing levels first (within "Max Subdivision
    // Level"). A face whose corners changed loses its displacement; its
    // neighbours keep theirs. Answers whether any vector was given back: only
    // then are the shown levels re-evaluated and their normals and the
    // shape's vertex arrays refreshed.
    bool restore(const Array<Face*>* excluded = nullptr);
    // As restore, for undo: every level vertex of a matching face ends
    // holding exactly the vector it held when taken, or none, also where an
    // edit since spread or baked displacement onto it; the levels above the
    // shown one are evaluated too.
    bool restoreExactly();
    // The same onto another shape, which the snapshot follows from now on.
    void restoreTo(Shape& target);
    // As restoreTo, onto faces that moved there with copies of some of their
    // corner vertices (breaking faces off): a face matches when it is in the
    // target with its recorded number of corners.
    void restoreToCopiedCorners(Shape& target);
    void clear();

    bool isEmpty() const { return shape == nullptr; }
    int savedLevelCount() const { return levelCount; }

private:
    bool faceStillMatches(const Record& record, int excludedMark) const;
    void renewRestoredLevels();

    Shape* shape = nullptr;
    Array<Record> faceRecords;
    int levelCount = 0;
    bool matchCornerVertices = true;
    bool exact = false;
};
