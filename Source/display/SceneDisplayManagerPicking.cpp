// The display manager's front ends of the colour-ID pick buffer, kept up to
// date with every scene change.
#include "display/Camera.h"
#include "display/ColorPickBuffer.h"
#include "display/SceneDisplayManager.h"
#include "display/Viewport.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"

#include <GL/gl.h>

namespace {

// While the UV 2D pane is drawn or picked every shape shows as wireframe.
class Uv2DWireframe {
public:
    // The list is held by reference and used again in the destructor, so it must outlive this
    // object and keep the same shapes.
    Uv2DWireframe(const Viewport* pane, const Array<Shape*>& shapes)
        : active(pane && pane->camera && pane->camera->viewId == kUv2DView)
        , list(shapes)
    {
        if (active)
            for (Shape* shape : list)
                shape->setShadingMode(kShadeWireframe);
    }
    // Puts back the mode each shape had before, on every way out of the scope. This relies on no
    // one else changing the shading mode in between.
    ~Uv2DWireframe()
    {
        if (active)
            for (Shape* shape : list)
                shape->setShadingMode(shape->previousShadingMode());
    }
    // A copy would restore the shapes a second time.
    Uv2DWireframe(const Uv2DWireframe&) = delete;
    Uv2DWireframe& operator=(const Uv2DWireframe&) = delete;

private:
    bool active;
    const Array<Shape*>& list;
};

} // namespace

// In object mode all the current shapes can be picked and others is left untouched. In the other
// modes only the selected objects can, and the remaining shapes go to others when the caller
// passes an array.
void SceneDisplayManager::pickCandidates(int mode, Array<Shape*>& candidates, Array<Shape*>* others) const
{
    Array<Shape*> current;
    currentShapes(current);
    if (mode == kObjectMode) {
        candidates = current;
        return;
    }
    candidates = selectionManagerOf(*managerTable()).selectedObjects();
    if (others)
        for (Shape* shape : current)
            if (!candidates.contains(shape))
                others->append(shape);
}

// Draws the pick buffer again at once for the active pane. It gives up when there is no pane or
// the view has no area to draw.
void SceneDisplayManager::onSceneChanged()
{
    const Viewport* pane = activeViewport();
    if (!pane || width < 1 || height < 1)
        return;
    // With culling off, faces turned away from the viewer are drawn into the buffer too.
    glDisable(GL_CULL_FACE);
    const int mode = selectionManagerOf(*managerTable()).selectionMode();
    Array<Shape*> current;
    currentShapes(current);
    // Stays in force until the end of the method, so the buffer is drawn as wireframe. current is
    // declared before it and is therefore destroyed after it.
    const Uv2DWireframe wireframe(pane, current);
    Array<Shape*> candidates;
    Array<Shape*> others;
    pickCandidates(mode, candidates, &others);
    pickBuffer->render(candidates, others, mode, *pane);
}

// Draws the caller's own choice of shapes in place of the usual candidates. A null pane means the
// active one, and without either nothing is drawn.
void SceneDisplayManager::renderColorPickBuffer(
    const Array<Shape*>& shapes, const Array<Shape*>& others, int kind, const Viewport* pane)
{
    if (!pane)
        pane = activeViewport();
    if (pane)
        pickBuffer->render(shapes, others, kind, *pane);
}

void SceneDisplayManager::setPickBufferHalfResolution(bool on)
{
    pickBuffer->setHalfSize(on);
}

Array<Shape*> SceneDisplayManager::pickBufferShapes() const
{
    return pickBuffer->shapesDrawn();
}

void SceneDisplayManager::pickElementAt(int x, int y, Geometry*& outElement, Shape*& outShape) const
{
    pickBuffer->elementAt(x, y, outElement, outShape);
}

void SceneDisplayManager::pickElementsInRectangle(
    int x0, int y0, int x1, int y1, Array<Geometry*>& outElements, Array<Shape*>& outShapes) const
{
    pickBuffer->elementsInRectangle(x0, y0, x1, y1, outElements, outShapes);
}

void SceneDisplayManager::findNearestElement(
    int x, int y, int radius, Geometry*& outElement, Shape*& outShape, int snapSize) const
{
    // The radius and the snap size are scaled to the display's pixels, while x and y are passed on
    // as they come.
    pickBuffer->findNearestElement(x, y, scaledPixels(radius), outElement, outShape, scaledPixels(snapSize));
}

// Results are added to out as pairs, an element followed by its shape, when they come from a
// single point of the buffer. With GL selection the buffer is not used and refreshBuffer has no
// effect.
void SceneDisplayManager::pickElements(
    int x0, int y0, int x1, int y1, Array<Geometry*>& out, bool useGLSelection, bool refreshBuffer)
{
    if (useGLSelection) {
        pickWithGLSelection(x0, y0, x1, y1, out, selectionManagerOf(*managerTable()).selectionMode());
        return;
    }
    if (refreshBuffer)
        onSceneChanged();
    // A rectangle without extent is a click and reads one place in the buffer. Both the element
    // and its shape must be found, or the pairs in out would fall out of step.
    if (x0 == x1 && y0 == y1) {
        Geometry* element = nullptr;
        Shape* shape = nullptr;
        pickBuffer->elementAt(x0, y0, element, shape);
        if (element && shape) {
            out.append(element);
            out.append(shape);
        }
        return;
    }
    pickBuffer->elementPairsInRectangle(x0, y0, x1, y1, out);
}
