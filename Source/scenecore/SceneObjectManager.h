// The scene's store: the objects of 3-D and UV space, the materials, which
// space the user works in, and the bounding boxes of both spaces. Bodies:
// SceneObjectManager.cpp (lists, adding, removing, clearing),
// SceneObjectManagerBounds.cpp, SceneObjectManagerMaterials.cpp,
// SceneObjectCreation.cpp (the commands that create objects), GroupList.cpp,
// SceneObjectInstancing.cpp (array, instance and de-instantiation),
// SceneObjectUvRecreation.cpp (Recreate UVs), SceneContent.cpp (taking the
// scene's content aside for Open), OrphanProxies.cpp.
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"
#include "core/ShapeKind.h"
#include "scenecore/SceneManager.h"

class Group;
class Material;
class Shape;
class TextureProxy;

// Every object on shapes3D, lights or uvProxies is also on allShapes; each
// object appears at most once on each list. The manager owns the objects on
// its lists; an object an undo record took out belongs to that record.
class SceneObjectManager : public SceneManager {
public:
    enum Space { k3DSpace = 0, kUvSpace = 1 };

    SceneObjectManager();
    ~SceneObjectManager() override;

    int space() const { return currentSpace; }
    // Nothing but the value changes, as drawing each pane needs; the user's
    // switch, which carries the selection, is SceneSelectionManager::switchSpace.
    void setSpace(int space) { currentSpace = space; }

    // The lists themselves, in scene order.
    const Array<Shape*>& allShapesList() const { return everyShape; }
    const Array<Shape*>& shapes3D() const { return objects3D; }
    const Array<Shape*>& lights() const { return lightList; }
    const Array<Shape*>& uvProxies() const { return proxyList; }
    const Array<Material*>& materials() const { return materialList; }

    // Copies that leave out hidden objects unless includeHidden and locked
    // ones (the shape's lock display bit) unless includeLocked; list order.
    // Callers that add or remove objects while walking a list walk one of
    // these copies, since adding rebuilds the live selection lists.
    void allShapes(Array<Shape*>& out, bool includeHidden, bool includeLocked) const;
    void shapesOfKind(Array<Shape*>& out, int kind, bool includeHidden, bool includeLocked) const;
    // The objects of the current space: UV proxies in UV space, the rest otherwise.
    void currentShapes(Array<Shape*>& out, bool includeHidden, bool includeLocked) const;
    const Array<Shape*>& currentSpaceList() const { return currentSpace == kUvSpace ? proxyList : objects3D; }

    // An object's indices on the lists it is on, -1 on the others.
    struct ShapePlace {
        int all = -1;
        int space = -1;
        int light = -1;
    };
    ShapePlace placeOf(const Shape* shape) const;

    // Puts the object on its lists (once), switches the selection to object
    // mode with nothing selected, asks for a redraw and updates the bounds.
    void addShape(Shape* shape);
    // As addShape, back at the place the object had on its space's lists (a
    // place that is -1 or past the end appends); on the whole list it goes
    // before the object that now follows it in its space.
    void addShape(Shape* shape, const ShapePlace& place);
    // As addShape for each object, without touching the selection (importers).
    void addShapes(const Array<Shape*>& list);
    // Takes each object and the UV proxies made from it (withTheirProxies)
    // off every list and out of every group, recycling them when asked; then
    // the selection is rebuilt and the bounds updated. The tools let go of
    // the objects first: every way out of the scene but emptying it, undo
    // and redo included, passes here.
    void removeShapes(const Array<Shape*>& list, bool recycle);
    // The list, then each proxy in the scene whose source is on it and that
    // is not on it already. A proxy outlives no source: whatever holds a
    // shape out of the scene holds its proxies too, so that they come back
    // together and are recycled together.
    Array<Shape*> withTheirProxies(const Array<Shape*>& list) const;
    // Empties the scene for New and Open: recycles every object once, deletes
    // the materials and the groups, empties both undo histories, selects
    // nothing in object mode, updates the title and the bounds.
    void clearScene();

    // Everything the scene's lists hold, taken out of the manager
    // (SceneContent.cpp): Open reads a file into an empty scene and keeps the
    // scene it replaces until the file is known to have loaded.
    struct Content {
        Array<Shape*> all;
        Array<Shape*> space3D;
        Array<Shape*> lights;
        Array<Shape*> proxies;
        Array<Material*> materials;
        Array<Group*> groups;
    };
    // Empties every list into the content without touching the objects, the
    // selection or the histories; the scene looks empty until restoreContent.
    Content takeContent();
    // Puts taken content back onto the lists, which must be empty; then the
    // selection is rebuilt from the objects' flags, the bounds updated and
    // the scene-list windows marked.
    void restoreContent(Content& content);
    // Recycles the objects and deletes the materials and groups of content
    // no scene holds.
    static void destroyContent(Content& content);

    // A UV proxy without a source takes the first 3-D shape holding a face
    // that one of its face pairs names (OrphanProxies.cpp). Answers whether
    // one was found; the proxy is unchanged otherwise.
    bool reattachOrphanProxy(TextureProxy& proxy);

    // Materials (SceneObjectManagerMaterials.cpp). The default material is
    // never on the list.
    // Appends; with rename the material takes the first free name "Material1"
    // to "Material999" (the last one when every name is taken).
    void addMaterial(Material* material, bool rename);
    void addMaterials(const Array<Material*>& list);
    // Takes a listed material off the list; every face of every object that
    // used it takes the default material and its object follows
    // (followFaceMaterials). The default material is refused. The material,
    // texture included, is left to the caller, so that undo can bring it back.
    void deleteMaterial(Material* material);
    // The material becomes the default and leaves the list; the former
    // default joins the list's end unless it is listed already, named as
    // addMaterial names when its name is one files read as the default's.
    void setDefaultMaterial(Material* material);
    // Puts back a list and default taken down earlier (undo of list edits).
    void restoreMaterials(const Array<Material*>& list, Material* defaultOne);
    // Every UV proxy made from the shape copies the shape's face materials.
    void refreshUvProxiesOf(Shape& shape);
    // After faces of the shape changed material: its levels' texture
    // coordinates follow; a proxy hands its materials to its source, and a
    // source's proxies copy them.
    void followFaceMaterials(Shape& shape);
    // The material windows follow at the next paint, and the views redraw.
    void materialsChanged();
    // Deletes each material but the built-ins, which outlive every scene.
    static void deleteMaterials(const Array<Material*>& list);

    // Groups (GroupList.cpp). The manager owns them, and no group names an
    // object outside the scene.
    const Array<Group*>& groups() const { return groupList; }
    // Appends the group (the manager takes it); the scene-list windows follow.
    void addGroup(Group* group);
    // Takes the group off the list without destroying it; answers where it
    // stood, -1 when it was not there.
    int removeGroup(Group* group);
    void deleteGroups();
    // The selected elements of the mode and the kinds after it (vertices,
    // edges, faces, objects), then the selected objects, become the group's
    // members with the active shapes as its objects; nothing is collected in
    // multi mode, and a group for which nothing was collected stays as it was.
    void fillGroupFromSelection(Group& group);
    // Every group forgets the objects: as members, as holders of member
    // elements (base or level meshes) and on its object list.
    void dropShapesFromGroups(const Array<Shape*>& shapes);

    // Bounds (SceneObjectManagerBounds.cpp). Each box grows from the first
    // object's axis origin over the origins and base vertices of its space's
    // objects; a space without objects keeps its box. The views' clipping
    // planes follow.
    void updateSceneBounds();
    // The eight corners of the 3-D box, or of the UV box for space 1.
    void appendBoundsCorners(int space, Array<Point3D>& out) const;
    const Point3D& boundsMin() const { return box3DMin; }
    const Point3D& boundsMax() const { return box3DMax; }
    const Point3D& uvBoundsMin() const { return boxUvMin; }
    const Point3D& uvBoundsMax() const { return boxUvMax; }

    // Creation commands: each reads its options from its preference group
    // and adds the new object, selected in object mode; the caller records
    // the undo step.
    // "Cube" from group 164, "Cylinder" 165, "Sphere" 166, "Cone" 167,
    // "Torus" 168, "Grid" 176.
    void createCube();
    void createCylinder();
    void createSphere();
    void createCone();
    void createTorus();
    void createGrid();
    // "Circle" from group 174, "Arc" 175.
    void createCircle();
    void createArc();
    // "Add Light": a light of the "Type" option at the origin with the
    // colours of the light options; lights are shown from then on.
    void addLight();

    // Array, Instance and De-Instantiate Instance. Each refusal answers the
    // message that refuses the command for the present selection, or null;
    // each command requires its refusal to be null. The new objects are
    // the selection afterwards, in object mode.
    const char* arrayRefusal() const;
    // An instance of the first selected object at every base vertex of the
    // second, its origin taking the vertex's position and normal.
    void createArray();
    const char* instanceRefusal() const;
    // An instance of each object selected in object mode.
    void createInstances();
    const char* deInstantiateRefusal() const;
    // Each active instance with a source becomes a shape of its own: a copy
    // of the source placed as the instance showed it, in the instance's
    // frame. The instances leave the scene without being recycled, since
    // an undo step may hold them.
    void deInstantiate();

    // Extrusion Object, Path Extrusion Object and Lathe Object, refused as
    // Array and Instance are. The new objects are the selection afterwards,
    // in object mode.
    const char* extrusionRefusal() const;
    // A straight extrusion (group 170) of each selected object's shown level.
    void createExtrusions();
    // Also refuses a first object that is a closed surface or a second
    // without edges, which would sweep nothing.
    const char* pathExtrusionRefusal() const;
    // The first selected object's shown level swept along the edges of the
    // second's (group 171).
    void createPathExtrusion();
    const char* latheRefusal() const;
    // A lathe (group 169) of each selected object's shown level, about the
    // world axis, its own axis or the line through its first and last base
    // vertex as "Axis" chooses.
    void createLathes();

    // Command::RecreateUVsUsingXYZCoords and Command::RecreateUVsPerFace to
    // Command::RecreateUVsUsingNeighbors: new texture coordinates for the active
    // objects, or only their selected faces, in the command's creation
    // mode; one undo step.
    void recreateUVs(int commandId);

private:
    // Adds a new primitive and selects it.
    void addNewObject(Shape* shape);
    // Adds the new objects at once and selects each selectable one: adding
    // them one by one would clear the selection of those added before.
    void addNewObjects(const Array<Shape*>& made);
    // Selects a new object unless it is hidden or locked, then rebuilds the selection.
    void selectNewObject(Shape* shape);
    // Puts the object on its space list, the light list and allShapes, each
    // once, at the given place.
    void enterLists(Shape* shape, const ShapePlace& place);

    int currentSpace = k3DSpace;
    Array<Shape*> everyShape;
    Array<Shape*> objects3D;
    Array<Shape*> lightList;
    Array<Shape*> proxyList;
    Array<Material*> materialList;
    Array<Group*> groupList;
    Point3D boxUvMin { -10, -10, -10 };
    Point3D boxUvMax { 10, 10, 10 };
    Point3D box3DMin { -10, -10, -10 };
    Point3D box3DMax { 10, 10, 10 };
};
