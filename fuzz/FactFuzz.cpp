// Feeds arbitrary bytes to the FACT reader. One started scene core serves
// every input and is cleared after each. The seeds in fuzz/corpus/fact/ are
// files the program's own FACT writer made;
// tests/formats/ExchangeFuzzSeedsTest.cpp makes them and says how to remake
// them.
#include "FuzzScene.h"
#include "FuzzScratch.h"
#include "formats/FactFormat.h"
#include "formats/ReadModel.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = writeScratchFile(data, size, ".fac");
    SceneController& scene = startedFuzzScene();
    const FactImportOptions options(
        *scene.applicationManager().preferences().preferenceGroup(FactImportOptions::kGroup));
    ReadModel made;
    importFact(path.c_str(), options, made);
    scene.objectManager().addShapes(made.shapes);
    scene.objectManager().clearScene();
    return 0;
}
