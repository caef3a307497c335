// What a model reader knowingly passed over, counted kind by kind for the
// user.
#pragma once

#include "core/String.h"

#include <string>
#include <utility>
#include <vector>

// Kinds in the order first met, with counts; past a few kinds the rest are
// counted together.
class PartsLeftOut {
public:
    // Nothing for a count of 0 or less.
    void count(const std::string& kind, long long times = 1);
    // "Left out: 2 CIRCLE, 1 TEXT." for ReadModel::leftOut; empty for nothing.
    String text() const;

private:
    static constexpr size_t kMostKinds = 16;
    static constexpr const char* kOther = "of other kinds";
    std::vector<std::pair<std::string, long long>> kinds;
};
