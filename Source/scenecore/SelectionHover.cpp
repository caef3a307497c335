// The element under the cursor: the hover search and its highlight in the
// active pane.
#include "scenecore/SelectionHover.h"

#include "core/ShapeKind.h"
#include "display/SceneDisplayManager.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"

#include <GL/gl.h>

namespace {
// Within this many pixels multi mode prefers a vertex, then an edge.
constexpr int kMultiHoverSnap = 5;

} // namespace

SelectionHover::SelectionHover(SceneSelectionManager& owner)
    : owner(owner)
{
}

void SelectionHover::set(Shape* shape, Geometry* element)
{
    // Clearing first keeps the rule that at most one element pointer is set, and makes a null
    // element the same as a plain clear.
    clear();
    if (!element)
        return;
    hoverShape = shape;
    switch (element->elementType()) {
    case ElementType::Vertex:
        hoveredVertex = static_cast<Vertex*>(element);
        break;
    case ElementType::Edge:
        hoveredEdge = static_cast<Edge*>(element);
        break;
    case ElementType::Face:
        hoveredFace = static_cast<Face*>(element);
        break;
    default:
        // The shape was stored before the kind was known, so it is taken back here; otherwise an
        // unsupported element would leave a hovered shape behind.
        hoverShape = nullptr;
        break;
    }
}

void SelectionHover::clear()
{
    hoverShape = nullptr;
    forgetElement();
}

void SelectionHover::forgetElement()
{
    hoveredFace = nullptr;
    hoveredEdge = nullptr;
    hoveredVertex = nullptr;
}

Shape* SelectionHover::shape() const
{
    // Filters by kind at the time of asking. The stored pointer is untouched, so anyShape still
    // returns a shape that is refused here.
    return hoverShape && hoverShape->shapeKind() == kShapeKind ? hoverShape : nullptr;
}

Geometry* SelectionHover::element() const
{
    if (hoveredVertex)
        return hoveredVertex;
    if (hoveredEdge)
        return hoveredEdge;
    return hoveredFace;
}

void SelectionHover::update(int x, int y)
{
    const int mode = owner.selectionMode();
    // Returning here leaves both the hover and lastFound as they were.
    if (mode == kObjectMode)
        return;
    const ManagerTable& table = *owner.managerTable();
    const int radius
        = applicationManagerOf(table).preferences().prefInt(SettingsGroup::GeneralSettings, "Selection Radius");
    Geometry* found = nullptr;
    Shape* foundShape = nullptr;
    // Snapping applies to multi mode alone; the single-kind modes pass 0.
    displayManagerOf(table).findNearestElement(
        x, y, radius, found, foundShape, mode == kMultiMode ? kMultiHoverSnap : 0);
    // Three outcomes: nothing found clears the hover, a kind the mode shows replaces it, and any
    // other kind leaves the previous hover standing.
    if (!found)
        clear();
    else if (modeShowsKind(mode, found->elementType()))
        set(foundShape, found);
    // Compares against the last search result, not the current hover, so set or clear calls from
    // elsewhere do not affect this test. lastFound serves as an identity and is not dereferenced
    // here.
    if (found != lastFound)
        owner.requestRedraw();
    lastFound = found;
}

void SelectionHover::draw() const
{
    Geometry* hovered = element();
    // Remembered because the depth test may be switched off below, and it is switched on again
    // only if it was on at entry. Lighting is not remembered: it is on after this call whatever it
    // was before.
    const bool depthTest = glIsEnabled(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    // Faces are highlighted where they show; points and lines over everything.
    if (hovered && hovered->elementType() != ElementType::Face)
        glDisable(GL_DEPTH_TEST);
    // Both pointers are needed, as forgetElement leaves a shape without an element.
    if (hoverShape && hovered
        && applicationManagerOf(*owner.managerTable())
               .preferences()
               .prefBool(SettingsGroup::DisplaySettings, "Show Selection Highlighting"))
        hoverShape->drawElementHighlight(hovered, -1);
    glEnable(GL_LIGHTING);
    if (depthTest)
        glEnable(GL_DEPTH_TEST);
}
