// Region selection: the drags after a selecting press (paint strokes,
// rectangles, lassos), the release that applies a rectangle or a lasso, the
// outline drawn while it is dragged, and the choice of region style.
#include "scenecore/SelectionPicker.h"

#include "display/GLMatrixStack.h"
#include "display/SceneDisplayManager.h"
#include "display/Viewport.h"
#include "prefs/PrefItem.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/LassoOutline.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"
#include "tools/SceneToolManager.h"

#include <GL/glu.h>

#include <algorithm>
#include <cstdlib>

namespace {
// A drag is clearly a region, not a wobbly click, past these.
constexpr int kAreaDragPixels = 30;
constexpr int kLassoDragPoints = 20;

// Window positions of many points through one pane: the matrices are read
// once instead of once per point.
class PaneProjector {
public:
    explicit PaneProjector(const Viewport& pane)
    {
        // The pane's matrices are set up on pushed copies, so the pop below gives the caller's
        // matrices back once the values are read.
        pushIdentityMatrices();
        pane.apply();
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        popMatrices();
    }
    // Gives window pixels with y counted from the bottom, as PixelPoint has them. False when the
    // point has no window position (its w comes out as zero); x and y are then not to be used.
    bool project(const Point3D& point, double& x, double& y) const
    {
        double z = 0;
        return gluProject(point.x, point.y, point.z, modelview, projection, viewport, &x, &y, &z) == GL_TRUE;
    }

private:
    GLdouble modelview[16];
    GLdouble projection[16];
    GLint viewport[4];
};

// With bounds 0 to 799, 900 becomes 799 and -5 becomes 0. Should low exceed high, low wins.
int clampInto(int value, int low, int high)
{
    return std::max(low, std::min(value, high));
}

} // namespace

int SelectionPicker::regionStyle() const
{
    const PrefItem* item = applicationManagerOf(*owner.managerTable())
                               .preferences()
                               .findPrefItem(SettingsGroup::SelectionStyleOptions, "Selection Style");
    return item ? item->intValue() : kPaintRegion;
}

void SelectionPicker::setRegionStyle(int style)
{
    // The address lets the new style be written in place; without the item there is nothing to
    // switch and previousRegionStyle stays as it is.
    int* stored = applicationManagerOf(*owner.managerTable())
                      .preferences()
                      .prefIntAddress(SettingsGroup::SelectionStyleOptions, "Selection Style");
    if (!stored)
        return;
    const int current = *stored;
    if (style == current) {
        // Before any switch both values can be equal, which would leave nothing to go back to, so
        // another style is made up. With area (0) stored and 0 remembered, choosing area again
        // sets the memory to paint (1) and switches to it; choosing paint again then returns to
        // area.
        if (current == previousRegionStyle)
            previousRegionStyle = current == kAreaRegion ? kPaintRegion : kAreaRegion;
        style = previousRegionStyle;
    }
    // Runs for a plain change and for a switch back alike, so choosing the style in force over and
    // over alternates between two styles.
    previousRegionStyle = current;
    *stored = style;
}

bool SelectionPicker::mouseDrag(int x, int y)
{
    if (toolManagerOf(*owner.managerTable()).selectionChangeAllowed() != 1)
        return false;
    // A drag that leaves the active pane is held at its border, so the rectangle, lasso or stroke
    // stays within the pane it is drawn in.
    if (const Viewport* pane = displayManagerOf(*owner.managerTable()).activeViewport()) {
        const PaneBounds bounds = pane->bounds();
        x = clampInto(x, bounds.x0, bounds.x1);
        y = clampInto(y, bounds.y0, bounds.y1);
    }
    // Only a selecting press starts a region: a drag after any other press
    // must neither undo an older click nor leave points for the next lasso.
    if (selectingDrag == kNoSelectionDrag)
        return false;
    const int style = regionStyle();
    // A stroke edits the selection as it goes, so it keeps the clicked element and skips the steps
    // for regions applied at the release.
    if (style == kPaintRegion)
        return paintStroke(x, y);
    // Called before the new point is stored: the lasso test counts the points of the earlier
    // drags, while the rectangle test uses x and y directly.
    dropClickedElementOnceRegionIsClear(x, y);
    if (style == kLassoRegion)
        extendLasso(x, y);
    else
        currentPoint = { x, y };
    owner.requestRedraw();
    return true;
}

void SelectionPicker::dropClickedElementOnceRegionIsClear(int x, int y)
{
    // clickedElement is null when the click took an element that was selected already, so such an
    // element is not dropped.
    if (lastPick.isEmpty() || !clickedElement)
        return;
    // A lasso's points include the anchor, so 21 points are there when the 21st drag comes in, and
    // that one passes the limit of 20. For a rectangle the horizontal and vertical distances are
    // summed: with an unscaled limit of 30, a drag by 15 and 12 (27) is still a click, one by 20
    // and 12 (32) is a region.
    const bool clearRegion = regionStyle() == kLassoRegion
        ? lassoPoints.count / 2 > kLassoDragPoints
        : std::abs(anchorPoint.x - x) + std::abs(anchorPoint.y - y)
            > displayManagerOf(*owner.managerTable()).scaledPixels(kAreaDragPixels);
    if (!clearRegion)
        return;
    // Emptying the selection must not send a chosen multi mode back mid-drag:
    // the region still selects the kind the click settled on.
    owner.deselectKeepingMode(clickedElement);
}

bool SelectionPicker::paintStroke(int x, int y)
{
    // selectAtPoint has turned a complement click into adding or subtracting by now, so a stroke
    // does not toggle an element back when two segments meet it.
    switch (selectingDrag) {
    case kSelectNew:
        clickSelectNew(currentPoint.x, currentPoint.y, x, y, selectThrough, false);
        break;
    case kSelectAdd:
        clickSelectAdd(currentPoint.x, currentPoint.y, x, y, selectThrough, false);
        break;
    case kSelectSubtract:
        clickSelectSubtract(currentPoint.x, currentPoint.y, x, y, selectThrough, false);
        break;
    default:
        return false;
    }
    // The end of this segment starts the next, which leaves no gap in a fast stroke: a press at
    // 10,10 with drags to 14,12 and 20,12 picks the rectangles 10,10 to 14,12 and 14,12 to 20,12.
    currentPoint = { x, y };
    return true;
}

void SelectionPicker::extendLasso(int x, int y)
{
    // The first drag also puts in the press point, so the outline starts where the button went
    // down and not at the first movement.
    if (lassoPoints.isEmpty()) {
        lassoPoints.append(anchorPoint.x);
        lassoPoints.append(anchorPoint.y);
    }
    lassoPoints.append(x);
    lassoPoints.append(y);
    // Each point but the newest sits halfway between its neighbours, which
    // smooths the jitter of the hand.
    const int n = lassoPoints.count / 2;
    // The point before the newest is moved once its follower is known. With x values 0, 10, 13 and
    // a new 30, the 13 becomes (10 + 30) / 2 = 20. Since n is at least 4 here, the first two
    // points stay where they were drawn.
    if (n > 3) {
        int* points = lassoPoints.items;
        points[2 * (n - 2)] = (points[2 * (n - 3)] + x) / 2;
        points[2 * (n - 2) + 1] = (points[2 * (n - 3) + 1] + y) / 2;
    }
}

bool SelectionPicker::mouseRelease(int x, int y)
{
    // collectArea takes the second corner from here, so it must be set before selectInRegion runs.
    releasePoint = { x, y };
    if (toolManagerOf(*owner.managerTable()).selectionChangeAllowed() != 1)
        return false;
    // Only a tweak that made its own selection set this flag. tweak also left kNoSelectionDrag
    // behind, so the region step below is skipped for it.
    if (tweakActive) {
        owner.clearSelection();
        toolManagerOf(*owner.managerTable()).setManipulatorsSuppressed(false);
        tweakActive = false;
    }
    const int style = regionStyle();
    // A release where the press was is a click, whose own pick has applied
    // the edit already; the same point again would undo a complement.
    const bool moved = x != anchorPoint.x || y != anchorPoint.y;
    // A paint stroke has applied its edits during the drag. A lasso is let through without having
    // moved, because a closed outline may well end on the pixel where it began.
    if (selectingDrag != kNoSelectionDrag && style != kPaintRegion && (moved || style == kLassoRegion)) {
        selectInRegion(selectingDrag, style == kLassoRegion);
        owner.requestRedraw();
    }
    // A region that dropped its clicked element kept the mode the click had
    // settled on; with the drag over, an empty selection returns to the
    // chosen multi mode.
    if (owner.multiModeChosen() && mode != kMultiMode && owner.selectedVertices().isEmpty())
        owner.selectionChanged(true);
    // The next lasso adds its own anchor only to an empty list; points left here would join the
    // two outlines.
    lassoPoints.clear();
    owner.markSceneChanged();
    // Later drags and drawRegion do nothing until a selecting press sets a style again.
    selectingDrag = kNoSelectionDrag;
    currentPoint = { x, y };
    return false;
}

void SelectionPicker::selectInRegion(int style, bool lasso)
{
    Array<Geometry*> region;
    // When nothing could be collected, the selection stays as it is; this matters most for
    // kSelectNew, where an empty region would replace it.
    if (!(lasso ? collectLasso(region) : collectArea(region)))
        return;
    switch (style) {
    case kSelectNew:
        owner.replaceSelection(region);
        break;
    case kSelectAdd:
        owner.selectElements(region);
        break;
    case kSelectSubtract:
        owner.deselectElements(region);
        break;
    // An element the press toggled on would be toggled off again here if it lies in the region.
    // dropClickedElementOnceRegionIsClear has taken it out beforehand, so it ends up selected like
    // its neighbours.
    case kSelectComplement:
        owner.toggleElements(region);
        break;
    default:
        break;
    }
    owner.markSceneChanged();
}

void SelectionPicker::drawRegion() const
{
    const int style = regionStyle();
    if (style == kPaintRegion || selectingDrag == kNoSelectionDrag)
        return;
    // White stands in when the preference item or its colour value is absent.
    float colour[3] = { 1, 1, 1 };
    if (PrefItem* item = applicationManagerOf(*owner.managerTable())
                             .preferences()
                             .findPrefItem(SettingsGroup::ColorSettings, "Selection Tools"))
        if (const float* value = item->colorValuePtr())
            for (int i = 0; i < 3; ++i)
                colour[i] = value[i];
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(1);
    glColor4f(colour[0], colour[1], colour[2], 0.5f);
    if (style == kLassoRegion) {
        glBegin(GL_LINE_STRIP);
        // Steps over x, y pairs, and the bound checks that the y of the last pair exists.
        for (int i = 0; i + 1 < lassoPoints.count; i += 2)
            glVertex2i(lassoPoints[i], lassoPoints[i + 1]);
        glEnd();
        glDisable(GL_BLEND);
        return;
    }
    // The outline runs on the pixels just inside the rectangle's low sides.
    const PixelPoint a = anchorPoint;
    const PixelPoint c = currentPoint;
    // On each axis the smaller coordinate is lowered by one, whichever way the drag ran: from 10
    // to 50 the outline spans 9 to 50, and from 50 to 10 it spans 50 to 9. With equal coordinates
    // the second corner is lowered, so the outline keeps a width of one.
    const int ax = a.x < c.x ? a.x - 1 : a.x;
    const int cx = a.x >= c.x ? c.x - 1 : c.x;
    const int ay = a.y < c.y ? a.y - 1 : a.y;
    const int cy = a.y >= c.y ? c.y - 1 : c.y;
    glBegin(GL_LINE_LOOP);
    glVertex2i(ax, ay);
    glVertex2i(ax, cy);
    glVertex2i(cx, cy);
    glVertex2i(cx, ay);
    glEnd();
    // The fill takes the corners unshifted and is much fainter than the outline, so the model
    // stays visible under it.
    glColor4f(colour[0], colour[1], colour[2], 0.1f);
    glBegin(GL_QUADS);
    glVertex2i(a.x, a.y);
    glVertex2i(a.x, c.y);
    glVertex2i(c.x, c.y);
    glVertex2i(c.x, a.y);
    glEnd();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void SelectionPicker::pickVerticesInRectangle(int x0, int y0, int x1, int y1, Array<Geometry*>& picked)
{
    const int modeBefore = mode;
    // Object mode is left alone so that the pick yields meshes, which the callers pass on as they
    // are.
    if (mode != kObjectMode)
        mode = kVertexMode;
    // Rerendering is asked for because the mode may just have changed, and what was drawn for
    // picking before belongs to the kinds of the old mode.
    displayManagerOf(*owner.managerTable()).pickElements(x0, y0, x1, y1, picked, selectThrough, true);
    // Must be back before addWholeElements, which chooses by mode whether faces, edges or vertices
    // go into the region.
    mode = modeBefore;
}

bool SelectionPicker::collectArea(Array<Geometry*>& region)
{
    SceneDisplayManager& display = displayManagerOf(*owner.managerTable());
    const int x0 = anchorPoint.x, y0 = anchorPoint.y, x1 = releasePoint.x, y1 = releasePoint.y;
    // Without the preference, whatever the rectangle touches in the current mode is the region,
    // and no vertex test is needed.
    if (!applicationManagerOf(*owner.managerTable())
             .preferences()
             .prefBool(SettingsGroup::AreaSelectionOptions, "Only Select Fully Enclosed")) {
        display.pickElements(x0, y0, x1, y1, region, selectThrough, false);
        return true;
    }
    Array<Geometry*> picked;
    pickVerticesInRectangle(x0, y0, x1, y1, picked);
    // A fresh mark tells this pick's vertices from those marked by earlier passes, so old keys
    // need no clearing.
    const int insideMark = takeFreshMarks();
    Array<Vertex*> inside;
    for (Geometry* item : picked) {
        // Meshes go straight to the region. The key test lets a vertex that was picked twice into
        // the inside list once.
        if (item->elementType() == ElementType::Mesh) {
            region.append(item);
        } else if (item->elementType() == ElementType::Vertex && item->key != insideMark) {
            item->key = insideMark;
            inside.append(static_cast<Vertex*>(item));
        }
    }
    addWholeElements(insideMark, inside, region);
    return true;
}

bool SelectionPicker::collectLasso(Array<Geometry*>& region)
{
    LassoOutline outline;
    if (!outline.build(lassoPoints))
        return false;
    Array<Geometry*> picked;
    // The outline's bounding rectangle is a first, coarse pick; lassoInsideVertices then tests
    // each vertex against the outline itself.
    pickVerticesInRectangle(outline.minX(), outline.minY(), outline.maxX(), outline.maxY(), picked);
    for (Geometry* item : picked)
        if (item->elementType() == ElementType::Mesh)
            region.append(item);
    Array<Vertex*> inside;
    lassoInsideVertices(picked, outline, inside);
    // Taken after the lasso test, which writes marks of its own into the same keys; an inside mark
    // set earlier would be overwritten.
    const int insideMark = takeFreshMarks();
    for (Vertex* vertex : inside)
        vertex->key = insideMark;
    addWholeElements(insideMark, inside, region);
    return true;
}

void SelectionPicker::lassoInsideVertices(
    const Array<Geometry*>& picked, const LassoOutline& outline, Array<Vertex*>& inside) const
{
    const Viewport* pane = displayManagerOf(*owner.managerTable()).activeViewport();
    if (!pane)
        return;
    const PaneProjector projector(*pane);
    // Two marks in a row: a vertex goes from picked to tested, so both loops below can tell which
    // ones are still waiting.
    const int pickedMark = takeFreshMarks(2);
    const int testedMark = pickedMark + 1;
    auto test = [&](Vertex* vertex, const Point3D& shown) {
        // Marked before the projection, so a vertex that occurs again in the picked list is not
        // tested or appended a second time, even if it failed.
        vertex->key = testedMark;
        double x = 0, y = 0;
        if (projector.project(shown, x, y) && outline.contains(static_cast<int>(x), static_cast<int>(y)))
            inside.append(vertex);
    };
    for (Geometry* item : picked)
        if (item->elementType() == ElementType::Vertex)
            item->key = pickedMark;
    // A vertex shows where its shape's current level puts it; walking the
    // shapes' own arrays finds each picked vertex's shape without a search.
    Array<Shape*> holders = owner.selectedObjects();
    // Without selected objects, the picked vertices are looked up in the current shapes.
    if (holders.isEmpty())
        objectManagerOf(*owner.managerTable()).currentShapes(holders, true, true);
    for (Shape* shape : holders)
        for (Vertex* vertex : shape->vertices)
            if (vertex->key == pickedMark)
                test(vertex, Point3D(shape->shownPosition(vertex)));
    // Picked vertices that none of the holders has still carry the first mark. They are tested at
    // their own stored position, as no shape is known to say where they are shown.
    for (Geometry* item : picked)
        if (item->elementType() == ElementType::Vertex && item->key == pickedMark)
            test(static_cast<Vertex*>(item), *static_cast<Vertex*>(item));
}

void SelectionPicker::addWholeElements(int insideMark, const Array<Vertex*>& inside, Array<Geometry*>& region) const
{
    switch (mode) {
    case kFaceMode:
        // Faces are looked for in the selected objects alone; the inside mark on a vertex of
        // another shape adds nothing here.
        for (Shape* shape : owner.selectedObjects())
            for (Face* face : shape->faces) {
                bool whole = true;
                // One corner without the mark is enough to leave the face out: a quad with three
                // corners inside is not selected.
                for (const FaceCorner& corner : face->corners)
                    whole = whole && corner.vertex->key == insideMark;
                if (whole)
                    region.append(face);
            }
        break;
    case kEdgeMode:
        // An edge needs both ends inside; one that merely crosses the region stays out.
        for (Shape* shape : owner.selectedObjects())
            for (Edge* edge : shape->edges)
                if (edge->vertex1->key == insideMark && edge->vertex2->key == insideMark)
                    region.append(edge);
        break;
    case kVertexMode:
        // Both callers have removed duplicates already, so the vertices go in as they come, in the
        // order they were found.
        for (Vertex* vertex : inside)
            region.append(vertex);
        break;
    default:
        // Multi and object mode keep only the shapes.
        break;
    }
}
