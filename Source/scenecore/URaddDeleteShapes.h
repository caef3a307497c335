// The undo steps of adding objects to the scene and of deleting them.
#pragma once

#include "core/Array.h"
#include "scenecore/GroupMemberships.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/UndoCommand.h"

class Shape;

// The objects of one record are always either in the scene or held by the
// record (outside), never both. The record owns the objects outside: it
// recycles them when it dies, with their elements only when it owns those
// (a UV proxy's always). A shape leaves with its UV proxies and returns with
// them. Objects taken out leave their groups; bringing them back restores
// the memberships they had.
class URshapeTransfer : public UndoCommand {
public:
    ~URshapeTransfer() override;

protected:
    URshapeTransfer(SceneObjectManager& objectManager, bool ownsElements);
    // Puts every outside object back into the scene (which switches to
    // object mode with nothing selected) and into its groups.
    void restoreShapes();
    // Takes every inside object and its proxies out of the scene and their
    // groups without recycling them; one already out is left to whatever
    // took it out.
    void removeShapes();

    SceneObjectManager& objects;
    Array<Shape*> outsideShapes;
    // Where each outside object stood on the scene's lists, in the same
    // order, so that putting them back keeps the scene order.
    Array<SceneObjectManager::ShapePlace> outsidePlaces;
    Array<Shape*> insideShapes;
    GroupMemberships memberships;
    bool ownsElements;
};

// Built before a creation, recorded after it: keeps the objects that joined
// the scene in between. Undo takes them out, redo puts them back.
class URaddShapes : public URshapeTransfer {
public:
    URaddShapes(SceneObjectManager& objectManager, bool ownsElements);
    bool execute() override;
    bool undo() override;
    bool redo() override;
};

// Built before a deletion, recorded after it: keeps the objects that left
// the scene in between. Undo puts them back, redo takes them out again.
class URdeleteShapes : public URshapeTransfer {
public:
    URdeleteShapes(SceneObjectManager& objectManager, bool ownsElements);
    bool execute() override;
    bool undo() override;
    bool redo() override;
};
