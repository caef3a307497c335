// The object-state record trading display bits, mirror instances and light
// settings, and the edits recorded through it: the object properties rows,
// the light options and the instance mirror toggle, each one undo step.
#include "core/CoreSettings.h"
#include "prefs/SettingsGroupIds.h"
#include "scene/Light.h"
#include "scenecore/ObjectProperties.h"
#include "scenecore/URchangeObjectState.h"
#include "shapes/ShapeInstance.h"
#include "support/CommandSceneTest.h"
#include "support/ObjectLook.h"

#include <functional>
#include <string>

namespace {

// Compares text descriptions of shapes before an edit, after it, after undo and after redo, so
// that a setting which fails to come back shows as a difference in the text. The first tests work
// on the state record directly: it is built before the change and handed to the history after it.
// The later tests reach undo through the object properties, the light options and the mirror
// toggle, and also check that an edit without effect adds no step. Where the history is cleared
// first, the undo count can be read as the number of steps made by the edit itself.
class ObjectPropertiesUndo : public CommandSceneTest {
protected:
    // A point light made by its command. Commands here draw no spot light:
    // the pick buffer draws its cone through GLUT, which these tests do not
    // start.
    Light& addLight()
    {
        coreSettings().lightType = kPointLight;
        run(Command::AddLight);
        // The command appends its light to the scene list, so the last entry is the one just made.
        // The scene list still holds it; callers get a reference to that same object.
        return *static_cast<Light*>(objects.lights().last());
    }

    // The look of every shape of the list, one line each.
    static std::string looks(const Array<Shape*>& list)
    {
        std::string all;
        for (const Shape* shape : list)
            all += object_look::of(*shape) + "\n";
        return all;
    }
};

TEST_F(ObjectPropertiesUndo, TheRecordTradesDisplayBitsMirrorsAndLightSettings)
{
    Shape& box = *cube();
    Light& light = addLight();
    LightValues halfAlpha = light.values();
    // A half alpha is set before the first row so that the end of the test can tell whether some
    // later colour or kind change lost it.
    halfAlpha.diffuse[3] = 0.5f;
    light.setValues(halfAlpha);
    Array<Shape*> both;
    both.append(&box);
    both.append(&light);
    // The rows share one box and one light, and each starts from the state that the redo of the
    // row before left. Their order therefore matters: a mirror must exist before its type can
    // change or it can be removed, and the spot made again has to find the target moved away to
    // (3, 0, 0) or the cutoff widened to 120 to have anything to reset.
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        { "wire overlay", [&] { box.setDisplayFlag(kWireOverlay, !box.hasDisplayFlag(kWireOverlay)); } },
        { "normals shown", [&] { box.setDisplayFlag(kShowNormals, !box.hasDisplayFlag(kShowNormals)); } },
        { "texture shown", [&] { box.setShowsTexture(!box.showsTexture()); } },
        { "mirror made", [&] { box.setInstanceMirroring(true, 2); } },
        { "mirror of another type", [&] {
             // Replacing type 2 by type 1 takes a removal and a new mirror. Both happen within one
             // record, so a single undo must bring type 2 back.
             box.setInstanceMirroring(false, 0);
             box.setInstanceMirroring(true, 1);
         } },
        { "mirror removed", [&] { box.setInstanceMirroring(false, 0); } },
        { "point light made a spot", [&] { light.makeKind(kSpotLight); } },
        { "target moved", [&] { light.target.setCoordinates(3, 0, 0); } },
        { "spot made again, target back below", [&] { light.makeSpot(); } },
        { "cutoff widened", [&] { light.spotCutoff = 120; } },
        { "spot made again, cutoff narrowed", [&] { light.makeSpot(); } },
        { "made directional", [&] { light.makeKind(kDirectionalLight); } },
        { "red diffuse, alpha kept", [&] {
             // Starts from the current values, so the alpha of 0.5 travels along while red and
             // green are replaced.
             LightValues red = light.values();
             red.diffuse[0] = 1;
             red.diffuse[1] = 0;
             light.setValues(red);
         } },
        { "falloffs and spot", [&] {
             LightValues changed = light.values();
             changed.constantAttenuation += 0.5f;
             changed.quadraticAttenuation += 0.25f;
             changed.spotExponent += 2;
             light.setValues(changed);
         } },
        { "made a point again", [&] { light.makeKind(kPointLight); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = looks(both);
        // The record must be built before the change, because it needs the old state to compare
        // with. Building it afterwards would leave it no difference to undo.
        auto* record = new URchangeObjectState(both);
        c.change();
        const std::string after = looks(both);
        // A row that changed nothing would pass the undo and redo comparisons without proving
        // anything, so it stops the test here.
        ASSERT_NE(after, before);
        ASSERT_TRUE(edits.recordCommand(record));
        edits.undoLast();
        EXPECT_EQ(looks(both), before);
        edits.redoNext();
        EXPECT_EQ(looks(both), after);
    }
    EXPECT_EQ(light.values().diffuse[3], 0.5f);
    EXPECT_TRUE(box.mirrorInstance == nullptr);
}

TEST_F(ObjectPropertiesUndo, TheRecordKeepsOnlyWhatTheChangeTouched)
{
    Shape& box = *cube();
    Light& light = addLight();
    // The light is already a spot before the record is built, which makes the second makeSpot
    // below a change without effect.
    light.makeSpot();
    Array<Shape*> both;
    both.append(&box);
    both.append(&light);

    auto* unchanged = new URchangeObjectState(both);
    light.makeSpot();
    // Calling execute directly shows the answer for an empty change: false. The record was not
    // handed to the history, so the test deletes it itself.
    EXPECT_FALSE(unchanged->execute()) << "a spot made a spot again with its target below changes nothing";
    delete unchanged;

    const int stepsBefore = edits.undoCount();
    auto* record = new URchangeObjectState(both);
    box.setDisplayFlag(kWireOverlay, !box.hasDisplayFlag(kWireOverlay));
    ASSERT_TRUE(edits.recordCommand(record));
    // Renamed after the step was recorded, although the light was in the list given to the record.
    // If undo wrote back the whole state of each listed shape, the new name would be lost.
    light.name = String("Lamp");
    edits.undoLast();
    EXPECT_EQ(std::string(light.name.c_str()), "Lamp") << "the light was not part of the step";
    EXPECT_EQ(edits.undoCount(), stepsBefore);
}

TEST_F(ObjectPropertiesUndo, EachRowsEditIsOneStepAndTheSameValuesNone)
{
    Shape& box = *cube();
    // Going up two levels and back down leaves level 2 available while level 0 is current. The
    // level row can then move to 2 without having to create it.
    run(Command::Subdivide);
    run(Command::Subdivide);
    run(Command::Unsubdivide);
    run(Command::Unsubdivide);
    ASSERT_EQ(box.topLevel(), 2);
    ASSERT_EQ(box.currentLevel(), 0);
    SceneCommandManager& commands = controller.commandManager();
    edits.clear();

    // Each function edits a copy of the properties. The rows build on one another, because every
    // pass ends with its values redone on the box.
    const struct {
        const char* what;
        unsigned rows;
        std::function<void(ObjectProperties&)> set;
    } cases[] = {
        { "level", kShapeRows, [](ObjectProperties& p) { p.level = 2; } },
        { "symmetry", kShapeRows, [](ObjectProperties& p) { p.symmetry = true; } },
        { "instance mirror", kShapeRows, [](ObjectProperties& p) { p.instanceMirror = true; } },
        { "name, shading, wire and lock at once", kShapeRows, [](ObjectProperties& p) {
             p.name = String("Box");
             p.shading = kShadeGhosted;
             p.showWire = !p.showWire;
             p.locked = true;
         } },
        { "normals, textures, hidden", kShapeRows, [](ObjectProperties& p) {
             p.showNormals = true;
             p.showTextures = !p.showTextures;
             p.hidden = true;
         } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ObjectProperties before = readObjectProperties(box);
        const std::string lookBefore = object_look::of(box);
        ObjectProperties wanted = before;
        c.set(wanted);
        const int steps = edits.undoCount();
        // The wanted set also carries the properties that were not edited, equal to their present
        // values, so the one step covers just the differences, even when four properties change at
        // once.
        commands.setObjectProperties(box, wanted, c.rows);
        ASSERT_EQ(edits.undoCount(), steps + 1);
        EXPECT_EQ(differingProperties(box, wanted), 0u);
        const std::string lookAfter = object_look::of(box);
        run(Command::Undo);
        EXPECT_EQ(differingProperties(box, before), 0u);
        EXPECT_EQ(object_look::of(box), lookBefore);
        run(Command::Redo);
        EXPECT_EQ(differingProperties(box, wanted), 0u);
        EXPECT_EQ(object_look::of(box), lookAfter);
    }
    EXPECT_TRUE(edits.isModified());

    // Taking the last row back leaves something to redo. Recording a new step would normally
    // discard that, so an unchanged redo count proves that nothing was recorded.
    edits.undoLast();
    const int redoable = edits.redoCount();
    commands.setObjectProperties(box, readObjectProperties(box), kShapeRows);
    EXPECT_EQ(edits.redoCount(), redoable) << "no change, no step: the redo list stays";

    // Rows a panel does not offer stay as they are.
    ObjectProperties leveled = readObjectProperties(box);
    // The box is at level 2 from the first row. The instance rows cover the name but not the
    // level, so the wanted level of 1 is passed over while the name is taken.
    leveled.level = 1;
    leveled.name = String("Instance name only");
    commands.setObjectProperties(box, leveled, kInstanceRows);
    EXPECT_EQ(box.currentLevel(), 2);
    EXPECT_EQ(std::string(box.name.c_str()), "Instance name only");
}

TEST_F(ObjectPropertiesUndo, ApplyLightOptionsIsOneStepOverTheSelectedLights)
{
    Light& chosen = addLight();
    Light& other = addLight();
    chosen.setTargetOffset(Point3D(1, 1, 1));
    const std::string chosenBefore = object_look::of(chosen);
    const std::string otherBefore = object_look::of(other);
    selectInOrder({ &chosen });
    // Making the two lights recorded steps of its own; without this the count of 1 below would not
    // hold.
    edits.clear();

    CoreSettings& options = coreSettings();
    options.lightType = kDirectionalLight;
    options.lightDiffuse[0] = 0.25f;
    options.lightSpotCutoff = 30;
    run(Command::ApplyLightOptions);
    ASSERT_EQ(edits.undoCount(), 1);
    EXPECT_EQ(chosen.kind, kDirectionalLight);
    EXPECT_EQ(chosen.spotCutoff, 30);
    const std::string chosenAfter = object_look::of(chosen);

    run(Command::Undo);
    EXPECT_EQ(object_look::of(chosen), chosenBefore);
    EXPECT_EQ(object_look::of(other), otherBefore);
    run(Command::Redo);
    EXPECT_EQ(object_look::of(chosen), chosenAfter);

    // Redo has already given the light these option values, so a second run finds no difference to
    // record.
    run(Command::ApplyLightOptions);
    EXPECT_EQ(edits.undoCount(), 1) << "the options again change nothing";
}

TEST_F(ObjectPropertiesUndo, InstanceMirrorToggleIsOneStep)
{
    Shape& box = *cube();
    *application.preferences().prefIntAddress(SettingsGroup::InstanceMirror, "Mirror From Axis") = 1;
    selectInOrder({ &box });
    edits.clear();
    // Marks the present state as saved, so that undoing both toggles must report the scene as
    // unmodified again.
    edits.markSaved();
    run(Command::InstanceMirrorToggle);
    ASSERT_NE(box.mirrorInstance, nullptr);
    ASSERT_EQ(edits.undoCount(), 1);
    run(Command::InstanceMirrorToggle);
    ASSERT_EQ(box.mirrorInstance, nullptr);
    // Undoing the removal must restore the kind of mirror as well: type 1, which the first toggle
    // took from the preference set above. The next undo takes back its creation.
    run(Command::Undo);
    ASSERT_NE(box.mirrorInstance, nullptr);
    EXPECT_EQ(box.mirrorType, 1);
    run(Command::Undo);
    EXPECT_EQ(box.mirrorInstance, nullptr);
    EXPECT_FALSE(edits.isModified());
}

} // namespace
