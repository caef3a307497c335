// Starting the inset on the selected faces.
#include "tools/InsetManipulator.h"

#include "scenecore/CommandIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"
#include "tools/ManipulationContext.h"

// Starts an inset by having the effective shapes prepare the shared context for the selected
// faces, then hands over to the value drag.
InsetManipulator::InsetManipulator(ManipulationContext* shared)
    : ValueManipulator(shared, commandNumber(Command::InsetScale), true)
{
}

bool InsetManipulator::start()
{
    if (!manipulatorManagers)
        return false;
    const SceneSelectionManager& selection = selectionManagerOf(*manipulatorManagers);
    const Array<Face*> faces = selection.effectiveFaces();
    if (faces.isEmpty()) {
        refuse("You must select at least one face to use inset scale");
        return false;
    }
    // Vertices of an earlier edit must go before the shapes prepare theirs, and the frame is
    // centred only once the last shape has done so.
    context->clearVertices();
    for (Shape* shape : selection.effectiveShapes())
        shape->prepareInsetScale(faces, *context);
    context->recentre();
    return beginValue();
}
