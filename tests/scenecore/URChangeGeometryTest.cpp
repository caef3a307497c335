// The geometry undo step: a mesh edit undone brings back the very elements
// it removed, takes out (and deselects) those it added, and restores the
// texture seams by edge index.
#include "scenecore/URChangeGeometry.h"
#include "core/Edge.h"
#include "core/Face.h"
#include "core/ObjectPool.h"
#include "scenecore/GeometryRegion.h"
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"
#include "support/MeshInvariants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

namespace {

template <class T> std::set<T*> asSet(const Array<T*>& list)
{
    return std::set<T*>(list.begin(), list.end());
}

class GeometryRecord : public ::testing::Test {
protected:
    GeometryRecord() { mesh_fixtures::buildCube(cube); }

    Array<Face*> oneFace(int index)
    {
        Array<Face*> list;
        list.append(cube.faces[index]);
        return list;
    }

    // As a pairing step would: both ways, and counted by the mesh.
    void pair(Face* a, Face* b)
    {
        cube.noteMirrorPartners();
        a->mirrorPartner = b;
        b->mirrorPartner = a;
    }

    Shape cube;
};

TEST_F(GeometryRecord, DeletingAFaceIsUndoneWithTheSameFaceAndRedoneWithout)
{
    const std::set<Face*> faces = asSet(cube.faces);
    Face* deleted = cube.faces[2];
    auto record = std::make_unique<URChangeGeometry>(cube, true);
    DroppedElements dropped;
    cube.deleteFaces(oneFace(2), &dropped);
    ASSERT_EQ(cube.faces.count, 5);
    ASSERT_TRUE(record->execute());
    EXPECT_EQ(record->removed().count, 1);
    EXPECT_EQ(record->removed()[0], deleted) << "the record holds the dropped face now";

    ASSERT_TRUE(record->undo());
    EXPECT_EQ(asSet(cube.faces), faces) << "the same face objects come back";
    for (int i = 0; i < cube.faces.count; ++i)
        EXPECT_EQ(cube.faces[i]->index, i) << "renumbered";
    for (Edge* edge : cube.edges)
        EXPECT_EQ(edge->faces.count, 2) << "every edge has both faces again";

    ASSERT_TRUE(record->redo());
    EXPECT_EQ(cube.faces.count, 5);
    EXPECT_FALSE(asSet(cube.faces).count(deleted));
    // Dying in the done state, the record recycles the face it holds out.
}

TEST_F(GeometryRecord, UndoTakesOutAndDeselectsWhatTheEditMade)
{
    const std::set<Face*> before = asSet(cube.faces);
    URChangeGeometry record(cube, true);
    DroppedElements dropped;
    cube.triangulateFaces(oneFace(0), &dropped);
    ASSERT_EQ(cube.faces.count, 7);
    std::set<Face*> made;
    for (Face* face : cube.faces)
        if (!before.count(face)) {
            face->setFlag(kSelected);
            made.insert(face);
        }
    ASSERT_EQ(made.size(), 2u);
    record.execute();

    record.undo();
    EXPECT_EQ(asSet(cube.faces), before);
    for (Face* face : made)
        EXPECT_FALSE(face->isSelected()) << "what the edit made is out and no longer selected";
    record.redo();
    EXPECT_EQ(cube.faces.count, 7);
    for (Face* face : made)
        EXPECT_TRUE(asSet(cube.faces).count(face));
}

TEST_F(GeometryRecord, SeamsComeBackByEdgeIndexAndAnEditThatChangesNothingKeepsOnlyTheShape)
{
    cube.edges[3]->setFlag(kSeam);
    URChangeGeometry record(cube, true);
    cube.edges[3]->clearFlag(kSeam);
    cube.edges[5]->setFlag(kSeam);
    record.execute();
    EXPECT_EQ(record.changedCount(), 1) << "seams alone are no change of the elements";

    record.undo();
    for (int i = 0; i < cube.edges.count; ++i)
        EXPECT_EQ(cube.edges[i]->hasFlag(kSeam), i == 3) << "edge " << i;
    record.redo();
    for (int i = 0; i < cube.edges.count; ++i)
        EXPECT_EQ(cube.edges[i]->hasFlag(kSeam), i == 5) << "edge " << i;
}

// Hiding spreads over the neighbours of what an edit made, so an edit may
// change the flags of elements it otherwise keeps.
TEST_F(GeometryRecord, FlagsTheEditChangedOnElementsItKeptComeBackAndGoAgain)
{
    const struct {
        Geometry* element;
        uint16_t flag;
    } changes[] = {
        { cube.vertices[0], kOnMirrorPlane },
        { cube.edges[1], kHidden },
        { cube.edges[2], kCrease },
        { cube.faces[3], kHidden },
        { cube.faces[4], kRefineMark },
    };
    URChangeGeometry record(cube, true);
    for (const auto& change : changes)
        change.element->setFlag(change.flag);
    record.execute();
    EXPECT_EQ(record.changedCount(), int(std::size(changes)) + 1) << "the elements and the shape";

    record.undo();
    for (const auto& change : changes)
        EXPECT_FALSE(change.element->hasFlag(change.flag)) << change.flag;
    record.redo();
    for (const auto& change : changes)
        EXPECT_TRUE(change.element->hasFlag(change.flag)) << change.flag;
}

// Symmetric edits end by pairing again, which can give a face the edit kept
// a partner the edit made; undo takes that partner out of the mesh.
TEST_F(GeometryRecord, FacePartnersComeBackWithTheEditUndoneAndRedone)
{
    Face* kept = cube.faces[0];
    Face* replaced = cube.faces[1];
    pair(kept, replaced);
    URChangeGeometry record(cube, true);
    DroppedElements dropped;
    cube.triangulateFaces(oneFace(1), &dropped);
    Face* triangle = cube.faces[cube.faces.count - 1];
    pair(kept, triangle);
    record.execute();

    record.undo();
    EXPECT_EQ(kept->mirrorPartner, replaced);
    EXPECT_EQ(replaced->mirrorPartner, kept);
    record.redo();
    EXPECT_EQ(kept->mirrorPartner, triangle);
}

// Calculate Symmetry pairs without a record of its own; a later undo must
// not leave a pair reaching out of the mesh.
TEST_F(GeometryRecord, PairsMadeAfterTheEditWithWhatItMadeGoWhenItIsUndone)
{
    URChangeGeometry record(cube, true);
    DroppedElements dropped;
    cube.triangulateFaces(oneFace(1), &dropped);
    record.execute();
    Face* kept = cube.faces[0];
    Face* triangle = cube.faces[cube.faces.count - 1];
    pair(kept, triangle);

    record.undo();
    EXPECT_EQ(kept->mirrorPartner, nullptr);
}

// A mesh whose partners all went records none; an undo that brings
// partnered elements back must count them again, or the next undo that
// takes one of them out would leave its partner pointing outside the mesh.
TEST_F(GeometryRecord, PartnersBroughtBackByUndoAreCountedAgain)
{
    Face* kept = cube.faces[0];
    Face* deleted = cube.faces[1];
    pair(kept, deleted);
    URChangeGeometry deletion(cube, true);
    DroppedElements dropped;
    cube.deleteFaces(oneFace(1), &dropped);
    deletion.execute();
    deletion.recycleMadeAndDropped(dropped);
    ASSERT_EQ(kept->mirrorPartner, nullptr);
    cube.forgetPartnersMarked(takeFreshMarks());
    ASSERT_FALSE(cube.mayHoldMirrorPartners()) << "no partner left to count";

    deletion.undo();
    EXPECT_EQ(kept->mirrorPartner, deleted);
    EXPECT_TRUE(mesh_invariants::partnersAreLive(cube));
    deletion.redo();
    EXPECT_EQ(kept->mirrorPartner, nullptr);
    EXPECT_TRUE(mesh_invariants::partnersAreLive(cube));
}

// A record given the faces an edit works on copies their region, not the
// mesh: one face deleted or extruded in the middle of a grid of 1k faces
// and of 100k faces holds the same number of elements, and undo and redo
// give back the very lists, in order, before and after the edit.
TEST(GeometryRegionRecord, AOneFaceEditHoldsAsManyElementsOnAGridOf1kFacesAsOn100k)
{
    struct Edit {
        const char* name;
        std::function<void(Shape&, const Array<Face*>&, DroppedElements&)> run;
    };
    const Edit edits[] = {
        { "delete", [](Shape& shape, const Array<Face*>& face,
                        DroppedElements& dropped) { shape.deleteFaces(face, &dropped); } },
        { "extrude", [](Shape& shape, const Array<Face*>& face,
                         DroppedElements&) { shape.extrudeFacesTogether(face); } },
    };
    for (const Edit& edit : edits) {
        std::vector<int> held;
        std::vector<int> changed;
        for (int side : { 32, 317 }) {
            Shape grid;
            mesh_fixtures::buildGrid(grid, side);
            grid.renumberElements();
            Array<Face*> middle;
            middle.append(grid.faces[(side / 2) * side + side / 2]);
            const Array<Face*> facesBefore = grid.faces;
            const Array<Edge*> edgesBefore = grid.edges;
            const Array<Vertex*> verticesBefore = grid.vertices;

            URChangeGeometry record(grid, true, facesElseEdges(middle, Array<Edge*>()));
            DroppedElements dropped;
            edit.run(grid, middle, dropped);
            ASSERT_TRUE(record.execute());
            record.recycleMadeAndDropped(dropped);
            held.push_back(record.heldCount());
            changed.push_back(record.changedCount());
            const Array<Face*> facesAfter = grid.faces;

            ASSERT_TRUE(record.undo());
            EXPECT_TRUE(std::equal(grid.faces.begin(), grid.faces.end(), facesBefore.begin(), facesBefore.end()))
                << edit.name;
            EXPECT_TRUE(std::equal(grid.edges.begin(), grid.edges.end(), edgesBefore.begin(), edgesBefore.end()))
                << edit.name;
            EXPECT_TRUE(std::equal(
                grid.vertices.begin(), grid.vertices.end(), verticesBefore.begin(), verticesBefore.end()))
                << edit.name;
            for (int i = 0; i < grid.edges.count; ++i)
                ASSERT_EQ(grid.edges[i]->index, i) << edit.name << ": renumbered";
            ASSERT_TRUE(record.redo());
            EXPECT_TRUE(std::equal(grid.faces.begin(), grid.faces.end(), facesAfter.begin(), facesAfter.end()))
                << edit.name;
        }
        EXPECT_EQ(held[0], held[1]) << edit.name;
        EXPECT_EQ(changed[0], changed[1]) << edit.name;
        EXPECT_LT(held[1], 100) << edit.name;
    }
}

// Checked records catch an edit that changes more than its region: a
// vertex far from the face, or an element list put out of order.
TEST(GeometryRegionRecord, ACheckedRecordCountsAnEditThatReachesBeyondItsRegion)
{
    struct Case {
        const char* name;
        std::function<void(Shape&)> stray;
        int violations;
    };
    const Case cases[] = {
        { "within", [](Shape&) {}, 0 },
        { "a far vertex moved", [](Shape& grid) { grid.vertices[grid.vertices.count - 1]->x += 1; }, 1 },
        { "two far faces swapped", [](Shape& grid) { std::swap(grid.faces[30], grid.faces[31]); }, 1 },
    };
    for (const Case& test : cases) {
        Shape grid;
        mesh_fixtures::buildGrid(grid, 6);
        grid.renumberElements();
        Array<Face*> first;
        first.append(grid.faces[0]);
        const bool wasChecking = URChangeGeometry::checkRegions;
        URChangeGeometry::checkRegions = true;
        const int before = URChangeGeometry::regionViolations;
        URChangeGeometry record(grid, true, facesElseEdges(first, Array<Edge*>()));
        DroppedElements dropped;
        grid.deleteFaces(first, &dropped);
        test.stray(grid);
        record.execute();
        EXPECT_EQ(URChangeGeometry::regionViolations - before, test.violations) << test.name;
        URChangeGeometry::checkRegions = wasChecking;
    }
}

} // namespace

TEST_F(GeometryRecord, ElementsTheEditMadeAndDroppedGoBackToThePoolAndTheRecordKeepsTheRest)
{
    auto record = std::make_unique<URChangeGeometry>(cube, true);
    DroppedElements dropped;
    Face* deleted = cube.faces[2];
    cube.deleteFaces(oneFace(2), &dropped);
    const int edgesDropped = dropped.count;
    Edge* madeAndDropped = ObjectPool<Edge>::create(cube.vertices[0], cube.vertices[1]);
    dropped.append(madeAndDropped);
    dropped.append(madeAndDropped);
    ASSERT_TRUE(record->execute());

    const int freeBefore = ObjectPool<Edge>::freeCount();
    record->recycleMadeAndDropped(dropped);
    EXPECT_EQ(ObjectPool<Edge>::freeCount(), freeBefore + 1) << "the made edge, once, and nothing the record holds";
    EXPECT_TRUE(dropped.isEmpty());
    EXPECT_EQ(record->removed().count, edgesDropped);

    ASSERT_TRUE(record->undo());
    EXPECT_EQ(cube.faces.count, 6);
    EXPECT_TRUE(asSet(cube.faces).count(deleted)) << "what the record holds is still live to bring back";
}
