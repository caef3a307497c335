// Random user sessions through the dispatcher: commands drawn from the whole
// command table and the ids it does not name, with selection and option
// changes between them, each step written down so that a failing seed can be
// read, cut down and replayed.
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
#include "scenecore/URpaintDisplacement.h"
#include "shapes/Shape.h"
#include "support/GLTestContext.h"
#include "support/SceneFixture.h"
#include "tools/Brush.h"
#include "tools/DisplacementFunctions.h"
#include "tools/DisplacementStroke.h"
#include "tools/SceneToolManager.h"

#include <algorithm>
#include <random>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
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
    Command::OpenRecentFile0, Command::OpenRecentFile1, Command::OpenRecentFile2, Command::OpenRecentFile3,
    Command::OpenRecentFile4,
    Command::FirstFileEntry, Command::LastFileEntry, // load the data folder's custom primitives
};

// What the options dialogs run after a change, and the other ids the table
// does not name: a user reaches them as well.
#define VANTO_RANDOM_COMMANDS_UNLISTED(name, id) Command::name,
constexpr Command kUnlistedCommands[] = { VANTO_UNLISTED_COMMANDS(VANTO_RANDOM_COMMANDS_UNLISTED) };
#undef VANTO_RANDOM_COMMANDS_UNLISTED

// Commands that change the scene without an undo step by design: stepping
// the shown level is display state like the selection; groups and the
// objects' axes have no undo either, nor settings applied (the colour
// settings give the default material its colours). Repeat runs whichever
// of them ran last.
constexpr Command kUnrecordedByDesign[] = {
    Command::GroupSelection, Command::ApplyColorSettings,
    Command::ManipulatorEditModeToggle, Command::SetObjectAxis, Command::RecenterObjectAxis,
    Command::Subdivide, Command::Unsubdivide, Command::ToggleCurrentSubdivision,
    Command::Repeat,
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

// The session's commands, then the unlisted ones that may run unattended.
inline std::vector<int> everyUnattendedCommand()
{
    std::vector<int> ids = sessionCommands();
    for (const Command command : kUnlistedCommands)
        if (!listed(kNotSceneEdits, commandNumber(command)))
            ids.push_back(commandNumber(command));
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

// The amounts a user types or drags into a tool's options while the tool
// is active, each option with the command its field runs at every change.
struct ToolAmount {
    SettingsGroup group;
    Command apply;
};

constexpr ToolAmount kToolAmounts[] = {
    { SettingsGroup::Bevel, Command::ApplyBevel },
    { SettingsGroup::Extrude, Command::ApplyExtrude },
    { SettingsGroup::Shell, Command::ApplyShell },
};

// The place of a group's "Default Amount" in kOptionChanges.
inline int amountOption(SettingsGroup group)
{
    for (size_t i = 0; i < std::size(kOptionChanges); ++i)
        if (kOptionChanges[i].group == group && std::string(kOptionChanges[i].item) == "Default Amount")
            return int(i);
    return -1;
}

// One session over a scene: each step is a selection change, an option
// change or a command, taken from the seed or read back from a replay.
class Session {
public:
    Session(SceneController& sceneController, ControllerWindow& sceneWindow, unsigned seed)
        : controller(sceneController)
        , window(sceneWindow)
        , random(seed)
        , commands(everyUnattendedCommand())
    {
        std::string reason;
        if (!GLTestContext::startGlut(&reason))
            ADD_FAILURE() << reason;
    }
    // The steps of an earlier session's replay() instead of the seed's.
    Session(SceneController& sceneController, ControllerWindow& sceneWindow, const std::string& replayed)
        : Session(sceneController, sceneWindow, 0u)
    {
        std::istringstream words(replayed);
        for (std::string word; words >> word;)
            script.push_back(word);
        replaying = true;
    }

    bool isReplay() const { return replaying; }
    // Steps a replay has left; a seeded session never runs out.
    bool hasSteps() const { return !replaying || next < script.size(); }

    // Files a Load Into Scene step may read; without them no step loads.
    void offerImports(std::vector<std::string> paths) { imports = std::move(paths); }
    // From now on a quarter of the steps start a tool (kToolStarts), and an
    // eighth of the others change a tool's amount (kToolAmounts).
    void startToolsOften() { toolStartsOften = true; }
    // From now on a quarter of the steps paint a stroke on an object's shown
    // level or step the shown level of the selected objects up or down.
    void paintAndStepLevelsOften() { levelStepsAndStrokesOften = true; }

    // Answers the command id run, or -1 for a selection, option, key or load.
    int step()
    {
        if (replaying)
            return replayStep(script[next++]);
        if (std::exchange(deleteNext, false))
            return runCommand(commandNumber(Command::Delete));
        // A user who started the surface tool often leaves it again at once
        // (which takes back the empty object it made).
        const Array<Tool*>& active = controller.toolManager().activeTools();
        if (active.contains(&controller.toolManager().surfaceTool()) && pick(2) == 0) {
            escape();
            return -1;
        }
        if (toolStartsOften && pick(4) == 0)
            return runCommand(commandNumber(kToolStarts[pick(int(std::size(kToolStarts)))]));
        if (toolStartsOften && pick(8) == 0)
            return changeToolAmount();
        if (levelStepsAndStrokesOften && pick(4) == 0) {
            switch (pick(4)) {
            case 0:
                return runCommand(commandNumber(Command::Subdivide));
            case 1:
                return runCommand(commandNumber(Command::Unsubdivide));
            default:
                paintAStroke();
                return -1;
            }
        }
        switch (pick(imports.empty() ? 7 : 8)) {
        case 0:
            changeSelection();
            return -1;
        case 1: {
            const int option = pick(int(std::size(kOptionChanges)));
            changeOption(option, pick(kOptionChanges[option].values));
            return -1;
        }
        case 2:
            editMaterials();
            return -1;
        case 7:
            loadIntoScene(pick(int(imports.size())));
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

    // What the steps were: command ids, "s<mode>:<object>.<element>,..." for
    // a selection (objects and elements by their place in the lists),
    // "o<option>:<value>" for an option (its place in kOptionChanges),
    // "m<edit>:<material>[:<shade>]" for a materials window edit,
    // "i<file>" for a file loaded into the scene, "e" for Escape,
    // "p<object>.<face>[-]" for a stroke on a face of the object's shown
    // level (- inverted).
    std::string replay() const { return log.str(); }

private:
    // A chosen element: its object and its place in that object's list of
    // the mode's elements.
    struct Choice {
        int shape;
        int element;
    };

    int pick(int n) { return int(random() % unsigned(n)); }

    int replayStep(const std::string& word)
    {
        const char* text = word.c_str();
        char* rest = nullptr;
        auto number = [&](const char* from) { return int(std::strtol(from, &rest, 10)); };
        switch (text[0]) {
        case 'e':
            escape();
            return -1;
        case 's': {
            const int mode = number(text + 1);
            std::vector<Choice> chosen;
            while (*rest == ':' || *rest == ',') {
                const int shape = number(rest + 1);
                chosen.push_back({ shape, number(rest + 1) });
            }
            select(mode, chosen);
            return -1;
        }
        case 'o': {
            const int option = number(text + 1);
            changeOption(option, number(rest + 1));
            return -1;
        }
        case 'm': {
            const int edit = number(text + 1);
            const int material = number(rest + 1);
            editMaterial(edit, material, *rest == ':' ? number(rest + 1) : 0);
            return -1;
        }
        case 'i':
            loadIntoScene(number(text + 1));
            return -1;
        case 'p': {
            const int shape = number(text + 1);
            const int face = number(rest + 1);
            paintStroke(shape, face, *rest == '-');
            return -1;
        }
        default:
            return runCommand(number(text));
        }
    }

    void escape()
    {
        log << "e ";
        controller.keyEscape();
    }

    void changeSelection()
    {
        static constexpr int kModes[] = { kObjectMode, kVertexMode, kEdgeMode, kFaceMode };
        const int mode = kModes[pick(4)];
        const Array<Shape*>& shapes = controller.objectManager().shapes3D();
        if (mode == kVertexMode && !shapes.isEmpty() && pick(2) == 0) {
            select(mode, verticesApart());
            deleteNext = pick(2) == 0;
            return;
        }
        std::vector<Choice> chosen;
        const int n = shapes.isEmpty() ? 0 : 1 + pick(3);
        for (int i = 0; i < n; ++i) {
            const int shape = pick(shapes.count);
            const int count = elementCount(*shapes[shape], mode);
            if (count > 0)
                chosen.push_back({ shape, mode == kObjectMode ? 0 : pick(count) });
        }
        select(mode, chosen);
    }

    // One vertex of an object, or a few that share no face: what a user
    // deletes a vertex at a time, and what Delete takes out in place where
    // each lies inside a closed fan; a uniform choice seldom makes it.
    std::vector<Choice> verticesApart()
    {
        // Only the objects a component mode keeps active offer their vertices:
        // those selected, or every object where none is.
        const Array<Shape*>& shapes = controller.objectManager().shapes3D();
        const Array<Shape*>& active = controller.selectionManager().selectedObjects();
        int shapeIndex = active.isEmpty() ? -1 : shapes.indexOf(active[pick(active.count)]);
        if (shapeIndex < 0)
            shapeIndex = pick(shapes.count);
        const Shape& shape = *shapes[shapeIndex];
        std::vector<Choice> chosen;
        if (shape.vertices.isEmpty())
            return chosen;
        const int wanted = 1 + pick(3);
        Array<Vertex*> near;
        Array<Vertex*> corners;
        for (int tries = 0; tries < 4 * wanted && int(chosen.size()) < wanted; ++tries) {
            const int element = pick(shape.vertices.count);
            Vertex* vertex = shape.vertices[element];
            if (near.contains(vertex))
                continue;
            chosen.push_back({ shapeIndex, element });
            for (const Face* face : shape.faces) {
                corners.clear();
                face->collectVertices(corners, true);
                if (corners.contains(vertex))
                    for (Vertex* corner : corners)
                        near.appendUnique(corner);
            }
        }
        return chosen;
    }

    static int elementCount(const Shape& shape, int mode)
    {
        switch (mode) {
        case kVertexMode: return shape.vertices.count;
        case kEdgeMode: return shape.edges.count;
        case kFaceMode: return shape.faces.count;
        default: return 1;
        }
    }

    // A replay cut down may name what its scene no longer has: that choice
    // is left out.
    void select(int mode, const std::vector<Choice>& chosen)
    {
        log << "s" << mode;
        char separator = ':';
        for (const Choice& choice : chosen) {
            log << separator << choice.shape << '.' << choice.element;
            separator = ',';
        }
        log << ' ';
        SceneSelectionManager& selection = controller.selectionManager();
        const Array<Shape*>& shapes = controller.objectManager().shapes3D();
        selection.setSelectionMode(mode);
        selection.clearSelection();
        Array<Geometry*> elements;
        for (const Choice& choice : chosen) {
            if (choice.shape < 0 || choice.shape >= shapes.count || choice.element < 0
                || choice.element >= elementCount(*shapes[choice.shape], mode))
                continue;
            Shape* shape = shapes[choice.shape];
            if (mode == kVertexMode)
                elements.appendUnique(shape->vertices[choice.element]);
            else if (mode == kEdgeMode)
                elements.appendUnique(shape->edges[choice.element]);
            else if (mode == kFaceMode)
                elements.appendUnique(shape->faces[choice.element]);
            else
                elements.appendUnique(shape);
        }
        if (!elements.isEmpty())
            selection.selectElements(elements);
    }

    // An edit of the materials window on the default (index 0) or a listed material.
    void editMaterials()
    {
        const int chosen = pick(controller.objectManager().materials().count + 1);
        const int edit = pick(7);
        editMaterial(edit, chosen, edit == 6 ? pick(10) : 0);
    }

    void editMaterial(int edit, int chosen, int shade)
    {
        log << "m" << edit << ':' << chosen;
        if (edit == 6)
            log << ':' << shade;
        log << ' ';
        SceneCommandManager& commands = controller.commandManager();
        const Array<Material*>& listed = controller.objectManager().materials();
        if (chosen < 0 || chosen > listed.count)
            return;
        Material* material = chosen == 0 ? defaultMaterial() : listed[chosen - 1];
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
                *material, [&] { material->setDiffuse(0.1f * float(shade), 0.5f, 0.5f, 1); });
            break;
        }
    }

    void loadIntoScene(int chosen)
    {
        log << "i" << chosen << ' ';
        if (chosen < 0 || size_t(chosen) >= imports.size())
            return;
        String problem;
        controller.commandManager().importIntoScene(String(imports[size_t(chosen)].c_str()), problem);
    }

    // A stroke on a face of an object's shown level, either way.
    void paintAStroke()
    {
        const Array<Shape*>& shapes = controller.objectManager().shapes3D();
        if (shapes.isEmpty())
            return;
        const int shape = pick(shapes.count);
        const int faces = shapes[shape]->levelView(shapes[shape]->currentLevel()).faceCount();
        paintStroke(shape, faces > 0 ? pick(faces) : 0, pick(2) == 0);
    }

    // A push stroke of three samples centred on the face (a slot of the
    // object's shown level), recorded as the displacement tool records its
    // strokes; the brush reaches past the face's corners. A face that cannot
    // be painted (or an object that is not an unlocked mesh) paints nothing.
    void paintStroke(int shapeIndex, int face, bool invert)
    {
        log << "p" << shapeIndex << '.' << face << (invert ? "- " : " ");
        const Array<Shape*>& shapes = controller.objectManager().shapes3D();
        if (shapeIndex < 0 || shapeIndex >= shapes.count)
            return;
        Shape& shape = *shapes[shapeIndex];
        if (!shape.isEditableMesh() || shape.hasFlag(kLocked))
            return;
        DisplacementStroke stroke;
        stroke.begin(shape);
        DisplacementSurface& surface = stroke.surface();
        if (face < 0 || face >= surface.faceCount() || !surface.isPaintable(face)) {
            stroke.end();
            return;
        }
        SampleFootprint footprint;
        footprint.face = face;
        footprint.centre = surface.faceCentroid(face);
        footprint.normal = stroke.startFaceNormal(face);
        footprint.up = Point3D(0, 1, 0);
        const LevelView view = surface.view();
        footprint.fill = 2 * view.position(view.faceVertex(face, 0)).distanceTo(footprint.centre);
        Brush brush;
        brush.setWorldRadius(footprint.fill);
        brush.setStrength(50);
        BrushSample sample;
        sample.face = face;
        sample.point = footprint.centre;
        sample.normal = footprint.normal;
        sample.radius = footprint.fill;
        sample.invert = invert;
        DisplacementPush push;
        for (int i = 0; i < 3; ++i) {
            stroke.gather(brush, footprint);
            push.apply(surface, stroke, sample);
            surface.followMoves(stroke.visitedFaces());
        }
        if (URpaintDisplacement* record = stroke.end())
            controller.commandManager().recordUndo(record);
    }

    // The option changed and applied as its field applies it; the option
    // change and the command are logged as two steps.
    int changeToolAmount()
    {
        const ToolAmount& amount = kToolAmounts[pick(int(std::size(kToolAmounts)))];
        const int option = amountOption(amount.group);
        changeOption(option, pick(kOptionChanges[option].values));
        return runCommand(commandNumber(amount.apply));
    }

    void changeOption(int chosen, int value)
    {
        log << "o" << chosen << ':' << value << ' ';
        if (chosen < 0 || size_t(chosen) >= std::size(kOptionChanges))
            return;
        const OptionChange& option = kOptionChanges[chosen];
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
    bool levelStepsAndStrokesOften = false;
    // A vertex selection apart is often deleted at once, as its own step.
    bool deleteNext = false;
    bool replaying = false;
    std::vector<std::string> script;
    size_t next = 0;
    std::ostringstream log;
};

} // namespace random_commands
