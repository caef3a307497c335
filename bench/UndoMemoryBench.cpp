// One-face edits of a 1000 x 1000 quad grid as whole commands: the undo
// record built before the edit, the edit in its topology scope (levels and
// normals follow it), and the record taken into the history, as
// SceneCommandManager::editGeometry runs them. Counters: resident growth
// of the history per step over a run of deletions at levels 0 and 1, the
// heap bytes and elements each step's record holds, what large storage
// keeps, and the mesh itself.
//
// Then the same edits, their undo and a subdivision after them as the
// program runs them: through the dispatcher, each once in a fresh process
// with the program's own allocator settings, at the level the grid is
// shown at, and again on a grid of a sixteenth of the faces. The undo of a
// one-vertex drag is timed twice: recorded by hand, and made by the move
// tool (its record holds the manipulator's frame besides the vertex).
#include "BenchGrid.h"
#include "ColdProcess.h"

#include "core/CoreSettings.h"
#include "core/Face.h"
#include "core/LargeStorage.h"
#include "core/TopologyEdit.h"
#include "scenecore/CommandIds.h"
#include "scenecore/GeometryRegion.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/URChangeGeometry.h"
#include "scenecore/UndoHistory.h"
#include "shapes/Shape.h"
#include "tools/ManipulationContext.h"
#include "tools/SceneToolManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kSide = 1000;

double residentMegabytes()
{
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
        resident = 0;
    std::fclose(statm);
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void buildGrid(Shape& grid)
{
    addGrid(grid, kSide);
    grid.buildEdgesFromFaces();
    grid.renumberElements();
}

Array<Face*> faceOfStep(const Shape& grid, int step)
{
    Array<Face*> one;
    one.append(grid.faces[(step * 7919) % grid.faces.count]);
    return one;
}

// Answers the elements the step's record holds.
int deleteFaceCommand(Shape& grid, UndoHistory& history, int step)
{
    const Array<Face*> one = faceOfStep(grid, step);
    const Array<Geometry*> touched = facesElseEdges(one, Array<Edge*>());
    auto* record = new URChangeGeometry(grid, true, touched);
    DroppedElements dropped;
    {
        TopologyEdit topology(grid);
        topology.touches(touched);
        grid.deleteFaces(one, &dropped);
    }
    history.recordCommand(record);
    record->recycleMadeAndDropped(dropped);
    return record->heldCount();
}

// Extrusion runs its own topology scope, as the Extrude command asks.
void extrudeFaceCommand(Shape& grid, UndoHistory& history, int step)
{
    const Array<Face*> one = faceOfStep(grid, step);
    auto* record = new URChangeGeometry(grid, true, facesElseEdges(one, Array<Edge*>()));
    grid.extrudeFacesTogether(one);
    history.recordCommand(record);
}

template <class Command> void timeOneFaceCommands(benchmark::State& state, Command command)
{
    coreSettings().undoLevelLimit = 1000;
    Shape grid;
    buildGrid(grid);
    UndoHistory history;
    int step = 0;
    for (auto _ : state)
        command(grid, history, ++step);
    state.counters["baseFaces"] = double(grid.faces.count);
}

void DeleteOneFaceOfAMillion(benchmark::State& state)
{
    timeOneFaceCommands(state, deleteFaceCommand);
}
BENCHMARK(DeleteOneFaceOfAMillion)->Iterations(20)->Unit(benchmark::kMillisecond);

void ExtrudeOneFaceOfAMillion(benchmark::State& state)
{
    timeOneFaceCommands(state, extrudeFaceCommand);
}
BENCHMARK(ExtrudeOneFaceOfAMillion)->Iterations(20)->Unit(benchmark::kMillisecond);

// Bytes the heap hands out now, whatever it keeps mapped besides.
double heapInUseKilobytes()
{
    const struct mallinfo2 heap = mallinfo2();
    return double(heap.uordblks + heap.hblkhd) / 1024.0;
}

// At level 0 (100 deletions) and at level 1 (20, each patching the level),
// after one deletion that leaves the levels' reused scratch in place, so
// that the growth per step is what the history keeps. Apart from it: the
// heap bytes each step's record holds (its elements come from the pools:
// heldPerStep counts them), and what large storage keeps of blocks given
// back.
void OneFaceEditsOfAMillionFaces(benchmark::State& state)
{
    const int level = int(state.range(0));
    const int edits = level == 0 ? 100 : 20;
    coreSettings().undoLevelLimit = edits + 2;
    const double empty = residentMegabytes();
    Shape grid;
    buildGrid(grid);
    grid.setLevel(level);
    const double meshed = residentMegabytes();
    double growth = 0;
    double heapGrowth = 0;
    double held = 0;
    for (auto _ : state) {
        UndoHistory history;
        deleteFaceCommand(grid, history, edits + 1);
        const double before = residentMegabytes();
        const double heapBefore = heapInUseKilobytes();
        for (int i = 0; i < edits; ++i)
            held += deleteFaceCommand(grid, history, i);
        growth = residentMegabytes() - before;
        heapGrowth = heapInUseKilobytes() - heapBefore;
        state.PauseTiming();
        while (history.undoCount() > 0)
            history.undoLast();
        state.ResumeTiming();
    }
    state.counters["meshMB"] = meshed - empty;
    state.counters["growthPerStepMB"] = growth / edits;
    state.counters["recordHeapKBPerStep"] = heapGrowth / edits;
    state.counters["heldPerStep"] = held / edits;
    state.counters["keptMB"] = double(large_storage::keptBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(OneFaceEditsOfAMillionFaces)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// A scene holding one side x side grid, as a file read leaves it, shaded
// as asked and shown at the level with its middle face selected.
struct CommandScene {
    std::unique_ptr<SceneController> controller = std::make_unique<SceneController>(nullptr);
    Shape* grid = ObjectPool<Shape>::create();
    int side;

    CommandScene(int gridSide, int level, int shading = kShadeFlat)
        : side(gridSide)
    {
        addGrid(*grid, side);
        grid->buildEdgesFromFaces();
        grid->setShadingMode(shading);
        grid->renewNormals();
        controller->objectManager().addShape(grid);
        grid->setLevel(level);
        Array<Geometry*> face;
        face.append(grid->faces[(side / 2) * side + side / 2]);
        SceneSelectionManager& selection = controller->selectionManager();
        selection.setSelectionMode(kFaceMode);
        selection.clearSelection();
        selection.selectElements(face);
    }

    void run(Command command) { controller->runCommand(commandNumber(command), String(), 0, 0, 0); }

    Vertex* middleVertex() const { return grid->vertices[(side / 2) * (side + 1) + side / 2]; }

    // One vertex in the middle moved and recorded by hand as a drag leaves it.
    void recordOneVertexMove()
    {
        Vertex* vertex = middleVertex();
        Array<Vertex*> moved;
        moved.append(vertex);
        Array<Shape*> shapes;
        shapes.append(grid);
        controller->commandManager().recordPointMove(moved, shapes, true, false);
        vertex->setCoordinates(vertex->x, vertex->y, vertex->z + 0.5f);
        grid->clearMovedMarks();
        grid->markMoved(vertex);
        grid->collectChangedFaces();
        grid->updateChangedNormals(true, true, -1);
        grid->clearMovedMarks();
    }

    // The same vertex selected and dragged by the move tool, as the window
    // drives it: the selection fills the manipulation context, the first
    // motion records the move, and the step follows.
    void dragOneVertexWithMoveTool()
    {
        SceneSelectionManager& selection = controller->selectionManager();
        selection.setSelectionMode(kVertexMode);
        selection.clearSelection();
        Array<Geometry*> vertex;
        vertex.append(middleVertex());
        selection.selectElements(vertex);
        SceneToolManager& tools = controller->toolManager();
        tools.activateManipulatorTool(0);
        tools.recordMoveUndoAndUpdate(false);
        tools.manipulationContext().translateFromStart(Point3D(0, 0, 0.5f));
    }
};

// The scene is left to the process's end, outside the timing.
cold_process::ColdWork commandWork(CommandScene* scene, Command command)
{
    return [scene, command] {
        scene->run(command);
        return scene->grid->faces.count;
    };
}

void registerCommandCases()
{
    using cold_process::registerScaledColdCase;
    constexpr int kRuns = 3;
    // A grid of a quarter of the side holds a sixteenth of the faces.
    struct EditCase {
        const char* name;
        Command edit;
        int level;
    };
    const EditCase edits[] = {
        { "DeleteFaceAtLevel1", Command::Delete, 1 },
        { "ExtrudeFaceAtLevel1", Command::Extrude, 1 },
        { "DeleteFaceAtLevel0", Command::Delete, 0 },
        { "ExtrudeFaceAtLevel0", Command::Extrude, 0 },
    };
    for (const EditCase& edit : edits) {
        registerScaledColdCase(
            edit.name, [edit](int n) { return commandWork(new CommandScene(n, edit.level), edit.edit); }, kSide,
            kSide / 4, kRuns);
        registerScaledColdCase(
            std::string("Undo") + edit.name,
            [edit](int n) {
                auto* scene = new CommandScene(n, edit.level);
                scene->run(edit.edit);
                return commandWork(scene, Command::Undo);
            },
            kSide, kSide / 4, kRuns);
    }
    // In smooth shading every normal around a change is summed again, the
    // regime where renewing more than the change costs most.
    struct UndoCase {
        const char* name;
        int level;
        int shading;
        void (*make)(CommandScene&);
    };
    auto deleteFace = [](CommandScene& scene) { scene.run(Command::Delete); };
    auto recordByHand = [](CommandScene& scene) { scene.recordOneVertexMove(); };
    auto dragWithTool = [](CommandScene& scene) { scene.dragOneVertexWithMoveTool(); };
    const UndoCase undos[] = {
        { "UndoVertexDragByHandAtLevel0Smooth", 0, kShadeSmooth, recordByHand },
        { "UndoVertexDragByMoveToolAtLevel0Smooth", 0, kShadeSmooth, dragWithTool },
        { "UndoVertexDragByHandAtLevel1Smooth", 1, kShadeSmooth, recordByHand },
        { "UndoVertexDragByMoveToolAtLevel1Smooth", 1, kShadeSmooth, dragWithTool },
        { "UndoDeleteFaceAtLevel0Smooth", 0, kShadeSmooth, deleteFace },
        { "UndoDeleteFaceAtLevel1Smooth", 1, kShadeSmooth, deleteFace },
    };
    for (const UndoCase& undo : undos)
        registerScaledColdCase(
            undo.name,
            [undo](int n) {
                auto* scene = new CommandScene(n, undo.level, undo.shading);
                undo.make(*scene);
                return commandWork(scene, Command::Undo);
            },
            kSide, kSide / 4, kRuns);
    // Level 2 built after a one-face edit at level 1, against the same
    // step with no edit before it: the step should cost the new level alone.
    registerScaledColdCase(
        "SubdivideAfterDeleteAtLevel1",
        [](int n) {
            auto* scene = new CommandScene(n, 1);
            scene->run(Command::Delete);
            return commandWork(scene, Command::Subdivide);
        },
        kSide, kSide / 4, kRuns);
    registerScaledColdCase(
        "SubdivideAtLevel1", [](int n) { return commandWork(new CommandScene(n, 1), Command::Subdivide); }, kSide,
        kSide / 4, kRuns);
}

} // namespace

int main(int argc, char** argv)
{
    registerCommandCases();
    return cold_process::runMain(argc, argv);
}
