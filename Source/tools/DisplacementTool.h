// The displacement-painting tool: it paints the surface of meshes with the
// brushes it owns, moving vertices on the base mesh and storing per-vertex
// displacement on subdivision levels. Bodies: DisplacementToolBrushes.cpp
// (the brush list and the current brush).
#pragma once

#include "core/Array.h"
#include "tools/Brush.h"
#include "tools/Tool.h"

class DisplacementTool : public Tool {
public:
    DisplacementTool() = default;
    ~DisplacementTool();

    // The brushes in list order; the tool owns them.
    const Array<Brush*>& brushes() const { return brushList; }
    // Never null: without a current brush the first of the list becomes
    // current, an empty list first gaining a default brush.
    Brush* currentBrush();
    // Adds the brush unless listed (the tool takes it over) and makes it
    // current; the brush current before becomes the previous brush.
    void setCurrentBrush(Brush* brush);
    // Appends the brush unless it is listed already; the tool takes it over.
    void addBrush(Brush* brush);
    // Deletes a listed brush; when it was current, the first brush left (or
    // a new default one) becomes current. An unlisted brush is left alone.
    void removeBrush(Brush* brush);
    // Appends a copy of the brush (not made current) and answers it.
    Brush* addBrushCopy(const Brush& brush);
    // Screen radius 100, strength 0.5, focus 0, screen radius authoritative;
    // the caller owns it until it is added.
    static Brush* createDefaultBrush();
    // Deletes every brush; no brush is current or previous afterwards.
    void deleteAllBrushes();
    Brush* previousBrush() const { return formerBrush; }

    // The brush function the current brush's operation chooses, Push when
    // there is no current brush or its operation names no function.
    void selectBrushFunction();
    BrushOperation brushFunction() const { return chosenFunction; }

private:
    Array<Brush*> brushList;
    Brush* activeBrush = nullptr;
    Brush* formerBrush = nullptr;
    BrushOperation chosenFunction = kBrushPush;
};
