// The undo step of turning faces over: the faces whose corner loops an edit
// changed, given their loops back.
#pragma once

#include "core/Array.h"
#include "scenecore/UndoCommand.h"

class DisplacementTrade;
class Face;
class Shape;

// Build it before the edit and record it after; undo and redo give each
// changed face its corner loops from before or after the edit (whole shapes
// turned over are turned again). A turned face's levels are made anew, so
// the record keeps each shape's displacement and trades it with the live one.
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
    bool redo() override;

    int changedCount() const { return changedFaces.count; }

private:
    void keepCopies(const Array<Face*>& list);
    void keepDisplacement();
    void releaseCopies();
    // Undo and redo: whole shapes turned over again, or each changed face
    // given the loops of its copy in loops (loopsBefore or loopsAfter).
    bool restore(const Array<Face*>& loops);
    // The changed faces of that shape take the corners and holes of their copies.
    void giveLoops(Shape& shape, const Array<Face*>& loops);

    Array<Face*> changedFaces;
    // Copies holding the changed faces' loops before and after the edit, in
    // the order of changedFaces.
    Array<Face*> loopsBefore;
    Array<Face*> loopsAfter;
    Array<Shape*> shapes;
    bool wholeShapes = false;
    // Until execute: the faces to compare and their copies, in one order.
    Array<Face*> faceCopies;
    Array<Face*> faces;
    Array<DisplacementTrade*> displacement;
};
