// The topology brush: drawing strokes over the visible surfaces, editing
// them, and the build into a new object.
#include "tools/TopologyBrush.h"

#include "core/Edge.h"
#include "core/Face.h"
#include "core/Intersections.h"
#include "core/ObjectPool.h"
#include "core/Vertex.h"
#include "display/SceneDisplayManager.h"
#include "display/Viewport.h"
#include "prefs/SettingsGroupIds.h"
#include "prefs/ViewportCodes.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/URaddDeleteShapes.h"
#include "scenecore/VantoApplicationWindow.h"
#include "shapes/Shape.h"
#include "tools/SceneToolManager.h"
#include "tools/ShownLevelPick.h"
#include "tools/TopologyBuild.h"

#include <GL/gl.h>

#include <algorithm>
#include <utility>

namespace {

// Farther than any stroke end a user picks.
constexpr float kNoEndNear = 10000;

// The last side of face from that face to shares on the level; -1 when
// they share none.
int sharedSide(const LevelView& view, int from, int to)
{
    const int toCorners = view.faceCornerCount(to);
    for (int i = view.faceCornerCount(from) - 1; i >= 0; --i) {
        const int side = view.faceEdge(from, i);
        // A negative side names no edge. Without this skip, two faces that both had one could
        // match on it and seem to be neighbours.
        if (side < 0)
            continue;
        for (int k = 0; k < toCorners; ++k)
            if (view.faceEdge(to, k) == side)
                return side;
    }
    return -1;
}

void sendLineStrip(const Array<Vertex*>& stroke)
{
    glBegin(GL_LINE_STRIP);
    // Passing the address of x makes OpenGL read three floats from there, so x, y and z must stay
    // adjacent in the vertex.
    for (const Vertex* point : stroke)
        glVertex3fv(&point->x);
    glEnd();
}

// Swaps the pointers in place, so the vertices themselves keep their identity and positions. An
// empty stroke starts with j at -1 and is left alone.
void reverseStroke(Array<Vertex*>& stroke)
{
    for (int i = 0, j = stroke.count - 1; i < j; ++i, --j)
        std::swap(stroke[i], stroke[j]);
}

} // namespace

Array<Shape*> TopologyBrush::drawableShapes() const
{
    Array<Shape*> shapes;
    objectManagerOf(*managers).currentShapes(shapes, false, true);
    return shapes;
}

// Presses and drags look faces up in the picture rendered here. It is renewed at start and on
// release, not for each motion.
void TopologyBrush::refreshPickBuffer()
{
    displayManagerOf(*managers).renderColorPickBuffer(drawableShapes(), Array<Shape*>(), kFaceMode, nullptr);
}

bool TopologyBrush::start()
{
    SceneApplicationManager& application = applicationManagerOf(*managers);
    // Tested before the cursor changes, so a refusal leaves nothing to put back.
    if (drawableShapes().isEmpty()) {
        application.showMessage(
            String("You must have at least one object in the scene to draw on with the topology tool"), 0);
        return false;
    }
    application.setViewportCursor(kTopologyCursor);
    refreshPickBuffer();
    return true;
}

void TopologyBrush::end()
{
    applicationManagerOf(*managers).setViewportCursor(kArrowCursor);
    drawing = false;
    // Lets go of the shape pointer, so the tool holds no face between activations. The strokes and
    // the current index stay for the next start.
    lastFace = PlacedFace();
}

bool TopologyBrush::mousePress(int x, int y, int button, int modifiers, int, Viewport* viewport)
{
    const bool left = button == viewportCode(ViewportButton::Left);
    if ((left && modifiers == viewportCode(ViewportModifier::Shift))
        || button == viewportCode(ViewportButton::Middle)) {
        // This also places lastPoint and lastFace under the pointer. If it finds no face, the
        // current stroke stays chosen and is the one continued.
        selectNearestStrokeEnd(x, y, viewport);
        newStroke = strokes.isEmpty();
        drawing = true;
    } else if (button == viewportCode(ViewportButton::Right)
        || (left && modifiers == viewportCode(ViewportModifier::Ctrl))) {
        closeCurrentStroke();
        newStroke = false;
        // The manager offers a drag at the same point right after this press. With drawing off,
        // that drag adds no point behind the closing one.
        drawing = false;
        needsRedraw = true;
    } else {
        // Other presses draw too, such as left with Alt. newStroke keeps the value the last
        // release gave it, so the drag that follows opens a new stroke.
        drawing = true;
    }
    return true;
}

bool TopologyBrush::mouseDrag(int x, int y, Viewport* viewport)
{
    // Answers true even when nothing is drawn, so the drag does not reach the tools behind this
    // one.
    if (!drawing || !viewport)
        return true;
    if (!placePointUnder(x, y, *viewport))
        return true;
    // Reached once a point has been placed, so a drag that misses the surfaces leaves no empty
    // stroke. newStroke stays raised until the first hit.
    if (newStroke || !hasCurrentStroke()) {
        strokes.append(Array<Vertex*>());
        current = strokes.count - 1;
    }
    strokes[current].append(ObjectPool<Vertex>::create(lastPoint));
    // The stroke is an overlay of the frame, so it shows wherever the frame
    // does; the front buffer is not shown on composited and virtual displays.
    needsRedraw = true;
    newStroke = false;
    return true;
}

bool TopologyBrush::mouseRelease(int, int, Viewport*)
{
    refreshPickBuffer();
    newStroke = true;
    // Forgetting the face keeps the first point of the next stroke where the pointer is, instead
    // of pulling it to an edge shared with the face this stroke ended on.
    lastFace = PlacedFace();
    needsRedraw = true;
    return false;
}

bool TopologyBrush::placePointUnder(int x, int y, Viewport& viewport)
{
    Geometry* element = nullptr;
    Shape* shape = nullptr;
    displayManagerOf(*managers).pickElementAt(x, y, element, shape);
    // The type test must come before the cast, since the pick can return an element that is not a
    // face.
    return element && shape && element->elementType() == ElementType::Face
        && placePoint(*shape, *static_cast<Face*>(element), x, y, viewport);
}

bool TopologyBrush::placePoint(const Shape& shape, const Face& baseFace, int x, int y, Viewport& viewport)
{
    Point3D point;
    const PlacedFace placed { &shape, shape.currentLevel(), shownFaceUnder(shape, baseFace, &viewport, x, y, &point) };
    // Leaves before lastFace and lastPoint change, so after a miss the next hit still continues
    // from the last good point.
    if (placed.slot < 0)
        return false;
    // A stroke crossing into the next face gets a point on the edge between.
    const LevelView view = shape.levelView(placed.level);
    // Slots compare only within one shape and level. The range and dead-face tests guard against a
    // remembered slot that no longer names a live face.
    if (lastFace.shape == placed.shape && lastFace.level == placed.level && lastFace.slot != placed.slot
        && lastFace.slot < view.faceCount() && !view.isDeadFace(lastFace.slot)) {
        const int side = sharedSide(view, lastFace.slot, placed.slot);
        if (side >= 0) {
            Vertex sideStart(view.position(view.edgeVertex(side, 0))), sideEnd(view.position(view.edgeVertex(side, 1)));
            Vertex from(lastPoint), to(point);
            const Edge sideEdge(&sideStart, &sideEnd);
            const Edge step(&from, &to);
            Point3D direction, onSide;
            // The edge point replaces the point under the pointer. With the last point at (0,0,0),
            // the new one at (2,0,0) and the shared edge crossing at x = 1.5, the stroke gets
            // (1.5,0,0). A negative result keeps the pointer's point.
            if (closestPointsBetweenEdges(sideEdge, step, direction, &onSide, nullptr) >= 0)
                point = onSide;
        }
    }
    lastFace = placed;
    lastPoint = point;
    return true;
}

void TopologyBrush::selectNearestStrokeEnd(int x, int y, Viewport* viewport)
{
    if (!viewport || !placePointUnder(x, y, *viewport))
        return;
    float nearest = kNoEndNear;
    const Vertex* end = nullptr;
    for (int s = 0; s < strokes.count; ++s) {
        const Array<Vertex*>& stroke = strokes[s];
        if (stroke.isEmpty())
            continue;
        // Falls back to the start of the first stroke that has points, so a stroke is chosen even
        // when no end lies within kNoEndNear.
        if (!end) {
            end = stroke[0];
            current = s;
        }
        // Strict comparison lets the earlier end win a tie. With end distances 5 and 2 on stroke
        // 0, then 3 and 2 on stroke 1, the last point of stroke 0 is chosen.
        for (const Vertex* candidate : { stroke[0], stroke[stroke.count - 1] }) {
            const float distance = candidate->distanceTo(lastPoint);
            if (distance < nearest) {
                nearest = distance;
                end = candidate;
                current = s;
            }
        }
    }
    // Drawing goes on from the last point.
    if (end && end == strokes[current][0])
        reverseStroke(strokes[current]);
}

void TopologyBrush::closeCurrentStroke()
{
    if (!hasCurrentStroke())
        return;
    Array<Vertex*>& stroke = strokes[current];
    // Closing appends the first point's own pointer, not a copy. A second close finds both ends
    // equal and adds nothing, and fewer than three points enclose no loop.
    if (stroke.count >= 3 && stroke[stroke.count - 1] != stroke[0])
        stroke.append(stroke[0]);
}

bool TopologyBrush::onDeleteKey()
{
    if (hasCurrentStroke()) {
        for (Vertex* point : strokes[current])
            point->recycle();
        strokes.removeAt(current);
        // Moves to the stroke before the removed one: 2 becomes 1. Removing stroke 0 gives -1,
        // which the next test turns back into 0 while strokes remain.
        --current;
        if (!hasCurrentStroke())
            current = strokes.isEmpty() ? -1 : 0;
    }
    needsRedraw = true;
    // Consumed even without a stroke, so the Delete command does not run on the scene while the
    // brush is active.
    return true;
}

bool TopologyBrush::handleUndo()
{
    // With no stroke left to take away, Undo steps the history again; the
    // brush ends first, as the step may take away what it draws on.
    if (!hasCurrentStroke()) {
        toolManagerOf(*managers).endTemporaryTools();
        return false;
    }
    // The true it returns claims the Undo, so the history does not step as well.
    return onDeleteKey();
}

void TopologyBrush::deleteAllStrokes()
{
    for (Array<Vertex*>& stroke : strokes)
        for (Vertex* point : stroke)
            point->recycle();
    strokes.clear();
    // An index of -1 fails hasCurrentStroke, so the next point opens a new stroke.
    current = -1;
    needsRedraw = true;
}

bool TopologyBrush::onEnterKey()
{
    // Return with nothing drawn only ends the tool.
    if (!strokes.isEmpty())
        build();
    toolManagerOf(*managers).endTemporaryTools();
    return true;
}

void TopologyBrush::build()
{
    const ManagerTable& table = *managers;
    SceneApplicationManager& application = applicationManagerOf(table);
    SceneObjectManager& objects = objectManagerOf(table);
    SceneCommandManager& commands = commandManagerOf(table);
    constexpr SettingsGroup group = SettingsGroup::TopologyToolOptions;
    TopologyOptions options;
    PreferenceStore& preferences = application.preferences();
    // A face needs three corners, so a stored 0 or 2 is raised to 3.
    options.maxFaceSize = std::max(preferences.prefInt(group, "Maximum Face Size"), 3);
    options.offset = preferences.prefFloat(group, "Offset");
    options.mergeTolerance = preferences.prefFloat(group, "Merge Tolerance");
    options.useAutoTolerance = preferences.prefBool(group, "Use Auto Tolerance");
    URaddShapes* record = new URaddShapes(objects, true);
    // Takes the strokes by reference: those with fewer than two points are removed, the rest come
    // back as drawn. It may also change options.mergeTolerance.
    Shape* made = buildTopology(strokes, options);
    // Stores the tolerance the build used. With automatic tolerance, 4 strokes and a box diagonal
    // of 30.1 give 30.1 / (4 * 0.25 + 300) = 0.1; otherwise the same value is written back.
    if (float* tolerance = preferences.prefFloatAddress(group, "Merge Tolerance"))
        *tolerance = options.mergeTolerance;
    objects.addShape(made);
    commands.recordUndo(record);
    commands.markSceneChanged();
    commands.requestRedraw();
    // The build drops strokes too short to cross anything.
    current = std::min(current, strokes.count - 1);
}

void TopologyBrush::drawOverlay()
{
    // With lighting on, the plain colours set below would not decide how the lines look.
    glDisable(GL_LIGHTING);
    glLineWidth(3);
    // The current stroke is dark red and the others black. A stroke of one point shows nothing, as
    // a line strip needs two.
    for (int s = 0; s < strokes.count; ++s) {
        if (s == current)
            glColor3f(0.4f, 0, 0);
        else
            glColor3f(0, 0, 0);
        sendLineStrip(strokes[s]);
    }
    // Line width and lighting are shared OpenGL state, so they are put back for whatever is drawn
    // next.
    glLineWidth(1);
    glEnable(GL_LIGHTING);
}
