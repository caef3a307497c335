// The undo step of turning faces over: the faces whose corner order an
// edit reversed, reversed again.
#pragma once

#include "core/Array.h"
#include "scenecore/UndoCommand.h"

class DisplacementTrade;
class Face;
class Shape;

// Build it before the edit and record it after; undo and redo are the same
// reversal. A turned face's levels are made anew, so the record keeps each
// shape's displacement and trades it with the live one.
class URchangeFaceNormals : public UndoCommand {
public:
    // The listed faces are compared after the edit.
    URchangeFaceNormals(const Array<Face*>& faces, const Array<Shape*>& shapes);
    // copyFaces: every face of the shapes is compared; otherwise every face
    // of every shape is reversed on undo and redo (whole shapes turned over).
    URchangeFaceNormals(const Array<Shape*>& shapes, bool copyFaces);
    ~URchangeFaceNormals() override;

    bool execute() override;
    bool undo() override;
    bool redo() override { return undo(); }

    int changedCount() const { return changedFaces.count; }

private:
    void keepCopies(const Array<Face*>& list);
    void keepDisplacement();
    void releaseCopies();

    Array<Face*> changedFaces;
    Array<Shape*> shapes;
    bool wholeShapes = false;
    Array<Face*> faceCopies;
    Array<Face*> faces; // in the order of the copies
    Array<DisplacementTrade*> displacement;
};
