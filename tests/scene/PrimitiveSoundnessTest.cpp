// Every primitive at small, default and degenerate counts: finite numbers,
// real faces, texture coordinates in the unit square, and solids that are
// closed and face outward.
#include "scene/Primitives.h"
#include "scenecore/PreferenceCatalogue.h"
#include "scenecore/SceneApplicationManager.h"
#include "support/MeshSoundness.h"
#include "support/SettingsGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace mesh_soundness;

namespace {

enum class Expect {
    Solid, // closed, consistently wound, enclosing a positive volume
    Sheet, // open, consistently wound
    Flat,  // a ring of two sections folds flat onto itself: only sound numbers and faces
};

struct Case {
    const char* what;
    std::function<Shape*()> make;
    Expect expect;
};

class PrimitiveSoundness : public ::testing::Test {
protected:
    SettingsGuard guard;
    SceneApplicationManager manager {nullptr};

    void SetUp() override { definePreferences(manager); }

    // The options as the create commands read them from a fresh store.
    BoxOptions defaultBox()
    {
        return {manager.prefFloat(164, "Width"),        manager.prefFloat(164, "Height"),
                manager.prefFloat(164, "Depth"),        manager.prefInt(164, "Width Sections"),
                manager.prefInt(164, "Height Sections"), manager.prefInt(164, "Depth Sections")};
    }
    CylinderOptions defaultCylinder()
    {
        return {manager.prefFloat(165, "Radius"), manager.prefFloat(165, "Height"), manager.prefInt(165, "Sections"),
                manager.prefInt(165, "Height Sections"), manager.prefBool(165, "Spokes")};
    }
    ConeOptions defaultCone()
    {
        return {manager.prefFloat(167, "Top Radius"), manager.prefFloat(167, "Bottom Radius"),
                manager.prefFloat(167, "Height"),     manager.prefInt(167, "Sections"),
                manager.prefInt(167, "Height Sections"), manager.prefBool(167, "Spokes")};
    }
    SphereOptions defaultSphere()
    {
        return {manager.prefFloat(166, "Radius"), manager.prefInt(166, "Sections"),
                manager.prefInt(166, "Height Sections")};
    }
    TorusOptions defaultTorus()
    {
        return {manager.prefFloat(168, "Inner Radius"), manager.prefFloat(168, "Outer Radius"),
                manager.prefInt(168, "Radial Sections"), manager.prefInt(168, "Circumference Sections")};
    }
    GridOptions defaultGrid()
    {
        return {manager.prefFloat(176, "Width"),          manager.prefFloat(176, "Depth"),
                manager.prefFloat(176, "Height"),         manager.prefInt(176, "Width Sections"),
                manager.prefInt(176, "Depth Sections"),   manager.prefInt(176, "Height Sections")};
    }

    template <class P, class O>
    static std::function<Shape*()> maker(O options)
    {
        return [options] { return new P(options); };
    }
};

} // namespace

TEST_F(PrimitiveSoundness, EveryPrimitiveAtSmallDefaultAndDegenerateCounts)
{
    CylinderOptions spokedCylinder = defaultCylinder();
    spokedCylinder.spokes = true;
    ConeOptions spokedCone = defaultCone();
    spokedCone.spokes = true;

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Shape> shape(c.make());
        EXPECT_EQ(shape->shadingMode(), kShadeFlat);
        EXPECT_TRUE(allFinite(*shape));
        EXPECT_TRUE(realFaces(*shape));
        for (const Face* face : shape->faces)
            for (const FaceCorner& corner : face->corners) {
                EXPECT_GE(corner.u, 0);
                EXPECT_LE(corner.u, 1);
                EXPECT_GE(corner.v, 0);
                EXPECT_LE(corner.v, 1);
            }
        if (c.expect == Expect::Solid) {
            EXPECT_TRUE(consistentlyWound(*shape, true));
            EXPECT_GT(signedVolume(*shape), 0);
        } else if (c.expect == Expect::Sheet) {
            EXPECT_TRUE(consistentlyWound(*shape, false));
        }
    }
}
