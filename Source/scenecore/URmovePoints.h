// The undo step of moving points: the positions the vertices held before,
// and the texture coordinates the move mends, swapped with the live ones on
// undo and again on redo.
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"
#include "scenecore/UndoCommand.h"

class DisplacementTrade;
class Face;
class Shape;
class Vertex;

class URmovePoints : public UndoCommand {
public:
    // Before a move: the start positions are read from the vertices now.
    // withMirrorPartners adds the symmetry partners that are not moved
    // themselves; withDisplacement keeps each shape's displacement as well.
    URmovePoints(
        const Array<Vertex*>& points, const Array<Shape*>& shapes, bool withMirrorPartners, bool withDisplacement);
    // After a move, with the start positions given (one per point); lists of
    // different lengths give an empty record.
    URmovePoints(const Array<Vertex*>& points, const Array<Point3D>& startPoints, const Array<Shape*>& shapes);
    ~URmovePoints() override;

    // Also trades the (u, v, w) of these faces' corners, which the move
    // mends as it goes (a bevel's); call it before the move. A face whose
    // corner count changed since is left alone.
    void keepCornerUvs(const Array<Face*>& faces);

    bool execute() override { return true; }
    // Its own inverse: the stored and the live positions trade places.
    bool undo() override;
    bool redo() override { return undo(); }
    // Moving points puts in, takes out and selects nothing.
    bool listElementsInAndOut(ElementsInAndOut&) const override { return true; }

    int recordCount() const { return records.count; }

private:
    // A vertex is found again by its index in its shape, so that a vertex
    // brought back by another record under the same index is the one moved;
    // a vertex of none of the shapes is kept by pointer.
    struct MovedPointRecord {
        Shape* shape = nullptr;
        Vertex* vertex = nullptr;
        int index = 0;
        float x = 0, y = 0, z = 0;
    };

    // Gives each listed vertex (and partner) of a listed shape the shape's
    // position in the list as key and its place in the shape as index;
    // vertices of no listed shape keep -1. Looked up by index where every
    // shape's indices are current, else by numbering every shape's vertices.
    void markOwners();
    bool markOwnersByIndex();
    void addRecord(Vertex* vertex, const Point3D& stored);
    Vertex* liveVertex(const MovedPointRecord& record) const;
    void swapCornerUvs();
    void refreshShapes();
    // The drag's own update around this record's vertices of the shape;
    // false, doing nothing, where only a whole update will do.
    bool refreshAroundRestoredVertices(Shape& shape) const;

    Array<Vertex*> points;
    Array<Shape*> shapes;
    Array<DisplacementTrade*> displacement;
    Array<MovedPointRecord> records;
    Array<Face*> uvFaces;
    // Each face's corner count when kept, and all their corners in turn.
    Array<int> uvCornerCounts;
    Array<Point3D> cornerUvs;
};
