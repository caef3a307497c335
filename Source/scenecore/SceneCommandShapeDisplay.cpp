// Commands that change which subdivision level shapes show and how they are
// drawn. They change no geometry, so they record no undo step; clearing the
// levels above the shown one alone does, as it takes away painted work.
#include "scenecore/CommandIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/URclearHigherLevels.h"
#include "shapes/Shape.h"
#include "shapes/ShapeInstance.h"

namespace {

Array<Shape*> targetsOf(const ManagerTable& table)
{
    Array<Shape*> targets;
    selectionManagerOf(table).commandTargets(targets);
    return targets;
}

// The shape whose levels a step changes: an instance steps its source's.
const Shape* levelOwner(const Shape* shape)
{
    while (shape->shapeKind() == kInstanceKind) {
        const Shape* source = static_cast<const ShapeInstance*>(shape)->sourceShape();
        if (!source)
            break;
        shape = source;
    }
    return shape;
}

int shadingModeOfCommand(int commandId)
{
    switch (static_cast<Command>(commandId)) {
    case Command::WireframeMode:
        return kShadeWireframe;
    case Command::SmoothShadeMode:
        return kShadeSmooth;
    case Command::FastShadeMode:
        return kShadeFastSmooth;
    case Command::GhostedShadeMode:
        return kShadeGhosted;
    default:
        return kShadeFlat;
    }
}

} // namespace

void SceneCommandManager::stepLevels(void (Shape::*step)())
{
    steppedShapes.clear();
    // One step per press for every shape: a source selected with its
    // instances, or several instances of one source, must not climb a level
    // for each of them, up to millions of faces in one press.
    Array<const Shape*> owners;
    for (Shape* shape : targetsOf(*managerTable())) {
        const Shape* owner = levelOwner(shape);
        if (owners.contains(owner))
            continue;
        owners.append(owner);
        const int before = shape->currentLevel();
        (shape->*step)();
        if (shape->currentLevel() != before)
            steppedShapes.append(shape);
    }
    requestRedraw();
    markSceneChanged();
    // The level shown is part of what the object windows report.
    applicationManagerOf(*managerTable()).toolWindows().markSelectionDirty();
}

// A held key's release takes back only the steps its press made: holding
// Unsubdivide on a shape at its base level and letting go must not leave
// the shape one level up.
void SceneCommandManager::stepHeldLevelsBack(void (Shape::*step)())
{
    const Array<Shape*>& scene = objectManagerOf(*managerTable()).allShapesList();
    for (Shape* shape : steppedShapes)
        if (scene.contains(shape))
            (shape->*step)();
    steppedShapes.clear();
    requestRedraw();
    markSceneChanged();
    applicationManagerOf(*managerTable()).toolWindows().markSelectionDirty();
}

void SceneCommandManager::subdivide()
{
    stepLevels(&Shape::levelUp);
}

void SceneCommandManager::unsubdivide()
{
    stepLevels(&Shape::levelDown);
}

void SceneCommandManager::toggleCurrentSubdivision()
{
    stepLevels(&Shape::toggleBaseAndTopLevel);
}

void SceneCommandManager::clearHigherSubdivision()
{
    const Array<Shape*> targets = targetsOf(*managerTable());
    auto* record = new URclearHigherLevels(targets);
    for (Shape* shape : targets)
        shape->dropLevelsAboveCurrent();
    if (record->isEmpty())
        delete record;
    else
        recordUndo(record);
    requestRedraw();
    markSceneChanged();
}

void SceneCommandManager::showNormals(bool on)
{
    for (Shape* shape : targetsOf(*managerTable()))
        shape->setDisplayFlag(kShowNormals, on);
    requestRedraw();
}

void SceneCommandManager::showWireframe(bool on)
{
    for (Shape* shape : targetsOf(*managerTable()))
        shape->setDisplayFlag(kWireOverlay, on);
    requestRedraw();
}

void SceneCommandManager::showTextures(bool on)
{
    for (Shape* shape : targetsOf(*managerTable()))
        shape->setShowsTexture(on);
    requestRedraw();
}

void SceneCommandManager::setShadingMode(int commandId)
{
    const int mode = shadingModeOfCommand(commandId);
    for (Shape* shape : targetsOf(*managerTable()))
        shape->setShadingMode(mode);
    requestRedraw();
    markSceneChanged();
}
