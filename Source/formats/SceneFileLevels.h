// The subdivision levels a scene file asks for, shared by the binary and
// the text reader: every level is counted before any is built, so that no
// file can build more than this machine's memory holds.
#pragma once

#include "core/Array.h"

#include <cstdint>

class Shape;

// The displacement one level of a shape is given, kept until the file's
// levels are known to fit the budget. A level without entries is only built
// and shown.
struct LevelDisplacement {
    // A plain record, so that the millions a big level holds are read into
    // storage that is not cleared first.
    struct Entry {
        uint32_t index; // of a vertex of the level's mesh
        float vector[3];
    };
    int level = 0;
    Array<Entry> entries;
};

// The levels one shape asks for, in file order, and the level it was shown
// at (-1 where the file does not say: it then shows the last level given).
struct ShapeLevelRequest {
    Shape* shape = nullptr;
    Array<LevelDisplacement> levels;
    int shownLevel = -1;
};

// What building the asked levels met first.
enum class LevelBuildProblem {
    None,
    LevelTooDeep, // a level beyond "Max Subdivision Level" was not built
    BadIndex, // an entry named no vertex of its level
};

// How many subdivision level faces one read may build on this machine: a
// fixed share of its memory at what a level face costs.
uint64_t machineLevelFaceBudget();

// The faces of every level the requests make their shapes build
// (saturating: a file can ask for more than any count holds).
uint64_t levelFacesAskedFor(const Array<ShapeLevelRequest>& requests);

// Builds the levels asked for, applies their displacement and leaves each
// shape showing its shown level, or its last level asked for; builds of many
// faces report their progress. Answers the first problem met.
LevelBuildProblem buildAskedLevels(const Array<ShapeLevelRequest>& requests, uint64_t faces);
