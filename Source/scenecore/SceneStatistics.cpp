// Counting the scene's and the selection's objects, faces, edges and
// vertices for the scene information window.
#include "scenecore/SceneStatistics.h"

#include "core/Face.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "shapes/LevelView.h"
#include "shapes/Shape.h"

#include <algorithm>

namespace {

// Adds up the figures for the whole scene and for the selection, and returns them by value.
// gatherSceneStatistics starts from zeroed counters, then one pass fills the scene's fields and
// another the selection's. The two passes write separate fields, so neither needs the other's
// result, but both add onto counters that must start at zero. Triangles come from
// faceTriangleCount in both.
void countSelectedFace(const Face& face, SceneStatistics& statistics)
{
    // Only the outer loop decides the class, while holes still raise the triangle count: a quad
    // with one three-cornered hole is four-sided and adds 4 + 5 - 2 = 7 triangles. Fewer than
    // three corners falls into no class.
    const int sides = face.corners.count;
    statistics.threeSidedFaces += sides == 3 ? 1 : 0;
    statistics.fourSidedFaces += sides == 4 ? 1 : 0;
    statistics.manySidedFaces += sides > 4 ? 1 : 0;
    statistics.selectedTriangles += faceTriangleCount(face);
}

void countSceneObjects(const Array<Shape*>& scene, SceneStatistics& statistics)
{
    statistics.objects = scene.count;
    for (const Shape* shape : scene) {
        // Skipped shapes are still in the object count, which was taken from the whole list.
        if (!shape->isEditableMesh())
            continue;
        statistics.faces += shape->faces.count;
        // A patched level keeps the slots it freed until a rebuild.
        statistics.isoFaces += shape->levelView(shape->currentLevel()).liveFaceCount();
        for (const Face* face : shape->faces)
            statistics.triangles += faceTriangleCount(*face);
    }
}

void countSelection(const SceneSelectionManager& selection, SceneStatistics& statistics)
{
    const Array<Shape*>& active = selection.activeShapes();
    statistics.selectedObjects = active.count;
    // Assigned, not added, so these lines must stay ahead of the object mode loop that adds to
    // them.
    statistics.selectedFaces = selection.selectedFaces().count;
    statistics.selectedEdges = selection.selectedEdges().count;
    // Outside vertex mode the list holds the vertices the selection covers.
    if (selection.selectionMode() == kVertexMode)
        statistics.selectedVertices = selection.selectedVertices().count;
    for (const Face* face : selection.selectedFaces())
        countSelectedFace(*face, statistics);
    // In the element modes the lists above are the full answer; going on would count whole meshes.
    if (selection.selectionMode() != kObjectMode)
        return;
    for (const Shape* shape : active) {
        if (!shape->isEditableMesh())
            continue;
        statistics.selectedFaces += shape->faces.count;
        statistics.selectedEdges += shape->edges.count;
        statistics.selectedVertices += shape->vertices.count;
        for (const Face* face : shape->faces)
            countSelectedFace(*face, statistics);
    }
}

} // namespace

int faceTriangleCount(const Face& face)
{
    int corners = face.corners.count;
    // A square with one square hole gives 4 + (4 + 2) = 10 corners, and so 8 triangles.
    for (const Face& hole : face.holes)
        corners += hole.corners.count + 2;
    // Without holes, a face of no corners or one would give -2 or -1; max turns both into 0.
    return std::max(0, corners - 2);
}

SceneStatistics gatherSceneStatistics(const SceneObjectManager& objects, const SceneSelectionManager& selection)
{
    SceneStatistics statistics;
    countSceneObjects(objects.shapes3D(), statistics);
    countSelection(selection, statistics);
    return statistics;
}
