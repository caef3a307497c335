// Partial normal updates around moved vertices: which faces are collected,
// and that refreshing only them and their children gives what a full
// update gives.
#include "core/TopologyEdit.h"
#include "shapes/LevelArraysAccess.h"
#include "shapes/LevelSurface.h"
#include "shapes/Shape.h"
#include "support/ElementLists.h"
#include "support/MeshFixtures.h"
#include "support/NamedVertexDelete.h"
#include "support/PointExpect.h"
#include "support/ShapeLevelsAccess.h"
#include "support/SubdivisionChecks.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace mesh_fixtures;

namespace {

// The drag protocol of the manipulation context: clear the marks, move and
// mark the vertex (remembered by the shape when tracked), collect, refresh.
void dragVertices(Shape& shape, const std::vector<std::pair<Vertex*, Point3D>>& moves, bool tracked)
{
    shape.clearMovedMarks();
    for (const auto& [vertex, to] : moves) {
        vertex->setCoordinates(to.x, to.y, to.z);
        if (tracked)
            shape.markMoved(vertex);
        else
            vertex->setFlag(kChanged);
    }
    shape.collectChangedFaces();
    shape.updateChangedNormals(true, true, -1);
}

void dragVertex(Shape& shape, Vertex* vertex, const Point3D& to, bool tracked = false)
{
    dragVertices(shape, { { vertex, to } }, tracked);
}

// A 3x3 grid (vertices 0..15), an edge without faces from corner 0 to
// vertex 16 and a vertex 17 without any: their level vertices lie on no
// child face.
void buildGridWithStrays(Shape& shape)
{
    buildGrid(shape, 3);
    addVertex(shape, -1, -1, 0.5f);
    addVertex(shape, 5, 5, 1);
    shape.addEdge(ObjectPool<Edge>::create(shape.vertices[0], shape.vertices[16]));
    shape.renumberElements();
}

struct LevelState {
    std::vector<Point3D> positions;
    std::vector<Point3D> normals;
};

// Levels below the shown one are read as any reader reads them: made
// current first.
std::vector<LevelState> levelStates(Shape& shape)
{
    std::vector<LevelState> states;
    for (int level = 0; level <= shape.currentLevel(); ++level) {
        levelsOf(shape).updateStaleNormals(level);
        LevelState state;
        if (level == 0) {
            for (const Vertex* vertex : shape.vertices) {
                state.positions.push_back(*vertex);
                state.normals.push_back(vertex->normalVector());
            }
        }
        const LevelView view = shape.levelView(level);
        for (int v = 0; v < view.vertexCount(); ++v) {
            state.positions.push_back(view.position(v));
            state.normals.push_back(view.normal(v));
        }
        states.push_back(state);
    }
    return states;
}

// 24 quads: a cube refined once, as a closed base of its own.
std::unique_ptr<Shape> roundedCube()
{
    Shape cube;
    buildCube(cube);
    cube.setLevel(1);
    return std::make_unique<Shape>(LevelSurface(levelsOf(cube), 1).mesh());
}

} // namespace

TEST(ShapeChangeTracking, MovedGridVertexCollectsItsFacesAndTheRingAround)
{
    Shape shape;
    buildGrid(shape, 8);
    // Vertex (4, 4): its four faces are those of rows and columns 3 and 4;
    // the ring takes rows and columns 2 to 5.
    shape.vertices[4 * 9 + 4]->setFlag(kChanged);
    shape.collectChangedFaces();
    ASSERT_EQ(shape.changedFaces.count, 16);
    std::set<int> collected;
    for (const Face* face : shape.changedFaces)
        collected.insert(face->index);
    for (int row = 2; row <= 5; ++row)
        for (int column = 2; column <= 5; ++column)
            EXPECT_EQ(collected.count(row * 8 + column), 1u) << row << ", " << column;
    // The four faces around the vertex come first.
    for (int k = 0; k < 4; ++k) {
        const int row = shape.changedFaces[k]->index / 8;
        const int column = shape.changedFaces[k]->index % 8;
        EXPECT_TRUE(row >= 3 && row <= 4 && column >= 3 && column <= 4);
    }
}

TEST(ShapeChangeTracking, WithSymmetryTheMirrorPartnerCountsAsMoved)
{
    Shape shape;
    buildGrid(shape, 8);
    shape.setSymmetryOn(true);
    Vertex* moved = shape.vertices[4 * 9 + 1];
    Vertex* partner = shape.vertices[4 * 9 + 7];
    moved->mirrorPartner = partner;
    partner->mirrorPartner = moved;
    moved->setFlag(kChanged);
    shape.collectChangedFaces();
    std::set<int> collected;
    for (const Face* face : shape.changedFaces)
        collected.insert(face->index);
    // Around the partner at column 7: faces in columns 6 and 7 of rows 3 and 4.
    for (int row = 3; row <= 4; ++row)
        for (int column = 6; column <= 7; ++column)
            EXPECT_EQ(collected.count(row * 8 + column), 1u) << row << ", " << column;
}

// Marking through the shape collects the same faces in the same order as
// the pass over every face, and clearing then leaves no mark behind.
TEST(ShapeChangeTracking, TrackedMovesCollectWhatThePassFinds)
{
    for (bool symmetric : { false, true }) {
        SCOPED_TRACE(symmetric);
        Shape shape;
        buildGrid(shape, 8);
        shape.setSymmetryOn(symmetric);
        Vertex* moved[2] = { shape.vertices[4 * 9 + 1], shape.vertices[2 * 9 + 3] };
        moved[0]->mirrorPartner = shape.vertices[4 * 9 + 7];
        moved[0]->mirrorPartner->mirrorPartner = moved[0];
        for (Vertex* vertex : moved)
            vertex->setFlag(kChanged);
        shape.collectChangedFaces();
        const std::vector<Face*> scanned(shape.changedFaces.begin(), shape.changedFaces.end());
        shape.clearMovedMarks();
        for (Vertex* vertex : moved)
            shape.markMoved(vertex);
        shape.collectChangedFaces();
        EXPECT_EQ(std::vector<Face*>(shape.changedFaces.begin(), shape.changedFaces.end()), scanned);
        shape.clearMovedMarks();
        for (const Vertex* vertex : shape.vertices)
            EXPECT_FALSE(vertex->hasFlag(kChanged));
    }
}

// A whole normal update finds the base without marks, so a drag's first
// clear passes over nothing; marks set directly afterwards are still
// collected by the pass over every face, and cleared after it.
TEST(ShapeChangeTracking, MarksSetEitherWayAfterAWholeUpdateAreCollectedAndCleared)
{
    for (bool tracked : { true, false }) {
        SCOPED_TRACE(tracked ? "tracked" : "set directly");
        Shape shape;
        buildGrid(shape, 8);
        shape.markChanged();
        shape.renewNormals();
        Vertex* vertex = shape.vertices[4 * 9 + 4];
        dragVertex(shape, vertex, Point3D(vertex->x, vertex->y, 0.5f), tracked);
        EXPECT_EQ(shape.changedFaces.count, 16);
        shape.clearMovedMarks();
        for (const Vertex* each : shape.vertices)
            EXPECT_FALSE(each->hasFlag(kChanged));
    }
}

// A damaged file can leave a corner on a vertex the base does not hold (its
// index out of range or another's): the lookup skips that corner and the
// drag still finds every face around the vertices it holds.
TEST(ShapeChangeTracking, ACornerOnAVertexTheBaseLacksIsPassedOver)
{
    for (int foreignIndex : { 1000000, -7, 0 }) {
        SCOPED_TRACE(foreignIndex);
        Shape shape;
        buildGrid(shape, 2);
        Vertex* foreign = ObjectPool<Vertex>::create(0.0f, 0.0f, 1.0f);
        foreign->index = foreignIndex;
        shape.faces[0]->corners[0].vertex = foreign;
        shape.markChanged();
        shape.renewNormals();
        Vertex* centre = shape.vertices[4];
        dragVertex(shape, centre, Point3D(centre->x, centre->y, 0.5f), true);
        EXPECT_EQ(shape.changedFaces.count, 4);
        shape.faces[0]->corners[0].vertex = shape.vertices[0];
        foreign->recycle();
    }
}

// Another pass may number the base its own way between two drag steps
// (its indices are anyone's scratch): the faces around the drag are still
// all renewed, by the sixteen found again or by every face, and the next
// step finds its sixteen.
TEST(ShapeChangeTracking, ABaseNumberedAnewBetweenStepsMissesNoFaceAroundTheDrag)
{
    struct Case {
        const char* name;
        bool movedKeepsItsIndex;
        bool everyFace;
    };
    for (const Case& c : { Case { "moved vertex off its index", false, false },
             Case { "ring off its index", true, true } }) {
        SCOPED_TRACE(c.name);
        Shape shape;
        buildGrid(shape, 8);
        shape.markChanged();
        shape.renewNormals();
        Vertex* moved = shape.vertices[4 * 9 + 4];
        dragVertex(shape, moved, Point3D(moved->x, moved->y, 0.5f), true);
        for (Vertex* vertex : shape.vertices)
            if (vertex != moved || !c.movedKeepsItsIndex)
                vertex->index = 0;
        dragVertex(shape, moved, Point3D(moved->x, moved->y, 0.7f), true);
        EXPECT_EQ(shape.everyFaceCountsAsChanged(), c.everyFace);
        if (!c.everyFace) {
            EXPECT_EQ(shape.changedFaces.count, 16);
        }
        dragVertex(shape, moved, Point3D(moved->x, moved->y, 0.9f), true);
        EXPECT_EQ(shape.changedFaces.count, 16);
    }
}

// A topology edit between marking and clearing makes the clear a whole pass.
TEST(ShapeChangeTracking, ClearAfterATopologyEditClearsEveryMark)
{
    Shape shape;
    buildGrid(shape, 3);
    shape.markMoved(shape.vertices[5]);
    shape.vertices[0]->setFlag(kChanged);
    shape.markChanged();
    shape.clearMovedMarks();
    for (const Vertex* vertex : shape.vertices)
        EXPECT_FALSE(vertex->hasFlag(kChanged));
}

// A collection that found nothing moved renews nothing, on the base and on
// the shown level; only every face marked changed renews the whole shape.
// Normals set stale on purpose tell which.
TEST(ShapeChangeTracking, NothingMovedRenewsNothingAndEveryFaceMarkedRenewsAll)
{
    struct Case {
        const char* name;
        void (*prepare)(Shape&);
        bool renewed;
    };
    const Case cases[] = {
        { "nothing moved",
            [](Shape& shape) {
                shape.clearMovedMarks();
                shape.collectChangedFaces();
            },
            false },
        { "every face marked", [](Shape& shape) { shape.markEveryFaceChanged(); }, true },
        { "never collected", [](Shape&) {}, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shape shape;
        buildGrid(shape, 3);
        shape.setShadingMode(kShadeSmooth);
        shape.setLevel(1);
        c.prepare(shape);
        EXPECT_EQ(shape.everyFaceCountsAsChanged(), c.renewed);
        EXPECT_TRUE(shape.changedFaces.isEmpty());
        for (Vertex* vertex : shape.vertices)
            vertex->setNormal(Point3D(1, 0, 0));
        LevelArraysAccess::normals(*levelsOf(shape).arrays(1))[0] = LevelPoint { 1, 0, 0 };
        shape.updateChangedNormals(true, true, -1);
        const Point3D expected = c.renewed ? Point3D(0, 0, 1) : Point3D(1, 0, 0);
        for (const Vertex* vertex : shape.vertices)
            EXPECT_POINT_NEAR(vertex->normalVector(), expected);
        EXPECT_POINT_NEAR(shape.levelView(1).normal(0), expected);
    }
}

TEST(ShapeChangeTracking, MarkingEveryFaceEmptiesTheListAndKeepsItsStorage)
{
    Shape shape;
    buildGrid(shape, 4);
    shape.vertices[12]->setFlag(kChanged);
    shape.collectChangedFaces();
    ASSERT_GT(shape.changedFaces.count, 0);
    EXPECT_FALSE(shape.everyFaceCountsAsChanged());
    const int capacity = shape.changedFaces.capacity;
    shape.markEveryFaceChanged();
    EXPECT_EQ(shape.changedFaces.count, 0);
    EXPECT_EQ(shape.changedFaces.capacity, capacity);
    EXPECT_TRUE(shape.everyFaceCountsAsChanged());
}

// Drags of single vertices at level 3 in each shading mode that computes
// vertex normals differently, each compared with a full update.
TEST(ShapeChangeTracking, DragRefreshEqualsAFullUpdateOnEveryShownLevel)
{
    for (int variant = 0; variant < 4; ++variant) {
        const int mode = variant % 2 ? kShadeSmooth : kShadeFlat;
        const bool tracked = variant >= 2;
        SCOPED_TRACE(variant);
        std::unique_ptr<Shape> owner = roundedCube();
        Shape& shape = *owner;
        shape.setShadingMode(mode);
        shape.setLevel(3);
        for (int drag = 0; drag < 4; ++drag) {
            Vertex* vertex = shape.vertices[(7 * drag + 3) % shape.vertices.count];
            dragVertex(shape, vertex, Point3D(vertex->x * 1.3f, vertex->y - 0.2f, vertex->z + 0.1f * drag), tracked);
            const std::vector<LevelState> partial = levelStates(shape);
            shape.renewPositionsAndNormals();
            const std::vector<LevelState> full = levelStates(shape);
            for (size_t level = 0; level < full.size(); ++level) {
                for (size_t i = 0; i < full[level].positions.size(); ++i) {
                    ASSERT_TRUE(pointNear(partial[level].positions[i], full[level].positions[i], 1e-6f))
                        << "level " << level << " vertex " << i;
                    if (mode == kShadeSmooth) {
                        ASSERT_TRUE(pointNear(partial[level].normals[i], full[level].normals[i], 1e-5f))
                            << "level " << level << " vertex " << i;
                    }
                }
            }
        }
    }
}

TEST(ShapeChangeTracking, DragRewritesOnlyTheMovedRegionOfTheShownLevel)
{
    Shape shape;
    buildGrid(shape, 10);
    shape.setShadingMode(kShadeFastSmooth);
    shape.setLevel(2);
    // Poison every slot: a drag must rewrite the region's slots and leave the rest.
    LevelArrays& arrays = levelsOf(shape).record(2)->arrays;
    for (int v = 0; v < arrays.vertexSlotCount(); ++v)
        LevelArraysAccess::positions(arrays)[v] = LevelPoint { 1000, 1000, 1000 };
    Vertex* vertex = shape.vertices[5 * 11 + 5];
    dragVertex(shape, vertex, Point3D(vertex->x + 0.3f, vertex->y, vertex->z));
    const LevelView level = shape.levelView(2);
    std::vector<bool> inRegion(size_t(level.vertexCount()));
    for (Face* face : shape.changedFaces) {
        const LevelRun children = level.faceRunOf(shape.faces.indexOf(face));
        for (int f = children.first; f < children.first + children.count; ++f)
            for (int k = 0; k < 4; ++k)
                inRegion[size_t(level.faceVertex(f, k))] = true;
    }
    int untouched = 0;
    for (int i = 0; i < level.vertexCount(); ++i) {
        if (inRegion[size_t(i)]) {
            EXPECT_LT(level.position(i).x, 1000);
        } else {
            EXPECT_EQ(level.position(i).x, 1000);
            ++untouched;
        }
    }
    EXPECT_GT(untouched, level.vertexCount() / 2);
}

// A level vertex off every child face (of an edge without faces or a vertex
// without faces) reads base vertices that may move; faces are listed too,
// so the refresh is partial unless it also reaches those.
TEST(ShapeChangeTracking, DragRefreshesLevelVerticesOffEveryFace)
{
    const struct {
        const char* what;
        std::vector<int> moved;
    } cases[] = {
        { "face corner ending an edge without faces", { 0 } },
        { "far end of an edge without faces", { 16, 15 } },
        { "vertex without faces", { 17, 15 } },
    };
    for (const auto& c : cases) {
        for (bool tracked : { false, true }) {
            SCOPED_TRACE(std::string(c.what) + (tracked ? ", tracked" : ""));
            Shape shape;
            buildGridWithStrays(shape);
            shape.setLevel(2);
            std::vector<std::pair<Vertex*, Point3D>> moves;
            for (int index : c.moved) {
                Vertex* vertex = shape.vertices[index];
                moves.push_back({ vertex, Point3D(vertex->x + 0.4f, vertex->y - 0.3f, vertex->z + 0.7f) });
            }
            dragVertices(shape, moves, tracked);
            shape.clearMovedMarks();
            for (int level = 1; level <= 2; ++level) {
                const LevelView view = shape.levelView(level);
                int off = 0;
                for (int v = 0; v < view.vertexCount(); ++v)
                    if (!pointNear(view.position(v), subdivision_checks::stencilPosition(levelsOf(shape), level, v)))
                        ++off;
                EXPECT_EQ(off, 0) << "level " << level;
            }
        }
    }
}

TEST(ShapeChangeTracking, LevelsAboveTheShownOneKeepTheirNormals)
{
    Shape shape;
    buildCube(shape);
    shape.setShadingMode(kShadeSmooth);
    shape.setLevel(2);
    shape.setLevel(1);
    LevelArrays& hidden = levelsOf(shape).record(2)->arrays;
    for (int v = 0; v < hidden.vertexSlotCount(); ++v)
        LevelArraysAccess::normals(hidden)[v] = LevelPoint { 0, 0, 7 };
    shape.renewPositionsAndNormals();
    for (int v = 0; v < hidden.vertexSlotCount(); ++v)
        EXPECT_POINT_NEAR(shape.levelView(2).normal(v), Point3D(0, 0, 7));
}

// A vertex bevel's tool slides the new corners with refreshes of the faces
// listed for it: the list of the drag before, far from the bevel, would
// leave the level where the corners stood.
TEST(ShapeChangeTracking, AVertexBevelListsTheFacesAroundItsSlides)
{
    std::unique_ptr<Shape> owner = roundedCube();
    Shape& shape = *owner;
    shape.setLevel(1);
    Vertex* dragged = shape.vertices[0];
    dragVertex(shape, dragged, Point3D(dragged->x * 1.2f, dragged->y, dragged->z), true);
    Vertex* farthest = dragged;
    for (Vertex* vertex : shape.vertices)
        if (vertex->distanceTo(*dragged) > farthest->distanceTo(*dragged))
            farthest = vertex;
    Array<VertexSlide> slides;
    shape.bevelVertices(listOf({ farthest }), slides);
    ASSERT_FALSE(slides.isEmpty());
    for (const VertexSlide& slide : slides) {
        const Point3D to = Point3D(*slide.vertex).plus(slide.direction.scaled(0.2f));
        slide.vertex->setCoordinates(to.x, to.y, to.z);
    }
    shape.updateChangedNormals(true, true, -1);
    const std::vector<LevelState> moved = levelStates(shape);
    shape.renewPositionsAndNormals();
    const std::vector<LevelState> full = levelStates(shape);
    for (size_t i = 0; i < full[1].positions.size(); ++i)
        ASSERT_TRUE(pointNear(moved[1].positions[i], full[1].positions[i], 1e-6f)) << "vertex " << i;
}

// An edit that names its region patches the vertex-to-face lookup round it
// instead of leaving it for a rebuild: afterwards a tracked move of any
// vertex, round the region or away from it, collects what the pass over
// every face finds, in the same order. Deleting the corner face or an
// inner vertex takes a vertex out of the list: the entries after it move
// down with their vertices.
TEST(ShapeChangeTracking, ALookupPatchedRoundAnEditCollectsWhatThePassFinds)
{
    enum Edit { kDeleteFace, kExtrudeFace, kDeleteVertex };
    struct Case {
        const char* name;
        int element;
        Edit edit;
    };
    const Case cases[] = {
        { "delete inner face", 27, kDeleteFace },
        { "extrude inner face", 27, kExtrudeFace },
        { "delete border face", 3, kDeleteFace },
        { "delete corner face", 0, kDeleteFace },
        { "delete inner vertex", 31, kDeleteVertex },
    };
    for (const Case& edit : cases) {
        SCOPED_TRACE(edit.name);
        Shape shape;
        buildGrid(shape, 8);
        shape.renewNormals();
        ASSERT_TRUE(shape.hasCurrentVertexIndices());
        Array<Face*> one;
        one.append(shape.faces[edit.element]);
        if (edit.edit == kExtrudeFace) {
            shape.extrudeFacesTogether(one);
        } else if (edit.edit == kDeleteFace) {
            TopologyEdit topology(shape);
            topology.touches(one);
            shape.deleteFaces(one);
        } else {
            deleteVerticesNamed(shape, listOf({ shape.vertices[edit.element] }));
        }
        EXPECT_TRUE(shape.hasCurrentVertexIndices());
        for (int v = 0; v < shape.vertices.count; ++v) {
            SCOPED_TRACE(v);
            Vertex* moved = shape.vertices[v];
            shape.clearMovedMarks();
            moved->setFlag(kChanged);
            shape.collectChangedFaces();
            const std::vector<Face*> scanned(shape.changedFaces.begin(), shape.changedFaces.end());
            shape.clearMovedMarks();
            shape.markMoved(moved);
            shape.collectChangedFaces();
            EXPECT_EQ(std::vector<Face*>(shape.changedFaces.begin(), shape.changedFaces.end()), scanned);
        }
        shape.clearMovedMarks();
    }
}
