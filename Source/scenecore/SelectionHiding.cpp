// Hiding the selection or what is not selected, showing everything again,
// and drawing the unselected objects as wireframe or ghosted.
#include "scenecore/SceneSelectionManager.h"

#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SelectableElements.h"

namespace {

constexpr const char* kNothingToHide = "You must select at least one object or face to hide";

// The flag is set before propagateHidden is called. The same order holds throughout these
// commands: change the hidden flags first, then propagate once per shape.
void hideAndPropagate(Shape* shape)
{
    shape->setFlag(kHidden);
    shape->propagateHidden();
}

// The shape's faces and the vertices and edges of their outer loops.
void unhideFaces(Shape* shape)
{
    // Reaches vertices and edges through face corners, so one that no outer loop uses is not
    // cleared by this loop. Elements shared between faces are cleared repeatedly, which does no
    // harm.
    for (Face* face : shape->faces) {
        face->clearFlag(kHidden);
        for (const FaceCorner& corner : face->corners) {
            corner.vertex->clearFlag(kHidden);
            if (corner.edge)
                corner.edge->clearFlag(kHidden);
        }
    }
    shape->propagateHidden();
}

} // namespace

void SceneSelectionManager::hideSelection()
{
    // The list stays empty outside face mode, so edge, vertex and multi mode end in the status
    // message, as does object mode with no objects selected.
    const Array<Face*> facesToHide = mode == kFaceMode ? effectiveFaces() : Array<Face*>();
    if (mode == kObjectMode && !objects.isEmpty()) {
        for (Shape* shape : objects)
            hideAndPropagate(shape);
    } else if (!facesToHide.isEmpty()) {
        for (Face* face : facesToHide)
            face->setFlag(kHidden);
        // Runs after all faces are flagged, so a shape with many hidden faces is propagated once
        // instead of once per face.
        for (Shape* shape : objects)
            shape->propagateHidden();
    } else {
        showStatus(kNothingToHide);
        return;
    }
    // The loops above walk the selection's own object list, so the selection is cleared only after
    // they are done. The refusal returns earlier and leaves both selection and scene unmarked.
    clearSelection();
    requestRedraw();
    markSceneChanged();
}

void SceneSelectionManager::hideUnselected()
{
    if (mode == kFaceMode) {
        // Without this test, an active shape with no selected face would have all its faces
        // hidden.
        if (faces.isEmpty()) {
            showStatus("You must select at least one face to hide unselected faces");
            return;
        }
        // Only active shapes are walked; faces of other objects keep their state even though they
        // are unselected.
        for (Shape* shape : active) {
            for (Face* face : shape->faces)
                if (!face->isSelected())
                    face->setFlag(kHidden);
            shape->propagateHidden();
        }
    } else if (mode == kObjectMode) {
        Array<Shape*> current;
        objectManagerOf(*managerTable()).currentShapes(current, false, false);
        for (Shape* shape : current)
            if (!shape->isSelected())
                hideAndPropagate(shape);
    } else {
        showStatus("You must select at least one face or object to hide unselected");
    }
    requestRedraw();
    markSceneChanged();
}

void SceneSelectionManager::showAll()
{
    Array<Shape*> shapes;
    // Object mode works on the shapes the object manager lists. The other modes bring back
    // elements within the selected objects and do not clear the kHidden flag of the shape itself
    // here.
    if (mode == kObjectMode) {
        objectManagerOf(*managerTable()).currentShapes(shapes, true, true);
        // Comes before unhideFaces, whose last step propagates the hidden state and so must find
        // the shape's own flag already cleared.
        for (Shape* shape : shapes)
            shape->clearFlag(kHidden);
    } else {
        shapes = objects;
    }
    for (Shape* shape : shapes)
        unhideFaces(shape);
    requestRedraw();
    markSceneChanged();
}

void SceneSelectionManager::unselectedToWireframe()
{
    shadeUnselectedObjects(kShadeWireframe);
}

void SceneSelectionManager::unselectedToGhost()
{
    shadeUnselectedObjects(kShadeGhosted);
}

void SceneSelectionManager::shadeUnselectedObjects(int shadingMode)
{
    Array<Shape*> current;
    objectManagerOf(*managerTable()).currentShapes(current, false, false);
    // Selected shapes are skipped, not reset: one that an earlier call turned to wireframe keeps
    // that mode when it is selected now.
    for (Shape* shape : current)
        if (!shape->isSelected())
            shape->setShadingMode(shadingMode);
    requestRedraw();
    markSceneChanged();
}
