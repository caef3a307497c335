// Refine Control Mesh through the dispatcher: the shown level becomes the
// base where the surface shows it, for the active shapes or, with none,
// every visible one; one undo step back to the exact former base.
#include "core/Edge.h"
#include "core/Face.h"
#include "core/Vertex.h"
#include "scenecore/CommandIds.h"
#include "shapes/LevelSurface.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "support/MeshInvariants.h"
#include "support/ShapeDescription.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <utility>

using shape_description::describe;

namespace {

using Position = std::tuple<float, float, float>;

// Ignores the order of faces and corners but keeps repeats, since several corners can share one UV
// pair. Values are compared exactly, without a tolerance.
std::multiset<std::pair<float, float>> uvsOf(const InnerShape& mesh)
{
    std::multiset<std::pair<float, float>> uvs;
    for (const Face* face : mesh.faces)
        for (const FaceCorner& corner : face->corners)
            uvs.insert({ corner.u, corner.v });
    return uvs;
}

int creasedEdges(const InnerShape& mesh)
{
    int count = 0;
    for (const Edge* edge : mesh.edges)
        count += edge->hasFlag(kCrease) ? 1 : 0;
    return count;
}

// Collects distinct places, so two meshes match whatever the order of their vertices. As with the
// UVs, the floats must agree exactly.
std::set<Position> positionsOf(const InnerShape& mesh)
{
    std::set<Position> positions;
    for (const Vertex* vertex : mesh.vertices)
        positions.insert({ vertex->x, vertex->y, vertex->z });
    return positions;
}

class RefineControlMesh : public CommandSceneTest { };

} // namespace

TEST_F(RefineControlMesh, TheShownLevelBecomesTheBaseAndUndoGivesTheOldBaseBack)
{
    Shape* box = cube();
    // One edge is creased before subdividing. Level 1 splits it in two, which is where the 2
    // creased edges of the refined base come from.
    selectIn(kEdgeMode, { box->edges[0] });
    run(Command::CreaseEdges);
    selectInOrder({ box });
    run(Command::Subdivide);
    ASSERT_EQ(box->currentLevel(), 1);
    const std::string before = describe(*box);
    std::set<Position> shown;
    std::multiset<std::pair<float, float>> shownUvs;
    {
        // Positions and UVs are copied out, and the surface is destroyed before the command
        // changes the shape it was built from.
        const LevelSurface surface(*box);
        shown = positionsOf(surface.mesh());
        shownUvs = uvsOf(surface.mesh());
    }
    const int stepsBefore = edits.undoCount();
    run(Command::RefineControlMesh);
    EXPECT_EQ(edits.undoCount(), stepsBefore + 1);
    EXPECT_EQ(box->currentLevel(), 0);
    // Levels count from the new base, so the level that was 1 is now 0 and nothing lies above it.
    EXPECT_EQ(box->topLevel(), 0);
    // Subdividing splits each of the 6 quads into 4, giving 24; the subdivision at the end does
    // the same to those and gives 96.
    EXPECT_EQ(box->faces.count, 24);
    EXPECT_EQ(positionsOf(*box), shown) << "the surface stays where it was shown";
    EXPECT_EQ(uvsOf(*box), shownUvs);
    EXPECT_EQ(creasedEdges(*box), 2) << "both halves of the creased edge stay sharp";
    EXPECT_TRUE(mesh_invariants::holds(*box));
    const std::string refined = describe(*box);

    run(Command::Undo);
    EXPECT_EQ(describe(*box), before) << "the old base comes back as it was shown";
    {
        // The subdivision level returns with the old base, so the surface built from it shows the
        // same positions as before the command.
        const LevelSurface surface(*box);
        EXPECT_EQ(positionsOf(surface.mesh()), shown);
    }
    run(Command::Redo);
    EXPECT_EQ(describe(*box), refined);
    run(Command::Subdivide);
    EXPECT_EQ(box->levelView(1).faceCount(), 96) << "the new base subdivides as any mesh";
}

TEST_F(RefineControlMesh, WithNothingActiveEveryVisibleShapeIsRefined)
{
    Shape* first = cube();
    Shape* second = cube();
    Shape* flat = cube();
    // With an empty selection Subdivide reaches all three cubes. Then flat alone is selected and
    // taken back to its base, which leaves it visible but with nothing to refine.
    selectInOrder({});
    run(Command::Subdivide);
    selectInOrder({ flat });
    run(Command::Unsubdivide);
    // The selection is emptied again, since otherwise the command would work on flat alone.
    selectInOrder({});
    run(Command::RefineControlMesh);
    EXPECT_EQ(first->faces.count, 24);
    EXPECT_EQ(second->faces.count, 24);
    EXPECT_EQ(flat->faces.count, 6) << "a shape on its base level is left alone";
    // One undo restores both cubes, so the refinements of a single run share a step.
    run(Command::Undo);
    EXPECT_EQ(first->faces.count, 6);
    EXPECT_EQ(second->faces.count, 6);
}

TEST_F(RefineControlMesh, ShapesOnTheirBaseLevelMakeNoStep)
{
    Shape* box = cube();
    const std::string before = describe(*box);
    const int stepsBefore = edits.undoCount();
    // The new cube has never been subdivided and shows its base, so the command finds nothing to
    // do and neither the history nor the shape changes.
    run(Command::RefineControlMesh);
    EXPECT_EQ(edits.undoCount(), stepsBefore);
    EXPECT_EQ(describe(*box), before);
}
