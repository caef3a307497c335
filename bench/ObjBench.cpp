// OBJ import and export of a million quads with texture pairs and normals
// (a 1000 x 1000 grid, about 140 MB of text), and the export of level 3 of
// a 100k-quad cage (6.4 million level faces).
//
// Import builds a full mesh: shape, vertices, faces with their corners and
// texture pairs, edges, normals. Where tinyobjloader is installed, its
// LoadObj reads the same file in the same run into the attrib and shapes a
// user of it gets (quads kept, as ours keeps them); it is a peer here only.
// Both sides read the file from the page cache (the file is written, and
// read once, before any timing), parsing and building inside the timing.
//
// Regimes: the BM_Cold cases run the work once in a fresh process and
// report its time and peak resident memory over what the process held
// before it (the kernel's high-water mark, so every allocator's memory
// counts, not only what passes through malloc); the warm cases repeat the
// work in one process, freed memory kept mapped, the scene cleared outside
// the timing.
//
// BM_ColdGridMeshWithoutFile builds the same mesh from the grid with no
// file at all: the memory the mesh itself takes, which the import cannot
// go below. BM_ObjImport tells what the imported mesh's records hold per
// face and by kind (MeshBytes.h); a cold peak per face above that is what
// else the import leaves or passes through.
//
// BM_ColdObjImportVsTinyObjLoader runs both cold imports in turn and prints
// ours over tinyobjloader's (time and peak); BM_ColdObjExportVsRawWrite the
// export of the imported grid against a raw write of the same bytes.
//
// BM_ObjExportLevel3 reports how much the export of the shown level 3 adds
// to the peak resident memory, against what the scene holds (the mark is
// reset before the export); run it alone:
//   ObjBench --benchmark_filter=BM_ObjExportLevel3
#include "BenchFiles.h"
#include "BenchGrid.h"
#include "ColdProcess.h"
#include "ExportAgainstRawWrite.h"
#include "LevelExportMemory.h"
#include "MeshBytes.h"
#include "core/AtomicFile.h"
#include "formats/ObjFormat.h"
#include "formats/ObjOptions.h"
#include "formats/ReadModel.h"
#include "scenecore/FileDispatch.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

#if VANTO_HAVE_TINYOBJLOADER
#include <tiny_obj_loader.h>
#endif

namespace {

constexpr int kGridSide = 1000;
const std::string kImportPath = benchFile("import.obj");
const std::string kExportPath = benchFile("export.obj");

// The grid as another program would write it: one "vt" and one "vn" per
// vertex, every corner naming all three. Written once per run.
void ensureImportFile()
{
    struct stat status;
    if (stat(kImportPath.c_str(), &status) == 0 && status.st_size > 0)
        return;
    FILE* file = std::fopen(kImportPath.c_str(), "w");
    if (!file)
        return;
    const int side = kGridSide + 1;
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column)
            std::fprintf(file, "v %f %f %f\n", column * 0.01, row * 0.01, 0.001 * ((row * 7 + column) % 13));
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column)
            std::fprintf(file, "vt %f %f\n", column / double(kGridSide), row / double(kGridSide));
    for (int i = 0; i < side * side; ++i)
        std::fprintf(file, "vn 0.000000 0.000000 1.000000\n");
    std::fprintf(file, "g grid\n");
    for (int row = 0; row < kGridSide; ++row) {
        for (int column = 0; column < kGridSide; ++column) {
            const int a = row * side + column + 1;
            const int corners[4] = { a, a + 1, a + side + 1, a + side };
            std::fprintf(file, "f");
            for (int corner : corners)
                std::fprintf(file, " %d/%d/%d", corner, corner, corner);
            std::fprintf(file, "\n");
        }
    }
    std::fclose(file);
}

// Reads the whole file once, so that every measured read finds it in the page cache.
void warmPageCache(const char* path)
{
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return;
    static char block[1 << 20];
    while (std::fread(block, 1, sizeof block, file) > 0) {
    }
    std::fclose(file);
}

// The shape the last import made, null when it made none.
const Shape* importedShape(SceneController& controller)
{
    const Array<Shape*>& shapes = controller.objectManager().shapes3D();
    return shapes.isEmpty() ? nullptr : shapes.last();
}

int importIntoScene(SceneController& controller)
{
    const ObjOptions options(*controller.applicationManager().preferences().preferenceGroup(ObjOptions::kGroup));
    ReadModel made;
    if (!importObj(kImportPath.c_str(), options, made))
        return 0;
    controller.objectManager().addShapes(made.shapes);
    controller.objectManager().addMaterials(made.materials);
    const Shape* shape = importedShape(controller);
    return shape ? shape->faces.count : 0;
}

void BM_ObjImport(benchmark::State& state)
{
    SceneController controller(nullptr);
    cold_process::FaultCounter faults;
    int faces = 0;
    for (auto _ : state) {
        faces = importIntoScene(controller);
        state.PauseTiming();
        if (const Shape* shape = importedShape(controller))
            MeshBytes(*shape).setCounters(state, faces);
        controller.objectManager().clearScene();
        state.ResumeTiming();
    }
    state.counters["faces"] = faces;
    faults.report(state);
}

void BM_ObjExport(benchmark::State& state)
{
    SceneController controller(nullptr);
    const int faces = importIntoScene(controller);
    for (auto _ : state)
        if (exportFile(kExportPath.c_str(), controller.managerTable(), false) != ExportProblem::None)
            state.SkipWithError("the file could not be written");
    state.counters["faces"] = faces;
}

void BM_ObjExportLevel3(benchmark::State& state)
{
    measureLevel3Export(state, SettingsGroup::ObjOptions, "level.obj");
}

#if VANTO_HAVE_TINYOBJLOADER
// What a user of tinyobjloader gets: positions, texture pairs and normals
// in flat arrays, and per shape the corner indices and corner counts.
struct TinyObjFile {
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
};

int tinyObjLoad(TinyObjFile& loaded)
{
    std::string warnings;
    std::string errors;
    if (!tinyobj::LoadObj(&loaded.attrib, &loaded.shapes, &loaded.materials, &warnings, &errors, kImportPath.c_str(),
            nullptr, false))
        return 0;
    int faces = 0;
    for (const tinyobj::shape_t& shape : loaded.shapes)
        faces += int(shape.mesh.num_face_vertices.size());
    return faces;
}

void BM_ObjImportTinyObjLoader(benchmark::State& state)
{
    cold_process::FaultCounter faults;
    int faces = 0;
    for (auto _ : state) {
        auto* loaded = new TinyObjFile;
        faces = tinyObjLoad(*loaded);
        state.PauseTiming();
        delete loaded;
        state.ResumeTiming();
    }
    state.counters["faces"] = faces;
    faults.report(state);
}
#endif

void registerCases()
{
    ensureImportFile();
    warmPageCache(kImportPath.c_str());
    benchmark::RegisterBenchmark("BM_ObjImport", BM_ObjImport)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("BM_ObjExport", BM_ObjExport)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("BM_ObjExportLevel3", BM_ObjExportLevel3)->Unit(benchmark::kMillisecond)->Iterations(1);
    constexpr int kRuns = 3;
    cold_process::registerColdCase(
        "ObjImport",
        [] {
            auto* controller = new SceneController(nullptr);
            warmPageCache(kImportPath.c_str());
            return cold_process::ColdWork([controller] { return importIntoScene(*controller); });
        },
        kRuns);
    // The floor of the import's memory: the same mesh built straight from
    // the grid, with nothing read.
    cold_process::registerColdCase(
        "GridMeshWithoutFile",
        [] {
            return cold_process::ColdWork([] {
                Shape* grid = ObjectPool<Shape>::create();
                addGrid(*grid, kGridSide);
                grid->buildEdgesFromFaces();
                grid->renewPositionsAndNormals();
                return grid->faces.count;
            });
        },
        kRuns);
#if VANTO_HAVE_TINYOBJLOADER
    benchmark::RegisterBenchmark("BM_ObjImportTinyObjLoader", BM_ObjImportTinyObjLoader)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    cold_process::registerColdCase(
        "ObjImportTinyObjLoader",
        [] {
            warmPageCache(kImportPath.c_str());
            return cold_process::ColdWork([] {
                // Freed with the process, outside the timing.
                return tinyObjLoad(*new TinyObjFile);
            });
        },
        kRuns);
    cold_process::registerColdComparison("ObjImportVsTinyObjLoader", "ObjImport", "ObjImportTinyObjLoader", kRuns);
#endif
    registerExportAgainstRawWrite(
        "Obj", "grid.obj",
        [](SceneController& controller) {
            warmPageCache(kImportPath.c_str());
            importIntoScene(controller);
        },
        kRuns);
}

} // namespace

int main(int argc, char** argv)
{
    registerCases();
    return cold_process::runMain(argc, argv);
}
