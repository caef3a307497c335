/*
 * Exercises the object manager, which owns the lists of objects and materials in a scene, together
 * with the undo records that take objects out and put them back. Objects enter through the fixture
 * and are read back from the full list, the list of 3D shapes or a filtered query. An add or
 * delete record is created before the change and handed to the command manager after it, since it
 * works from the difference between the two states. Comparisons are by pointer, so an undo has to
 * return the same objects and not copies.
 */
#include "scenecore/SceneObjectManager.h"

#include "core/ObjectPool.h"
#include "scene/Material.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/URaddDeleteShapes.h"
#include "shapes/Shape.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Objects : public ::testing::Test {
protected:
    SceneFixture scene;
    SceneController& controller = *scene.controller;
    // Depends on the two members above it, so the three have to keep this order.
    SceneObjectManager& objects = controller.objectManager();

    static Array<Shape*> listOf(std::initializer_list<Shape*> shapes)
    {
        Array<Shape*> out;
        for (Shape* shape : shapes)
            out.append(shape);
        return out;
    }
    static std::vector<Shape*> asVector(const Array<Shape*>& array)
    {
        return std::vector<Shape*>(array.begin(), array.end());
    }
};

} // namespace

TEST_F(Objects, AddingAnObjectTwiceListsItOnceAndSelectsNothingInObjectMode)
{
    SceneSelectionManager& selection = controller.selectionManager();
    Shape* cube = scene.addCube();
    // Face mode is set so that the second add has something to change: adding an object brings
    // object mode back. The cube was already listed by addCube.
    selection.setSelectionMode(kFaceMode);
    objects.addShape(cube);
    EXPECT_EQ(asVector(objects.allShapesList()), std::vector<Shape*> { cube });
    EXPECT_EQ(asVector(objects.shapes3D()), std::vector<Shape*> { cube });
    EXPECT_TRUE(objects.uvProxies().isEmpty());
    EXPECT_TRUE(objects.lights().isEmpty());
    EXPECT_EQ(selection.selectionMode(), kObjectMode);
    EXPECT_TRUE(selection.selectedObjects().isEmpty());
}

TEST_F(Objects, FiltersLeaveOutHiddenAndLockedObjectsUnlessAsked)
{
    Shape* plain = scene.addCube();
    Shape* hidden = scene.addCube();
    Shape* locked = scene.addCube();
    // Hidden and locked are kept in different sets of flags, hence the two different setters.
    hidden->setFlag(kHidden);
    locked->setDisplayFlag(kShapeLocked, true);
    struct Case {
        bool hidden;
        bool locked;
        std::vector<Shape*> expected;
    };
    // The two switches work independently. With hidden off and locked on, for example, the result
    // is the plain and the locked cube, in the order in which they were added.
    const Case cases[] = {
        { false, false, { plain } },
        { true, false, { plain, hidden } },
        { false, true, { plain, locked } },
        { true, true, { plain, hidden, locked } },
    };
    // Three queries must agree as long as the scene holds only ordinary shapes and the 3D space is
    // current; currentShapes is the one that depends on the space.
    for (const Case& c : cases) {
        Array<Shape*> all, ofKind, current;
        objects.allShapes(all, c.hidden, c.locked);
        objects.shapesOfKind(ofKind, kShapeKind, c.hidden, c.locked);
        objects.currentShapes(current, c.hidden, c.locked);
        EXPECT_EQ(asVector(all), c.expected);
        EXPECT_EQ(asVector(ofKind), c.expected);
        EXPECT_EQ(asVector(current), c.expected);
    }
    // Both filters are open, so the empty result is due to the kind alone.
    Array<Shape*> lights;
    objects.shapesOfKind(lights, kLightKind, true, true);
    EXPECT_TRUE(lights.isEmpty());
    // UV space holds only UV proxies.
    objects.setSpace(SceneObjectManager::kUvSpace);
    Array<Shape*> uv;
    objects.currentShapes(uv, true, true);
    EXPECT_TRUE(uv.isEmpty());
}

TEST_F(Objects, BoundsCoverTheObjectsAndKeepTheirLastValuesWhenEmpty)
{
    // A scene that never held an object reports -10 to 10. The first cube replaces that range with
    // its own -1 to 1 and is not merged into it.
    EXPECT_FLOAT_EQ(objects.boundsMin().x, -10);
    EXPECT_FLOAT_EQ(objects.boundsMax().z, 10);
    Shape* cube = scene.addCube();
    EXPECT_FLOAT_EQ(objects.boundsMin().x, -1);
    EXPECT_FLOAT_EQ(objects.boundsMax().y, 1);
    // UV bounds come from UV proxies only.
    EXPECT_FLOAT_EQ(objects.uvBoundsMin().x, -10);
    // Removing the last object leaves the bounds of the cube standing; they do not fall back to
    // 10.
    objects.removeShapes(listOf({ cube }), true);
    EXPECT_FLOAT_EQ(objects.boundsMax().y, 1);

    Array<Point3D> corners;
    objects.appendBoundsCorners(0, corners);
    ASSERT_EQ(corners.count, 8);
    // The four corners at low x come first, then the four at high x, and both groups walk y and z
    // in the same order: low low, low high, high high, high low. Index 6 is therefore the maximum
    // corner.
    const float expected[8][3] = { { -1, -1, -1 }, { -1, -1, 1 }, { -1, 1, 1 }, { -1, 1, -1 }, { 1, -1, -1 },
        { 1, -1, 1 }, { 1, 1, 1 }, { 1, 1, -1 } };
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(corners[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(corners[i].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(corners[i].z, expected[i][2]) << i;
    }
    // The call appends, so without this index 6 would still be the 3D corner at 1. The UV bounds
    // never saw a proxy and give 10.
    corners.clear();
    objects.appendBoundsCorners(1, corners);
    EXPECT_FLOAT_EQ(corners[6].x, 10);
}

TEST_F(Objects, ANewMaterialTakesTheFirstFreeNumber)
{
    Material* first = new Material;
    Material* third = new Material;
    Material* added = new Material;
    first->name = String("Material1");
    third->name = String("Material3");
    Array<Material*> existing;
    existing.append(first);
    existing.append(third);
    objects.addMaterials(existing);
    // With true the material is given a generated name: 1 and 3 are taken, so the gap at 2 is
    // filled before 4 is used. With false, as for the one added below, the name it came with
    // stays.
    objects.addMaterial(added, true);
    EXPECT_EQ(std::string(added->name.c_str()), "Material2");
    Material* kept = new Material;
    kept->name = String("Mine");
    objects.addMaterial(kept, false);
    EXPECT_EQ(std::string(kept->name.c_str()), "Mine");
    EXPECT_EQ(objects.materials().count, 4);
}

TEST_F(Objects, ClearingTheSceneEmptiesEverythingAndBothHistories)
{
    scene.addCube();
    controller.selectionManager().setSelectionMode(kFaceMode);
    SceneCommandManager& commands = controller.commandManager();
    // Puts an entry in each history, so that clearing has something to empty. The undo record also
    // marks the scene as modified, which the window shows as "*" in its title.
    commands.recordSelection();
    commands.recordUndo(new URaddShapes(objects, true));
    EXPECT_EQ(scene.window.title, "*");
    // The scene owns its materials: clearing deletes them, which the
    // sanitizers check for leaks and double deletes.
    objects.addMaterial(new Material, true);

    objects.clearScene();
    EXPECT_TRUE(objects.allShapesList().isEmpty());
    EXPECT_TRUE(objects.shapes3D().isEmpty());
    EXPECT_TRUE(objects.materials().isEmpty());
    EXPECT_EQ(commands.editHistory().undoCount(), 0);
    EXPECT_EQ(commands.selectionHistory().undoCount(), 0);
    EXPECT_FALSE(commands.editHistory().isModified());
    EXPECT_EQ(scene.window.title, "");
    EXPECT_EQ(controller.selectionManager().selectionMode(), kObjectMode);
}

TEST_F(Objects, AnAddRecordKeepsTheNewObjectsAndHandsThemBackAndForth)
{
    Shape* before = scene.addCube();
    // Must be created before the cube is added and recorded after it, because the objects it keeps
    // are those that appeared in between.
    URaddShapes* record = new URaddShapes(objects, true);
    Shape* added = scene.addCube();
    controller.commandManager().recordUndo(record);

    controller.commandManager().editHistory().undoLast();
    EXPECT_EQ(asVector(objects.allShapesList()), std::vector<Shape*> { before });
    controller.commandManager().editHistory().redoNext();
    EXPECT_EQ(asVector(objects.allShapesList()), (std::vector<Shape*> { before, added }));
    // Undone and then replaced by a new edit, the record recycles its object.
    controller.commandManager().editHistory().undoLast();
    // A new edit cuts off the redo branch, so the undone record is dropped along with the cube it
    // was holding.
    controller.commandManager().recordUndo(new URaddShapes(objects, true));
    EXPECT_EQ(controller.commandManager().editHistory().redoCount(), 0);
}

TEST_F(Objects, ADeleteRecordKeepsTheObjectsThatLeftTheScene)
{
    Shape* kept = scene.addCube();
    Shape* deleted = scene.addCube();
    // Created while the cube is still listed. The removal then passes false, as the record goes on
    // needing the object for the undo; the bounds test passes true and has no record.
    URdeleteShapes* record = new URdeleteShapes(objects, true);
    objects.removeShapes(listOf({ deleted }), false);
    controller.commandManager().recordUndo(record);
    EXPECT_EQ(asVector(objects.allShapesList()), std::vector<Shape*> { kept });

    controller.commandManager().editHistory().undoLast();
    EXPECT_EQ(asVector(objects.allShapesList()), (std::vector<Shape*> { kept, deleted }));
    controller.commandManager().editHistory().redoNext();
    EXPECT_EQ(asVector(objects.allShapesList()), std::vector<Shape*> { kept });
}

// Objects put back went to the end of the lists, so undoing a deletion moved
// every object that followed them.
TEST_F(Objects, UndoingADeletionPutsTheObjectsBackInTheirPlaces)
{
    Shape* first = scene.addCube();
    Shape* second = scene.addCube();
    Shape* third = scene.addCube();
    Shape* fourth = scene.addCube();
    // The removed objects stood at places 0 and 2. Appending them on undo would give second,
    // fourth, first, third, so the record has to insert them where they were.
    URdeleteShapes* record = new URdeleteShapes(objects, true);
    objects.removeShapes(listOf({ first, third }), false);
    controller.commandManager().recordUndo(record);

    controller.commandManager().editHistory().undoLast();
    EXPECT_EQ(asVector(objects.allShapesList()), (std::vector<Shape*> { first, second, third, fourth }));
    // The list of 3D shapes is a separate one and needs its order restored as well.
    EXPECT_EQ(asVector(objects.shapes3D()), (std::vector<Shape*> { first, second, third, fourth }));
    controller.commandManager().editHistory().redoNext();
    EXPECT_EQ(asVector(objects.allShapesList()), (std::vector<Shape*> { second, fourth }));
}

// UV proxies come and go by themselves between the objects on the whole
// list: an index there taken before the deletion no longer says where an
// object goes back, and a merge's undo once swapped two objects that way.
TEST_F(Objects, UndoingADeletionKeepsTheObjectsOrderWhenTheirProxiesWereRemade)
{
    SceneCommandManager& commands = controller.commandManager();
    std::vector<Shape*> made;
    for (int i = 0; i < 4; ++i) {
        made.push_back(scene.addCube());
        commands.updateUvProxies(true);
    }
    ASSERT_EQ(objects.allShapesList().count, 8) << "each object followed by its proxy";
    // On the whole list of eight the objects stand at 0, 2, 4 and 6 with their proxies between
    // them, so the two about to be removed have places 2 and 4.
    URdeleteShapes* record = new URdeleteShapes(objects, true);
    objects.removeShapes(listOf({ made[1], made[2] }), false);
    commands.recordUndo(record);
    // Once the proxies of the removed objects are gone the list is object 0, proxy, object 3,
    // proxy. Putting objects 1 and 2 back at their old places 2 and 4 would then give 0, 1, 3, 2.
    commands.updateUvProxies(true);

    commands.editHistory().undoLast();
    commands.updateUvProxies(true);
    // Proxies are left out of the comparison, as only the order of the objects among themselves is
    // fixed.
    std::vector<Shape*> order;
    for (Shape* shape : objects.allShapesList())
        if (shape->shapeKind() != kUvProxyKind)
            order.push_back(shape);
    EXPECT_EQ(order, made);
    EXPECT_EQ(asVector(objects.shapes3D()), made);
}
