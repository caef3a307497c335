// Feeds arbitrary bytes to the 3DS reader: the chunk guard first, then
// lib3ds and the mesh building. One started scene core serves every input
// and is cleared after each. The seeds in fuzz/corpus/three_ds/ are files
// the program's own 3DS writer made; tests/formats/ExchangeFuzzSeedsTest.cpp
// makes them and says how to remake them.
#include "FuzzScene.h"
#include "FuzzScratch.h"
#include "formats/ReadModel.h"
#include "formats/ThreeDsFormat.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = writeScratchFile(data, size, ".3ds");
    SceneController& scene = startedFuzzScene();
    const ThreeDsImportOptions options(
        *scene.applicationManager().preferences().preferenceGroup(ThreeDsImportOptions::kGroup));
    ReadModel made;
    import3ds(path.c_str(), options, made);
    scene.objectManager().addShapes(made.shapes);
    scene.objectManager().addMaterials(made.materials);
    scene.objectManager().clearScene();
    return 0;
}
