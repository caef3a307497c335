// The brush functions on a flat grid of unit quads in the z = 0 plane,
// through the stroke's own gathering and without a view: what each does to
// the vertices under the brush, inverted, and across the mirror plane x = 0.
#include "core/Face.h"
#include "core/MirrorPlane.h"
#include "core/Vertex.h"
#include "scenecore/URpaintDisplacement.h"
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"
#include "tools/Brush.h"
#include "tools/DisplacementFunctions.h"
#include "tools/DisplacementStroke.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr float kTolerance = 1e-5f;

// An 8 x 8 grid of unit quads centred on the origin, shown at level.
class PaintedGrid {
public:
    explicit PaintedGrid(int level, bool symmetric = false)
    {
        mesh_fixtures::addGrid(shape, 8);
        for (Vertex* vertex : shape.vertices)
            vertex->setCoordinates(vertex->x - 4, vertex->y - 4, 0);
        shape.buildEdgesFromFaces();
        shape.renumberElements();
        shape.renewNormals();
        if (symmetric) {
            const Point3D origin(0, 0, 0), normal(1, 0, 0);
            shape.setSymmetryOn(true);
            shape.rebuildMirrorPairs(&origin, &normal, nullptr, InnerShape::kMirrorTolerance);
        }
        shape.setLevel(level);
        brush.setWorldRadius(1.5f);
    }

    // The slot of the level vertex over (x, y), -1 for none.
    int slotAt(float x, float y) const
    {
        const LevelView view = shape.levelView(shape.currentLevel());
        for (int v = 0; v < view.vertexCount(); ++v) {
            const Point3D p = view.position(v);
            if (std::abs(p.x - x) < 1e-4f && std::abs(p.y - y) < 1e-4f)
                return v;
        }
        return -1;
    }
    Point3D at(int slot) const { return shape.levelView(shape.currentLevel()).position(slot); }
    // A level face with the vertex at (x, y) as a corner.
    int faceAt(float x, float y) const
    {
        const LevelView view = shape.levelView(shape.currentLevel());
        const int slot = slotAt(x, y);
        for (int f = 0; f < view.faceCount(); ++f)
            for (int k = 0; k < view.faceCornerCount(f); ++k)
                if (view.faceVertex(f, k) == slot)
                    return f;
        return -1;
    }

    // A stroke of samples at (x, y), the point moving by travel from the
    // second sample on; the function gathers as the tool lets it.
    void stroke(DisplacementFunction& function, float x, float y, bool invert, int samples,
        const Point3D& travel = Point3D())
    {
        std::vector<Point3D> travels(size_t(samples > 1 ? samples - 1 : 0), travel);
        stroke(function, x, y, invert, travels);
    }
    // The same with the travel of each sample after the first.
    void stroke(DisplacementFunction& function, float x, float y, bool invert, const std::vector<Point3D>& travels)
    {
        const int samples = int(travels.size()) + 1;
        DisplacementStroke painting;
        painting.begin(shape);
        function.beginStroke();
        SampleFootprint footprint;
        footprint.face = faceAt(x, y);
        footprint.centre = Point3D(x, y, 0);
        footprint.normal = Point3D(0, 0, 1);
        footprint.up = Point3D(0, 1, 0);
        footprint.fill = brush.worldRadius(nullptr, nullptr);
        footprint.factor = function.strengthScale();
        BrushSample sample;
        sample.face = footprint.face;
        sample.point = footprint.centre;
        sample.radius = footprint.fill;
        sample.normal = footprint.normal;
        sample.invert = invert;
        for (int i = 0; i < samples; ++i) {
            if (i == 0 || function.stampsAlongStroke())
                painting.gather(brush, footprint);
            if (i > 0) {
                sample.point = sample.point.plus(travels[size_t(i - 1)]);
                sample.travel = travels[size_t(i - 1)];
            }
            function.apply(painting.surface(), painting, sample);
            painting.surface().followMoves(painting.visitedFaces());
        }
        std::unique_ptr<URpaintDisplacement> record(painting.end());
    }

    Shape shape;
    Brush brush;
};

TEST(DisplacementFunctions, EachFunctionHasItsStrengthScaleAndStrokeHabits)
{
    DisplacementPush push;
    DisplacementSmooth smooth;
    DisplacementPinch pinch;
    DisplacementSmudge smudge;
    DisplacementFlatten flatten;
    DisplacementMove move;
    const struct {
        DisplacementFunction* function;
        float scale;
        bool stamps;
        bool follows;
    } cases[] = { { &push, 0.0025f, true, false }, { &smooth, 0.4f, true, false }, { &pinch, 0.01f, true, false },
        { &smudge, 0.5f, true, false }, { &flatten, 0.05f, true, false }, { &move, 1.0f, false, true } };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.function->strengthScale(), c.scale);
        EXPECT_EQ(c.function->stampsAlongStroke(), c.stamps);
        EXPECT_EQ(c.function->followsOffSurface(), c.follows);
    }
}

TEST(DisplacementFunctions, PushMovesAlongTheNormalAndInvertedAgainstIt)
{
    for (int level : { 0, 1 }) {
        for (bool invert : { false, true }) {
            SCOPED_TRACE(testing::Message() << "level " << level << (invert ? " inverted" : ""));
            PaintedGrid grid(level);
            DisplacementPush push;
            const int centre = grid.slotAt(0, 0);
            grid.stroke(push, 0, 0, invert, 2);
            const float step = grid.brush.weightAt(Point3D(), 0) * 0.0025f;
            EXPECT_NEAR(grid.at(centre).z, (invert ? -2 : 2) * step, kTolerance);
            EXPECT_NEAR(grid.at(centre).x, 0, kTolerance);
        }
    }
}

// A strong brush moves a bumped vertex onto the mean of its faces'
// centroids, never past it.
TEST(DisplacementFunctions, SmoothMovesAtMostToTheMeanOfTheFaceCentroids)
{
    PaintedGrid grid(0);
    grid.brush.setStrength(1000);
    // The neighbours, a unit away, lie outside the brush and stay.
    grid.brush.setWorldRadius(0.9f);
    const int centre = grid.slotAt(0, 0);
    grid.shape.vertices[centre]->z = 0.5f;
    DisplacementSmooth smooth;
    grid.stroke(smooth, 0, 0, false, 1);
    EXPECT_NEAR(grid.at(centre).z, 0.125f, kTolerance);
}

TEST(DisplacementFunctions, NoiseWithSymmetryIsMirroredExactlyOnThePartnerSide)
{
    for (int level : { 0, 1 }) {
        SCOPED_TRACE(level);
        PaintedGrid grid(level, true);
        grid.brush.setStrength(10);
        std::srand(7);
        DisplacementSmooth noise;
        const int right = grid.slotAt(1, 1);
        const int left = grid.slotAt(-1, 1);
        grid.stroke(noise, 1, 1, true, 3);
        ASSERT_GE(right, 0);
        ASSERT_GE(left, 0);
        const Point3D moved = grid.at(right);
        EXPECT_GT(moved.distanceTo(Point3D(1, 1, 0)), 0) << "noise moved the vertex";
        const Point3D mirrored = grid.shape.symmetryPlane.reflectPoint(moved);
        EXPECT_NEAR(grid.at(left).distanceTo(mirrored), 0, kTolerance);
    }
}

// One dab of a brush with a straight falloff of radius 2 at the origin, on
// both levels (the level-1 lattice holds the integer points). The straight
// curve reads 299/300 (1 - d/2) at distance d, times the strength and the
// function's scale: a weight w. Pinch moves a vertex by (P - v) min(1, w)
// and inverted by (v - P) min(1, w); smudge moves it by D w uncapped, D the
// travel of its second sample.
TEST(DisplacementFunctions, PinchAndSmudgeMoveByTheFalloffWeight)
{
    const Point3D travel(1, 0.5f, 0);
    const struct {
        const char* name;
        bool pinch;
        float strength;
        bool invert;
        struct {
            float x, y;
            Point3D expected;
        } points[3];
    } cases[] = {
        // w = 0.1 x 299/300 x (1 - d/2): 0.0498333 at d = 1, 0.0291917 at
        // d = sqrt 2, 0 at d = 2.
        { "pinch", true, 10, false,
            { { 1, 0, Point3D(0.9501667f, 0, 0) }, { 1, 1, Point3D(0.9708083f, 0.9708083f, 0) },
                { 2, 0, Point3D(2, 0, 0) } } },
        { "pinch inverted", true, 10, true,
            { { 1, 0, Point3D(1.0498333f, 0, 0) }, { 1, 1, Point3D(1.0291917f, 1.0291917f, 0) },
                { 0, -2, Point3D(0, -2, 0) } } },
        // w = 4.98 and 2.92: capped at 1, so the vertices reach the cursor.
        { "pinch capped", true, 1000, false,
            { { 1, 0, Point3D(0, 0, 0) }, { 1, 1, Point3D(0, 0, 0) }, { 2, 0, Point3D(2, 0, 0) } } },
        // w = 0.2 x 0.5 x 299/300 x (1 - d/2): 0.0996667 at the centre,
        // 0.0498333 at d = 1.
        { "smudge", false, 0.2f, false,
            { { 0, 0, Point3D(0.0996667f, 0.0498333f, 0) }, { 1, 0, Point3D(1.0498333f, 0.0249167f, 0) },
                { -2, 0, Point3D(-2, 0, 0) } } },
        // w = 1.9933333 at the centre, not capped.
        { "smudge strong", false, 4, false,
            { { 0, 0, Point3D(1.9933333f, 0.9966667f, 0) }, { 0, 1, Point3D(0.9966667f, 1.4983333f, 0) },
                { 0, 2, Point3D(0, 2, 0) } } },
    };
    for (int level : { 0, 1 }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " level " << level);
            PaintedGrid grid(level);
            grid.brush.setWorldRadius(2);
            grid.brush.curve.setControlPoint(1, 0.5f, 0.5f);
            grid.brush.curve.setControlPoint(2, 0.5f, 0.5f);
            grid.brush.setStrength(c.strength);
            int slots[3];
            for (int i = 0; i < 3; ++i) {
                slots[i] = grid.slotAt(c.points[i].x, c.points[i].y);
                ASSERT_GE(slots[i], 0);
            }
            DisplacementPinch pinch;
            DisplacementSmudge smudge;
            if (c.pinch)
                grid.stroke(pinch, 0, 0, c.invert, 1);
            else
                grid.stroke(smudge, 0, 0, c.invert, 2, travel);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(grid.at(slots[i]).distanceTo(c.points[i].expected), 0, kTolerance)
                    << "(" << c.points[i].x << ", " << c.points[i].y << ")";
        }
    }
}

TEST(DisplacementFunctions, SmudgeCarriesTheVerticesAlongTheTravelAndTheirPartnersMirrored)
{
    PaintedGrid grid(0, true);
    DisplacementSmudge smudge;
    const int right = grid.slotAt(1, 0);
    const int left = grid.slotAt(-1, 0);
    const Point3D travel(0.1f, 0.2f, 0);
    grid.stroke(smudge, 1, 0, false, 2, travel);
    const Point3D moved = grid.at(right).minus(Point3D(1, 0, 0));
    EXPECT_GT(moved.dot(travel), 0);
    EXPECT_NEAR(grid.at(left).distanceTo(grid.shape.symmetryPlane.reflectPoint(grid.at(right))), 0, kTolerance);
}

// Inverted, the plane of the stroke's first face holds for the whole stroke:
// a strong brush sets a bumped vertex back on it.
TEST(DisplacementFunctions, FlattenDrawsTowardsTheReferencePlane)
{
    PaintedGrid grid(0);
    grid.brush.setStrength(1000);
    grid.brush.setWorldRadius(3);
    const int bumped = grid.slotAt(2, 0);
    grid.shape.vertices[bumped]->z = 0.5f;
    grid.shape.renewNormals();
    DisplacementFlatten flatten;
    grid.stroke(flatten, 0, 0, true, 2);
    EXPECT_NEAR(grid.at(bumped).z, 0, kTolerance);
}

TEST(DisplacementFunctions, MoveFollowsTheCursorAndComesBackWithIt)
{
    PaintedGrid grid(1);
    grid.brush.setStrength(10);
    DisplacementMove move;
    const int centre = grid.slotAt(0, 0);
    const Point3D travel(0.2f, 0, 0);
    grid.stroke(move, 0, 0, false, 3, travel);
    EXPECT_NEAR(grid.at(centre).x, 0.4f, kTolerance) << "the offset from the grab point, not the path";
    // Out and back again: the vertices stand where they were grabbed.
    PaintedGrid back(1);
    back.brush.setStrength(10);
    DisplacementMove again;
    back.stroke(again, 0, 0, false, { travel, travel, travel.scaled(-2) });
    EXPECT_NEAR(back.at(centre).distanceTo(Point3D(0, 0, 0)), 0, kTolerance);
}

// A vertex on the plane is its own partner: it loses the push across the
// plane and gains its own and its partner's movement along it.
TEST(DisplacementFunctions, PushOnTheMirrorPlaneKeepsTheSeamOnThePlane)
{
    PaintedGrid grid(0, true);
    DisplacementPush push;
    const int onPlane = grid.slotAt(0, 0);
    const int right = grid.slotAt(1, 0);
    const int left = grid.slotAt(-1, 0);
    grid.stroke(push, 0, 0, false, 1);
    EXPECT_NEAR(grid.at(onPlane).x, 0, kTolerance);
    EXPECT_GT(grid.at(onPlane).z, 0);
    EXPECT_NEAR(grid.at(left).z, grid.at(right).z, kTolerance);
}

} // namespace
