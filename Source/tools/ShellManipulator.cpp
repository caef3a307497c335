// Starting the shell on the objects, as one undo step with the tool's start.
#include "tools/ShellManipulator.h"

#include "scenecore/CommandIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"
#include "tools/ManipulationContext.h"
#include "tools/SceneToolManager.h"
#include "tools/URinitTool.h"

ShellManipulator::ShellManipulator(ManipulationContext* shared)
    : ValueManipulator(shared, commandNumber(Command::Shell), true)
{
}

// Everything that can refuse comes before the context is reset, so a refused start leaves the
// current manipulation as it was.
bool ShellManipulator::start()
{
    if (!manipulatorManagers)
        return false;
    const Array<Shape*> shapes = selectionManagerOf(*manipulatorManagers).shapesForShell();
    if (shapes.isEmpty()) {
        refuse("You must select at least one object to perform a shell operation");
        return false;
    }
    context->reset();
    context->addShapes(shapes);
    SceneCommandManager& commands = commandManagerOf(*manipulatorManagers);
    // Grouping the tool's start with the geometry edit lets one undo take back both. The group has
    // to be closed before beginValue hands over to the dragging of the amount.
    commands.editHistory().beginGroup();
    commands.recordUndo(new URinitTool(toolManagerOf(*manipulatorManagers)));
    GeometryEditOptions options;
    options.editClosesItself = true;
    commands.editGeometry(
        shapes, [&](Shape& shape, DroppedElements& dropped) { shape.shell(context, &dropped); }, options);
    commands.editHistory().endGroup();
    return beginValue();
}

bool ShellManipulator::mouseHover(int x, int y, Viewport* viewport)
{
    const bool consumed = ValueManipulator::mouseHover(x, y, viewport);
    // Set after the base class has done its own hover handling, so whatever handle that chose is
    // overridden and handle 0 stays current even with the cursor elsewhere.
    currentHandle = 0;
    return consumed;
}
