// The undo steps that keep faces' state: corner order (turned-over faces),
// texture coordinates with seams, and whole element arrays (merges).
#include "core/Edge.h"
#include "core/Face.h"
#include "scenecore/URchangeFaceNormals.h"
#include "scenecore/URchangeTextures.h"
#include "scenecore/URmergeShapes.h"
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Records follow one pattern here: build the record while the cube is still untouched, make the
// edit, then call execute, which compares the two states. Only after that may undo and redo be
// called.
class FaceRecords : public ::testing::Test {
protected:
    FaceRecords()
    {
        mesh_fixtures::buildCube(cube);
        shapes.append(&cube);
    }

    std::vector<Vertex*> cornersOf(const Face& face) const
    {
        std::vector<Vertex*> out;
        for (const FaceCorner& corner : face.corners)
            out.push_back(corner.vertex);
        return out;
    }
    Array<Face*> listOf(std::initializer_list<int> indices)
    {
        Array<Face*> out;
        for (int i : indices)
            out.append(cube.faces[i]);
        return out;
    }

    Shape cube;
    Array<Shape*> shapes;
};

TEST_F(FaceRecords, TurnedFacesAreTurnedBackOnlyWhereTheEditTurnedThem)
{
    const std::vector<Vertex*> first = cornersOf(*cube.faces[0]);
    const std::vector<Vertex*> second = cornersOf(*cube.faces[1]);
    // Both faces are given to the record but only face 0 is turned, so the changed count of 1
    // shows that execute looks at the result and not at the list it was given.
    URchangeFaceNormals record(listOf({ 0, 1 }), shapes);
    cube.reverseFaces(listOf({ 0 }));
    record.execute();
    EXPECT_EQ(record.changedCount(), 1);
    EXPECT_EQ(record.copiedCount(), 0) << "a turn keeps no copy";
    record.undo();
    EXPECT_EQ(cornersOf(*cube.faces[0]), first);
    EXPECT_EQ(cornersOf(*cube.faces[1]), second);
    record.redo();
    EXPECT_NE(cornersOf(*cube.faces[0]), first);

    // This form takes whole shapes, and no edit happens between building and undoing it. Face 0 is
    // still turned from the redo above, so turning every face brings it back to its first order
    // and turns face 1 away from its own.
    URchangeFaceNormals whole(shapes, false);
    whole.execute();
    whole.undo();
    EXPECT_EQ(cornersOf(*cube.faces[0]), first) << "whole shapes turn every face";
    EXPECT_NE(cornersOf(*cube.faces[1]), second);
}

// Every corner of the outer loop and the holes, in order: vertex, edge and
// texture pair.
std::vector<const void*> loopsOf(const Face& face)
{
    std::vector<const void*> out;
    auto add = [&out](const Face& loop) {
        // Marks where a loop begins, so a corner that moved from one loop to another makes the
        // lists differ even if the overall order stayed the same.
        out.push_back(nullptr);
        for (const FaceCorner& corner : loop.corners)
            out.insert(out.end(), { corner.vertex, corner.edge });
    };
    add(face);
    for (const Face& hole : face.holes)
        add(hole);
    return out;
}

std::vector<float> texturesOf(const Face& face)
{
    std::vector<float> out;
    for (const FaceCorner& corner : face.corners)
        out.insert(out.end(), { corner.u, corner.v, corner.w });
    for (const Face& hole : face.holes)
        for (const FaceCorner& corner : hole.corners)
            out.insert(out.end(), { corner.u, corner.v, corner.w });
    return out;
}

// Turns of some loops are kept as which loops turned, turned again exactly;
// only a face whose corners moved otherwise keeps copies of its loops.
TEST_F(FaceRecords, TurnedLoopsAreTurnedBackAndOnlyOtherChangesKeepCopies)
{
    // The last number is how many faces must keep copies of their loops: 0 where turning loops
    // again restores them, 1 where it cannot.
    const struct {
        const char* edit;
        void (*change)(Face&);
        int copied;
    } cases[] = {
        { "every loop turned", [](Face& face) { face.reverse(); }, 0 },
        { "the hole alone", [](Face& face) { face.holes[0].reverse(); }, 0 },
        { "the outer loop alone",
            [](Face& face) {
                // Reversing the face turns its holes too, so turning the hole a second time leaves
                // only the outer loop turned.
                face.reverse();
                face.holes[0].reverse();
            },
            0 },
        { "the first corner moved",
            [](Face& face) {
                // Moving the first corner to the end keeps the direction of the loop, so no turn
                // can undo it and the record needs a copy.
                const FaceCorner first = face.corners[0];
                face.corners.removeAt(0);
                face.corners.append(first);
            },
            1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        Shape frame;
        mesh_fixtures::buildFilledHole(frame);
        frame.renumberElements();
        Face& face = *frame.faces[0];
        // The counter runs on from the outer loop into the hole, so each corner carries its own
        // number and a coordinate that stays behind when its corner moves is noticed.
        float u = 0;
        for (FaceCorner& corner : face.corners)
            corner.u = u++;
        for (FaceCorner& corner : face.holes[0].corners)
            corner.v = u++;
        Array<Shape*> owner;
        owner.append(&frame);
        const std::vector<const void*> before = loopsOf(face);
        const std::vector<float> texturesBefore = texturesOf(face);
        URchangeFaceNormals record(frame.faces, owner);
        c.change(face);
        const std::vector<const void*> after = loopsOf(face);
        const std::vector<float> texturesAfter = texturesOf(face);
        record.execute();
        EXPECT_EQ(record.changedCount(), 1);
        EXPECT_EQ(record.copiedCount(), c.copied);
        // Two rounds show that an undo leaves the record fit for the next redo, and the other way
        // round.
        for (int round = 0; round < 2; ++round) {
            record.undo();
            EXPECT_EQ(loopsOf(face), before) << "undo " << round;
            EXPECT_EQ(texturesOf(face), texturesBefore) << "undo " << round;
            record.redo();
            EXPECT_EQ(loopsOf(face), after) << "redo " << round;
            EXPECT_EQ(texturesOf(face), texturesAfter) << "redo " << round;
        }
    }
}

TEST_F(FaceRecords, TextureCoordinatesAndSeamsComeBackButNotOntoAReshapedFace)
{
    URchangeTextures record(cube);
    cube.faces[1]->corners[0].u = 0.5f;
    Edge* seam = cube.faces[2]->corners[0].edge;
    ASSERT_NE(seam, nullptr);
    seam->setFlag(kSeam);
    cube.faces[3]->corners[1].v = 0.25f;
    record.execute();
    // Neither face 1 nor face 3 lies along the seam edge, so the two kinds of change add up to
    // four faces.
    EXPECT_EQ(record.recordCount(), 4) << "faces 1 and 3, and both faces along the seam";

    // Reshapes the face after the record has been completed. Its kept coordinates no longer match
    // its corners one to one, so undo has to skip it while still restoring the others.
    cube.faces[3]->corners.removeAt(3);
    record.undo();
    EXPECT_EQ(cube.faces[1]->corners[0].u, 0.0f);
    EXPECT_FALSE(seam->hasFlag(kSeam));
    EXPECT_EQ(cube.faces[3]->corners[1].v, 0.25f) << "a face with another corner count is left alone";
    record.redo();
    EXPECT_EQ(cube.faces[1]->corners[0].u, 0.5f);
    EXPECT_TRUE(seam->hasFlag(kSeam));
}

// A turn of UVs leaves -0 where 0 was: equal as numbers, yet a saved or
// compared scene tells them apart, so the record keeps the face.
TEST_F(FaceRecords, ASignedZeroLeftByAnEditIsUndoneToo)
{
    cube.faces[0]->corners[0].w = 0.0f;
    URchangeTextures record(cube);
    cube.faces[0]->corners[0].w = -0.0f;
    record.execute();
    EXPECT_EQ(record.recordCount(), 1);
    record.undo();
    // The sign is asked for directly because 0.0f == -0.0f is true and an ordinary comparison
    // would pass either way.
    EXPECT_FALSE(std::signbit(cube.faces[0]->corners[0].w));
}

TEST_F(FaceRecords, AMergeIsUndoneByTheElementArraysBeforeIt)
{
    URmergeShapes record(shapes);
    // Collects the deleted face instead of letting it go, since undo puts the same object back
    // into the face array.
    DroppedElements dropped;
    cube.deleteFaces(listOf({ 4 }), &dropped);
    record.execute();
    ASSERT_TRUE(record.undo());
    EXPECT_EQ(cube.faces.count, 6);
    ASSERT_TRUE(record.redo());
    EXPECT_EQ(cube.faces.count, 5);
    // The merge record never owns elements: the dropped face is ours.
    for (Geometry* element : dropped)
        element->recycle();
}

} // namespace
