// The merge tool: a drag from one vertex to another welds them on release.
#include "tools/MergeTool.h"

#include "core/CoreSettings.h"
#include "core/Vertex.h"
#include "display/SceneDisplayManager.h"
#include "prefs/SettingsGroupIds.h"
#include "prefs/ViewportCodes.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/UndoHistory.h"
#include "scenecore/VantoApplicationWindow.h"
#include "shapes/Shape.h"
#include "tools/SceneToolManager.h"

#include <GL/gl.h>

namespace {

// With exactly two vertices any tolerance but 0 drops the first into the
// second, which keeps its place.
constexpr float kPairTolerance = 0.5f;

} // namespace

// Searches the selected mesh objects in order and returns the first that lists the vertex. Null
// means no selected mesh holds it, and mouseRelease then welds nothing. The cast only matches the
// array's element type; the vertex is not changed.
Shape* MergeTool::selectedObjectHolding(const Vertex* vertex)
{
    // Lights and instances hold no mesh a vertex could be welded in.
    for (Shape* shape : SceneCommandManager::meshObjectsOf(selectionManagerOf(*managers).selectedObjects()))
        if (shape->vertices.contains(const_cast<Vertex*>(vertex)))
            return shape;
    return nullptr;
}

// Clears pointers the tool merely borrows. Running at start, press, release and end keeps one
// drag's vertices from reaching the next.
void MergeTool::forgetDrag()
{
    source = target = nullptr;
    sourceShape = targetShape = nullptr;
}

bool MergeTool::mousePress(int, int, int button, int, int, Viewport*)
{
    if (button == viewportCode(ViewportButton::Right))
        return onEnterKey();
    forgetDrag();
    // The source is whatever hovering last found, not a new pick at the press position.
    Geometry* hovered = selectionManagerOf(*managers).hover().element();
    if (hovered && hovered->elementType() == ElementType::Vertex) {
        source = static_cast<Vertex*>(hovered);
        sourceShape = selectedObjectHolding(source);
    }
    return true;
}

bool MergeTool::mouseDrag(int x, int y, Viewport*)
{
    if (!source)
        return false;
    const int radius
        = applicationManagerOf(*managers).preferences().prefInt(SettingsGroup::GeneralSettings, "Selection Radius");
    Geometry* element = nullptr;
    Shape* shape = nullptr;
    displayManagerOf(*managers).findNearestElement(x, y, radius, element, shape, 0);
    // Comparing with the current target avoids repeating the owner search while the cursor stays
    // on one vertex. Over empty space the last target remains, so a release there still uses it.
    if (element && element->elementType() == ElementType::Vertex && element != target) {
        target = static_cast<Vertex*>(element);
        targetShape = selectedObjectHolding(target);
    }
    needsRedraw = true;
    return false;
}

bool MergeTool::mouseRelease(int, int, Viewport*)
{
    // A click without a drag leaves target null, and a drag back to the source makes both equal;
    // neither welds.
    if (source && target && sourceShape && targetShape && source != target)
        merge();
    forgetDrag();
    modeLocked = true;
    return false;
}

// Joins the two shapes if they differ, records the points, then welds the pair, all inside one
// history group so that the steps belong together.
void MergeTool::merge()
{
    SceneCommandManager& commands = commandManagerOf(*managers);
    SceneSelectionManager& selection = selectionManagerOf(*managers);
    commands.editHistory().beginGroup();
    if (sourceShape != targetShape) {
        Array<Shape*> pairOfShapes;
        pairOfShapes.append(sourceShape);
        pairOfShapes.append(targetShape);
        // mergeVertices works within a single shape, so both pointers move to the combined one.
        // The source and target vertices are still used below, which relies on mergeShapes keeping
        // those vertex objects.
        sourceShape = targetShape = commands.mergeShapes(pairOfShapes);
    }
    Array<Shape*> shapes;
    shapes.append(sourceShape);
    commands.recordPointMove(sourceShape->vertices, shapes, false, false);
    Array<Vertex*> pair;
    // The order decides which vertex survives: the first is dropped into the second. With the
    // source at x = 1 and the target at x = 4 the weld ends at x = 4, although they lie further
    // apart than kPairTolerance.
    pair.append(source);
    pair.append(target);
    commands.editGeometry(
        shapes, [&](Shape& shape, DroppedElements& dropped) { shape.mergeVertices(pair, kPairTolerance, &dropped); });
    commands.editHistory().endGroup();
    // The dropped vertex may still be the hovered one.
    selection.hover().clear();
    selection.selectionChanged(true);
    commands.requestRedraw();
    commands.markSceneChanged();
}

bool MergeTool::onEnterKey()
{
    toolManagerOf(*managers).endTemporaryTools();
    return true;
}

void MergeTool::drawOverlay()
{
    if (!source || !target || source == target)
        return;
    glDisable(GL_LIGHTING);
    // Without the depth test the line and the target point show through the mesh in front of them.
    // Both states are switched back on at the end, not restored to what they were.
    glDisable(GL_DEPTH_TEST);
    glLineWidth(1);
    glPointSize(coreSettings().vertexSize + 2);
    glColor3f(0.2f, 0.9f, 0.4f);
    glBegin(GL_LINES);
    glVertex3f(source->x, source->y, source->z);
    glVertex3f(target->x, target->y, target->z);
    glEnd();
    glBegin(GL_POINTS);
    glVertex3f(target->x, target->y, target->z);
    glEnd();
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
}

// Enters the tool's own vertex mode, which end() leaves again, so the two calls must stay paired.
bool MergeTool::start()
{
    forgetDrag();
    enterOwnMode(kVertexMode, kCutCursor);
    return true;
}

void MergeTool::end()
{
    leaveOwnMode();
    forgetDrag();
}
