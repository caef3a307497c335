// Array, Instance, De-Instantiate Instance, Add Light and the light commands
// through the dispatcher, with their refusals and undo steps.
#include "core/CoreSettings.h"
#include "core/Face.h"
#include "core/ObjectPool.h"
#include "display/SceneDisplayManager.h"
#include "scene/Light.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/UndoHistory.h"
#include "shapes/ShapeInstance.h"
#include "support/CommandSceneTest.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds small scenes of cubes and lights, runs commands on the current selection and checks the
// resulting shapes, the new selection and the undo history. Cubes put in by scene.addCube leave no
// undo step, so the step counts here belong to the commands under test. Selection order matters to
// the array command, and instances come out in the order their sources were selected. Light
// commands read the shared core settings, which a test must fill in before it runs them.
class ObjectInstancing : public CommandSceneTest {
protected:
    int countOfKind(int kind) const
    {
        int count = 0;
        for (const Shape* shape : objects.allShapesList())
            count += shape->shapeKind() == kind ? 1 : 0;
        return count;
    }
};

TEST_F(ObjectInstancing, AnArrayPutsOneSelectedInstanceOnEveryVertexOfTheSecondObject)
{
    Shape* original = scene.addCube();
    Shape* places = scene.addCube();
    // Moves the corners of the second cube ten times further out, so that its vertices give places
    // clearly apart from the original's own corners.
    for (Vertex* v : places->vertices)
        v->setCoordinates(v->x * 10, v->y * 10, v->z * 10);
    // The first object selected is the one repeated and the second supplies the places, so
    // swapping them would change the result.
    selectInOrder({ original, places });

    run(Command::Array);
    ASSERT_EQ(countOfKind(kInstanceKind), 8);
    ASSERT_EQ(selection.selectedObjects().count, 8);
    // Instance i must stand on vertex i, which makes the order of the new selection part of what
    // is checked. The origins are compared exactly because they are plain copies of the vertex
    // coordinates.
    for (int i = 0; i < 8; ++i) {
        const Shape* made = selection.selectedObjects()[i];
        ASSERT_EQ(made->shapeKind(), kInstanceKind);
        EXPECT_EQ(static_cast<const ShapeInstance*>(made)->sourceShape(), original);
        EXPECT_TRUE(made->isSelected());
        const Vertex* place = places->vertices[i];
        EXPECT_EQ(made->axisOrigin().x, place->x);
        EXPECT_EQ(made->axisOrigin().y, place->y);
        EXPECT_EQ(made->axisOrigin().z, place->z);
    }
    EXPECT_EQ(edits.undoCount(), 1);
    run(Command::Undo);
    EXPECT_EQ(countOfKind(kInstanceKind), 0) << "one Undo takes the whole array back";
    EXPECT_EQ(objects.allShapesList().count, 2);
}

TEST_F(ObjectInstancing, RefusedCommandsShowTheirMessageAndRecordNothing)
{
    Shape* cube = scene.addCube();
    // Each row breaks one condition: one object where two are needed, face mode where object mode
    // is needed, and a plain shape where an instance is needed.
    const struct {
        int command;
        int mode;
        const char* message;
    } cases[] = {
        { 2, kObjectMode, "You must select exactly two objects to create an array" },
        { 3, kFaceMode, "You must select at least one object in object selection mode to create an instance" },
        { 85, kObjectMode, "You must select at least one instance object to de-instantiate" },
    };
    for (const auto& c : cases) {
        selectInOrder({ cube });
        // Set after the selection is made, so that the mode of the row is the one in force when
        // the command runs.
        selection.setSelectionMode(c.mode);
        run(c.command);
        EXPECT_EQ(lastMessage(), c.message);
        EXPECT_EQ(objects.allShapesList().count, 1) << c.command;
        EXPECT_EQ(edits.undoCount(), 0) << c.command;
        EXPECT_FALSE(edits.isModified()) << c.command;
    }
}

TEST_F(ObjectInstancing, InstancesOfTheSelectedObjectsAreSelectedAndOneUndoStep)
{
    Shape* a = scene.addCube();
    Shape* b = scene.addCube();
    selectInOrder({ a, b });
    run(Command::Instance);
    ASSERT_EQ(countOfKind(kInstanceKind), 2);
    ASSERT_EQ(selection.selectedObjects().count, 2);
    EXPECT_EQ(static_cast<ShapeInstance*>(selection.selectedObjects()[0])->sourceShape(), a);
    EXPECT_EQ(static_cast<ShapeInstance*>(selection.selectedObjects()[1])->sourceShape(), b);
    // The selection moves from the sources to their instances, so a following command acts on the
    // new objects.
    EXPECT_FALSE(a->isSelected());

    run(Command::Undo);
    EXPECT_EQ(countOfKind(kInstanceKind), 0);
    run(Command::Redo);
    EXPECT_EQ(countOfKind(kInstanceKind), 2);
}

TEST_F(ObjectInstancing, DeInstantiatingPlacesACopyAndUndoBringsTheInstanceBack)
{
    Shape* cube = scene.addCube();
    ShapeInstance* instance = ObjectPool<ShapeInstance>::create(cube, false);
    // The source keeps its own coordinates; the offset of 5 along x lives in the frame of the
    // instance alone.
    instance->axisFrame.origin.setCoordinates(5, 0, 0);
    objects.addShape(instance);
    selectInOrder({ instance });

    run(Command::DeInstantiateInstance);
    ASSERT_EQ(countOfKind(kInstanceKind), 0);
    ASSERT_EQ(objects.allShapesList().count, 2);
    // The cube keeps index 0 and the instance has left the list, so the copy is found at index 1.
    Shape* copy = objects.allShapesList()[1];
    ASSERT_EQ(copy->shapeKind(), kShapeKind);
    EXPECT_TRUE(copy->isSelected());
    ASSERT_EQ(copy->vertices.count, 8);
    // The copy has the frame's offset written into its own vertices: a source corner at x = 1
    // would be at 6 in the copy. Its axis origin moves to x = 5 as well.
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(copy->vertices[i]->x, cube->vertices[i]->x + 5);
    EXPECT_FLOAT_EQ(copy->axisOrigin().x, 5);

    run(Command::Undo);
    EXPECT_EQ(objects.allShapesList().count, 2) << "the copy goes, the instance comes back";
    // Membership is tested by pointer, so undo has to put back the very same instance object, not
    // an equal new one. That object must therefore stay alive while it is out of the scene.
    EXPECT_TRUE(objects.allShapesList().contains(instance));
    EXPECT_FALSE(objects.allShapesList().contains(copy));
    run(Command::Redo);
    EXPECT_FALSE(objects.allShapesList().contains(instance));
    EXPECT_TRUE(objects.allShapesList().contains(copy));
}

TEST_F(ObjectInstancing, AMirroredInstanceBecomesAShapeWhoseFacesStillFaceOut)
{
    Shape* cube = scene.addCube();
    ShapeInstance* instance = ObjectPool<ShapeInstance>::create(cube, false);
    // The -1 in the first diagonal place turns x into -x. Such a matrix reverses handedness, so
    // corners copied in their old order would wind the other way and give normals that point
    // inward.
    const float mirrorX[16] = { -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    instance->setScaleMatrix(mirrorX);
    objects.addShape(instance);
    selectInOrder({ instance });

    run(Command::DeInstantiateInstance);
    ASSERT_EQ(objects.allShapesList().count, 2);
    Shape* copy = objects.allShapesList()[1];
    ASSERT_EQ(copy->faces.count, 6);
    // For a cube around the origin, the centroid of a face points outward, so a positive product
    // means an outward normal. A centroid of (1, 0, 0) with normal (1, 0, 0) gives 1, while a
    // flipped normal gives -1.
    for (Face* face : copy->faces)
        EXPECT_GT(face->normal.dot(face->centroid()), 0) << "the cube is centred on the origin";
}

TEST_F(ObjectInstancing, AddLightMakesALightOfTheTypeOptionShownAndUndoable)
{
    coreSettings().lightType = kPointLight;
    // Switched off first, so that the check further down proves the command itself turns the
    // display of lights on.
    coreSettings().showLights = false;
    scene.addCube();
    run(Command::AddLight);
    ASSERT_EQ(objects.lights().count, 1);
    const Light& light = *static_cast<const Light*>(objects.lights()[0]);
    EXPECT_EQ(light.kind, kPointLight);
    EXPECT_EQ(light.position().y, 0);
    EXPECT_EQ(light.diffuse[0], coreSettings().lightDiffuse[0]);
    ASSERT_EQ(selection.selectedObjects().count, 1);
    EXPECT_EQ(selection.selectedObjects()[0], objects.lights()[0]);
    EXPECT_TRUE(coreSettings().showLights);
    EXPECT_TRUE(edits.isModified());

    // Undo removes the light and leaves the cube, which was there before the command.
    run(Command::Undo);
    EXPECT_TRUE(objects.lights().isEmpty());
    EXPECT_EQ(objects.allShapesList().count, 1);
}

TEST_F(ObjectInstancing, LightOptionsApplyToTheSelectedLightsOnly)
{
    coreSettings().lightType = kPointLight;
    run(Command::AddLight);
    run(Command::AddLight);
    Light& chosen = *static_cast<Light*>(objects.lights()[1]);
    Light& other = *static_cast<Light*>(objects.lights()[0]);
    Shape* cube = scene.addCube();
    // The cube is selected along with the light to show that a shape which is no light does not
    // stop the command. The chosen light is the second one made, so a command that simply took the
    // first would fail.
    selectInOrder({ &chosen, cube });

    // Writing these options changes no light yet; the values reach the selected light when the
    // command runs.
    CoreSettings& options = coreSettings();
    options.lightType = kDirectionalLight;
    const float red[4] = { 1, 0, 0, 1 };
    for (int i = 0; i < 4; ++i)
        options.lightDiffuse[i] = red[i];
    options.lightSpotCutoff = 30;
    options.lightQuadraticFalloff = 0.25f;
    run(Command::ApplyLightOptions);

    EXPECT_EQ(chosen.kind, kDirectionalLight);
    EXPECT_EQ(chosen.vertices.count, 2) << "a directional light has a target";
    EXPECT_EQ(chosen.diffuse[1], 0);
    EXPECT_EQ(chosen.spotCutoff, 30);
    EXPECT_EQ(chosen.quadraticAttenuation, 0.25f);
    EXPECT_EQ(other.kind, kPointLight);
    // The new colour has no green, so green still present in the other light shows that it kept
    // its old colour.
    EXPECT_NE(other.diffuse[1], 0);
}

TEST_F(ObjectInstancing, MakeSceneLightsDefaultCopiesTheSceneLights)
{
    SceneDisplayManager& display = controller.displayManager();
    run(Command::MakeSceneLightsDefault);
    ASSERT_EQ(display.defaultLights().lights().count, 1);
    EXPECT_EQ(display.defaultLights().lights()[0], display.defaultLights().builtInLight()) << "no scene lights: the built-in one alone";

    run(Command::AddLight);
    // Hiding one light tells whether the command goes by the whole list of scene lights or by the
    // visible ones.
    objects.lights()[0]->setFlag(kHidden);
    run(Command::AddLight);
    run(Command::MakeSceneLightsDefault);
    ASSERT_EQ(display.defaultLights().lights().count, 2) << "hidden lights count too";
    // The copies keep the order of the scene list, so the pairs can be compared by index.
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(display.defaultLights().lights()[i], objects.lights()[i]) << "copies, not the scene's lights";
        EXPECT_EQ(display.defaultLights().lights()[i]->kind, static_cast<Light*>(objects.lights()[i])->kind);
    }
    EXPECT_FALSE(display.defaultLights().lockedToCamera()) << "\"Lock Lights To Camera\" is off";
}

} // namespace
