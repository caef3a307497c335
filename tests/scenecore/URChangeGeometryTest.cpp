// The geometry undo step: a mesh edit undone brings back the very elements
// it removed, takes out (and deselects) those it added, and restores the
// texture seams by edge index.
#include "scenecore/URChangeGeometry.h"
#include "core/Edge.h"
#include "core/Face.h"
#include "core/ObjectPool.h"
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <set>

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
    kept->mirrorPartner = replaced;
    replaced->mirrorPartner = kept;
    URChangeGeometry record(cube, true);
    DroppedElements dropped;
    cube.triangulateFaces(oneFace(1), &dropped);
    Face* triangle = cube.faces[cube.faces.count - 1];
    kept->mirrorPartner = triangle;
    triangle->mirrorPartner = kept;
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
    kept->mirrorPartner = triangle;
    triangle->mirrorPartner = kept;

    record.undo();
    EXPECT_EQ(kept->mirrorPartner, nullptr);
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
