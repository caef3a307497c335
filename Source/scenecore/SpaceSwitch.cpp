// Entering the other space: the selection and manipulator frame of the space
// left are stored, those of the space entered come back.
#include "scenecore/SceneSelectionManager.h"

#include "core/Edge.h"
#include "core/Face.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SpaceSelection.h"
#include "shapes/Shape.h"
#include "tools/ManipulationContext.h"
#include "tools/SceneToolManager.h"

namespace {

Point3D plainPointOf(const Vertex* vertex)
{
    return Point3D(vertex->x, vertex->y, vertex->z);
}

// The listed shapes still on the space's list. Stale entries are read only
// through their header, which a recycled shape keeps.
Array<Shape*> stillInSpace(const Array<Shape*>& list, const Array<Shape*>& space)
{
    const int mark = takeFreshMarks();
    for (Shape* shape : space)
        shape->key = mark;
    Array<Shape*> kept;
    for (Shape* shape : list)
        if (shape->key == mark)
            kept.append(shape);
    return kept;
}

} // namespace

SceneSelectionManager::~SceneSelectionManager()
{
    for (SpaceSelection* record : spaceSelections)
        delete record;
}

void SceneSelectionManager::switchSpace(int space)
{
    SceneObjectManager& scene = objectManagerOf(*managerTable());
    saveSpaceSelection(scene.space());
    scene.setSpace(space);
    restoreSpaceSelection(space);
}

SpaceSelection* SceneSelectionManager::spaceSelection(int key) const
{
    for (SpaceSelection* record : spaceSelections)
        if (record->key == key)
            return record;
    return nullptr;
}

void SceneSelectionManager::saveSpaceSelection(int key)
{
    SpaceSelection* record = spaceSelection(key);
    if (!record) {
        record = new SpaceSelection;
        record->key = key;
        spaceSelections.append(record);
    }
    SelectionSnapshot& lists = record->lists;
    lists = SelectionSnapshot();
    lists.addShapes(objects);
    // Outside vertex mode the rebuild derives the vertices from the other
    // lists, and in object mode they are every vertex of the objects.
    const bool keepVertices = mode == kVertexMode && !vertices.isEmpty();
    if (keepVertices)
        lists.addVertices(vertices);
    lists.addEdges(edges);
    lists.addFaces(faces);
    if (keepVertices || !edges.isEmpty() || !faces.isEmpty())
        lists.locateElements(stillInSpace(objects, objectManagerOf(*managerTable()).currentSpaceList()));
    record->mode = mode;
    const ManipulationContext& context = toolManagerOf(*managerTable()).manipulationContext();
    record->origin = plainPointOf(context.origin());
    record->xAxis = plainPointOf(context.xAxis());
    record->yAxis = plainPointOf(context.yAxis());
    record->zAxis = plainPointOf(context.zAxis());
}

void SceneSelectionManager::restoreSpaceSelection(int key)
{
    // Without a record the lists would still name the space just left, and
    // clearing them would deselect there; the rebuild below fills them from
    // the flags instead.
    objects.clear();
    active.clear();
    vertices.clear();
    edges.clear();
    faces.clear();
    listsBehindFlags = true;
    const SpaceSelection* record = spaceSelection(key);
    if (record) {
        Array<Geometry*> entries;
        record->lists.restorableEntries(objectManagerOf(*managerTable()).currentSpaceList(), entries);
        for (Geometry* entry : entries) {
            switch (entry->elementType()) {
            case ElementType::Vertex:
                vertices.append(static_cast<Vertex*>(entry));
                break;
            case ElementType::Edge:
                edges.append(static_cast<Edge*>(entry));
                break;
            case ElementType::Face:
                faces.append(static_cast<Face*>(entry));
                break;
            default:
                objects.append(static_cast<Shape*>(entry));
                break;
            }
        }
        mode = record->mode;
        ManipulationContext& context = toolManagerOf(*managerTable()).manipulationContext();
        context.setOrigin(record->origin);
        context.setAxes(record->xAxis, record->yAxis, record->zAxis);
    }
    // Within a transfer the restored lists hold only live entries, and the
    // transfer rebuilds after it edited the flags.
    if (!transferring || !record)
        selectionChanged(true);
}
