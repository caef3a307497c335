// The tool windows' edits of materials, numeric entry and brush presets.
#include "scenecore/ColorSettings.h"
#include "scenecore/SceneWindowServices.h"

#include "scenecore/CommandIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/MaterialEdits.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SettingsFiles.h"
#include "scenecore/VantoWindow.h"
#include "tools/BrushSettings.h"
#include "tools/NumericEntry.h"
#include "tools/SceneToolManager.h"

Material* SceneWindowServices::newMaterial()
{
    Material* made = commandManagerOf(managers).materialEdits().newMaterial();
    redraw();
    return made;
}

Material* SceneWindowServices::duplicateMaterial(const Material& material)
{
    Material* made = commandManagerOf(managers).materialEdits().duplicateMaterial(material);
    redraw();
    return made;
}

void SceneWindowServices::removeMaterial(Material* material)
{
    commandManagerOf(managers).materialEdits().removeMaterial(material);
    redraw();
}

void SceneWindowServices::makeMaterialDefault(Material* material)
{
    commandManagerOf(managers).materialEdits().makeMaterialDefault(material);
    redraw();
}

void SceneWindowServices::applyMaterial(Material* material)
{
    commandManagerOf(managers).materialEdits().applyMaterial(material);
    redraw();
}

void SceneWindowServices::selectFacesUsing(Material* material)
{
    commandManagerOf(managers).materialEdits().selectFacesUsing(material);
    redraw();
}

void SceneWindowServices::changeMaterialValues(
    Material& material, const std::function<void()>& change, bool continuesTyping)
{
    commandManagerOf(managers).materialEdits().changeMaterialValues(
        material,
        [&] {
            change();
            applyColorSettings(application(), true);
        },
        continuesTyping);
    redraw();
}

void SceneWindowServices::changeMaterialTexture(Material& material, const String& path)
{
    commandManagerOf(managers).materialEdits().changeMaterialTexture(material, path);
    redraw();
}

// Mirror partners and displacement follow every move, so the step keeps
// them too, or Undo would leave them where the edit put them.
void SceneWindowServices::beginNumericStep()
{
    toolManagerOf(managers).recordMoveUndoAndUpdate(true);
}

void SceneWindowServices::moveSelectionTo(const Point3D& position, bool local)
{
    toolManagerOf(managers).numericEntry().setNumericPosition(position, local);
    update();
}

// Each turn starts from the start positions again, so only the last axis
// with a value shows; with none, the turn of 0 takes back what an earlier
// value of this manipulation turned.
void SceneWindowServices::turnSelection(const Point3D (&axes)[3], const float (&degrees)[3])
{
    NumericEntry& numeric = toolManagerOf(managers).numericEntry();
    bool turned = false;
    for (int axis = 0; axis < 3; ++axis) {
        if (degrees[axis] != 0) {
            numeric.setNumericRotation(axes[axis], degrees[axis]);
            turned = true;
        }
    }
    if (!turned)
        numeric.setNumericRotation(axes[0], 0);
    update();
}

void SceneWindowServices::scaleSelection(const Point3D& pivot, const Point3D& direction, float factor)
{
    toolManagerOf(managers).numericEntry().setNumericScale(pivot, direction, factor);
    update();
}

void SceneWindowServices::scaleSelectionToSize(const Point3D& pivot, const Point3D& direction, float size)
{
    toolManagerOf(managers).numericEntry().scaleSelectionToSize(pivot, direction, size);
    update();
}

void SceneWindowServices::setMeasuredDistance(float value)
{
    toolManagerOf(managers).numericEntry().setNumericDistance(value);
    redraw();
}

void SceneWindowServices::setMeasuredAngle(float degrees)
{
    toolManagerOf(managers).numericEntry().setNumericAngle(degrees);
    redraw();
}

bool SceneWindowServices::loadBrushPreset(bool replace)
{
    const bool read = application().settingsFiles().loadPreferencePreset(commandNumber(Command::BrushEditor));
    if (read) {
        readBrushes(toolManagerOf(managers).displacementTool(),
            *application().preferences().preferenceGroup(commandNumber(Command::BrushEditor)), replace);
        // An open brush window shows the brushes a replacing read just deleted.
        if (VantoWindow* window = application().toolWindows().window(kBrushEditorWindow))
            window->refresh();
        redraw();
    }
    return read;
}

// Storing changes nothing shown, so nothing is drawn.
void SceneWindowServices::saveBrushPreset()
{
    writeBrushes(toolManagerOf(managers).displacementTool(),
        *application().preferences().preferenceGroup(commandNumber(Command::BrushEditor)));
    application().settingsFiles().savePreferencePreset(commandNumber(Command::BrushEditor), String());
}
