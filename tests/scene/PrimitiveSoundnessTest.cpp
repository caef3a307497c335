// Every primitive at small, default and degenerate counts: finite numbers,
// real faces, texture coordinates in the unit square, solids that are
// closed and face outward, and curves of real edges.
#include "core/ObjectPool.h"
#include "prefs/SettingsGroupIds.h"
#include "scene/Primitives.h"
#include "scenecore/PreferenceCatalogue.h"
#include "scenecore/SceneApplicationManager.h"
#include "support/CurveFixtures.h"
#include "support/MeshFixtures.h"
#include "support/MeshSoundness.h"
#include "support/SettingsGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using curve_fixtures::buildChain;
using namespace mesh_soundness;

namespace {

// The value picks which checks the test loop adds to the shared ones. Solid, Sheet and Curve each
// have a branch there, while Flat has none, so a Flat shape passes on finite numbers, real faces
// and texture coordinates alone.
enum class Expect {
    Solid, // closed, consistently wound, enclosing a positive volume
    Sheet, // open, consistently wound
    Flat,  // a ring of two sections folds flat onto itself: only sound numbers and faces
    Curve, // edges between two different vertices, no faces
};

// One row of the table. It holds a recipe and not a built shape, so construction happens inside
// the loop, where a failure is already reported under the name in what.
struct Case {
    const char* what;
    // Each call builds a new shape on the heap and hands ownership to the caller. The test loop
    // puts it straight into a unique_ptr.
    std::function<Shape*()> make;
    Expect expect;
};

// Holds the preference store that the default options are read from. The readers below must be
// called after SetUp has run, which holds for calls made in a test body.
class PrimitiveSoundness : public ::testing::Test {
protected:
    // Declared before the manager, so it is constructed first and destroyed last, and it spans the
    // manager's whole life. Swapping the two members would reverse that.
    SettingsGuard guard;
    SceneApplicationManager manager {nullptr};

    // GoogleTest calls this before the test body, so the preferences are defined by the time the
    // default readers ask for them by group and name.
    void SetUp() override { definePreferences(manager); }

    // The options as the create commands read them from a fresh store.
    BoxOptions defaultBox()
    {
        // The values fill the options by position: three sizes, then three counts in the same
        // order. Two sizes or two counts swapped here would still compile and only show up as a
        // differently shaped box.
        return { manager.preferences().prefFloat(SettingsGroup::Cube, "Width"),
            manager.preferences().prefFloat(SettingsGroup::Cube, "Height"),
            manager.preferences().prefFloat(SettingsGroup::Cube, "Depth"),
            manager.preferences().prefInt(SettingsGroup::Cube, "Width Sections"),
            manager.preferences().prefInt(SettingsGroup::Cube, "Height Sections"),
            manager.preferences().prefInt(SettingsGroup::Cube, "Depth Sections") };
    }
    CylinderOptions defaultCylinder()
    {
        return { manager.preferences().prefFloat(SettingsGroup::Cylinder, "Radius"),
            manager.preferences().prefFloat(SettingsGroup::Cylinder, "Height"),
            manager.preferences().prefInt(SettingsGroup::Cylinder, "Sections"),
            manager.preferences().prefInt(SettingsGroup::Cylinder, "Height Sections"),
            manager.preferences().prefBool(SettingsGroup::Cylinder, "Spokes") };
    }
    ConeOptions defaultCone()
    {
        // The top radius comes first. The table relies on this order too: {0.5f, 1, ...} is
        // narrower at the top, and {1, 0, ...} stands upside down on its point.
        return { manager.preferences().prefFloat(SettingsGroup::Cone, "Top Radius"),
            manager.preferences().prefFloat(SettingsGroup::Cone, "Bottom Radius"),
            manager.preferences().prefFloat(SettingsGroup::Cone, "Height"),
            manager.preferences().prefInt(SettingsGroup::Cone, "Sections"),
            manager.preferences().prefInt(SettingsGroup::Cone, "Height Sections"),
            manager.preferences().prefBool(SettingsGroup::Cone, "Spokes") };
    }
    SphereOptions defaultSphere()
    {
        return { manager.preferences().prefFloat(SettingsGroup::Sphere, "Radius"),
            manager.preferences().prefInt(SettingsGroup::Sphere, "Sections"),
            manager.preferences().prefInt(SettingsGroup::Sphere, "Height Sections") };
    }
    TorusOptions defaultTorus()
    {
        // Inner radius before outer radius. The table's swapped case passes 3 and 1 in these
        // places and still expects a closed solid with positive volume.
        return { manager.preferences().prefFloat(SettingsGroup::Torus, "Inner Radius"),
            manager.preferences().prefFloat(SettingsGroup::Torus, "Outer Radius"),
            manager.preferences().prefInt(SettingsGroup::Torus, "Radial Sections"),
            manager.preferences().prefInt(SettingsGroup::Torus, "Circumference Sections") };
    }
    GridOptions defaultGrid()
    {
        // Depth comes before height here, unlike the box options, and the counts follow the same
        // order. So {2, 0, 1, 3, 0, 2} is a grid with no depth and no depth sections, 2 wide and 1
        // high.
        return { manager.preferences().prefFloat(SettingsGroup::Grid, "Width"),
            manager.preferences().prefFloat(SettingsGroup::Grid, "Depth"),
            manager.preferences().prefFloat(SettingsGroup::Grid, "Height"),
            manager.preferences().prefInt(SettingsGroup::Grid, "Width Sections"),
            manager.preferences().prefInt(SettingsGroup::Grid, "Depth Sections"),
            manager.preferences().prefInt(SettingsGroup::Grid, "Height Sections") };
    }

    CircleOptions defaultCircle()
    {
        return { manager.preferences().prefFloat(SettingsGroup::Circle, "Radius"),
            manager.preferences().prefInt(SettingsGroup::Circle, "Sections"),
            manager.preferences().prefBool(SettingsGroup::Circle, "Fill"),
            manager.preferences().prefBool(SettingsGroup::Circle, "Spokes") };
    }
    ArcOptions defaultArc()
    {
        // Radius and inner radius come first, then height, degrees and sections. The spiral case
        // {2, 0.5f, 3, 720, 40} therefore runs between radii 2 and 0.5, rises by 3 and makes two
        // full turns.
        return { manager.preferences().prefFloat(SettingsGroup::Arc, "Radius"),
            manager.preferences().prefFloat(SettingsGroup::Arc, "Inner Radius"),
            manager.preferences().prefFloat(SettingsGroup::Arc, "Height"),
            manager.preferences().prefFloat(SettingsGroup::Arc, "Degrees"),
            manager.preferences().prefInt(SettingsGroup::Arc, "Sections") };
    }
    LatheOptions defaultLathe()
    {
        // Only the counts, angle, tolerance and cap flag come from the store. The two axis points
        // are fixed here at (0, 0, 0) and (0, 1, 0), which makes the Y axis the lathe's axis.
        return { manager.preferences().prefInt(SettingsGroup::Lathe, "Sections"),
            manager.preferences().prefFloat(SettingsGroup::Lathe, "Degrees"), Point3D(0, 0, 0), Point3D(0, 1, 0),
            manager.preferences().prefFloat(SettingsGroup::Lathe, "Merge Tolerance"),
            manager.preferences().prefBool(SettingsGroup::Lathe, "Cap Ends") };
    }
    ExtrusionOptions defaultExtrusion()
    {
        // The axis is passed as an integer choice and not as a direction, so the table can also
        // hand over values outside the valid choices, such as 9 and -1.
        return { manager.preferences().prefFloat(SettingsGroup::Extrusion, "Height"),
            manager.preferences().prefInt(SettingsGroup::Extrusion, "Sections"),
            manager.preferences().prefInt(SettingsGroup::Extrusion, "Axis") };
    }
    PathExtrusionOptions defaultPathExtrusion()
    {
        return { manager.preferences().prefFloat(SettingsGroup::PathExtrusion, "Scale"),
            manager.preferences().prefFloat(SettingsGroup::PathExtrusion, "Rotation"),
            manager.preferences().prefBool(SettingsGroup::PathExtrusion, "Cap Ends") };
    }

    template <class P, class O>
    static std::function<Shape*()> maker(O options)
    {
        // The options are captured by value because the call comes much later than the argument's
        // life: the table passes temporaries, and a captured reference would dangle by the time
        // the loop runs the recipe. P has to be named by the caller, while O follows from the
        // argument.
        return [options] { return new P(options); };
    }

    // A profile running down at distance from the Y axis, so that the
    // lathe's walls face outward.
    static std::function<Shape*()> lathe(float distance, LatheOptions options)
    {
        // Distance and options are copied into the closure for the same reason. The profile is
        // local to the call and gone when the checks run, so the lathe has to stand without it.
        return [=] {
            InnerShape profile;
            // With distance 0 the first and last points become (0, 1, 0) and (0, 0, 0), both on
            // the axis, and only the middle point at 0.5 sweeps a ring. With distance 1 the radii
            // are 1, 1.5 and 1, which leaves an open ring at either end for the caps.
            buildChain(profile, {Point3D(distance, 1, 0), Point3D(distance + 0.5f, 0.5f, 0), Point3D(distance, 0, 0)},
                       false);
            return new Lathe(profile, options);
        };
    }

    // A quad facing +Y, or its outline.
    static std::function<Shape*()> extrusion(bool outline, ExtrusionOptions options)
    {
        // The two sources differ in kind: the outline has edges but no face, so the table expects
        // an open ribbon from it, while the quad brings a face and is expected to become a solid.
        return [=] {
            InnerShape source;
            if (outline)
                buildChain(source, {Point3D(0, 0, 0), Point3D(1, 0, 0), Point3D(1, 0, 1), Point3D(0, 0, 1)}, true);
            else
                quad(source);
            return new StraightExtrude(source, options);
        };
    }

    // A quad profile or its outline along a bent path crossing it.
    static std::function<Shape*()> pathExtrusion(bool outline, PathExtrusionOptions options)
    {
        // The profile and the path are both destroyed when this call returns, so the finished
        // shape may not lean on the vertices or edges of either.
        return [=] {
            InnerShape profile;
            if (outline)
                buildChain(profile, {Point3D(-1, 0, -1), Point3D(1, 0, -1), Point3D(1, 0, 1), Point3D(-1, 0, 1)}, true);
            else
                quad(profile);
            InnerShape path;
            // The first segment runs from y = -1 to y = 1 and so crosses the plane y = 0 in which
            // both profiles lie. The later points bend the path twice, the second time out of the
            // plane z = 0 as well.
            buildChain(path, {Point3D(0, -1, 0), Point3D(0, 1, 0), Point3D(3, 2, 0), Point3D(3, 5, 1)}, false);
            return new PathExtrude(profile, path.edges, options);
        };
    }

    // Line segments or a polygon through pooled points, as the tools hand
    // them over and recycle them afterwards.
    template <class P>
    static std::function<Shape*()> throughPoints(std::vector<Point3D> points, int segmentsPerSide)
    {
        // The points are held by value and fresh vertices are created on every call, so a recipe
        // does not depend on vertices that an earlier call has already recycled.
        return [=] {
            Array<Vertex*> pooled;
            for (const Point3D& point : points)
                pooled.append(ObjectPool<Vertex>::create(point));
            // The shape must be built while the pooled vertices are still in use. Recycling them
            // first would hand the constructor vertices that the pool may already have given away.
            Shape* shape = new P(pooled, segmentsPerSide);
            // This happens before any check runs, so a shape that kept one of these vertices
            // instead of its own would be examined with a recycled vertex in it.
            for (Vertex* vertex : pooled)
                vertex->recycle();
            return shape;
        };
    }

    static void quad(InnerShape& mesh)
    {
        mesh_fixtures::addVertex(mesh, -1, 0, -1);
        mesh_fixtures::addVertex(mesh, 1, 0, -1);
        mesh_fixtures::addVertex(mesh, 1, 0, 1);
        mesh_fixtures::addVertex(mesh, -1, 0, 1);
        // The corners run backwards so that the face looks up: from vertex 3 to 2 is (2, 0, 0),
        // from 2 to 1 is (0, 0, -2), and their cross product is (0, 4, 0).
        mesh_fixtures::addFace(mesh, {3, 2, 1, 0});
        // Edges and normals both derive from the faces, so these two calls have to follow addFace.
        // An extrusion along the face's normal depends on them.
        mesh.buildEdgesFromFaces();
        mesh.renewNormals();
    }
};

} // namespace

// Builds each shape of the table in turn, runs the checks that hold for all of them, and then the
// ones its expected kind asks for. A new primitive or option set needs only a new row.
TEST_F(PrimitiveSoundness, EveryPrimitiveAtSmallDefaultAndDegenerateCounts)
{
    // Copies of the default options with spokes forced on, so the spoked variants are covered
    // whatever the stored default says, and the other values stay as the commands would read them.
    CylinderOptions spokedCylinder = defaultCylinder();
    spokedCylinder.spokes = true;
    ConeOptions spokedCone = defaultCone();
    spokedCone.spokes = true;

    // Points of a quad in the ground plane, given counter-clockwise from above.
    const Point3D a(0, 0, 0), b(2, 0, 0), c(2, 0, -1), d(0, 0, -2);

    // Counts of zero or below are deliberate input. Box{1, 1, 1, 0, 0, 0} is still expected to
    // enclose a volume, so a constructor has to raise such counts instead of looping zero times.
    // Repeated points are deliberate as well: {a, a, b, b, c} must not leave an edge that joins a
    // vertex to itself.
    const Case cases[] = {
        {"box default", maker<Box>(defaultBox()), Expect::Solid},
        {"box uneven", maker<Box>(BoxOptions{2, 1, 3, 2, 3, 4}), Expect::Solid},
        {"box zero counts", maker<Box>(BoxOptions{1, 1, 1, 0, 0, 0}), Expect::Solid},
        {"box negative counts", maker<Box>(BoxOptions{1, 1, 1, -2, -1, -5}), Expect::Solid},

        {"cylinder default", maker<Cylinder>(defaultCylinder()), Expect::Solid},
        {"cylinder spokes", maker<Cylinder>(spokedCylinder), Expect::Solid},
        {"cylinder small", maker<Cylinder>(CylinderOptions{1, 1, 3, 1, false}), Expect::Solid},
        {"cylinder zero counts", maker<Cylinder>(CylinderOptions{1, 1, 0, 0, false}), Expect::Solid},
        {"cylinder one section", maker<Cylinder>(CylinderOptions{1, 1, 1, -3, false}), Expect::Solid},
        {"cylinder spokes one section", maker<Cylinder>(CylinderOptions{1, 1, 1, 2, true}), Expect::Flat},

        {"cone default", maker<Cone>(defaultCone()), Expect::Solid},
        {"cone spokes", maker<Cone>(spokedCone), Expect::Solid},
        {"cone truncated", maker<Cone>(ConeOptions{0.5f, 1, 2, 5, 3, false}), Expect::Solid},
        {"cone upside down", maker<Cone>(ConeOptions{1, 0, 2, 5, 3, false}), Expect::Solid},
        {"cone pointed one height section", maker<Cone>(ConeOptions{0, 1, 2, 4, 1, false}), Expect::Solid},
        {"cone zero counts", maker<Cone>(ConeOptions{0.5f, 1, 1, 0, 0, false}), Expect::Solid},
        {"cone both radii 0", maker<Cone>(ConeOptions{0, 0, 2, 4, 1, false}), Expect::Flat},

        {"sphere default", maker<Sphere>(defaultSphere()), Expect::Solid},
        {"sphere small", maker<Sphere>(SphereOptions{1, 3, 2}), Expect::Solid},
        {"sphere one height section", maker<Sphere>(SphereOptions{1, 5, 1}), Expect::Solid},
        {"sphere zero counts", maker<Sphere>(SphereOptions{1, 0, 0}), Expect::Flat},

        {"torus default", maker<Torus>(defaultTorus()), Expect::Solid},
        {"torus small", maker<Torus>(TorusOptions{1, 2, 3, 3}), Expect::Solid},
        {"torus radii swapped", maker<Torus>(TorusOptions{3, 1, 5, 4}), Expect::Solid},
        {"torus zero counts", maker<Torus>(TorusOptions{1, 2, 0, 0}), Expect::Flat},

        {"grid default", maker<Grid>(defaultGrid()), Expect::Sheet},
        {"grid folded", maker<Grid>(GridOptions{2, 2, 3, 2, 3, 3}), Expect::Sheet},
        {"grid upright XY", maker<Grid>(GridOptions{2, 0, 1, 3, 0, 2}), Expect::Sheet},
        {"grid upright YZ", maker<Grid>(GridOptions{0, 2, 1, 0, 3, 2}), Expect::Sheet},
        {"grid zero counts", maker<Grid>(GridOptions{1, 1, 1, 0, 0, 0}), Expect::Sheet},
        {"grid negative counts", maker<Grid>(GridOptions{1, 1, 1, -1, -2, -3}), Expect::Sheet},

        {"circle default", maker<Circle>(defaultCircle()), Expect::Curve},
        {"circle filled", maker<Circle>(CircleOptions{1, 7, true, false}), Expect::Sheet},
        {"circle spokes", maker<Circle>(CircleOptions{1, 7, true, true}), Expect::Sheet},
        {"circle too few sections", maker<Circle>(CircleOptions{1, 1, false, false}), Expect::Curve},
        {"circle filled too few sections", maker<Circle>(CircleOptions{1, -2, true, true}), Expect::Sheet},

        {"arc default", maker<ArcSpiral>(defaultArc()), Expect::Curve},
        {"spiral", maker<ArcSpiral>(ArcOptions{2, 0.5f, 3, 720, 40}), Expect::Curve},
        {"arc zero counts", maker<ArcSpiral>(ArcOptions{1, 1, 0, 0, 0}), Expect::Curve},

        {"lathe default", lathe(2, defaultLathe()), Expect::Sheet},
        {"lathe full turn capped", lathe(1, LatheOptions{12, 360, Point3D(), Point3D(0, 1, 0), 0.01f, true}),
         Expect::Solid},
        {"lathe partial capped", lathe(1, LatheOptions{5, 200, Point3D(), Point3D(0, 1, 0), 0.01f, true}),
         Expect::Sheet},
        {"lathe ends on the axis", lathe(0, LatheOptions{6, 360, Point3D(), Point3D(0, 1, 0), 0.01f, true}),
         Expect::Solid},
        {"lathe one section full turn", lathe(1, LatheOptions{1, 360, Point3D(), Point3D(0, 1, 0), 0, true}),
         Expect::Flat},
        {"lathe no angle", lathe(1, LatheOptions{4, 0, Point3D(), Point3D(0, 1, 0), 0, false}), Expect::Sheet},
        {"lathe equal axis points", lathe(1, LatheOptions{4, 90, Point3D(), Point3D(), 0, false}), Expect::Sheet},

        {"extrusion default", extrusion(false, defaultExtrusion()), Expect::Solid},
        {"extrusion along the normal", extrusion(false, ExtrusionOptions{2, 3, 3}), Expect::Solid},
        {"extrusion against the face", extrusion(false, ExtrusionOptions{2, 3, 9}), Expect::Solid},
        {"extrusion ribbon", extrusion(true, ExtrusionOptions{1, 0, -1}), Expect::Sheet},

        {"path extrusion default", pathExtrusion(true, defaultPathExtrusion()), Expect::Sheet},
        {"path extrusion capped outline", pathExtrusion(true, PathExtrusionOptions{2, 90, true}), Expect::Sheet},
        {"path extrusion capped faces", pathExtrusion(false, PathExtrusionOptions{0.5f, -40, true}), Expect::Sheet},
        {"path extrusion negative scale", pathExtrusion(true, PathExtrusionOptions{-3, 0, true}), Expect::Flat},

        {"line segments open", throughPoints<Lineseg>({a, b, c}, 1), Expect::Curve},
        {"line segments divided", throughPoints<Lineseg>({a, b, c}, 4), Expect::Curve},
        {"line segments closed", throughPoints<Lineseg>({a, b, c, a}, 2), Expect::Curve},
        {"line segments zero counts", throughPoints<Lineseg>({a, b, c}, 0), Expect::Curve},
        {"line segments negative counts", throughPoints<Lineseg>({a, b, c}, -3), Expect::Curve},
        {"line segments repeated points", throughPoints<Lineseg>({a, a, b, b, c}, 2), Expect::Curve},

        {"polygon", throughPoints<SPolygon>({a, b, c, d}, 1), Expect::Sheet},
        {"polygon divided", throughPoints<SPolygon>({a, b, c, d}, 3), Expect::Sheet},
        {"polygon zero counts", throughPoints<SPolygon>({a, b, c}, 0), Expect::Sheet},
        {"polygon negative counts", throughPoints<SPolygon>({a, b, c}, -2), Expect::Sheet},
        {"polygon repeated points", throughPoints<SPolygon>({a, b, b, c, d, a}, 2), Expect::Sheet},
    };
    for (const Case& c : cases) {
        // Adds the row's name to each failure below. As the checks are EXPECT and not ASSERT, a
        // failing row does not keep the later ones from running.
        SCOPED_TRACE(c.what);
        // Owns the new shape for one pass of the loop, so it is freed before the next row is
        // built, whether or not a check failed.
        std::unique_ptr<Shape> shape(c.make());
        EXPECT_EQ(shape->shadingMode(), kShadeFlat);
        EXPECT_TRUE(allFinite(*shape));
        EXPECT_TRUE(realFaces(*shape));
        // The bounds are inclusive and have no tolerance, so a coordinate that rounding pushes
        // just past 1 fails. A shape without faces skips this loop.
        for (const Face* face : shape->faces)
            for (const FaceCorner& corner : face->corners) {
                EXPECT_GE(corner.u, 0);
                EXPECT_LE(corner.u, 1);
                EXPECT_GE(corner.v, 0);
                EXPECT_LE(corner.v, 1);
            }
        if (c.expect == Expect::Curve) {
            EXPECT_EQ(shape->faces.count, 0);
            // Needed beside the loop below, which would pass without checking anything if the
            // curve had no edges.
            EXPECT_GT(shape->edges.count, 0);
            for (const Edge* edge : shape->edges)
                EXPECT_NE(edge->vertex1, edge->vertex2);
        } else if (c.expect == Expect::Solid) {
            // Passing true also asks that the surface is closed. Matching neighbours alone do not
            // tell inside from outside, since a solid turned inside out matches too, so the sign
            // of the volume decides that the faces look outward.
            EXPECT_TRUE(consistentlyWound(*shape, true));
            EXPECT_GT(signedVolume(*shape), 0);
        } else if (c.expect == Expect::Sheet) {
            // Passing false allows a border. The volume is not checked, because an open sheet
            // encloses none.
            EXPECT_TRUE(consistentlyWound(*shape, false));
        }
    }
}
