// The displacement tool's brush list: which brushes there are, which one
// paints, and the brush function it chooses.
#include "tools/DisplacementTool.h"

DisplacementTool::DisplacementTool() = default;

DisplacementTool::~DisplacementTool()
{
    // The list owns its brushes, so they are deleted with the tool.
    deleteAllBrushes();
}

Brush* DisplacementTool::currentBrush()
{
    if (!activeBrush) {
        if (brushList.isEmpty())
            brushList.append(createDefaultBrush());
        activeBrush = brushList[0];
        activeBrush->setCurrent(true);
    }
    return activeBrush;
}

void DisplacementTool::setCurrentBrush(Brush* brush)
{
    if (activeBrush)
        activeBrush->setCurrent(false);
    // Adding first means the current brush is always a listed one, which the tool will delete. If
    // brush is already current, it also becomes formerBrush, and the setCurrent(true) below undoes
    // the false above.
    addBrush(brush);
    formerBrush = activeBrush;
    activeBrush = brush;
    brush->setCurrent(true);
    selectBrushFunction();
}

void DisplacementTool::addBrush(Brush* brush)
{
    if (!brushList.contains(brush))
        brushList.append(brush);
}

void DisplacementTool::removeBrush(Brush* brush)
{
    const int index = brushList.indexOf(brush);
    if (index < 0)
        return;
    brushList.removeAt(index);
    // Both pointers to the brush are dealt with around the delete: formerBrush is dropped here,
    // and activeBrush is compared before the brush is gone.
    if (formerBrush == brush)
        formerBrush = nullptr;
    const bool wasCurrent = activeBrush == brush;
    delete brush;
    if (wasCurrent) {
        // currentBrush() picks a replacement only while activeBrush is null; otherwise it would
        // return the deleted brush.
        activeBrush = nullptr;
        currentBrush();
        selectBrushFunction();
    }
}

Brush* DisplacementTool::addBrushCopy(const Brush& brush)
{
    auto* copy = new Brush;
    copy->copyFrom(brush);
    brushList.append(copy);
    return copy;
}

Brush* DisplacementTool::createDefaultBrush()
{
    return new Brush(100, 0.5f, 0);
}

void DisplacementTool::deleteAllBrushes()
{
    for (Brush* brush : brushList)
        delete brush;
    brushList.clear();
    activeBrush = nullptr;
    formerBrush = nullptr;
}

void DisplacementTool::selectBrushFunction()
{
    const int operation = activeBrush ? activeBrush->operation() : kBrushPush;
    // An operation outside the range from kBrushPush to kBrushMove falls back to push, so the cast
    // yields a listed function. The test relies on these two being the lowest and highest
    // operations.
    chosenFunction = operation >= kBrushPush && operation <= kBrushMove ? static_cast<BrushOperation>(operation)
                                                                        : kBrushPush;
    function = &functionOf(chosenFunction);
}

// The functions are members of the tool, so the reference stays valid as long as the tool does.
DisplacementFunction& DisplacementTool::functionOf(BrushOperation operation)
{
    switch (operation) {
    case kBrushSmooth: return smooth;
    case kBrushPinch: return pinch;
    case kBrushSmudge: return smudge;
    case kBrushFlatten: return flatten;
    case kBrushMove: return move;
    case kBrushPush: break;
    }
    return push;
}
