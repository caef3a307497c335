#include "core/Edge.h"
#include "core/Face.h"
#include "core/InlineList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

void expectSame(const InlineList<int>& list, const std::vector<int>& oracle, int step)
{
    ASSERT_EQ(list.count, int(oracle.size())) << "step " << step;
    EXPECT_EQ(list.spilled(), list.count > 2) << "step " << step;
    EXPECT_EQ(std::vector<int>(list.begin(), list.end()), oracle) << "step " << step;
}

} // namespace

// Every edit crosses the line between two inside and a spilled buffer in
// both directions many times; the values and their order must follow a
// plain vector through all of it.
TEST(InlineList, FollowsAVectorAcrossSpillingAndMovingBack)
{
    InlineList<int> list;
    InlineList<int> other;
    std::vector<int> oracle;
    uint32_t state = 12345;
    auto draw = [&state](int bound) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % uint32_t(bound));
    };
    for (int step = 0; step < 5000; ++step) {
        const int size = int(oracle.size());
        switch (draw(8)) {
        case 0:
        case 1: {
            // Half the time the value is one the list holds, so that a
            // spilling append must copy it before its slot moves.
            const int value = size > 0 && draw(2) ? list[draw(size)] : draw(100);
            EXPECT_EQ(list.append(value), value);
            oracle.push_back(value);
            break;
        }
        case 2: {
            const int index = draw(size + 1);
            const int value = size > 0 && draw(2) ? list[draw(size)] : draw(100);
            list.insert(index, value);
            oracle.insert(oracle.begin() + index, value);
            break;
        }
        case 3:
            if (size > 0) {
                const int index = draw(size);
                list.removeAt(index);
                oracle.erase(oracle.begin() + index);
            }
            break;
        case 4:
            if (size > 0) {
                const int value = list[draw(size)];
                EXPECT_TRUE(list.removeFirst(value));
                oracle.erase(std::find(oracle.begin(), oracle.end(), value));
            } else {
                EXPECT_FALSE(list.removeFirst(7));
            }
            break;
        case 5: {
            const int n = draw(7);
            list.resize(n);
            oracle.resize(size_t(n), 0);
            break;
        }
        case 6:
            other.assign(list);
            expectSame(other, oracle, step);
            if (draw(2))
                list = other;
            else
                list.assign(list);
            break;
        default:
            if (draw(8) == 0) {
                list.clear();
                oracle.clear();
            }
            break;
        }
        expectSame(list, oracle, step);
    }
}

// Undo restores an edge through copyFrom: the faces must come back in the
// same order whether either edge keeps them inside or spilled.
TEST(InlineList, EdgeCopyKeepsFaceOrderInsideAndSpilled)
{
    Face faces[5];
    for (const int sourceCount : { 0, 1, 2, 3, 5 })
        for (const int targetCount : { 0, 2, 4 }) {
            Edge source;
            for (int i = 0; i < sourceCount; ++i)
                source.faces.append(&faces[(i * 3) % 5]);
            Edge target;
            for (int i = 0; i < targetCount; ++i)
                target.faces.append(&faces[i]);
            target.copyFrom(source);
            EXPECT_TRUE(target.equals(source)) << sourceCount << " faces over " << targetCount;
        }
}
