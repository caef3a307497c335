// Scratch files and documents folder of a fuzz target.
#include "FuzzScratch.h"

#include "scenecore/DocumentsFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

struct Scratch {
    std::filesystem::path folder;
    std::string documents;

    Scratch()
    {
        folder = std::filesystem::temp_directory_path() / ("vanto-fuzz-" + std::to_string(getpid()));
        // Process ids get reused, so a folder left by a run that aborted, and so skipped the
        // destructor, is emptied before use.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "files");
        std::filesystem::create_directories(folder / "documents");
        documents = (folder / "documents").string() + "/";
    }
    ~Scratch()
    {
        // The overload that takes an error code doesn't throw on a failed removal; an exception
        // leaving a destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

Scratch& scratch()
{
    static Scratch instance;
    return instance;
}

String answerScratchDocuments()
{
    return String(scratch().documents.c_str());
}

} // namespace

std::string writeScratchFile(const uint8_t* data, size_t size, const char* suffix)
{
    const std::string path = (scratch().folder / "files" / (std::string("input") + suffix)).string();
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        abort();
    // Zero bytes count as written and leave an empty file. The file is closed even after a short
    // write, and a failed close also aborts, since buffered bytes may be lost there.
    const bool written = fwrite(data, 1, size, file) == size;
    if (fclose(file) != 0 || !written)
        abort();
    return path;
}

void useScratchDocumentsFolder()
{
    setDocumentsFolderHook(answerScratchDocuments);
}
