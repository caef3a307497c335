// Feeds arbitrary bytes to the OBJ reader and, as a library, to the MTL
// reader. One started scene core serves every input and is cleared after
// each. The seeds in fuzz/corpus/obj/ are files the program's own OBJ and
// MTL writers made; tests/formats/ObjFuzzSeedsTest.cpp makes them and says
// how to remake them.
#include "FuzzScene.h"
#include "FuzzScratch.h"
#include "formats/ObjFormat.h"
#include "formats/ObjOptions.h"
#include "formats/ReadModel.h"
#include "scene/Material.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = writeScratchFile(data, size, ".obj");
    SceneController& scene = startedFuzzScene();
    const ObjOptions options(*scene.applicationManager().preferences().preferenceGroup(ObjOptions::kGroup));
    ReadModel made;
    importObj(path.c_str(), options, made);
    scene.objectManager().addShapes(made.shapes);
    scene.objectManager().addMaterials(made.materials);
    // Clearing the scene deletes its materials too.
    scene.objectManager().clearScene();

    Array<Material*> materials;
    readMtl(path.c_str(), materials);
    for (Material* material : materials)
        delete material;
    return 0;
}
