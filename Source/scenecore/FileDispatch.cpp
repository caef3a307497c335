// The table of file formats by extension, and the temporary-file discipline
// of every export.
#include "scenecore/FileDispatch.h"

#include "core/AtomicFile.h"
#include "display/Camera.h"
#include "display/SceneDisplayManager.h"
#include "formats/DxfFormat.h"
#include "formats/FactFormat.h"
#include "formats/ObjFormat.h"
#include "formats/ObjOptions.h"
#include "formats/PovrayFormat.h"
#include "formats/ReadModel.h"
#include "formats/RenderView.h"
#include "formats/RibFormat.h"
#include "formats/SceneForExport.h"
#include "formats/StlFormat.h"
#include "formats/ThreeDsFormat.h"
#include "scenecore/FormatRecords.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneFiles.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneParts.h"
#include "scenecore/VantoApplicationWindow.h"
#include "shapes/Shape.h"

#include <unordered_set>

namespace {

// Readers answer false only when nothing could be read; problem tells why,
// or what damage they read past, and leftOut what a sound file holds that
// they have no place for.
using Reader = bool (*)(const char* path, const ManagerTable& managers, String& problem, String& leftOut);
// Writers write the open temporary file; the target path is where the file
// will live (texture paths are stored relative to its folder). unwritten
// receives what a written file had to leave out, for the user.
using Writer = bool (*)(
    AtomicFile& file, const String& target, const ManagerTable& managers, bool selectedOnly, String& unwritten);
// A writer whose files hold all it means to write.
using WholeWriter = bool (*)(AtomicFile& file, const String& target, const ManagerTable& managers, bool selectedOnly);

template <WholeWriter write>
bool writeWhole(AtomicFile& file, const String& target, const ManagerTable& managers, bool selectedOnly, String&)
{
    return write(file, target, managers, selectedOnly);
}

// A reader that tells its problem as its own enumeration, telling it as text.
template <class Problem, bool (*read)(const char*, const ManagerTable&, Problem*), const char* (*text)(Problem)>
bool readTellingProblem(const char* path, const ManagerTable& managers, String& problem, String&)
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
bool readModelTellingProblem(const char* path, const ManagerTable& managers, String& problem, String& leftOut)
{
    const Options options(*applicationManagerOf(managers).preferences().preferenceGroup(Options::kGroup));
    ReadModel made;
    Problem found = Problem::None;
    const bool done = read(path, options, made, &found);
    problem = text(found);
    leftOut = made.leftOut;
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
    const Options options(*applicationManagerOf(managers).preferences().preferenceGroup(Options::kGroup));
    return write(file, target, sceneForExport(objectManagerOf(managers), selectedOnly), options);
}

// The OBJ writer may have to leave its material library out.
bool writeObj(AtomicFile& file, const String& target, const ManagerTable& managers, bool selectedOnly, String& unwritten)
{
    const ObjOptions options(*applicationManagerOf(managers).preferences().preferenceGroup(ObjOptions::kGroup));
    return exportObj(file, target, sceneForExport(objectManagerOf(managers), selectedOnly), options, &unwritten);
}

bool writePovray(AtomicFile& file, const String&, const ManagerTable& managers, bool selectedOnly)
{
    const PovrayOptions options(*applicationManagerOf(managers).preferences().preferenceGroup(PovrayOptions::kGroup));
    return exportPovray(file, sceneForExport(objectManagerOf(managers), selectedOnly), options, renderViewOf(managers));
}

bool writeRib(AtomicFile& file, const String&, const ManagerTable& managers, bool selectedOnly)
{
    SceneApplicationManager& application = applicationManagerOf(managers);
    RibOptions options(*application.preferences().preferenceGroup(RibOptions::kGroup));
    if (options.width < 1 || options.height < 1)
        application.window().windowSize(options.width, options.height);
    return exportRib(file, sceneForExport(objectManagerOf(managers), selectedOnly), options, renderViewOf(managers));
}

// Which parts of a scene a format's files keep under its current options.
using KeptUnderOptions = unsigned (*)(const ManagerTable& managers);

// The OBJ writer writes texture pairs only while its "Export UVs" is on.
unsigned objKeepsUnderOptions(const ManagerTable& managers)
{
    const ObjOptions options(*applicationManagerOf(managers).preferences().preferenceGroup(ObjOptions::kGroup));
    return options.exportUvs ? unsigned(kScenePartUvs) : 0u;
}

// One row per file kind: what the file dialogs call it, its reader and its
// writer (either may be missing), whether the dialogs offer it, and which
// parts of a scene its files keep, always or under the options of the
// moment; a reader that joins the objects of one name has the writer's
// naming beside it. The dialogs list the offered rows in this order.
struct FormatEntry {
    const char* extension;
    const char* description;
    Reader read;
    // A saved scene may rightly hold nothing; a model file that brings
    // nothing is no model file, or one this reader cannot understand.
    bool mayBringNothing;
    Writer write;
    bool offered;
    unsigned keeps; // ScenePart bits
    KeptUnderOptions keepsUnderOptions; // null: no more than keeps
    ObjectNameInFile nameInFile; // null: the reader keeps objects of one name apart
};

// The model writers write faces with holes as their triangles, a shown
// level as its cage or its faces, and no painted displacement, UV pins or
// lights; DXF and FACT write no materials, and DXF names each object's
// layer by its name, the reader making one object of a layer; DXF, STL and
// RIB write no texture coordinates; the renderers' files keep lights, and
// RIB a shown level as a creased subdivision surface; STL writes one solid
// of bare triangles. Only DXF keeps loose edges (as lines) and only FACT
// an object of points alone (as a group without polygons); every model
// reader drops a point of a mesh that no edge ends at.
constexpr unsigned kModelParts = kScenePartObjects | kScenePartSharedNames | kScenePartMaterials;
constexpr unsigned kMappedModelParts = kModelParts | kScenePartUvs;
constexpr unsigned kDxfParts = kScenePartObjects | kScenePartLooseEdges;
constexpr unsigned kFactParts = kScenePartObjects | kScenePartSharedNames | kScenePartUvs | kScenePartPoints;
constexpr unsigned kPovrayParts = kMappedModelParts | kScenePartLights;
constexpr unsigned kRibParts = kModelParts | kScenePartLights | kScenePartCreases | kScenePartLevels;
constexpr unsigned kStlParts = kScenePartSharedNames; // lost with the objects themselves

const FormatEntry kFormats[] = {
    { "vnb", "Vanto File", readTellingProblem<BinarySceneProblem, readBinarySceneFile, binarySceneProblemText>, true,
        writeWhole<writeBinaryScene>, true, kEveryScenePart, nullptr, nullptr },
    { "vna", "Vanto Ascii File", readTellingProblem<TextSceneProblem, readTextSceneFile, textSceneProblemText>, true,
        writeWhole<writeTextScene>, true, kEveryScenePart, nullptr, nullptr },
    { "obj", "Obj File", readModelTellingProblem<ObjOptions, ObjProblem, importObj, objProblemText>, false,
        writeObj, true, kModelParts, objKeepsUnderOptions, nullptr },
    { "dxf", "Dxf File", readModelTellingProblem<DxfImportOptions, DxfProblem, importDxf, dxfProblemText>, false,
        writeWhole<writeModel<DxfExportOptions, exportDxf>>, true, kDxfParts, nullptr, dxfLayerName },
    { "3ds", "3ds File", readModelTellingProblem<ThreeDsImportOptions, ThreeDsProblem, import3ds, threeDsProblemText>,
        false, writeWhole<writeModel<ThreeDsExportOptions, export3ds>>, true, kMappedModelParts, nullptr, nullptr },
    { "fac", "Fact File", readModelTellingProblem<FactImportOptions, FactProblem, importFact, factProblemText>, false,
        writeWhole<writeModel<FactExportOptions, exportFact>>, true, kFactParts, nullptr, nullptr },
    // The long spelling is read and written, but only the short one offered.
    { "fact", "Fact File", readModelTellingProblem<FactImportOptions, FactProblem, importFact, factProblemText>, false,
        writeWhole<writeModel<FactExportOptions, exportFact>>, false, kFactParts, nullptr, nullptr },
    { "rib", "Rib File", nullptr, false, writeWhole<writeRib>, true, kRibParts, nullptr, nullptr },
    { "stl", "Stl File", nullptr, false, writeWhole<writeModel<StlOptions, exportStl>>, true, kStlParts, nullptr, nullptr },
    { "pov", "Pov File", nullptr, false, writeWhole<writePovray>, true, kPovrayParts, nullptr, nullptr },
    // Named in the dialogs' vocabulary, though nothing reads or writes it.
    { "dae", "Collada File", nullptr, false, nullptr, false, 0, nullptr, nullptr },
};

// The row of that extension, in any case, that has a reader (or a writer).
const FormatEntry* formatFor(const String& extension, bool reading)
{
    for (const FormatEntry& entry : kFormats)
        if (extension.equalsIgnoreCase(entry.extension) && (reading ? entry.read != nullptr : entry.write != nullptr))
            return &entry;
    return nullptr;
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

// A model file whose reader would find nothing in it is not written: the
// program could not open it again.
bool opensAgain(const FormatEntry& entry, const ManagerTable& managers, bool selectedOnly)
{
    return !entry.read || entry.mayBringNothing
        || holdsWhatAFileKeeps(objectManagerOf(managers), selectedOnly, entry.keeps);
}

String nothingKeptText(const FormatEntry& entry, bool selectedOnly)
{
    const char* kept = (entry.keeps & kScenePartLooseEdges) ? "faces and loose edges"
        : (entry.keeps & kScenePartPoints)                   ? "faces and points"
                                                             : "faces";
    return String::format("The type %s keeps only %s, and %s none: the file could not be opened again.",
        entry.description, kept, selectedOnly ? "the selected objects hold" : "the scene holds");
}

} // namespace

bool importsExtension(const String& extension)
{
    return formatFor(extension, true) != nullptr;
}

bool exportsExtension(const String& extension)
{
    return formatFor(extension, false) != nullptr;
}

void offeredFileTypes(FileTypeUse use, StringArray& out)
{
    for (const FormatEntry& entry : kFormats)
        if (entry.offered && (use == FileTypeUse::Open ? entry.read != nullptr : entry.write != nullptr)) {
            out.append(String(entry.extension));
            out.append(String(entry.description));
        }
}

String fileTypeDescription(const String& extension)
{
    for (const FormatEntry& entry : kFormats)
        if (extension.equals(String(entry.extension)))
            return String(entry.description);
    return String("Not Found");
}

String unkeptBySaving(const char* path, const ManagerTable& managers, bool selectedOnly)
{
    const FormatEntry* entry = formatFor(String(path).extension(), false);
    if (!entry)
        return String();
    unsigned keeps = entry->keeps;
    if (entry->keepsUnderOptions)
        keeps |= entry->keepsUnderOptions(managers);
    // Runs before every Save: only what the format would lose is looked for.
    const unsigned lost = kEveryScenePart & ~keeps;
    return lost == 0
        ? String()
        : scenePartNames(scenePartsOf(objectManagerOf(managers), selectedOnly, entry->nameInFile, lost));
}

bool importFile(const char* path, const ManagerTable& managers, String* problem, String* leftOut)
{
    const String target(path);
    const FormatEntry* entry = formatFor(target.extension(), true);
    String reason = entry ? String() : String("No reader takes files of this kind.");
    SceneObjectManager& objects = objectManagerOf(managers);
    const Array<Shape*> before = objects.allShapesList();
    const int materialsBefore = objects.materials().count;
    String notRead;
    bool read = entry && entry->read(path, managers, reason, notRead);
    if (read && !entry->mayBringNothing && !broughtAnything(objects, before.count, materialsBefore)) {
        dropShapesFrom(objects, before.count);
        read = false;
        // What the reader stumbled on may tell why.
        reason = String("Nothing in the file could be read.").concat(reason.isEmpty() ? "" : " ").concat(reason);
    }
    removeDegenerateFacesOfAdded(before, objects.allShapesList());
    // A refusal's message is all the user sees: what was left out may be
    // the whole file.
    if (leftOut)
        *leftOut = read ? notRead : String();
    if ((!leftOut || !read) && !notRead.isEmpty())
        reason = reason.isEmpty() ? notRead : reason.concat(" ").concat(notRead);
    if (problem)
        *problem = reason;
    return read;
}

bool openFile(const char* path, const ManagerTable& managers, String* problem, String* leftOut)
{
    SceneObjectManager& objects = objectManagerOf(managers);
    SceneDisplayManager& display = displayManagerOf(managers);
    // The views' pictures wait aside with the scene's content.
    Array<ReferenceImage> images;
    display.referenceImages().swapReferenceImages(images);
    SceneObjectManager::Content open = objects.takeContent();
    const bool read = importFile(path, managers, problem, leftOut);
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

ExportProblem exportFile(
    const char* path, const ManagerTable& managers, bool selectedOnly, String* reason, String* unwritten)
{
    const String target(path);
    const FormatEntry* entry = formatFor(target.extension(), false);
    if (!entry) {
        if (reason)
            *reason = String("No writer takes files of this kind.");
        return ExportProblem::NoWriter;
    }
    if (!opensAgain(*entry, managers, selectedOnly)) {
        if (reason)
            *reason = nothingKeptText(*entry, selectedOnly);
        return ExportProblem::NothingKept;
    }
    AtomicFile file(target);
    ExportProblem problem = ExportProblem::None;
    String leftOut;
    if (!file.open())
        problem = ExportProblem::CannotCreate;
    else if (!entry->write(file, target, managers, selectedOnly, leftOut) || !file.commit())
        problem = ExportProblem::CannotWrite;
    if (reason)
        *reason = file.failureReason();
    if (unwritten)
        *unwritten = problem == ExportProblem::None ? leftOut : String();
    return problem;
}
