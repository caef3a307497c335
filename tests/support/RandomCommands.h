// Random user sessions through the dispatcher: commands drawn from the whole
// command table, with selection and option changes between them, each step
// written down so that a failing seed can be read and replayed.
#pragma once

#include "core/Edge.h"
#include "core/Face.h"
#include "core/Vertex.h"
#include "prefs/PrefItem.h"
#include "prefs/SettingsGroupIds.h"
#include "scene/Material.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/CommandIds.h"
#include "scenecore/CommandTable.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "shapes/Shape.h"
#include "support/GLTestContext.h"
#include "support/SceneFixture.h"
#include "tools/SceneToolManager.h"

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace random_commands {

// Commands that cannot run unattended or do not edit the scene: they end the
// program, wait on files, the network or another program, or only move the
// camera and the layout.
constexpr Command kNotSceneEdits[] = {
    Command::Exit, // closes the window the test runs in
    Command::WalkthroughModeToggle, // takes over the camera
    Command::LeftOrthographicView, Command::RightOrthographicView, Command::FrontOrthographicView,
    Command::BackOrthographicView, Command::TopOrthographicView, Command::BottomOrthographicView,
    Command::FreePerspectiveView, Command::FreeOrthographicView,
    Command::FourViewLayout, Command::SingleViewLayout, Command::HorizontalSplitLayout,
    Command::VerticalSplitLayout, Command::ThreeViewLayoutRight, Command::ThreeViewLayoutLeft,
    Command::NewScene, // empties the history the test walks
    Command::OpenScene, Command::SaveScene, Command::SaveSceneAs, Command::LoadIntoScene,
    Command::SaveSelectedObjects, Command::RevertToAutosaved, Command::SaveIncremental, Command::ExportScene,
    Command::OnlineManual, Command::Tutorials, // open a browser
    Command::FocusSelection, Command::FrameSelection, Command::ZoomViewIn, Command::ZoomViewOut,
    Command::UV2DView, Command::UV3DView,
    Command::SaveScreenshot, Command::ExportUVsToImage, // write image files
    Command::RenderExternal, // starts another program
    Command::SaveAllSettings, Command::LoadAllSettings,
    Command::PanView, Command::ZoomView, Command::RotateView, Command::OrlenStyleViewManipulation,
};

template <size_t N> bool listed(const Command (&list)[N], int id)
{
    return std::find(std::begin(list), std::end(list), Command(id)) != std::end(list);
}

// Every command of the table that may run in a session, in table order; a
// command added to the table joins unless it is listed above.
inline std::vector<int> sessionCommands()
{
    std::vector<int> ids;
    for (int i = 0; i < kCommandTableSize; ++i) {
        const int id = kCommandTable[i].id;
        if (!listed(kNotSceneEdits, id))
            ids.push_back(id);
    }
    return ids;
}

// Commands that start a tool, or that make the frame hold the selection:
// the table gives each a small share, so a session that asks for them runs
// one as a step of its own, and undo and redo then often step the history
// beneath a tool holding what they take out.
constexpr Command kToolStarts[] = {
    Command::PolygonTool, Command::EdgeTool, Command::AppendPolygon, Command::AppendEdges,
    Command::SurfaceTool, Command::TopologyTool, Command::Merge, Command::Cut, Command::PaintDisplacement,
    Command::Extrude, Command::Bevel, Command::Shell, Command::Orient, Command::LocalMove, Command::InsetScale,
    Command::LocalScale, Command::Slide, Command::LocalRotate, Command::ManipulatorEditModeToggle,
};

// An option a user may change between commands: its group, item and the
// values tried; a number option takes (0.05 + 0.1 v) scale for value v.
struct OptionChange {
    SettingsGroup group;
    const char* item;
    int values;
    float scale = 1;
};

// Options that steer the edits: the amounts the tools start from, the
// choices of the commands that read an option, and the kind and values of
// the lights Add Light makes and Apply Light Options gives the selected ones.
// A spot light's cone is drawn through GLUT, which a session starts.
constexpr OptionChange kOptionChanges[] = {
    { SettingsGroup::LightOptions, "Type", 3 },
    { SettingsGroup::LightOptions, "Spot Cutoff", 4, 300 },
    { SettingsGroup::LightOptions, "Spot Exponent", 3, 100 },
    { SettingsGroup::Bevel, "Default Amount", 3 },
    { SettingsGroup::Extrude, "Default Amount", 3 },
    { SettingsGroup::Extrude, "Keep Faces Together", 2 },
    { SettingsGroup::Shell, "Default Amount", 3 },
    { SettingsGroup::Flatten, "Axis", 7 },
    { SettingsGroup::MirrorGeometry, "Mirror From Axis", 6 },
    { SettingsGroup::Smooth, "Iterations", 3 },
};

// One session over a scene: each step is a selection change, an option
// change or a command, taken from the seed.
class Session {
public:
    Session(SceneController& sceneController, ControllerWindow& sceneWindow, unsigned seed)
        : controller(sceneController)
        , window(sceneWindow)
        , random(seed)
        , commands(sessionCommands())
    {
        std::string reason;
        if (!GLTestContext::startGlut(&reason))
            ADD_FAILURE() << reason;
    }

    // Files a Load Into Scene step may read; without them no step loads.
    void offerImports(std::vector<std::string> paths) { imports = std::move(paths); }
    // From now on a quarter of the steps start a tool (kToolStarts).
    void startToolsOften() { toolStartsOften = true; }

    // Answers the command id run, or -1 for a selection, option, key or load.
    int step()
    {
        // A user who started the surface tool often leaves it again at once
        // (which takes back the empty object it made).
        const Array<Tool*>& active = controller.toolManager().activeTools();
        if (active.contains(&controller.toolManager().surfaceTool()) && pick(2) == 0) {
            log << "e ";
            controller.keyEscape();
            return -1;
        }
        if (toolStartsOften && pick(4) == 0)
            return runCommand(commandNumber(kToolStarts[pick(int(std::size(kToolStarts)))]));
        switch (pick(imports.empty() ? 7 : 8)) {
        case 0:
            changeSelection();
            return -1;
        case 1:
            changeOption();
            return -1;
        case 2:
            editMaterials();
            return -1;
        case 7:
            loadIntoScene();
            return -1;
        default:
            return runCommand(commands[size_t(pick(int(commands.size())))]);
        }
    }

    int runCommand(int id)
    {
        log << id << ' ';
        // The middle of the view, where a pick finds what the camera faces.
        controller.runCommand(id, String(), 0, window.width / 2, window.height / 2);
        return id;
    }

    // What the steps were: command ids, "s" for a selection, "o" for an
    // option, "m" for a materials window edit, "i" for a file loaded into
    // the scene, "e" for Escape.
    std::string replay() const { return log.str(); }

private:
    int pick(int n) { return int(random() % unsigned(n)); }

    void changeSelection()
    {
        SceneSelectionManager& selection = controller.selectionManager();
        const Array<Shape*>& shapes = controller.objectManager().shapes3D();
        static constexpr int kModes[] = { kObjectMode, kVertexMode, kEdgeMode, kFaceMode };
        const int mode = kModes[pick(4)];
        log << "s" << mode << ' ';
        selection.setSelectionMode(mode);
        selection.clearSelection();
        if (shapes.isEmpty())
            return;
        Array<Geometry*> chosen;
        const int n = 1 + pick(3);
        for (int i = 0; i < n; ++i) {
            Shape* shape = shapes[pick(shapes.count)];
            if (mode == kObjectMode)
                chosen.appendUnique(shape);
            else if (mode == kVertexMode && !shape->vertices.isEmpty())
                chosen.appendUnique(shape->vertices[pick(shape->vertices.count)]);
            else if (mode == kEdgeMode && !shape->edges.isEmpty())
                chosen.appendUnique(shape->edges[pick(shape->edges.count)]);
            else if (mode == kFaceMode && !shape->faces.isEmpty())
                chosen.appendUnique(shape->faces[pick(shape->faces.count)]);
        }
        selection.selectElements(chosen);
    }

    // An edit of the materials window on the default (index 0) or a listed material.
    void editMaterials()
    {
        SceneCommandManager& commands = controller.commandManager();
        const Array<Material*>& listed = controller.objectManager().materials();
        const int chosen = pick(listed.count + 1);
        Material* material = chosen == 0 ? defaultMaterial() : listed[chosen - 1];
        const int edit = pick(7);
        log << "m" << edit << ':' << chosen << ' ';
        switch (edit) {
        case 0:
            commands.materialEdits().newMaterial();
            break;
        case 1:
            commands.materialEdits().duplicateMaterial(*material);
            break;
        case 2:
            commands.materialEdits().removeMaterial(material);
            break;
        case 3:
            commands.materialEdits().makeMaterialDefault(material);
            break;
        case 4:
            commands.materialEdits().applyMaterial(material);
            break;
        case 5:
            commands.materialEdits().selectFacesUsing(material);
            break;
        default:
            commands.materialEdits().changeMaterialValues(
                *material, [&] { material->setDiffuse(0.1f * float(pick(10)), 0.5f, 0.5f, 1); });
            break;
        }
    }

    void loadIntoScene()
    {
        const int chosen = pick(int(imports.size()));
        log << "i" << chosen << ' ';
        String problem;
        controller.commandManager().importIntoScene(String(imports[size_t(chosen)].c_str()), problem);
    }

    void changeOption()
    {
        const OptionChange& option = kOptionChanges[pick(int(std::size(kOptionChanges)))];
        const int value = pick(option.values);
        log << "o" << groupNumber(option.group) << ':' << value << ' ';
        PrefItem* item = controller.findPrefItem(groupNumber(option.group), option.item);
        if (!item)
            return;
        if (item->baseType() == kPrefFloat)
            item->setFloatValue((0.05f + 0.1f * float(value)) * option.scale);
        else
            item->setIntValue(value);
    }

    SceneController& controller;
    ControllerWindow& window;
    std::mt19937 random;
    std::vector<int> commands;
    std::vector<std::string> imports;
    bool toolStartsOften = false;
    std::ostringstream log;
};

} // namespace random_commands
