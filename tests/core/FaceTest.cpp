/*
 * Covers the life of a face: construction, pooling, copying, assignment, creation of edges and the
 * arrays of corner records beneath it. Vertices are shared by pointer between a face and its
 * copies, while corners and holes belong to each face. Copy construction, assign and copyFrom
 * differ in what they carry over beyond the loops, and the tests set such fields to values that
 * would reveal a wrong transfer.
 */
#include "core/Face.h"
#include "core/ObjectPool.h"
#include "scene/Material.h"
#include "support/FaceFixtures.h"

#include <gtest/gtest.h>

TEST(Face, ConstructorsSetCornersAndTextureCoordinates)
{
    FaceFixture f;
    Vertex* a = f.vertex(0, 0);
    Vertex* b = f.vertex(1, 0);
    Vertex* c = f.vertex(1, 1);
    Vertex* d = f.vertex(0, 1);

    const Face empty;
    EXPECT_EQ(empty.corners.count, 0);
    EXPECT_EQ(empty.corners.capacity, 4);
    EXPECT_EQ(empty.material, defaultMaterial());
    EXPECT_EQ(empty.mirrorPartner, nullptr);
    EXPECT_EQ(empty.elementType(), ElementType::Face);

    const Face triangle(a, b, c);
    ASSERT_EQ(triangle.corners.count, 3);
    EXPECT_EQ(triangle.corners.capacity, 3);
    EXPECT_EQ(triangle.corners[1].vertex, b);
    EXPECT_EQ(triangle.corners[1].v, 1.0f);
    EXPECT_EQ(triangle.corners[2].u, 1.0f);

    const Face quad(a, b, c, d);
    ASSERT_EQ(quad.corners.count, 4);
    EXPECT_EQ(quad.corners[3].vertex, d);
    EXPECT_EQ(quad.corners[3].u, 1.0f);
    EXPECT_EQ(quad.corners[3].v, 0.0f);
    EXPECT_EQ(quad.corners[0].edge, nullptr);

    // Braces are needed here: with parentheses the line would declare a function.
    Face none{Array<Vertex*>()};
    EXPECT_EQ(none.corners.count, 0);
    none.addVertex(a);
    EXPECT_EQ(none.corners.capacity, 2);
}

TEST(Face, PooledFaceRecyclesWithoutMaterial)
{
    Face* face = ObjectPool<Face>::create();
    EXPECT_TRUE(face->hasFlag(kPooled));
    EXPECT_EQ(face->material, defaultMaterial());
    // Counted while the face is in use, so recycling it must raise the number by one.
    const int resting = ObjectPool<Face>::freeCount();
    face->recycle();
    EXPECT_EQ(ObjectPool<Face>::freeCount(), resting + 1);
    // The face recycled last is handed out first, so the same address returns.
    EXPECT_EQ(ObjectPool<Face>::create(), face);
    face->recycle();

    Face local;
    local.clear();
    EXPECT_EQ(local.material, nullptr);
    // A face that did not come from the pool is not added to it when recycled, so the count stays
    // where the pooled face left it.
    local.recycle();
    EXPECT_EQ(ObjectPool<Face>::freeCount(), resting + 1);
}

TEST(Face, CopyTakesLoopsMaterialAndMarkButNotNormalOrNumber)
{
    FaceFixture f;
    Face source(f.loop({{0, 0}, {1, 0}, {1, 1}}));
    source.holes.append(Face(f.loop({{0.5f, 0.2f}, {0.6f, 0.3f}, {0.7f, 0.2f}})));
    source.material = blackMaterial();
    source.setFlag(kRefineMark);
    source.setFlag(kSelected);
    source.number = 7;
    source.normal.setCoordinates(0, 0, 1);
    // Any partner other than null will do, since the copy has to come out with none.
    source.mirrorPartner = &source;

    const Face copy(source);
    EXPECT_TRUE(copy.equals(source));
    EXPECT_EQ(copy.material, blackMaterial());
    EXPECT_TRUE(copy.hasFlag(kRefineMark));
    // Of the two flags set on the source, the refine mark is copied and the selection is not.
    EXPECT_FALSE(copy.isSelected());
    EXPECT_EQ(copy.number, 0);
    EXPECT_EQ(copy.normal.z, 0.0f);
    EXPECT_EQ(copy.mirrorPartner, nullptr);
    EXPECT_EQ(copy.holes[0].corners[2].vertex, source.holes[0].corners[2].vertex);
}

TEST(Face, AssignReplacesLoopsAndKeepsNormalNumberAndPartner)
{
    FaceFixture f;
    Face source(f.loop({{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
    source.holes.append(Face(f.loop({{1, 1}, {1, 3}, {3, 3}, {3, 1}})));
    f.giveEdges(source);
    source.corners[2].u = 0.25f;
    source.holes[0].corners[1].w = 0.5f;

    Face target(f.loop({{9, 9}, {8, 9}, {8, 8}, {9, 8}}));
    target.holes.append(Face(f.loop({{8.2f, 8.2f}, {8.2f, 8.4f}, {8.4f, 8.4f}, {8.4f, 8.2f}})));
    target.number = 3;
    target.normal.setCoordinates(0, 1, 0);
    target.mirrorPartner = &source;
    // The source does not carry this mark, so assign has to clear it and not merely leave the
    // flags as they are.
    target.setFlag(kRefineMark);

    target.assign(source);
    ASSERT_EQ(target.corners.count, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(target.corners[i] == source.corners[i]) << "corner " << i;
        EXPECT_TRUE(target.holes[0].corners[i] == source.holes[0].corners[i]) << "hole corner " << i;
    }
    EXPECT_FALSE(target.hasFlag(kRefineMark));
    EXPECT_EQ(target.number, 3);
    EXPECT_EQ(target.normal.y, 1.0f);
    // Number, normal and partner stay with the target. Only its loops, with their edges and
    // texture coordinates, now match the source.
    EXPECT_EQ(target.mirrorPartner, &source);

    // copyFrom leaves the flags alone.
    source.setFlag(kRefineMark);
    target.copyFrom(source);
    EXPECT_FALSE(target.hasFlag(kRefineMark));
    EXPECT_TRUE(target.equals(source));
}

TEST(Face, RemovingAMiddleHoleByShiftingKeepsTheOthers)
{
    FaceFixture f;
    Face face(f.loop({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    for (int h = 0; h < 4; ++h) {
        const float x = 1.0f + 2.0f * float(h);
        face.holes.append(Face(f.loop({{x, 1}, {x, 2}, {x + 1, 2}, {x + 1, 1}})));
    }
    // The vertex pointers are noted before the removal, because the last hole moves from index 3
    // to index 2.
    Array<Vertex*> lastHole;
    face.holes[3].appendCornerVertices(lastHole);

    face.holes.removeAt(1);
    ASSERT_EQ(face.holes.count, 3);
    EXPECT_EQ(face.holes[0].corners[0].vertex->x, 1.0f);
    // The holes began at x = 1, 3, 5 and 7. Without the second one, index 1 holds the hole that
    // began at 5.
    EXPECT_EQ(face.holes[1].corners[0].vertex->x, 5.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(face.holes[2].corners[i].vertex, lastHole[i]);
}

TEST(Face, AssignFromItsOwnHoleIsSafe)
{
    FaceFixture f;
    Face face;
    f.squareWithHole(face);
    Vertex* holeCorner = face.holes[0].corners[0].vertex;
    // The source lives inside the hole list that assign replaces, so its corners must be taken
    // over before that list is emptied. The hole has no holes of its own, which leaves the face
    // with none.
    face.assign(face.holes[0]);
    ASSERT_EQ(face.corners.count, 4);
    EXPECT_EQ(face.corners[0].vertex, holeCorner);
    EXPECT_EQ(face.holes.count, 0);
}

TEST(Face, CreateEdgesLinksEveryCornerToTheNext)
{
    FaceFixture f;
    Face face(f.loop({{0, 0}, {1, 0}, {1, 1}}));
    Array<Edge*> edges;
    face.createEdges(edges);
    ASSERT_EQ(edges.count, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(face.corners[i].edge, edges[i]);
        EXPECT_EQ(edges[i]->vertex1, face.corners[i].vertex);
        EXPECT_EQ(edges[i]->vertex2, face.corners[(i + 1) % 3].vertex);
        EXPECT_EQ(edges[i]->faces.count, 1);
        EXPECT_EQ(edges[i]->faces[0], &face);
        EXPECT_TRUE(edges[i]->hasFlag(kPooled));
    }
    // The edges come from the pool, so the test has to hand them back itself.
    for (Edge* edge : edges)
        edge->recycle();
}

TEST(FaceCorner, RecordArrayOperations)
{
    Vertex a, b;
    Array<FaceCorner> loop;
    loop.reserve(3);
    EXPECT_EQ(loop.capacity, 3);
    EXPECT_EQ(loop.lastItem(), nullptr);
    // Reserved slots beyond the count already hold default records.
    EXPECT_TRUE(loop.items[2] == FaceCorner());

    FaceCorner first;
    first.vertex = &a;
    first.u = 0.5f;
    FaceCorner second = first;
    second.w = 1;
    loop.append(first);
    loop.appendUnique(first);
    EXPECT_EQ(loop.count, 1);
    // The records differ in w alone, and that is enough for the second to count as new.
    loop.appendUnique(second);
    EXPECT_EQ(loop.count, 2);
    EXPECT_EQ(loop.indexOf(second), 1);

    FaceCorner third;
    third.vertex = &b;
    loop.insert(0, third);
    EXPECT_EQ(loop.indexOf(third), 0);
    // Inserting at the front moves the two earlier records up by one, from 0 and 1 to 1 and 2.
    EXPECT_EQ(loop.indexOf(second), 2);
    EXPECT_EQ(loop.lastItem()->w, 1.0f);
    third.v = 0.1f;
    // The search compares contents, and the array holds its own copy, which still has the old v.
    EXPECT_EQ(loop.indexOf(third), -1);
}
