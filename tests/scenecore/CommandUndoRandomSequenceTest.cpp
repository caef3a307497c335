// Random sessions of every command of the table, with selection and option
// changes and files loaded into the scene between them: each recorded step
// must be undone to exactly the scene before it and redone to exactly the
// scene after it, and undoing all and redoing all must walk the same scenes
// back and forth.
#include "core/CoreSettings.h"
#include "display/SceneDisplayManager.h"
#include "formats/FileDispatch.h"
#include "scene/Group.h"
#include "scene/Light.h"
#include "scene/Material.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/URChangeGeometry.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "support/LiveSelection.h"
#include "support/RandomCommands.h"
#include "tools/ManipulationContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Commands that change the scene without an undo step by design: stepping
// the shown level is display state like the selection; groups and the
// objects' axes have no undo either. Repeat runs whichever of them ran last.
constexpr Command kUnrecordedByDesign[] = {
    Command::GroupSelection,
    Command::ManipulatorEditModeToggle, Command::SetObjectAxis, Command::RecenterObjectAxis,
    Command::Subdivide, Command::Unsubdivide, Command::ToggleCurrentSubdivision,
    Command::Repeat,
};

// What an undo step must put back: every object (texture proxies aside, as
// they show the faces' coordinates) with its axis, base mesh by index, edge
// and element flags, texture coordinates, face materials and shown level,
// then the groups by the indices of their objects and live members, then
// the material list and default with their values.
struct SceneState {
    std::vector<float> numbers;
    std::vector<int> indices;

    // Bit for bit, so that a coordinate that is not a number equals itself.
    bool operator==(const SceneState& other) const
    {
        return indices == other.indices && numbers.size() == other.numbers.size()
            && (numbers.empty()
                || std::memcmp(numbers.data(), other.numbers.data(), numbers.size() * sizeof(float)) == 0);
    }

    static SceneState of(const SceneObjectManager& objects)
    {
        SceneState state;
        std::map<const void*, int> place;
        int shapeIndex = 0;
        for (const Shape* shape : objects.allShapesList()) {
            if (shape->shapeKind() == kUvProxyKind)
                continue;
            place[shape] = shapeIndex++;
            state.describe(*shape, place);
        }
        Array<Material*> materials = objects.materials();
        materials.append(defaultMaterial());
        for (const Material* material : materials) {
            state.indices.push_back(state.materialNumber(material));
            state.describe(*material);
        }
        for (const Group* group : objects.groups()) {
            state.indices.push_back(-1000 - group->type());
            for (const Shape* shape : group->objects)
                state.indices.push_back(place.count(shape) ? place[shape] : -1);
            Array<Geometry*> live;
            group->liveMembers(live);
            state.indices.push_back(-2000 - live.count);
            for (const Geometry* member : live)
                state.indices.push_back(place.count(member) ? place[member] : -1);
        }
        return state;
    }

private:
    static constexpr uint16_t kComparedFlags = kSeam | kCrease | kHidden;

    // Materials are numbered by the order they are first met in one run, so
    // that a record bringing back the very material it took out matches.
    int materialNumber(const Material* material)
    {
        static std::map<const Material*, int> numberOf;
        return numberOf.emplace(material, int(numberOf.size())).first->second;
    }
    void describe(const Material& material)
    {
        for (const float* colour : { material.diffuse, material.ambient, material.specular, material.emission })
            numbers.insert(numbers.end(), colour, colour + 4);
        numbers.push_back(material.shininess);
    }

    void add(const Point3D& point) { numbers.insert(numbers.end(), { point.x, point.y, point.z }); }

    // The target is a vertex, listed with the others unless a point light's.
    void describeLight(const Light& light)
    {
        const LightValues values = light.values();
        indices.push_back(light.kind);
        for (const float* colour : { values.diffuse, values.ambient, values.specular })
            numbers.insert(numbers.end(), colour, colour + 4);
        numbers.insert(numbers.end(), { values.constantAttenuation, values.linearAttenuation,
            values.quadraticAttenuation, values.spotCutoff, values.spotExponent });
    }

    void describe(const Shape& shape, std::map<const void*, int>& place)
    {
        indices.insert(indices.end(),
            { -3, shape.shapeKind(), shape.flags & kHidden, shape.currentLevel(), shape.vertices.count,
                shape.edges.count, shape.faces.count, shape.mirrorInstance != nullptr });
        add(shape.axisOrigin());
        if (shape.shapeKind() == kLightKind)
            describeLight(static_cast<const Light&>(shape));
        // Elements are numbered across the scene, so a group member names
        // its object and place at once.
        int next = int(place.size()) * 100000;
        for (const Vertex* vertex : shape.vertices) {
            place[vertex] = next++;
            add(*vertex);
            indices.push_back(vertex->flags & kHidden);
        }
        for (const Edge* edge : shape.edges) {
            place[edge] = next++;
            indices.insert(indices.end(), { place[edge->vertex1], place[edge->vertex2], edge->flags & kComparedFlags });
        }
        for (const Face* face : shape.faces) {
            place[face] = next++;
            indices.insert(indices.end(), { -face->corners.count, face->flags & kHidden, materialNumber(face->material) });
            for (const FaceCorner& corner : face->corners) {
                indices.push_back(place.count(corner.vertex) ? place[corner.vertex] : -1);
                numbers.insert(numbers.end(), { corner.u, corner.v, corner.w });
            }
        }
    }
};

// The first difference, for the failure message.
std::string difference(const SceneState& expected, const SceneState& actual)
{
    std::ostringstream out;
    if (expected.indices != actual.indices) {
        size_t i = 0;
        while (i < expected.indices.size() && i < actual.indices.size() && expected.indices[i] == actual.indices[i])
            ++i;
        out << "indices and flags differ at " << i << " of " << expected.indices.size() << " / "
            << actual.indices.size();
    } else {
        size_t i = 0;
        while (i < expected.numbers.size()
            && std::memcmp(&expected.numbers[i], &actual.numbers[i], sizeof(float)) == 0)
            ++i;
        out << "coordinates differ at " << i << ": " << expected.numbers[i] << " against " << actual.numbers[i];
    }
    return out.str();
}

// A seed and the number of steps it runs; with UV views beside the 3-D
// pane, the objects have UV proxies for the UV commands to work on; with
// tool starts, a quarter of the steps start a tool.
struct Sequence {
    unsigned seed;
    int steps;
    bool withUvViews = false;
    bool withToolStarts = false;
};

void PrintTo(const Sequence& sequence, std::ostream* out)
{
    *out << "seed " << sequence.seed << ", " << sequence.steps << " steps" << (sequence.withUvViews ? ", UV views" : "")
         << (sequence.withToolStarts ? ", tool starts" : "");
}

class CommandUndoRandomSequence : public CommandSceneTest, public ::testing::WithParamInterface<Sequence> {
protected:
    // The manipulator's edit mode outlives a scene: each seed starts and
    // leaves it off, so that it replays alone as in a run and the tests after
    // it start as their own.
    // Every geometry record of a region checks it against the whole mesh.
    void SetUp() override
    {
        coreSettings().undoLevelLimit = 4 * GetParam().steps + 10;
        manipulatorEditMode = false;
        URChangeGeometry::checkRegions = true;
    }
    void TearDown() override
    {
        manipulatorEditMode = false;
        URChangeGeometry::checkRegions = false;
    }

    SceneState now() const { return SceneState::of(objects); }

    // Files the session loads into its scene: an OBJ whose library holds
    // two materials, one named as the first material a session makes, and
    // a text scene with a material on its cube, a face group and a spot
    // light, written from a scene built here and emptied again.
    std::vector<std::string> writeImports()
    {
        const std::string obj = scene.documents.file("pair.obj");
        std::ofstream(scene.documents.file("pair.mtl")) << "newmtl Material1\nKd 1 0 0\nnewmtl blue\nKd 0 0 1\n";
        std::ofstream(obj) << "mtllib pair.mtl\no Pair\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 0 0\nv 2 1 0\n"
                              "usemtl Material1\nf 1 2 3 4\nusemtl blue\nf 2 5 6 3\n";
        Shape* box = cube();
        SceneCommandManager& commands = controller.commandManager();
        Material* material = commands.materialEdits().newMaterial();
        material->setDiffuse(0.2f, 0.4f, 0.6f, 1);
        selectIn<Shape>(kObjectMode, { box });
        commands.materialEdits().applyMaterial(material);
        selectIn<Face>(kFaceMode, { box->faces[0], box->faces[1] });
        run(Command::GroupSelection);
        const int lightType = coreSettings().lightType;
        coreSettings().lightType = kSpotLight;
        run(Command::AddLight);
        coreSettings().lightType = lightType;
        const std::string vna = scene.documents.file("parts.vna");
        EXPECT_EQ(exportFile(vna.c_str(), controller.managerTable(), false), ExportProblem::None);
        objects.clearScene();
        return { obj, vna };
    }

    // Undo may leave the selection as it finds it, but never on something it
    // took out.
    ::testing::AssertionResult selectionIsLive() const { return ::selectionIsLive(selection, objects); }
};

TEST_P(CommandUndoRandomSequence, EveryStepUndoesToTheSceneBeforeItAndRedoesToTheSceneAfterIt)
{
    if (GetParam().withUvViews)
        controller.displayManager().showUVViews();
    random_commands::Session session(controller, window, GetParam().seed);
    session.offerImports(writeImports());
    if (GetParam().withToolStarts)
        session.startToolsOften();
    cube();
    edits.clear();
    // The scene at each depth of the undo list; unknown where one step
    // recorded more than one command.
    std::vector<std::optional<SceneState>> atDepth { now() };
    auto context = [&session](const std::string& what) {
        return what
            + "\nreplay (ids; s<mode> selection, o<group>:<value> option, m<edit>:<material> materials window, "
              "i<file> load into the scene, e Escape): "
            + session.replay();
    };
    // A depth first reached by undo or redo takes down the scene found there,
    // so that every later visit, and a command that records nothing, is held
    // to it.
    auto expectAt = [&](int depth, const char* when) {
        const SceneState state = now();
        if (size_t(depth) < atDepth.size() && !atDepth[size_t(depth)])
            atDepth[size_t(depth)] = state;
        if (size_t(depth) < atDepth.size() && !(state == *atDepth[size_t(depth)]))
            return ::testing::AssertionFailure()
                << difference(*atDepth[size_t(depth)], state) << context(std::string(when) + " to depth " + std::to_string(depth));
        if (auto live = selectionIsLive(); !live)
            return live << context(when);
        return ::testing::AssertionSuccess();
    };

    for (int step = 0; step < GetParam().steps; ++step) {
        const int depthBefore = edits.undoCount();
        const int redoBefore = edits.redoCount();
        const int markBefore = edits.newestStepMark();
        const int violationsBefore = URChangeGeometry::regionViolations;
        const int id = objects.shapes3D().isEmpty() ? session.runCommand(108) : session.step();
        ASSERT_EQ(URChangeGeometry::regionViolations, violationsBefore)
            << "command " << id << " changed more than its region" << context("");
        const int depth = edits.undoCount();
        if (id == commandNumber(Command::Undo) && depth == depthBefore - 1 && edits.redoCount() == redoBefore + 1) {
            ASSERT_TRUE(expectAt(depth, "undo"));
            continue;
        }
        if (id == commandNumber(Command::Redo) && depth == depthBefore + 1 && edits.redoCount() == redoBefore - 1) {
            ASSERT_TRUE(expectAt(depth, "redo"));
            continue;
        }
        ASSERT_TRUE(selectionIsLive()) << context("a step");
        const SceneState state = now();
        // Every step recorded and every step undone moves the mark by one,
        // so a command that moved it by m and left the list d longer took
        // back (m - d) / 2 of the newest steps: the surface tool does so
        // with the empty object it made when it ends unused. The scene
        // before them stands, and what was recorded after comes on top.
        const int withdrawn = (edits.newestStepMark() - markBefore - (depth - depthBefore)) / 2;
        const int kept = depthBefore - std::max(withdrawn, 0);
        if (withdrawn > 0) {
            atDepth.resize(size_t(kept) + 1);
            if (depth == kept) {
                ASSERT_TRUE(expectAt(depth, "a step taken back"));
                continue;
            }
        } else if (depth == depthBefore && edits.redoCount() == redoBefore) {
            if (state == *atDepth[size_t(depth)])
                continue;
            ASSERT_TRUE(random_commands::listed(kUnrecordedByDesign, id))
                << "command " << id << " changed the scene without an undo step: "
                << difference(*atDepth[size_t(depth)], state) << context("");
            // What no step records cannot be undone: the walk starts afresh.
            edits.clear();
            atDepth.assign(1, state);
            continue;
        }
        ASSERT_GT(depth, kept) << "command " << id << context(": the undo list shrank");
        atDepth.resize(size_t(depth) + 1);
        for (int d = kept + 1; d < depth; ++d)
            atDepth[size_t(d)].reset();
        atDepth[size_t(depth)] = state;
    }

    while (edits.redoCount() > 0) {
        session.runCommand(commandNumber(Command::Redo));
        ASSERT_TRUE(expectAt(edits.undoCount(), "redoing what the session left undone"));
    }
    while (edits.undoCount() > 0) {
        session.runCommand(commandNumber(Command::Undo));
        ASSERT_TRUE(expectAt(edits.undoCount(), "undoing all"));
    }
    while (edits.redoCount() > 0) {
        session.runCommand(commandNumber(Command::Redo));
        ASSERT_TRUE(expectAt(edits.undoCount(), "redoing all"));
    }
}

std::vector<Sequence> seeds(
    unsigned first, unsigned count, int steps, bool withUvViews = false, bool withToolStarts = false)
{
    std::vector<Sequence> list;
    for (unsigned seed = first; seed < first + count; ++seed)
        list.push_back({ seed, steps, withUvViews, withToolStarts });
    return list;
}

// Seeds beyond the run's, to probe or replay: VANTO_UNDO_SEEDS="first-last"
// or one seed, each run with and without UV views.
std::vector<Sequence> probedSeeds(bool withUvViews)
{
    const char* given = std::getenv("VANTO_UNDO_SEEDS");
    if (!given)
        return {};
    char* rest = nullptr;
    const unsigned long first = std::strtoul(given, &rest, 10);
    const unsigned long last = *rest == '-' ? std::strtoul(rest + 1, nullptr, 10) : first;
    return seeds(unsigned(first), unsigned(std::max(last, first) - first + 1), 60, withUvViews);
}

INSTANTIATE_TEST_SUITE_P(SeedsFrom1, CommandUndoRandomSequence, ::testing::ValuesIn(seeds(1, 100, 60)));
INSTANTIATE_TEST_SUITE_P(SeedsFrom101, CommandUndoRandomSequence, ::testing::ValuesIn(seeds(101, 100, 60)));
INSTANTIATE_TEST_SUITE_P(SeedsFrom201, CommandUndoRandomSequence, ::testing::ValuesIn(seeds(201, 100, 60)));
// The sessions of the first seeds again, the objects now with UV proxies.
INSTANTIATE_TEST_SUITE_P(UvViewsSeedsFrom1, CommandUndoRandomSequence, ::testing::ValuesIn(seeds(1, 300, 60, true)));
// Sessions where undo and redo often run beneath a tool or in edit mode.
INSTANTIATE_TEST_SUITE_P(
    ToolStartSeedsFrom1, CommandUndoRandomSequence, ::testing::ValuesIn(seeds(1, 200, 60, false, true)));
INSTANTIATE_TEST_SUITE_P(ProbedSeeds, CommandUndoRandomSequence, ::testing::ValuesIn(probedSeeds(false)));
INSTANTIATE_TEST_SUITE_P(UvViewsProbedSeeds, CommandUndoRandomSequence, ::testing::ValuesIn(probedSeeds(true)));

} // namespace
