// Feeds arbitrary bytes to the DXF reader. One started scene core serves
// every input and is cleared after each. The seeds in fuzz/corpus/dxf/ are
// files the program's own DXF writer made; tests/formats/DxfFuzzSeedsTest.cpp
// makes them and says how to remake them.
#include "FuzzScene.h"
#include "FuzzScratch.h"
#include "formats/DxfFormat.h"
#include "formats/ReadModel.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = writeScratchFile(data, size, ".dxf");
    SceneController& scene = startedFuzzScene();
    const DxfImportOptions options(*scene.applicationManager().preferences().preferenceGroup(DxfImportOptions::kGroup));
    ReadModel made;
    importDxf(path.c_str(), options, made);
    scene.objectManager().addShapes(made.shapes);
    scene.objectManager().clearScene();
    return 0;
}
