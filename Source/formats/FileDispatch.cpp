// The table of file formats by extension, and the temporary-file discipline
// of every export.
#include "formats/FileDispatch.h"

#include "core/AtomicFile.h"
#include "display/Camera.h"
#include "display/SceneDisplayManager.h"
#include "formats/DxfFormat.h"
#include "formats/FactFormat.h"
#include "formats/ObjFormat.h"
#include "formats/ObjOptions.h"
#include "formats/PovrayFormat.h"
#include "formats/ReadModel.h"
#include "formats/RibFormat.h"
#include "formats/SceneFileBinary.h"
#include "formats/SceneFileText.h"
#include "formats/SceneForExport.h"
#include "formats/StlFormat.h"
#include "formats/ThreeDsFormat.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"

#include <cstdlib>
#include <unordered_set>

namespace {

// Readers answer false only when nothing could be read; problem tells why,
// or what damage they read past.
using Reader = bool (*)(const char* path, const ManagerTable& managers, String& problem);
// Writers write the open temporary file; the target path is where the file
// will live (texture paths are stored relative to its folder).
using Writer = bool (*)(AtomicFile& file, const String& target, const ManagerTable& managers, bool selectedOnly);

// A reader that tells its problem as its own enumeration, telling it as text.
template <class Problem, bool (*read)(const char*, const ManagerTable&, Problem*), const char* (*text)(Problem)>
bool readTellingProblem(const char* path, const ManagerTable& managers, String& problem)
{
    Problem found = Problem::None;
    const bool done = read(path, managers, &found);
    problem = text(found);
    return done;
}

// A model reader, its options read once from their settings group and what
// it made added to the scene.
template <class Options, class Problem, bool (*read)(const char*, const Options&, ReadModel&, Problem*),
    const char* (*text)(Problem)>
bool readModelTellingProblem(const char* path, const ManagerTable& managers, String& problem)
{
    const Options options(*applicationManagerOf(managers).preferenceGroup(Options::kGroup));
    ReadModel made;
    Problem found = Problem::None;
    const bool done = read(path, options, made, &found);
    problem = text(found);
    SceneObjectManager& objects = objectManagerOf(managers);
    objects.addShapes(made.shapes);
    objects.addMaterials(made.materials);
    return done;
}

// The scene readers within the level budget the machine allows.
bool readBinarySceneFile(const char* path, const ManagerTable& managers, BinarySceneProblem* problem)
{
    return readBinaryScene(path, managers, problem);
}

bool readTextSceneFile(const char* path, const ManagerTable& managers, TextSceneProblem* problem)
{
    return readTextScene(path, managers, problem);
}

// A model writer, its options read once from their settings group.
template <class Options, bool (*write)(AtomicFile&, const String&, const SceneForExport&, const Options&)>
bool writeModel(AtomicFile& file, const String& target, const ManagerTable& managers, bool selectedOnly)
{
    const Options options(*applicationManagerOf(managers).preferenceGroup(Options::kGroup));
    const SceneObjectManager& objects = objectManagerOf(managers);
    const SceneForExport scene { objects.shapes3D(), objects.uvProxies(), objects.materials(), selectedOnly };
    return write(file, target, scene, options);
}

struct ReaderEntry {
    const char* extension;
    Reader read;
    // A saved scene may rightly hold nothing; a model file that brings
    // nothing is no model file, or one this reader cannot understand.
    bool mayBringNothing;
};

struct WriterEntry {
    const char* extension;
    Writer write;
};

// In the order the extensions are tried.
const ReaderEntry kReaders[] = {
    { "vnb", readTellingProblem<BinarySceneProblem, readBinarySceneFile, binarySceneProblemText>, true },
    { "vna", readTellingProblem<TextSceneProblem, readTextSceneFile, textSceneProblemText>, true },
    { "obj", readModelTellingProblem<ObjOptions, ObjProblem, importObj, objProblemText>, false },
    { "3ds", readModelTellingProblem<ThreeDsImportOptions, ThreeDsProblem, import3ds, threeDsProblemText>, false },
    { "fac", readModelTellingProblem<FactImportOptions, FactProblem, importFact, factProblemText>, false },
    { "fact", readModelTellingProblem<FactImportOptions, FactProblem, importFact, factProblemText>, false },
    { "dxf", readModelTellingProblem<DxfImportOptions, DxfProblem, importDxf, dxfProblemText>, false },
};

const WriterEntry kWriters[] = {
    { "vnb", writeBinaryScene },
    { "vna", writeTextScene },
    { "obj", writeModel<ObjOptions, exportObj> },
    { "3ds", writeModel<ThreeDsExportOptions, export3ds> },
    { "fac", writeModel<FactExportOptions, exportFact> },
    { "fact", writeModel<FactExportOptions, exportFact> },
    { "stl", writeModel<StlOptions, exportStl> },
    { "pov", exportPovray },
    { "dxf", writeModel<DxfExportOptions, exportDxf> },
    { "rib", exportRib },
};

template <class Entry, size_t N> const Entry* entryForExtension(const Entry (&table)[N], const String& extension)
{
    for (const Entry& entry : table)
        if (extension.equalsIgnoreCase(entry.extension))
            return &entry;
    return nullptr;
}

template <class Entry, size_t N> const Entry* entryFor(const Entry (&table)[N], const String& path)
{
    return entryForExtension(table, path.extension());
}

// Whether a reader brought a material or an object holding at least one
// vertex; it added the scene's objects and materials from those places on.
bool broughtAnything(const SceneObjectManager& objects, int firstShape, int firstMaterial)
{
    if (objects.materials().count > firstMaterial)
        return true;
    const Array<Shape*>& shapes = objects.allShapesList();
    for (int i = firstShape; i < shapes.count; ++i)
        if (!shapes[i]->vertices.isEmpty())
            return true;
    return false;
}

void dropShapesFrom(SceneObjectManager& objects, int first)
{
    Array<Shape*> added;
    for (int i = first; i < objects.allShapesList().count; ++i)
        added.append(objects.allShapesList()[i]);
    objects.removeShapes(added, true);
}

// What a read added drops its faces of fewer than three corners; the
// objects the scene held before stay as they were.
void removeDegenerateFacesOfAdded(const Array<Shape*>& before, const Array<Shape*>& now)
{
    const std::unordered_set<const Shape*> held(before.begin(), before.end());
    for (Shape* shape : now)
        if (held.count(shape) == 0)
            shape->removeDegenerateFaces();
}

} // namespace

bool importsExtension(const String& extension)
{
    return entryForExtension(kReaders, extension) != nullptr;
}

bool exportsExtension(const String& extension)
{
    return entryForExtension(kWriters, extension) != nullptr;
}

String exportTemporaryPath(const String& target, int number)
{
    return target.directory().concat(String::format("_tempvantofileA%05i_", number)).concat(target.fileName());
}

bool importFile(const char* path, const ManagerTable& managers, String* problem)
{
    const String target(path);
    const ReaderEntry* entry = entryFor(kReaders, target);
    String reason = entry ? String() : String("No reader takes files of this kind.");
    SceneObjectManager& objects = objectManagerOf(managers);
    const Array<Shape*> before = objects.allShapesList();
    const int materialsBefore = objects.materials().count;
    bool read = entry && entry->read(path, managers, reason);
    if (read && !entry->mayBringNothing && !broughtAnything(objects, before.count, materialsBefore)) {
        dropShapesFrom(objects, before.count);
        read = false;
        // What the reader stumbled on may tell why.
        reason = String("Nothing in the file could be read.").concat(reason.isEmpty() ? "" : " ").concat(reason);
    }
    removeDegenerateFacesOfAdded(before, objects.allShapesList());
    if (problem)
        *problem = reason;
    return read;
}

bool openFile(const char* path, const ManagerTable& managers, String* problem)
{
    SceneObjectManager& objects = objectManagerOf(managers);
    SceneDisplayManager& display = displayManagerOf(managers);
    // The views' pictures wait aside with the scene's content.
    Array<ReferenceImage> images;
    display.referenceImages().swapReferenceImages(images);
    SceneObjectManager::Content open = objects.takeContent();
    const bool read = importFile(path, managers, problem);
    SceneObjectManager::Content loaded = objects.takeContent();
    objects.restoreContent(open);
    // The old pictures back into the views, the file's aside.
    display.referenceImages().swapReferenceImages(images);
    // A refused file set no picture.
    if (!read) {
        SceneObjectManager::destroyContent(loaded);
        return false;
    }
    // The open scene goes as New takes it: objects, materials, groups,
    // pictures, undo histories and selection.
    objects.clearScene();
    objects.restoreContent(loaded);
    display.referenceImages().swapReferenceImages(images);
    return true;
}

ExportProblem exportFile(const char* path, const ManagerTable& managers, bool selectedOnly, String* reason)
{
    const String target(path);
    const WriterEntry* entry = entryFor(kWriters, target);
    if (!entry) {
        if (reason)
            *reason = String("No writer takes files of this kind.");
        return ExportProblem::NoWriter;
    }
    AtomicFile file(target, exportTemporaryPath(target, std::rand() % 10000000));
    ExportProblem problem = ExportProblem::None;
    if (!file.open())
        problem = ExportProblem::CannotCreate;
    else if (!entry->write(file, target, managers, selectedOnly) || !file.commit())
        problem = ExportProblem::CannotWrite;
    if (reason)
        *reason = file.failureReason();
    return problem;
}
