// DXF block definitions kept as their group-code / value pairs, to be read
// again wherever an INSERT places them, and the placement an INSERT makes.
#pragma once

#include "formats/TextLineScanner.h"

#include <string>
#include <unordered_map>
#include <vector>

// A map of DXF world points: a 3 x 3 linear part and a translation.
struct DxfPlacement {
    double m[3][4] = { { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 } };

    void apply(const double in[3], double out[3]) const;
    // This placement after the other: first other, then this.
    DxfPlacement after(const DxfPlacement& other) const;
};

// What an INSERT entity says, with the DXF defaults for the codes it lacks.
struct DxfInsert {
    std::string block; // 2
    double at[3] = { 0, 0, 0 }; // 10, 20, 30, in the entity's own frame
    double scale[3] = { 1, 1, 1 }; // 41, 42, 43
    double degrees = 0; // 50
    long long columns = 1; // 70
    long long rows = 1; // 71
    double columnSpacing = 0; // 44
    double rowSpacing = 0; // 45
    double extrusion[3] = { 0, 0, 1 }; // 210, 220, 230

    // Takes one pair of the entity; false for a code it does not know.
    bool readPair(long long code, const TextSpan& value);
    // The copy in that column and row of the block whose base point is
    // given, in world points.
    DxfPlacement placement(const double base[3], long long column, long long row) const;
};

// The block definitions of one file, by name in any case; the first of a
// name holds.
class DxfBlocks {
public:
    struct Block {
        double base[3] = { 0, 0, 0 };
        size_t firstPair = 0;
        size_t pairCount = 0;
    };

    // A definition starts; the pairs recorded from now on are its own.
    void begin(const std::string& name, const double base[3]);
    void record(long long code, const TextSpan& value);
    // Recording stops until the next begin.
    void end() { recording = nullptr; }
    bool isRecording() const { return recording != nullptr; }

    const Block* find(const std::string& name) const;
    long long code(size_t pair) const { return codes[pair]; }
    TextSpan value(size_t pair) const;

private:
    std::unordered_map<std::string, Block> blocks;
    Block* recording = nullptr;
    Block discarded; // what a later definition of a known name records into
    // Every definition's pairs end to end: each code, and where its value
    // ends in the text.
    std::vector<long long> codes;
    std::vector<size_t> valueEnds;
    std::string text;
};
