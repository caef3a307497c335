// Filling the scene file writers' records from the managers, and adding
// what the readers hand back to the scene.
#include "scenecore/SceneFiles.h"

#include "core/Face.h"
#include "core/Vertex.h"
#include "display/Camera.h"
#include "display/CameraSet.h"
#include "display/SceneDisplayManager.h"
#include "formats/ReadScene.h"
#include "formats/SceneFileReferenceImages.h"
#include "scene/Material.h"
#include "scenecore/FormatRecords.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneObjectManager.h"

namespace {

// The image of every camera whose plane is one four-corner face, in camera
// list order; a path inside the scene's folder is stored relative to it.
Array<StoredReferenceImage> gatherReferenceImages(const ManagerTable& managers, const String& folder)
{
    Array<StoredReferenceImage> images;
    for (const Camera* camera : displayManagerOf(managers).cameraSet().cameras()) {
        if (!camera->hasFourCornerImagePlane())
            continue;
        StoredReferenceImage& image = images.append(StoredReferenceImage());
        image.viewId = camera->viewId;
        image.path = camera->referenceMaterial()->textureFile().withoutPrefix(folder.c_str());
        const Face& face = *camera->imagePlane()->faces[0];
        for (int i = 0; i < 4; ++i) {
            const FaceCorner& corner = face.corners[i];
            image.corners[i] = Point3D(corner.vertex->x, corner.vertex->y, corner.vertex->z);
            image.uvs[2 * i] = corner.u;
            image.uvs[2 * i + 1] = corner.v;
        }
    }
    return images;
}

// Resolves each path against the scene's folder and gives its view the
// image. False when some picture is missing or cannot be loaded.
bool applyReferenceImages(const ManagerTable& managers, const Array<StoredReferenceImage>& images, const String& folder)
{
    bool allLoaded = true;
    for (const StoredReferenceImage& image : images) {
        const String found = findExistingFile(image.path, folder);
        allLoaded = !found.isEmpty()
            && displayManagerOf(managers).referenceImages().setReferenceImageForView(
                image.viewId, found, image.corners, image.uvs)
            && allLoaded;
    }
    return allLoaded;
}

// Answers whether every view took its picture.
bool addToScene(const ManagerTable& managers, ReadScene& made)
{
    SceneObjectManager& objects = objectManagerOf(managers);
    if (made.joinsOneByOne) {
        for (Shape* object : made.objects)
            if (object)
                objects.addShape(object);
    } else {
        objects.addShapes(made.objects);
    }
    // Groups join first: a proxy that found no source leaves them as it
    // leaves the scene.
    for (Group* group : made.groups)
        objects.addGroup(group);
    if (!made.unboundProxies.isEmpty())
        objects.removeShapes(made.unboundProxies, true);
    objects.addMaterials(made.materials);
    return applyReferenceImages(managers, made.referenceImages, made.folder);
}

template <class Problem, bool (*read)(const char*, ReadScene&, Problem*, uint64_t)>
bool readIntoScene(const char* path, const ManagerTable& managers, Problem* problem, uint64_t levelFaceBudget)
{
    ReadScene made;
    Problem found = Problem::None;
    const bool done = read(path, made, &found, levelFaceBudget);
    if (made.newerVersion)
        applicationManagerOf(managers).showMessage(
            String("This file was created in a newer version of Vanto and may not "
                   "load properly."),
            3);
    if (done && !addToScene(managers, made) && found == Problem::None)
        found = Problem::ReferenceImageNotLoaded;
    if (problem)
        *problem = found;
    return done;
}

} // namespace

bool writeBinaryScene(AtomicFile& file, const String& scenePath, const ManagerTable& managers, bool selectedOnly)
{
    return writeBinaryScene(file, scenePath, sceneForExport(objectManagerOf(managers), selectedOnly),
        gatherReferenceImages(managers, scenePath.directory()));
}

bool writeTextScene(AtomicFile& file, const String& scenePath, const ManagerTable& managers, bool selectedOnly)
{
    bool textCut = false;
    const bool written = writeTextScene(file, scenePath, sceneForExport(objectManagerOf(managers), selectedOnly),
        gatherReferenceImages(managers, scenePath.directory()), textCut);
    if (textCut)
        applicationManagerOf(managers).showMessage(String("Names holding a double quote or longer than 2047 characters "
                                                          "were saved with ' for \" and cut."),
            0);
    return written;
}

bool readBinaryScene(
    const char* path, const ManagerTable& managers, BinarySceneProblem* problem, uint64_t levelFaceBudget)
{
    return readIntoScene<BinarySceneProblem, readBinaryScene>(path, managers, problem, levelFaceBudget);
}

bool readTextScene(const char* path, const ManagerTable& managers, TextSceneProblem* problem, uint64_t levelFaceBudget)
{
    return readIntoScene<TextSceneProblem, readTextScene>(path, managers, problem, levelFaceBudget);
}
