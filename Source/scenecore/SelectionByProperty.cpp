// Selecting by a property: face materials, element counts ("Select Special
// Options"), creased edges and texture seams.
#include "scenecore/SceneSelectionManager.h"

#include "prefs/SettingsGroupIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SelectableElements.h"

namespace {
// The choice entries come in fours per element kind: faces by sides,
// vertices by edges, edges by faces; each four are the count tests in order.
constexpr int kTestsPerKind = 4;
// Three kinds times four tests, so valid types run from 0 to 11.
constexpr int kSpecialTypes = 12;

// What one Select Special Geometry run found.
struct SpecialFinds {
    // Holds just the shapes that contributed an element, which is why isEmpty needs no look at the
    // other lists.
    Array<Shape*> shapes;
    Array<Face*> faces;
    Array<Edge*> edges;
    Array<Vertex*> vertices;

    // One run has a single type and so fills one element list; the order of these tests decides
    // nothing. Vertex mode is also the answer for no finds, so check isEmpty first.
    int mode() const { return !faces.isEmpty() ? kFaceMode : !edges.isEmpty() ? kEdgeMode : kVertexMode; }
    bool isEmpty() const { return shapes.isEmpty(); }
};

// Splits the type into kind and test. Type 6 lies between 4 and 7, so it looks at vertices, and 6
// % 4 = 2 picks the third test, applied with n.
void findSpecial(Shape* shape, int type, int n, SpecialFinds& found)
{
    const int test = type % kTestsPerKind;
    const int before = found.faces.count + found.edges.count + found.vertices.count;
    if (type < kTestsPerKind)
        shape->facesBySideCount(test, n, found.faces);
    else if (type < 2 * kTestsPerKind)
        shape->verticesByValence(test, n, found.vertices);
    else
        shape->edgesByFaceCount(test, n, found.edges);
    if (found.faces.count + found.edges.count + found.vertices.count > before)
        found.shapes.append(shape);
}

} // namespace

void SceneSelectionManager::selectSameMaterial()
{
    if (faces.isEmpty()) {
        showStatus("You must select at least one face to select all with same material");
        return;
    }
    // Materials are compared by pointer, so two separate materials with equal values do not match.
    Array<Material*> materials;
    for (const Face* face : faces)
        materials.appendUnique(face->material);
    selectFacesWithMaterials(materials);
}

// Searches the selected objects only. Hidden and locked faces may be gathered here, but
// replaceSelection leaves them unflagged.
void SceneSelectionManager::selectFacesWithMaterials(const Array<Material*>& materials)
{
    Array<Geometry*> chosen;
    for (Shape* shape : objects)
        for (Face* face : shape->faces)
            if (materials.contains(face->material))
                chosen.append(face);
    replaceSelection(chosen);
}

void SceneSelectionManager::selectSpecialGeometry()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    const int type = application.preferences().prefInt(SettingsGroup::SelectSpecialOptions, "Type");
    const int n = application.preferences().prefInt(SettingsGroup::SelectSpecialOptions, "");
    Array<Shape*> shapes = objects;
    if (shapes.isEmpty())
        objectManagerOf(*managerTable()).currentShapes(shapes, false, false);
    SpecialFinds found;
    // A stored type out of range finds nothing, and the present selection is then kept.
    if (type >= 0 && type < kSpecialTypes)
        for (Shape* shape : shapes)
            findSpecial(shape, type, n, found);
    if (!found.isEmpty()) {
        // The mode change and the clearing both drop element flags, so the finds are flagged after
        // them.
        setSelectionMode(found.mode());
        clearSelection();
        selectAllowed(found.shapes);
        selectAllowed(found.faces);
        selectAllowed(found.edges);
        selectAllowed(found.vertices);
    }
    selectionChanged(true);
}

void SceneSelectionManager::selectCreasedEdges()
{
    selectFlaggedEdges(kCrease);
}

void SceneSelectionManager::selectUVSeams()
{
    selectFlaggedEdges(kSeam);
}

// In edge mode the flagged edges join the selection. From another mode the switch first clears the
// selected elements, and it happens only if some edge was found.
void SceneSelectionManager::selectFlaggedEdges(uint16_t flag)
{
    Array<Shape*> shapes = objects;
    if (shapes.isEmpty())
        objectManagerOf(*managerTable()).currentShapes(shapes, false, false);
    Array<Geometry*> flagged;
    for (Shape* shape : shapes)
        for (Edge* edge : shape->edges)
            if (edge->hasFlag(flag))
                flagged.append(edge);
    if (!flagged.isEmpty() && mode != kEdgeMode)
        setSelectionMode(kEdgeMode);
    // Tested again because setSelectionMode may refuse the change or fall back to object mode.
    if (mode == kEdgeMode)
        selectElements(flagged);
}
