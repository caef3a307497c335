#include "scenecore/CommandIds.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

class PixelMoves : public CommandSceneTest {};

// The fixture has no GL context, so no view can be projected through: a
// nudge must then change nothing, rather than move by whatever the matrices
// it could not read happened to hold.
TEST_F(PixelMoves, WithoutAViewToProjectThroughANudgeMovesNothing)
{
    Shape* box = cube();
    selectIn(kVertexMode, { box->vertices[0], box->vertices[1] });
    auto places = [box] {
        std::vector<std::array<float, 3>> out;
        for (const Vertex* vertex : box->vertices)
            out.push_back({ vertex->x, vertex->y, vertex->z });
        return out;
    };
    const std::vector<std::array<float, 3>> before = places();
    const int depth = edits.undoCount();
    for (Command nudge : { Command::MoveSelectionUp, Command::MoveSelectionDown, Command::MoveSelectionLeft,
             Command::MoveSelectionRight }) {
        run(nudge);
        EXPECT_EQ(places(), before) << "command " << int(nudge);
    }
    EXPECT_EQ(edits.undoCount(), depth);
}

} // namespace
