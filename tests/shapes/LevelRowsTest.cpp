// Rows of a level: face points referenced wherever their rows read the
// level below alone, the same sums after the level's vertices move, and
// dead space given back without changing a row.
#include "shapes/LevelRows.h"

#include "core/Vertex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Three vertices below; on the level, slot 0 is a face point over all
// three, and slot 2 an edge point that reads it.
struct RowsFixture {
    Vertex a { 3, 0, 0 };
    Vertex b { 0, 6, 0 };
    Vertex c { 0, 0, 9 };
    const Vertex* below[3] = { &a, &b, &c };
    LevelRows rows;

    RowsFixture()
    {
        rows.reset(3, 4);
        writeFacePoint(0);
        writeEdgePoint(2, 0);
        rows.beginRow(1, true);
        rows.appendTerm(2, 1.0f);
        rows.finishRow(nullptr, 0);
    }

    void writeFacePoint(int slot)
    {
        rows.beginRow(slot, false);
        for (int source = 0; source < 3; ++source)
            rows.appendTerm(source, 1.0f / 3.0f);
        rows.finishRow(nullptr, 0);
    }

    void writeEdgePoint(int slot, int facePoint)
    {
        rows.beginRow(slot, false);
        rows.appendTerm(0, 0.25f);
        rows.appendTerm(1, 0.25f);
        const RowTerm point { facePoint, 0.5f };
        rows.finishRow(&point, 1);
    }

    std::vector<float> sumOf(int slot) const
    {
        float out[3];
        rows.sum(slot, below, out);
        return { out[0], out[1], out[2] };
    }
};

int expandedTerms(const LevelRows& rows, int slot)
{
    Array<StencilTerm> terms;
    rows.stencilOf(slot, terms);
    int count = 0;
    for (const StencilTerm& term : terms)
        count += (term.flags & kStencilExpandSource) ? 1 : 0;
    return count;
}

} // namespace

TEST(LevelRows, FacePointsAreReferencedWhereverTheirSlotsLie)
{
    RowsFixture fixture;
    LevelRows& rows = fixture.rows;
    EXPECT_EQ(expandedTerms(rows, 2), 1);
    EXPECT_EQ(fixture.sumOf(2), (std::vector<float> { 0.25f * 3 + 0.5f * 1, 0.25f * 6 + 0.5f * 2, 0.5f * 3 }));

    // A row before the face point it reads references it too, and sums it
    // whole: the same floats as the row after it.
    rows.resizeRows(5);
    fixture.writeFacePoint(4);
    fixture.writeEdgePoint(3, 4);
    Array<StencilTerm> terms;
    rows.stencilOf(3, terms);
    EXPECT_EQ(expandedTerms(rows, 3), 1);
    ASSERT_EQ(terms.count, 3);
    EXPECT_EQ(terms[2].source, 4);
    EXPECT_EQ(fixture.sumOf(3), fixture.sumOf(2));

    // A face point whose own row reads a face point is expanded.
    fixture.writeEdgePoint(4, 0);
    fixture.writeEdgePoint(3, 4);
    EXPECT_EQ(expandedTerms(rows, 3), 0);

    EXPECT_EQ(rows.parentOf(1), 2);
    EXPECT_EQ(rows.parentOf(0), -1);
    terms.resize(0);
    rows.stencilOf(1, terms);
    EXPECT_EQ(terms[0].flags, unsigned(kStencilParent));
}

// The level's vertices 0 and 1 swap places, and so do vertices b and c
// below: every row reads the same vertices as before.
TEST(LevelRows, RemappedRowsSumTheSameVertices)
{
    RowsFixture fixture;
    LevelRows& rows = fixture.rows;
    const std::vector<float> edgePoint = fixture.sumOf(2);
    rows.resizeRows(4);
    rows.moveRow(0, 3);
    rows.moveRow(1, 0);
    rows.moveRow(3, 1);
    rows.resizeRows(3);
    Array<int> belowMap;
    for (int slot : { 0, 2, 1 })
        belowMap.append(slot);
    Array<int> ownMap;
    for (int slot : { 1, 0, 2 })
        ownMap.append(slot);
    rows.remap(belowMap, ownMap, 3);
    const Vertex* moved[3] = { &fixture.a, &fixture.c, &fixture.b };
    float sum[3];
    rows.sum(2, moved, sum);
    EXPECT_EQ(std::vector<float>(sum, sum + 3), edgePoint);
    EXPECT_EQ(expandedTerms(rows, 2), 1);
    EXPECT_EQ(rows.parentOf(0), 1);

    // The face point moves past the row that reads it, which still
    // references it.
    ownMap.resize(0);
    for (int slot : { 0, 2, 1 })
        ownMap.append(slot);
    rows.resizeRows(4);
    rows.moveRow(1, 3);
    rows.moveRow(2, 1);
    rows.moveRow(3, 2);
    rows.resizeRows(3);
    rows.remap(Array<int>(), ownMap, 3);
    EXPECT_EQ(expandedTerms(rows, 1), 1);
    rows.sum(1, moved, sum);
    EXPECT_EQ(std::vector<float>(sum, sum + 3), edgePoint);
}

TEST(LevelRows, CompactionKeepsEveryRow)
{
    RowsFixture fixture;
    LevelRows& rows = fixture.rows;
    std::vector<std::vector<float>> before;
    for (int slot = 0; slot < 3; ++slot)
        before.push_back(fixture.sumOf(slot));
    for (int pass = 0; pass < 10; ++pass)
        fixture.writeEdgePoint(2, 0);
    rows.compactIfSparse();
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(fixture.sumOf(slot), before[slot]) << slot;
    EXPECT_EQ(rows.end(2) - rows.begin(0), 3 + 3 + 1);
}

// A patch appends slots one at a time to levels of millions: the room must
// follow the rows held, not grow again with every slot appended.
TEST(LevelRows, SlotsAppendedOneAtATimeKeepTheRoomNearTheCount)
{
    RowsFixture fixture;
    LevelRows& rows = fixture.rows;
    const std::vector<float> edgePoint = fixture.sumOf(2);
    rows.resizeRows(64);
    // Room kept from rows freed earlier may already hold every slot.
    const size_t held = rows.rowRoom();
    for (int count = 65; count <= 200; ++count) {
        rows.resizeRows(count);
        ASSERT_LE(rows.rowRoom(), std::max(held, size_t(2 * count))) << count;
    }
    EXPECT_EQ(fixture.sumOf(2), edgePoint);
}
