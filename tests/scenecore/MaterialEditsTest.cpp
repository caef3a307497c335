// The scene's material list and default material, faces changing material
// with their levels and UV proxies, and the materials window's edits as
// undo steps that put back exactly what they changed.
#include "core/Face.h"
#include "scene/Material.h"
#include "scene/TextureProxy.h"
#include "scenecore/FileDispatch.h"
#include "scenecore/SceneCommandManager.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Checks the scene's material list, its default material and the undoable edits of the materials
// window. Some tests call the object manager directly to pin down the rules for the list and the
// faces; others go through materialEdits() and then run Undo and Redo. The exact undo test
// compares snapshots of materials and faces taken around each edit. The built-in default outlives
// a single test, so the fixture remembers it and its name before the test body runs and restores
// the name afterwards.
class MaterialWindowEdits : public CommandSceneTest {
protected:
    SceneCommandManager& commands = controller.commandManager();
    // Taken before the test body runs, so it still means the built-in one after a test has chosen
    // another default.
    Material* const builtInDefault = defaultMaterial();
    const String builtInName = builtInDefault->name;

    // A built-in renamed on the list keeps its new name for the process.
    void TearDown() override { builtInDefault->name = builtInName; }

    // The list takes the material over, and clearing the scene deletes it. A test that takes it
    // off the list with objects.deleteMaterial has to delete it itself.
    Material* listed(float grey)
    {
        auto* material = new Material(grey, grey, grey, 1);
        objects.addMaterial(material, true);
        return material;
    }

    // Answers null if no proxy has this source, so updateUvProxies must have run before a test
    // uses the result. The cast relies on uvProxies() holding texture proxies alone.
    TextureProxy* proxyOf(const Shape* source) const
    {
        for (Shape* shape : objects.uvProxies())
            if (static_cast<TextureProxy*>(shape)->source == source)
                return static_cast<TextureProxy*>(shape);
        return nullptr;
    }

    // What a material edit may change: the list, the default, every face's
    // material (proxies included) and every material's values.
    struct MaterialState {
        // Holds the listed materials in order, then the default, then each face's material.
        // Comparing addresses means that undo must bring back the same objects, not equal copies.
        std::vector<const void*> pointers;
        std::vector<float> values;
        std::vector<std::string> names;
        bool operator==(const MaterialState& other) const
        {
            // The floats are compared exactly, without a tolerance: undo has to restore the stored
            // values, not recompute them.
            return pointers == other.pointers && values == other.values && names == other.names;
        }
    };
    MaterialState state() const
    {
        MaterialState out;
        Array<Material*> all = objects.materials();
        // The default is not on the list, so it is added here; otherwise a change to its values or
        // name would go unseen.
        all.append(defaultMaterial());
        for (const Material* material : all) {
            out.pointers.push_back(material);
            // A std::string cannot be built from a null pointer, so a material without a name is
            // recorded with an empty one.
            out.names.push_back(material->name.c_str() ? material->name.c_str() : "");
            for (const float* colour : { material->diffuse, material->ambient, material->specular, material->emission })
                out.values.insert(out.values.end(), colour, colour + 4);
            out.values.push_back(material->shininess);
        }
        for (const Shape* shape : objects.allShapesList())
            for (const Face* face : shape->faces)
                out.pointers.push_back(face->material);
        return out;
    }
};

TEST_F(MaterialWindowEdits, DeletingAMaterialGivesItsFacesTheDefaultAndRefusesTheDefault)
{
    Shape* shape = cube();
    Material* red = listed(0.5f);
    Material* kept = listed(0.2f);
    shape->faces[0]->material = red;
    shape->faces[1]->material = kept;
    // The level is added once the faces have their materials, so the delete below meets a shape
    // with more than its base mesh.
    shape->levelUp();

    // The default cannot be deleted: both listed materials must still be there.
    objects.deleteMaterial(defaultMaterial());
    ASSERT_EQ(objects.materials().count, 2);

    objects.deleteMaterial(red);
    ASSERT_EQ(objects.materials().count, 1);
    EXPECT_EQ(objects.materials()[0], kept);
    EXPECT_EQ(shape->faces[0]->material, defaultMaterial());
    EXPECT_EQ(shape->faces[1]->material, kept);
    // The caller keeps the material, a second delete finds nothing to do.
    objects.deleteMaterial(red);
    EXPECT_EQ(objects.materials().count, 1);
    delete red;
}

TEST_F(MaterialWindowEdits, ANewDefaultLeavesTheListAndTheFormerOneJoinsItsEnd)
{
    Material* first = listed(0.1f);
    Material* second = listed(0.2f);

    // The list goes from first, second to second, built-in. Setting the built-in again below gives
    // second, first: the new default leaves its place and the old one is appended.
    objects.setDefaultMaterial(first);
    EXPECT_EQ(defaultMaterial(), first);
    ASSERT_EQ(objects.materials().count, 2);
    EXPECT_EQ(objects.materials()[0], second);
    EXPECT_EQ(objects.materials()[1], builtInDefault);
    // A new face takes the default of the moment.
    Shape* shape = cube();
    EXPECT_EQ(shape->faces[0]->material, first);

    objects.setDefaultMaterial(builtInDefault);
    EXPECT_EQ(defaultMaterial(), builtInDefault);
    ASSERT_EQ(objects.materials().count, 2);
    EXPECT_EQ(objects.materials()[0], second);
    EXPECT_EQ(objects.materials()[1], first);
}

// New scenes delete the list's materials, never the built-ins, and the
// object manager's end takes a chosen default with it.
TEST_F(MaterialWindowEdits, ClearingTheSceneSparesTheBuiltInDefaultOnTheList)
{
    Material* chosen = listed(0.3f);
    objects.setDefaultMaterial(chosen);
    // The clear below only tests something if the built-in really is on the list by now.
    ASSERT_TRUE(objects.materials().contains(builtInDefault));
    objects.clearScene();
    EXPECT_TRUE(objects.materials().isEmpty());
    EXPECT_EQ(defaultMaterial(), chosen);
    // Reading through the old pointer checks that the clear left the built-in alive and its colour
    // unchanged.
    EXPECT_EQ(builtInDefault->diffuse[0], 0.8f);
    // The default cannot be deleted, so chosen first gives up that role, which puts it on the
    // list. It is then taken off the list, and only then freed.
    objects.setDefaultMaterial(builtInDefault);
    objects.deleteMaterial(chosen);
    delete chosen;
}

// Files read "Material0" and "Default" as the default material, so the
// former default takes a free name on the list, and its faces come back
// from a scene file with it rather than with the new default.
TEST_F(MaterialWindowEdits, TheFormerDefaultKeepsItsFacesThroughASceneFile)
{
    Shape* shape = cube();
    Material* chosen = listed(0.3f);
    shape->faces[0]->material = chosen;
    // Face 0 now uses the new default and the other faces the former one, which has moved to the
    // list under a new name.
    commands.materialEdits().makeMaterialDefault(chosen);
    ASSERT_EQ(objects.materials().count, 1);
    EXPECT_TRUE(builtInDefault->name.equals("Material2"));

    const std::string path = scene.documents.file("former-default.vna");
    ASSERT_EQ(exportFile(path.c_str(), controller.managerTable(), false), ExportProblem::None);
    ASSERT_TRUE(openFile(path.c_str(), controller.managerTable()));
    ASSERT_EQ(objects.materials().count, 1);
    // Shape and materials are looked up again after opening, because the pointers from before
    // belong to the scene that was saved.
    const Material* read = objects.materials()[0];
    EXPECT_TRUE(read->name.equals("Material2"));
    const Shape* reread = shapes()[0];
    EXPECT_EQ(reread->faces[0]->material, defaultMaterial());
    // Face 1 never had a material set by the test. It must follow the former default, not
    // whichever material is the default on reading.
    EXPECT_EQ(reread->faces[1]->material, read);
}

TEST_F(MaterialWindowEdits, UndoingANewDefaultGivesTheFormerOneItsNameBack)
{
    Material* chosen = listed(0.3f);
    commands.materialEdits().makeMaterialDefault(chosen);
    EXPECT_TRUE(builtInDefault->name.equals("Material2"));
    run(Command::Undo);
    EXPECT_TRUE(builtInDefault->name.equals(builtInName));
    EXPECT_EQ(defaultMaterial(), builtInDefault);
    // Redo has to repeat the renaming as well as the change of default.
    run(Command::Redo);
    EXPECT_TRUE(builtInDefault->name.equals("Material2"));
    // Leaves the built-in as the default again when the test ends.
    run(Command::Undo);
}

TEST_F(MaterialWindowEdits, ProxiesCopyTheirSourcesFaceMaterials)
{
    Shape* shape = cube();
    // Creates the proxy, so it has to come before the lookup.
    commands.updateUvProxies(true);
    TextureProxy* proxy = proxyOf(shape);
    ASSERT_TRUE(proxy);
    Material* blue = listed(0.4f);
    for (Face* face : shape->faces)
        face->material = blue;
    // The loop above writes to the source's faces directly, so the proxy is brought up to date by
    // this call.
    objects.refreshUvProxiesOf(*shape);
    for (const Face* face : proxy->faces)
        EXPECT_EQ(face->material, blue);

    // A material given on the proxy goes to its source.
    selection.setSelectionMode(kObjectMode);
    selection.clearSelection();
    proxy->faces[0]->material = defaultMaterial();
    objects.followFaceMaterials(*proxy);
    // All the source's faces were blue before, so any face found on the default got it from the
    // proxy.
    int onDefault = 0;
    for (const Face* face : shape->faces)
        onDefault += face->material == defaultMaterial();
    EXPECT_GT(onDefault, 0);
}

// Each edit of the window is one undo step: undo puts back the state before
// it, redo the state after it, and the scene counts as modified.
TEST_F(MaterialWindowEdits, EachEditIsOneExactUndoStep)
{
    Shape* shape = cube();
    commands.updateUvProxies(true);
    Material* first = listed(0.1f);
    Material* second = listed(0.2f);
    second->setDiffuse(0.2f, 0.2f, 0.2f, 0.5f);
    // Two faces use second, so removing it has faces to change. Applying first to faces 0 and 2
    // then starts from two different materials, which undo must restore face by face.
    shape->faces[2]->material = second;
    shape->faces[3]->material = second;
    objects.refreshUvProxiesOf(*shape);

    const struct {
        const char* name;
        std::function<void()> edit;
    } cases[] = {
        { "new", [&] { commands.materialEdits().newMaterial(); } },
        { "duplicate", [&] { commands.materialEdits().duplicateMaterial(*second); } },
        { "remove", [&] { commands.materialEdits().removeMaterial(second); } },
        { "set default", [&] { commands.materialEdits().makeMaterialDefault(first); } },
        { "apply to faces",
            [&] {
                selectIn(kFaceMode, { shape->faces[0], shape->faces[2] });
                commands.materialEdits().applyMaterial(first);
            } },
        { "apply to objects",
            [&] {
                selectInOrder({ shape });
                commands.materialEdits().applyMaterial(second);
            } },
        { "values",
            [&] {
                // The values are changed inside the callback, so that the edit can compare before
                // and after. Colour and name together must make one step.
                commands.materialEdits().changeMaterialValues(*second, [&] {
                    second->setAmbient(0.7f, 0.1f, 0.1f, 1);
                    second->name = "Brick";
                });
            } },
    };
    // Each case ends undone, so the next one starts from the same state and the cases do not
    // depend on each other.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With the scene marked as saved, only the edit that follows can make it count as
        // modified.
        edits.markSaved();
        const MaterialState before = state();
        const int steps = edits.undoCount();
        c.edit();
        const MaterialState after = state();
        // An edit that changed nothing would pass all the comparisons below, so it is ruled out
        // first.
        ASSERT_FALSE(after == before);
        ASSERT_EQ(edits.undoCount(), steps + 1);
        EXPECT_TRUE(edits.isModified());
        run(Command::Undo);
        EXPECT_TRUE(state() == before);
        run(Command::Redo);
        EXPECT_TRUE(state() == after);
        // The second undo shows that a redone step can be taken back just as exactly as the first
        // time.
        run(Command::Undo);
        EXPECT_TRUE(state() == before);
    }
}

TEST_F(MaterialWindowEdits, RefusedAndEmptyEditsRecordNothing)
{
    Shape* shape = cube();
    Material* first = listed(0.1f);
    const int steps = edits.undoCount();
    commands.materialEdits().removeMaterial(defaultMaterial());
    commands.materialEdits().makeMaterialDefault(defaultMaterial());
    // The callback leaves the material as it was, so there is nothing to record.
    commands.materialEdits().changeMaterialValues(*first, [] {});
    deselectAll();
    // Nothing is selected, so the material has no faces to go to.
    commands.materialEdits().applyMaterial(first);
    selectInOrder({ shape });
    // The new cube's faces already have the default, so applying it changes nothing even with the
    // cube selected.
    commands.materialEdits().applyMaterial(defaultMaterial());
    EXPECT_EQ(edits.undoCount(), steps);
}

// The faces the removal gave the default material take the removed one
// back, levels and proxies included.
TEST_F(MaterialWindowEdits, UndoingARemovalBringsTheMaterialBackToItsFaces)
{
    Shape* shape = cube();
    commands.updateUvProxies(true);
    Material* gone = listed(0.6f);
    selectInOrder({ shape });
    commands.materialEdits().applyMaterial(gone);
    // Applying and removing are two steps. The single undo below takes back the removal alone, so
    // the faces return to this material and not to the default they had before it was applied.
    commands.materialEdits().removeMaterial(gone);
    for (const Face* face : proxyOf(shape)->faces)
        ASSERT_EQ(face->material, defaultMaterial());
    run(Command::Undo);
    ASSERT_TRUE(objects.materials().contains(gone));
    for (const Face* face : shape->faces)
        EXPECT_EQ(face->material, gone);
    for (const Face* face : proxyOf(shape)->faces)
        EXPECT_EQ(face->material, gone);
}

TEST_F(MaterialWindowEdits, SelectByIsASelectionStep)
{
    Shape* shape = cube();
    Material* marked = listed(0.6f);
    shape->faces[1]->material = marked;
    shape->faces[4]->material = marked;
    selectInOrder({ shape });
    // Selections have a history of their own, so the count is taken there and not from the edits.
    const int selectionSteps = controller.commandManager().selectionHistory().undoCount();
    // Changes the mode from objects to faces and selects faces 1 and 4, all as one step. One undo
    // must therefore bring back both the object mode and the selected cube.
    commands.materialEdits().selectFacesUsing(marked);
    ASSERT_EQ(selection.selectedFaces().count, 2);
    EXPECT_EQ(controller.commandManager().selectionHistory().undoCount(), selectionSteps + 1);
    EXPECT_EQ(selection.selectionMode(), kFaceMode);
    run(Command::UndoSelection);
    EXPECT_EQ(selection.selectionMode(), kObjectMode);
    EXPECT_EQ(selection.selectedFaces().count, 0);
    EXPECT_EQ(selection.selectedObjects().count, 1);
}

} // namespace
