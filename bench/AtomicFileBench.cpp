// What checking every link on the way costs a save: the walk to a deep
// file's folder against the system's own lookup, and whole small saves
// through a folder link against a plain write and rename. And what listing
// the folder for temporaries of killed saves costs: a small save into a
// folder of many files against one into a folder of one.
#include "BenchFiles.h"

#include "core/AtomicFile.h"
#include "core/PathWalk.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kDepth = 12;

// A file kDepth folders down, reached through a link to the deepest folder.
struct DeepFile {
    std::string direct;
    std::string throughLink;

    DeepFile()
    {
        std::string folder = benchFile("deep");
        mkdir(folder.c_str(), 0700);
        for (int level = 0; level < kDepth; ++level) {
            folder += "/d" + std::to_string(level);
            mkdir(folder.c_str(), 0700);
        }
        direct = folder + "/scene.vnb";
        const std::string link = benchFile("to-deep");
        symlink(folder.c_str(), link.c_str());
        throughLink = link + "/scene.vnb";
        FILE* file = fopen(direct.c_str(), "wb");
        if (file)
            fclose(file);
    }
};

const DeepFile& deepFile()
{
    static const DeepFile files;
    return files;
}

void BM_WalkToDeepFolder(benchmark::State& state)
{
    const String path(deepFile().direct.c_str());
    for (auto _ : state) {
        FolderAndName reached;
        String link;
        const PathWalkEnd end
            = walkToFolderOf(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC), String(), path, reached, link);
        if (end != PathWalkEnd::Reached)
            state.SkipWithError("the walk failed");
        ::close(reached.folder);
    }
}
BENCHMARK(BM_WalkToDeepFolder);

void BM_SystemLookupOfDeepFolder(benchmark::State& state)
{
    const std::string folder = deepFile().direct.substr(0, deepFile().direct.rfind('/'));
    for (auto _ : state) {
        const int descriptor = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0)
            state.SkipWithError("the lookup failed");
        ::close(descriptor);
    }
}
BENCHMARK(BM_SystemLookupOfDeepFolder);

const char kContent[1024] = {};

void BM_SaveThroughFolderLink(benchmark::State& state)
{
    const String path(deepFile().throughLink.c_str());
    for (auto _ : state) {
        AtomicFile file(path);
        if (!file.open() || !file.write(kContent, sizeof kContent) || !file.commit())
            state.SkipWithError("the save failed");
    }
}
BENCHMARK(BM_SaveThroughFolderLink)->Unit(benchmark::kMicrosecond);

// A folder holding the scene and others beside it (a render's frames).
std::string folderOfFiles(int files)
{
    const std::string folder = benchFile("files" + std::to_string(files));
    if (mkdir(folder.c_str(), 0700) == 0) {
        for (int n = 1; n < files; ++n) {
            FILE* file = fopen((folder + "/frame" + std::to_string(n) + ".tif").c_str(), "wb");
            if (file)
                fclose(file);
        }
    }
    return folder + "/scene.vnb";
}

void BM_SaveIntoFolderOfFiles(benchmark::State& state)
{
    const String path(folderOfFiles(static_cast<int>(state.range(0))).c_str());
    for (auto _ : state) {
        AtomicFile file(path);
        if (!file.open() || !file.write(kContent, sizeof kContent) || !file.commit())
            state.SkipWithError("the save failed");
    }
}
BENCHMARK(BM_SaveIntoFolderOfFiles)->Arg(1)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The floor: the same bytes written, synced and renamed with no checks.
void BM_PlainWriteAndRename(benchmark::State& state)
{
    const std::string target = deepFile().direct;
    const std::string temporary = target + ".plain";
    for (auto _ : state) {
        FILE* file = fopen(temporary.c_str(), "wb");
        if (!file || fwrite(kContent, 1, sizeof kContent, file) != sizeof kContent || fflush(file) != 0
            || fsync(fileno(file)) != 0 || fclose(file) != 0 || rename(temporary.c_str(), target.c_str()) != 0)
            state.SkipWithError("the plain write failed");
    }
}
BENCHMARK(BM_PlainWriteAndRename)->Unit(benchmark::kMicrosecond);

} // namespace
