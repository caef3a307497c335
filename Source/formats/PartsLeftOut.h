// What a model reader knowingly passed over, counted kind by kind for the
// user.
#pragma once

#include "core/String.h"

#include <string>
#include <vector>

// Kinds in the order first met, with counts; past a few kinds the rest are
// counted together. A kind is named as a user reads it, once for one part
// and once for more ("loose edge", "loose edges").
class PartsLeftOut {
public:
    // Nothing for a count of 0 or less.
    void count(const std::string& one, const std::string& many, long long times = 1);
    // "Left out: 2 CIRCLE entities, 1 loose edge." for ReadModel::leftOut;
    // empty for nothing.
    String text() const;

private:
    struct Kind {
        std::string one;
        std::string many;
        long long times;
    };
    static constexpr size_t kMostKinds = 16;
    static constexpr const char* kOtherOne = "part of another kind";
    static constexpr const char* kOtherMany = "parts of other kinds";
    std::vector<Kind> kinds;
};
