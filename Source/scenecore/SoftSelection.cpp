// Soft selection: weights that fade with the distance from the selection,
// the commands that shape the falloff and the radius, and the points that
// show the weights.
#include "scenecore/SoftSelection.h"

#include "core/CoreSettings.h"
#include "display/SceneDisplayManager.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectableElements.h"
#include "scenecore/SelectionHover.h"
#include "scenecore/SoftSelectionDistances.h"
#include "shapes/Shape.h"
#include "tools/SceneToolManager.h"

#include <GL/gl.h>

namespace {
// The value of the "Type" option that measures in a straight line; every other value measures over
// the surface.
constexpr int kSphericalDistance = 0;
constexpr float kFalloffStep = 0.05f;
// A radius step is this share of the world length of kRadiusStepPixels.
constexpr float kRadiusStepShare = 0.05f;
constexpr float kRadiusStepPixels = 20;

// The step is worked out from the view's scale at the moment of the call: where 20 pixels cover 4
// world units, one step is 0.05 * 4 = 0.2.
float radiusStep(const ManagerTable& table)
{
    return kRadiusStepShare * displayManagerOf(table).pixelsToWorldDistance(kRadiusStepPixels);
}

// An index alone proves nothing, since a vertex of another shape can carry the same number; the
// slot must hold this very vertex. The indices have to be current, which is why weigh() renumbers
// first.
bool belongsTo(const Vertex* vertex, const Shape& shape)
{
    return shape.vertices.isValidIndex(vertex->index) && shape.vertices[vertex->index] == vertex;
}

Point3D midpointOf(const Edge* edge)
{
    return edge->vertex1->plus(*edge->vertex2).scaled(0.5f);
}

// The distance between the two given faces, edges or vertices, or between
// the only selected one and the hovered one; 0 when neither pair is there.
template <class T, class Where> float distanceOfPair(const Array<T*>& selected, const T* hovered, Where where)
{
    if (selected.count == 1 && hovered)
        return where(selected[0]).distanceTo(where(hovered));
    if (selected.count == 2)
        return where(selected[0]).distanceTo(where(selected[1]));
    return 0;
}

} // namespace

SoftSelection::SoftSelection(SceneSelectionManager& owner)
    : owner(owner)
{
}

// The flag is cleared even when the stored option cannot be reached. Unlike applyOptions(), this
// neither reports a changed selection nor asks for a redraw.
void SoftSelection::switchOff()
{
    if (bool* enabled = applicationManagerOf(*owner.managerTable())
                            .preferences()
                            .prefBoolAddress(SettingsGroup::SoftSelection, "Enabled"))
        *enabled = false;
    on = false;
}

// Copies the stored option into the flag that stepOption() and drawPoints() test, so it has to run
// after the option was changed from outside.
void SoftSelection::applyOptions()
{
    on = applicationManagerOf(*owner.managerTable()).preferences().prefBool(SettingsGroup::SoftSelection, "Enabled");
    rebuildFalloffCurve();
    owner.selectionChanged(false);
    owner.requestRedraw();
}

// Only the stored option is flipped here; applyOptions() then reads it back into the flag.
void SoftSelection::toggle()
{
    if (bool* enabled = applicationManagerOf(*owner.managerTable())
                            .preferences()
                            .prefBoolAddress(SettingsGroup::SoftSelection, "Enabled"))
        *enabled = !*enabled;
    applyOptions();
}

// Sets the two inner control points from the "Falloff" option; the ends stay at (0, 0) and (1, 1).
// At 0 or below, both inner points lie at (0.5, 0.5), so all four are on the diagonal. At 0.5 they
// are (0.5, 0.25) and (0.5, 0.75), at 1 they reach (0.5, 0) and (0.5, 1). Above 1 they move
// sideways: 2 gives (1.25, 0) and (0.75, 1). Both branches meet at 1, so stepping across it causes
// no jump.
void SoftSelection::rebuildFalloffCurve()
{
    const float f
        = applicationManagerOf(*owner.managerTable()).preferences().prefFloat(SettingsGroup::SoftSelection, "Falloff");
    float x1 = 0.5f, y1 = 0.5f, x2 = 0.5f, y2 = 0.5f;
    if (f > 1) {
        x1 = 0.5f + 0.75f * (f - 1);
        y1 = 0;
        x2 = 0.5f + 0.25f * (f - 1);
        y2 = 1;
    } else if (f >= 0) {
        y1 = 0.5f - f / 2;
        y2 = 0.5f + f / 2;
    }
    falloff.setControlPoint(0, 0, 0);
    falloff.setControlPoint(1, x1, y1);
    falloff.setControlPoint(2, x2, y2);
    falloff.setControlPoint(3, 1, 1);
}

// Gives each shape's vertices a weight by their distance from the sources and appends the weighted
// ones, sources included, to soft, which is not emptied here. The curve is rebuilt first because
// the option may have changed since the last call.
void SoftSelection::weigh(const Array<Shape*>& shapes, const Array<Vertex*>& sources, Array<Vertex*>& soft)
{
    rebuildFalloffCurve();
    SceneApplicationManager& application = applicationManagerOf(*owner.managerTable());
    const float radius = application.preferences().prefFloat(SettingsGroup::SoftSelection, "Radius");
    const bool overSurface
        = application.preferences().prefInt(SettingsGroup::SoftSelection, "Type") != kSphericalDistance;
    Array<float> distances;
    Array<int> triangles;
    for (Shape* shape : shapes) {
        // Only the base mesh is weighed; its levels follow its vertices.
        shape->InnerShape::renumberElements();
        const Array<Vertex*>& all = shape->vertices;
        distances.resize(all.count);
        for (int i = 0; i < all.count; ++i) {
            // A distance of -1 marks a vertex not reached, and 0 is kept for the sources. Weights
            // other than 1 are reset, so a vertex that drops out of the radius does not keep its
            // old share.
            distances[i] = -1;
            if (all[i]->weight != 1)
                all[i]->weight = 0;
        }
        for (const Vertex* source : sources)
            if (belongsTo(source, *shape))
                distances[source->index] = 0;
        if (overSurface) {
            // The list is reused from shape to shape, and the triangles hold indices of one shape
            // only.
            triangles.clear();
            shape->triangulateAllFaces(triangles);
            spreadSurfaceDistances(all, triangles, radius, distances);
        } else {
            spreadStraightDistances(all, sources, radius, distances);
        }
        for (int i = 0; i < all.count; ++i) {
            // The radius itself is outside: with radius 4, distance 1 is evaluated at 0.25 and
            // distance 4 is skipped. With radius 0 even the sources are skipped, so the division
            // below never meets a zero radius.
            if (distances[i] < 0 || distances[i] >= radius || !canSelect(all[i]))
                continue;
            // The curve's centre value is a little under 1; what the user
            // selected moves all the way with the manipulator.
            all[i]->weight = distances[i] == 0 ? 1.0f : falloff.evaluate(distances[i] / radius);
            soft.append(all[i]);
        }
    }
}

// Changes the stored option in place, and only while soft selection is on. The lower limit is
// asked for by the radius steps alone: a radius of 0.1 lowered by 0.2 ends at 0, not at -0.1.
void SoftSelection::stepOption(const char* name, float step, bool keepNonNegative)
{
    if (!on)
        return;
    float* value = applicationManagerOf(*owner.managerTable())
                       .preferences()
                       .prefFloatAddress(SettingsGroup::SoftSelection, name);
    if (!value)
        return;
    *value += step;
    if (keepNonNegative && *value < 0)
        *value = 0;
    rebuildFalloffCurve();
    owner.selectionChanged(true);
    owner.requestRedraw();
}

void SoftSelection::falloffUp()
{
    stepOption("Falloff", kFalloffStep, false);
}

void SoftSelection::falloffDown()
{
    stepOption("Falloff", -kFalloffStep, false);
}

void SoftSelection::radiusUp()
{
    stepOption("Radius", radiusStep(*owner.managerTable()), true);
}

void SoftSelection::radiusDown()
{
    stepOption("Radius", -radiusStep(*owner.managerTable()), true);
}

// Takes the radius from a measured distance, trying faces, then edges, then vertices; the first
// distance other than 0 wins. Two selected vertices 3 units apart give a radius of 3. It works
// while soft selection is off too.
void SoftSelection::assignRadius()
{
    const SelectionHover& hover = owner.hover();
    float d = distanceOfPair(owner.selectedFaces(), hover.face(), [](const Face* face) { return face->centroid(); });
    if (d == 0)
        d = distanceOfPair(owner.selectedEdges(), hover.edge(), midpointOf);
    if (d == 0) {
        // Soft-selected vertices are in the manipulation too; the user's own
        // are those of full weight.
        Array<Vertex*> held;
        for (Vertex* vertex : toolManagerOf(*owner.managerTable()).manipulationContext().vertices)
            if (vertex->weight >= 1)
                held.append(vertex);
        d = distanceOfPair(
            held, hover.vertex(), [](const Vertex* vertex) { return Point3D(vertex->x, vertex->y, vertex->z); });
    }
    // 0 stands for no pair found, and also for a pair at the same place, so the radius is then
    // left alone.
    if (d != 0) {
        if (float* radius = applicationManagerOf(*owner.managerTable())
                                .preferences()
                                .prefFloatAddress(SettingsGroup::SoftSelection, "Radius"))
            *radius = d;
        owner.selectionChanged(true);
    }
    owner.requestRedraw();
}

void SoftSelection::drawPoints() const
{
    if (!on || owner.selectionMode() == kObjectMode)
        return;
    // The selected vertices are stamped with a fresh number that is handed to every shape, so a
    // shape can tell them from the others by one comparison instead of a search through the
    // selection.
    const int mark = takeFreshMarks();
    for (Vertex* vertex : owner.selectedVertices())
        vertex->number = mark;
    // Points at the same depth as the surface already drawn would fail a strict less-than test, so
    // equal depth has to pass here.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_LIGHTING);
    glPointSize(coreSettings().selectedVertexSize);
    for (const Shape* shape : owner.activeShapes())
        shape->drawSoftSelection(mark);
    // Lighting and the depth test are set to fixed values, not to what was found on entry, so the
    // caller must expect lighting on and GL_LESS. The point size stays changed.
    glEnable(GL_LIGHTING);
    glDepthFunc(GL_LESS);
}
