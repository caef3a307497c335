// Feeds arbitrary bytes to the settings reader, over every built-in group of
// a fresh store.
#include "FuzzScratch.h"
#include "scenecore/PreferenceCatalogue.h"
#include "scenecore/SceneApplicationManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = writeScratchFile(data, size, ".vnp");
    useScratchDocumentsFolder();
    SceneApplicationManager settings(nullptr);
    definePreferences(settings);
    settings.settingsFile().read(String(path.c_str()), Array<PrefGroup*>());
    return 0;
}
