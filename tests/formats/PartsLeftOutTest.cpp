#include "formats/PartsLeftOut.h"

#include <gtest/gtest.h>

#include <string>

// Each kind is named in the words for its count, in the order first met;
// kinds past the list's room are counted together, named by their total.
TEST(PartsLeftOut, NamesEachKindForItsCountAndGathersTheKindsPastItsRoom)
{
    PartsLeftOut none;
    none.count("loose edge", "loose edges", 0);
    EXPECT_STREQ(none.text().c_str(), "");

    PartsLeftOut some;
    some.count("loose edge", "loose edges");
    some.count("unused vertex", "unused vertices", 5);
    some.count("point object", "point objects");
    some.count("point object", "point objects");
    EXPECT_STREQ(some.text().c_str(), "Left out: 1 loose edge, 5 unused vertices, 2 point objects.");

    PartsLeftOut many;
    for (int kind = 0; kind < 18; ++kind) {
        const std::string name = "K" + std::to_string(kind);
        many.count(name + " entity", name + " entities", kind + 1);
    }
    std::string expected = "Left out:";
    for (int kind = 0; kind < 15; ++kind)
        expected += (kind ? ", " : " ") + std::to_string(kind + 1) + " K" + std::to_string(kind)
            + (kind ? " entities" : " entity");
    EXPECT_EQ(many.text().c_str(), expected + ", 51 parts of other kinds.");
}
