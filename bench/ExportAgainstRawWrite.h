// An export through the dispatch the File menu uses, against a raw write
// of the very bytes it wrote, each once in a fresh process with the
// program's own allocator settings. The raw write makes a file beside the
// target, writes the bytes in 1 MB pieces, syncs, closes and renames it,
// as the atomic save does, so that the ratio is what making the bytes costs.
// Run with TMPDIR on a memory file system (TMPDIR=/dev/shm) to take the
// disk, which a shared machine makes noisy, out of both sides.
#pragma once

#include "BenchFiles.h"
#include "ColdProcess.h"
#include "scenecore/FileDispatch.h"
#include "scenecore/SceneController.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>

using BenchSceneBuilder = std::function<void(SceneController&)>;

inline bool rawWriteFile(const std::string& path, const std::string& bytes)
{
    const std::string temporary = path + ".raw";
    const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (descriptor < 0)
        return false;
    constexpr size_t kPiece = size_t(1) << 20;
    bool written = true;
    for (size_t at = 0; written && at < bytes.size(); at += kPiece) {
        const size_t piece = std::min(kPiece, bytes.size() - at);
        written = write(descriptor, bytes.data() + at, piece) == ssize_t(piece);
    }
    written = fsync(descriptor) == 0 && written;
    written = close(descriptor) == 0 && written;
    return written && std::rename(temporary.c_str(), path.c_str()) == 0;
}

// Registers BM_Cold<name>ExportVsRawWrite. build makes the scene (and sets
// the format's options) in each process before the timing.
inline void registerExportAgainstRawWrite(
    const std::string& name, const std::string& fileName, const BenchSceneBuilder& build, int runs)
{
    cold_process::addColdCase(name + "Export", [build, fileName] {
        auto* controller = new SceneController(nullptr);
        build(*controller);
        const std::string path = benchFile(fileName);
        return cold_process::ColdWork([controller, path] {
            return exportFile(path.c_str(), controller->managerTable(), false) == ExportProblem::None ? 1 : 0;
        });
    });
    cold_process::addColdCase(name + "RawWrite", [build, fileName] {
        // The scene is exported once outside the timing for the bytes, then
        // let go: its pooled memory stays mapped, which the write never touches.
        auto* controller = new SceneController(nullptr);
        build(*controller);
        const std::string path = benchFile(fileName);
        if (exportFile(path.c_str(), controller->managerTable(), false) != ExportProblem::None)
            return cold_process::ColdWork([] { return 0; });
        std::ifstream file(path, std::ios::binary);
        auto* bytes = new std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        std::remove(path.c_str());
        return cold_process::ColdWork([bytes, path] { return rawWriteFile(path, *bytes) ? 1 : 0; });
    });
    cold_process::registerColdComparison(name + "ExportVsRawWrite", name + "Export", name + "RawWrite", runs);
}
