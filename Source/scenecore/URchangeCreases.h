// The undo step of creasing or uncreasing edges: the edges' crease bits put
// back and the levels of their shapes rebuilt.
#pragma once

#include "core/Array.h"
#include "scenecore/UndoCommand.h"

class Edge;
class Shape;

// Build it before the change and record it after; undo and redo trade the
// stored bits with the live ones. The shapes are those whose levels the
// bits shape.
class URchangeCreases : public UndoCommand {
public:
    URchangeCreases(const Array<Edge*>& edges, const Array<Shape*>& shapes);

    // Keeps only the edges whose bit changed; false when none did.
    bool execute() override;
    bool undo() override;
    bool redo() override { return undo(); }

    int changedCount() const { return creases.count; }

private:
    struct EdgeCrease {
        Edge* edge = nullptr;
        bool creased = false;
    };

    Array<EdgeCrease> creases;
    Array<Shape*> shapes;
};
