// The rule table of vertices and edges: smooth, crease, corner (fixed) and dart.
#include "shapes/CreaseRules.h"

#include <gtest/gtest.h>

using namespace crease_rules;

// Border state and crease count are first turned into a sharpness flag, which then goes with
// valence and sharp edges into the vertex rule.
TEST(CreaseRules, VertexRulesByValenceSharpEdgesAndSharpness)
{
    struct Case {
        const char* name;
        bool onBorder;
        int creaseEdges;
        int valence;
        // Counts border edges as well as crease edges: the border corner has one crease edge and
        // two border edges, hence 3.
        int sharpEdges;
        VertexRule expected;
    };
    const Case cases[] = {
        {"smooth interior", false, 0, 4, 0, VertexRule::Smooth},
        {"dart: one crease edge", false, 1, 4, 1, VertexRule::Smooth},
        {"crease: two crease edges", false, 2, 4, 2, VertexRule::Crease},
        {"border with two border edges", true, 0, 3, 2, VertexRule::Crease},
        {"corner: three crease edges", false, 3, 3, 3, VertexRule::Fixed},
        {"border corner with a crease", true, 1, 4, 3, VertexRule::Fixed},
        {"end of a dangling edge", true, 0, 1, 1, VertexRule::Fixed},
        {"isolated", false, 0, 0, 0, VertexRule::Fixed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vertexRule(c.valence, c.sharpEdges, isSharpVertex(c.onBorder, c.creaseEdges)), c.expected);
    }
}

// The first flag is the edge's own sharpness, the others those of its ends; clearing one of the
// three already loses the rule.
TEST(CreaseRules, EdgeTakesMidpointRuleOnlyWithBothEndsSharp)
{
    EXPECT_TRUE(isSharpEdgeRule(true, true, true));
    EXPECT_FALSE(isSharpEdgeRule(true, true, false)); // a dart end
    EXPECT_FALSE(isSharpEdgeRule(true, false, true));
    EXPECT_FALSE(isSharpEdgeRule(false, true, true)); // smooth edge between two creases
}

TEST(CreaseRules, SmoothWeightsGuardValenceZero)
{
    // At valence 4 the neighbours share what the vertex leaves: 2 * 4 * 1/16 = 1/2.
    EXPECT_FLOAT_EQ(smoothSelfWeight(4), 0.5f);
    EXPECT_FLOAT_EQ(smoothNeighbourWeight(4), 1.0f / 16);
    // Valence 0 must give these fixed, finite values and not divide by zero.
    EXPECT_FLOAT_EQ(smoothSelfWeight(0), 0.0f);
    EXPECT_FLOAT_EQ(smoothNeighbourWeight(0), 1000.0f);
    // A smooth vertex of valence n with n faces sums to 1.
    for (int n = 3; n < 9; ++n)
        EXPECT_NEAR(smoothSelfWeight(n) + 2 * n * smoothNeighbourWeight(n), 1.0, 1e-6) << n;
}
