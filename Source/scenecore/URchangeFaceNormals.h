// The undo step of turning faces over: which loops of which faces an edit
// turned, turned again.
#pragma once

#include "core/Array.h"
#include "scenecore/UndoCommand.h"

class DisplacementTrade;
class Face;
class Shape;

// Build it before the edit and record it after. A loop the edit turned
// (Face::reverse) is turned again on undo and redo, which gives it back
// exactly, first corner and texture pairs included; a turn is its own
// inverse, so the record keeps only which faces and loops turned. A face the
// edit changed otherwise keeps its loops from before and after, given back
// on undo and redo. Whole shapes turned over are turned again. A turned
// face's levels are made anew, so the record keeps each shape's
// displacement and trades it with the live one.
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

    // Faces the edit changed: turned, in some loops or all, or otherwise.
    int changedCount() const { return turnedFaces.count + partlyTurnedFaces() + copiedFaces.count; }
    // Of those, the faces whose loops are kept as copies.
    int copiedCount() const { return copiedFaces.count; }

private:
    // A loop of a face where the edit turned some loops but not all: 0 the
    // outer one, h + 1 hole h.
    struct TurnedLoop {
        Face* face;
        int loop;
    };

    void keepCopies(const Array<Face*>& list);
    void keepDisplacement();
    void sortChange(Face* face, Face* before);
    int partlyTurnedFaces() const;
    // Undo and redo: whole shapes turned over again, or each shape's turned
    // loops turned again and its copied faces given the loops of their
    // copies in loops (loopsBefore or loopsAfter).
    bool restore(const Array<Face*>& loops);
    void restoreShape(Shape& shape, const Array<Face*>& loops);

    // Every loop turned.
    Array<Face*> turnedFaces;
    // Some loops turned, the others left; a face's loops come in a row.
    Array<TurnedLoop> turnedLoops;
    // Changed otherwise, with copies holding their loops before and after
    // the edit, in the order of copiedFaces.
    Array<Face*> copiedFaces;
    Array<Face*> loopsBefore;
    Array<Face*> loopsAfter;
    Array<Shape*> shapes;
    bool wholeShapes = false;
    // Until execute: the faces to compare and their copies, in one order.
    Array<Face*> faceCopies;
    Array<Face*> faces;
    Array<DisplacementTrade*> displacement;
};
