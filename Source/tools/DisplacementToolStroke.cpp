// The displacement tool's painting: its start and end, the pick picture it
// paints from, and the press, samples and release of a stroke.
#include "core/Face.h"
#include "display/SceneDisplayManager.h"
#include "display/Viewport.h"
#include "prefs/ViewportCodes.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/URpaintDisplacement.h"
#include "shapes/Shape.h"
#include "tools/DisplacementTool.h"
#include "tools/DragValueTracker.h"
#include "tools/SceneToolManager.h"
#include "tools/ShownLevelPick.h"
#include "tools/URinitTool.h"

namespace {

// Runs a displacement brush over the shapes gathered when the tool starts. A press picks the shown
// face under the pointer and decides between painting, smoothing, resizing the brush and turning
// the view. While a stroke runs, drags feed samples to the brush function, and the release closes
// the stroke and records it for undo. Picks go through a buffer painted from the tool's shapes, so
// cachesStale must be honoured before a press or hover picks. While painting runs, its surface
// stays on the stroke's shape, which keeps face numbers comparable from sample to sample.
constexpr int kPickRadius = 15;

int buttonOf(ViewportButton button)
{
    return viewportCode(button);
}

int modifierOf(ViewportModifier modifier)
{
    return static_cast<int>(modifier);
}

} // namespace

// Falls back to the scene's current shapes when the selection holds no mesh object, then drops
// locked and uneditable ones. If nothing is left it refuses before the selection mode, the
// selection or the pick buffer has been touched, so a refusal leaves nothing to restore.
bool DisplacementTool::start()
{
    SceneSelectionManager& selection = selectionManagerOf(*managers);
    SceneToolManager& tools = toolManagerOf(*managers);
    savedSelectionMode = selection.selectionMode();
    shapes = SceneCommandManager::meshObjectsOf(selection.selectedObjects());
    if (shapes.isEmpty())
        objectManagerOf(*managers).currentShapes(shapes, false, false);
    // Runs from the end so that a removal cannot disturb the indices still to be visited.
    for (int i = shapes.count - 1; i >= 0; --i)
        if (shapes[i]->hasFlag(kLocked) || !shapes[i]->isEditableMesh())
            shapes.removeAt(i);
    if (shapes.isEmpty()) {
        tools.endTemporaryTools();
        return false;
    }
    selection.setSelectionMode(kFaceMode);
    selection.clearSelection();
    selection.hover().clear();
    SceneDisplayManager& display = displayManagerOf(*managers);
    display.setPickBufferHalfResolution(true);
    int x = 0, y = 0;
    display.mousePosition(x, y);
    placeBrushCursor(x, y, int(currentBrush()->screenRadius(nullptr, nullptr)), false);
    selectBrushFunction();
    // Comes after the half-resolution switch and the filtering of shapes, because the painted
    // buffer depends on both.
    rebuildPickBuffer();
    strokeActive = resizing = keyHeld = false;
    worldRadius = activeBrush->worldRadius(nullptr, nullptr);
    radiusPressure = strengthPressure = 1;
    strokeShape = nullptr;
    strokeFace = -1;
    needsRedraw = true;
    commandManagerOf(*managers).recordUndo(new URinitTool(tools));
    return true;
}

// The running stroke is recorded first, while the shapes are still held, so leaving the tool in
// mid-stroke does not lose its undo step. The selection mode saved by start() comes back
// afterwards.
void DisplacementTool::end()
{
    recordStroke();
    strokeActive = resizing = false;
    displayManagerOf(*managers).setPickBufferHalfResolution(false);
    selectionManagerOf(*managers).setSelectionMode(savedSelectionMode);
    shapes.clear();
    strokeShape = nullptr;
    needsRedraw = true;
}

// Only marks the buffer. The repaint waits for the next press or hover, so a row of undo steps
// costs one repaint instead of one per step.
bool DisplacementTool::handleUndo()
{
    cachesStale = true;
    return false;
}

bool DisplacementTool::handleRedo()
{
    cachesStale = true;
    return false;
}

void DisplacementTool::rebuildPickBuffer()
{
    // An undo or a command may have taken a tool shape out of the scene
    // meanwhile: it is painted no more.
    const Array<Shape*>& scene = objectManagerOf(*managers).shapes3D();
    for (int i = shapes.count - 1; i >= 0; --i)
        if (!scene.contains(shapes[i]))
            shapes.removeAt(i);
    SceneDisplayManager& display = displayManagerOf(*managers);
    // mousePress() compares its viewport with this one to learn whether the buffer shows the view
    // being clicked.
    pickViewport = display.activeViewport();
    display.renderColorPickBuffer(shapes, Array<Shape*>(), kFaceMode, pickViewport);
    cachesStale = false;
}

// Tries the exact pixel, then takes the first face found in a square around it. On false, shape
// may still be set, for example when the pick hit a shape outside the tool's list, so callers must
// test the result and not the pointer.
bool DisplacementTool::pickSurface(int x, int y, Viewport* viewport, int& face, Shape*& shape)
{
    SceneDisplayManager& display = displayManagerOf(*managers);
    Geometry* element = nullptr;
    shape = nullptr;
    face = -1;
    display.pickElementAt(x, y, element, shape);
    // The wider search runs only when the pixel is empty; an edge or vertex found there is not
    // replaced by a nearby face. With a scaled radius of 15 and x at 100, the square spans 85 to
    // 115.
    if (!element) {
        Array<Geometry*> elements;
        Array<Shape*> owners;
        const int radius = display.scaledPixels(kPickRadius);
        display.pickElementsInRectangle(x - radius, y - radius, x + radius, y + radius, elements, owners);
        for (int i = 0; i < elements.count && i < owners.count; ++i) {
            if (elements[i] && elements[i]->elementType() == ElementType::Face) {
                element = elements[i];
                shape = owners[i];
                break;
            }
        }
    }
    if (!element || !shape || element->elementType() != ElementType::Face || !shapes.contains(shape))
        return false;
    Face* baseFace = static_cast<Face*>(element);
    DisplacementSurface& surface = painting.surface();
    // Between strokes the surface is free to look at another shape.
    if (!painting.isRunning())
        surface.paint(*shape, painting);
    // During a stroke the surface is not moved to another shape, so a pointer that crosses onto a
    // neighbouring shape counts as off the surface.
    if (&surface.shape() != shape)
        return false;
    face = shownFaceUnder(*shape, *baseFace, viewport, x, y);
    return face >= 0;
}

// Plain left paints, Ctrl+left or plain right paints inverted, Shift+left smooths, and middle with
// or without Shift resizes. Plain left where nothing can be painted turns the view instead. Other
// combinations return false.
bool DisplacementTool::mousePress(int x, int y, int button, int modifiers, int, Viewport* viewport)
{
    if (viewport != pickViewport)
        cachesStale = true;
    if (cachesStale)
        rebuildPickBuffer();
    // Closes a stroke whose release never arrived. It must precede pickSurface(), which can look
    // at another shape only when no stroke is running.
    recordStroke();
    pressX = lastX = x;
    pressY = lastY = y;
    resizing = strokeActive = false;
    selectBrushFunction();
    function->beginStroke();
    int face = -1;
    Shape* shape = nullptr;
    const bool onSurface = pickSurface(x, y, viewport, face, shape);
    strokeShape = shape;
    strokeFace = face;
    // This point fixes the depth for the whole stroke: sample() sizes the brush and measures mouse
    // travel at it, even after the pointer has moved to nearer or farther faces.
    if (onSurface)
        surfacePoint = painting.surface().faceCentroid(face);
    const int left = buttonOf(ViewportButton::Left);
    const int none = modifierOf(ViewportModifier::None);
    const int shift = modifierOf(ViewportModifier::Shift);
    // Tested before the surface is considered, so the brush can be resized with the pointer over
    // empty space.
    if (button == buttonOf(ViewportButton::Middle) && (modifiers == none || modifiers == shift)) {
        beginResize(x, y);
        return true;
    }
    const bool smoothing = button == left && modifiers == shift;
    const bool paintable = onSurface && painting.surface().isPaintable(face);
    if (!paintable && !smoothing) {
        if (button != left || modifiers != none)
            return false;
        displayManagerOf(*managers).beginRotateView(x, y);
        return true;
    }
    if (smoothing) {
        function = &smooth;
        function->beginStroke();
        invertStroke = false;
    } else if (button == left && modifiers == none) {
        invertStroke = false;
    } else if ((button == left && modifiers == modifierOf(ViewportModifier::Ctrl))
        || (button == buttonOf(ViewportButton::Right) && modifiers == none)) {
        invertStroke = true;
    } else {
        return false;
    }
    // Only smoothing can arrive here without a surface. The press is taken, but strokeActive stays
    // false, so the drags that follow do nothing.
    if (!onSurface)
        return true;
    painting.begin(*shape);
    strokeActive = firstSample = true;
    // The press point is also the first sample. lastX and lastY already equal it, so its travel is
    // zero, and a click without movement still applies the brush once.
    mouseDrag(x, y, viewport);
    return true;
}

bool DisplacementTool::mouseDrag(int x, int y, Viewport* viewport)
{
    if (resizing) {
        resize(x, y, viewport);
        return true;
    }
    if (!strokeActive)
        return false;
    sample(x, y, viewport);
    // Updated after sample(), which measures the travel from the previous position.
    lastX = x;
    lastY = y;
    return true;
}

void DisplacementTool::sample(int x, int y, Viewport* viewport)
{
    int face = -1;
    Shape* shape = nullptr;
    if (!pickSurface(x, y, viewport, face, shape) || shape != strokeShape) {
        // Off the stroke's shape, a function that follows the pointer carries on with the last
        // face it painted; the others skip the sample.
        if (!function->followsOffSurface() || strokeFace < 0)
            return;
        face = strokeFace;
    }
    DisplacementSurface& surface = painting.surface();
    if (!surface.isPaintable(face) || !viewport)
        return;
    strokeFace = face;
    Brush& brush = *currentBrush();
    const float pressure = toolManagerOf(*managers).penPressure();
    // A pressure of 0 counts as 1, so input without pressure paints at the full radius and
    // strength.
    radiusPressure = brush.radiusFollowsPressure && pressure > 0 ? pressure : 1;
    strengthPressure = brush.strengthFollowsPressure && pressure > 0 ? pressure : 1;
    // The brush's world radius follows its screen radius at the stroke's
    // depth before anything is weighed by it.
    worldRadius = brush.worldRadius(viewport, &surfacePoint);
    // A function that does not stamp works through the stroke with the footprint and normal taken
    // at its first sample; a stamping one gathers anew at each sample.
    if (firstSample || function->stampsAlongStroke())
        applyStrokeSample(face, x, y, viewport);
    BrushSample at;
    at.face = face;
    Point3D previous;
    viewport->unprojectAtPointDepth(surfacePoint, float(x), float(y), at.point);
    viewport->unprojectAtPointDepth(surfacePoint, float(lastX), float(lastY), previous);
    at.travel = at.point.minus(previous);
    at.radius = worldRadius;
    at.normal = brushNormal;
    at.invert = invertStroke;
    function->apply(surface, painting, at);
    firstSample = false;
    // Must follow apply(), so that the next pick and centroid meet the faces where the brush has
    // just moved them.
    surface.followMoves(painting.visitedFaces());
    needsRedraw = true;
}

void DisplacementTool::applyStrokeSample(int face, int x, int y, Viewport* viewport)
{
    const DisplacementSurface& surface = painting.surface();
    const LevelView view = surface.view();
    SampleFootprint footprint;
    footprint.face = face;
    footprint.centre = surface.faceCentroid(face);
    if (view.faceCornerCount(face) > 2) {
        // The corners are taken from before the stroke, so relief raised by earlier samples does
        // not shift the footprint's centre. With fewer than three corners, or when the ray misses
        // the plane, the centroid set above stays.
        Point3D corners[3];
        for (int k = 0; k < 3; ++k)
            corners[k] = painting.startPosition(view.faceVertex(face, k));
        Point3D onPlane;
        if (viewport->pickRayPlaneIntersection(float(x), float(y), corners[0], corners[1], corners[2], onPlane))
            footprint.centre = onPlane;
    }
    brushNormal = painting.startFaceNormal(face);
    footprint.normal = brushNormal;
    Point3D low, high;
    // Two window points in the same column, four pixels apart on the near plane, give the screen's
    // upward direction in the world. Normalizing removes the distance between them.
    if (viewport->unproject(1, 1, 0, low) && viewport->unproject(1, 5, 0, high))
        footprint.up = high.minus(low).normalized();
    // A world radius of 2 at pressure 0.5 fills 1.
    footprint.fill = worldRadius * radiusPressure;
    footprint.radiusPressure = radiusPressure;
    footprint.factor = function->strengthScale() * strengthPressure;
    painting.gather(*currentBrush(), footprint);
}

bool DisplacementTool::mouseRelease(int x, int y, Viewport*)
{
    if (strokeActive) {
        needsRedraw = true;
        recordStroke();
    }
    // A resize moves no geometry, so its buffer stays valid. Any other release marks it, even
    // without a stroke, because the press may have turned the view.
    if (!resizing)
        cachesStale = true;
    if (cachesStale && managers)
        rebuildPickBuffer();
    if (resizing) {
        brushSizeTracker.begin(x, y);
        // The strength shown while it changed goes.
        placeBrushCursor(cursor.x, cursor.y, cursor.radius, cursor.highlighted);
    }
    strokeActive = resizing = firstSample = false;
    return false;
}

// Can be called at any time: it does nothing without a running stroke, and a stroke whose end
// yields no record adds no undo step.
void DisplacementTool::recordStroke()
{
    if (!painting.isRunning())
        return;
    if (URpaintDisplacement* record = painting.end())
        commandManagerOf(*managers).recordUndo(record);
}

bool DisplacementTool::mouseHover(int x, int y, Viewport* viewport)
{
    if (cachesStale)
        rebuildPickBuffer();
    int face = -1;
    Shape* shape = nullptr;
    Brush& brush = *currentBrush();
    float radius = brush.screenRadius(nullptr, nullptr);
    const bool overSurface = pickSurface(x, y, viewport, face, shape);
    if (overSurface) {
        const Point3D centroid = painting.surface().faceCentroid(face);
        // Over the surface the cursor takes the brush's size at the depth of the face below it;
        // elsewhere it keeps the size given without a viewport or point.
        radius = brush.screenRadius(viewport, &centroid);
    }
    placeBrushCursor(x, y, int(radius), overSurface);
    lastX = x;
    lastY = y;
    return false;
}
