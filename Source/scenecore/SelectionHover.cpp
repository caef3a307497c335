// The element under the cursor and the two overlays of selecting: the
// hover highlight (with the soft-selection points) in the active pane and
// the region being dragged.
#include "scenecore/SceneSelectionManager.h"

#include "display/SceneDisplayManager.h"
#include "prefs/PrefItem.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "shapes/Shape.h"
#include "tools/SceneToolManager.h"

#include <GL/gl.h>

namespace {
// Within this many pixels multi mode prefers a vertex, then an edge.
constexpr int kMultiHoverSnap = 5;

} // namespace

bool SceneSelectionManager::mouseHover(int x, int y)
{
    // Manipulator edit mode (2) still shows what lies under the cursor.
    if (toolManagerOf(*managerTable()).selectionChangeAllowed() != 0)
        updateHover(x, y);
    return false;
}

void SceneSelectionManager::updateHover(int x, int y)
{
    if (mode == kObjectMode)
        return;
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    const int radius = application.prefInt(SettingsGroup::GeneralSettings, "Selection Radius");
    Geometry* element = nullptr;
    Shape* shape = nullptr;
    displayManagerOf(*managerTable())
        .findNearestElement(x, y, radius, element, shape, mode == kMultiMode ? kMultiHoverSnap : 0);
    if (!element)
        clearHover();
    else if (modeShowsKind(mode, element->elementType()))
        setHover(shape, element);
    if (element != lastHovered)
        requestRedraw();
    lastHovered = element;
}

void SceneSelectionManager::drawOverlay3D()
{
    Geometry* element = hoveredElement();
    const bool depthTest = glIsEnabled(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    // Faces are highlighted where they show; points and lines over everything.
    if (element && element->elementType() != ElementType::Face)
        glDisable(GL_DEPTH_TEST);
    if (hoverShape && element
        && applicationManagerOf(*managerTable())
               .prefBool(SettingsGroup::DisplaySettings, "Show Selection Highlighting"))
        hoverShape->drawElementHighlight(element, -1);
    glEnable(GL_LIGHTING);
    if (depthTest)
        glEnable(GL_DEPTH_TEST);
    drawSoftSelectionPoints();
}

void SceneSelectionManager::drawOverlay2D()
{
    const int style = regionStyle();
    if (style == kPaintRegion || selectingDrag == kNoSelectionDrag)
        return;
    float colour[3] = { 1, 1, 1 };
    if (PrefItem* item
        = applicationManagerOf(*managerTable()).findPrefItem(SettingsGroup::ColorSettings, "Selection Tools"))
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
        for (int i = 0; i + 1 < lassoPoints.count; i += 2)
            glVertex2i(lassoPoints[i], lassoPoints[i + 1]);
        glEnd();
        glDisable(GL_BLEND);
        return;
    }
    // The outline runs on the pixels just inside the rectangle's low sides.
    const PixelPoint a = anchorPoint;
    const PixelPoint c = currentPoint;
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
