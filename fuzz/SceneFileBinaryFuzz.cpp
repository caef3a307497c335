// Feeds arbitrary bytes to the binary scene reader. One started scene core
// serves every input and is cleared after each. The seeds in
// fuzz/corpus/scene_binary/ are scenes saved by the program's own writer;
// tests/formats/SceneFileFuzzSeedsTest.cpp makes them and says how to
// remake them.
#include "FuzzScene.h"
#include "FuzzScratch.h"
#include "formats/SceneFileBinary.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneFiles.h"
#include "scenecore/SceneObjectManager.h"

namespace {

// A small file may rightly ask for deep levels; a budget far below the
// machine's keeps each input fast while still reaching the refusal.
constexpr uint64_t kFuzzLevelFaceBudget = 1u << 18;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = writeScratchFile(data, size, ".vnb");
    SceneController& scene = startedFuzzScene();
    readBinaryScene(path.c_str(), scene.managerTable(), nullptr, kFuzzLevelFaceBudget);
    // Clearing the scene deletes its materials too.
    scene.objectManager().clearScene();
    return 0;
}
