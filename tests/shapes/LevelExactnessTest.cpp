// Seeded random sequences of edits (moves, creases, topology edits, level
// changes, symmetry) on a creased sphere: after every step each built level
// holds what levels built afresh over a copy of the base hold, stencil by
// stencil, and what OpenSubdiv makes of the base where it refines by our
// rules, with every position equal to the rebuild's to the bit: the patch
// writes each row's terms in the order a rebuild does (an edge's faces in
// face order, whatever order its list holds), and face points are read
// whole wherever their slots lie.
#include "shapes/Shape.h"
#include "support/LevelRebuildMatch.h"
#include "support/MeshFixtures.h"
#include "support/TopologyEdits.h"
#if VANTO_HAVE_OPENSUBDIV
#include "support/ReferenceAgreement.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>

using namespace level_rebuild_match;
using namespace mesh_fixtures;
using namespace topology_edits;

namespace {

class RandomEdits {
public:
    RandomEdits(unsigned seed, int highestLevel)
        : random(seed)
        , highestLevel(highestLevel)
    {
    }

    // One edit, named for the trace.
    std::string run(Shape& shape)
    {
        switch (pick(6)) {
        case 0:
            return move(shape);
        case 1:
            return crease(shape);
        case 2:
            shape.setLevel(pick(highestLevel + 1));
            return "level " + std::to_string(shape.currentLevel());
        case 3:
            return toggleSymmetry(shape);
        default: {
            const EditCase& edit = kEdits[pick(int(std::size(kEdits)))];
            edit.edit(shape);
            return edit.name;
        }
        }
    }

private:
    int pick(int n) { return int(random() % unsigned(n)); }
    float offset() { return std::uniform_real_distribution<float>(-0.1f, 0.1f)(random); }

    std::string move(Shape& shape)
    {
        shape.markChanged();
        Vertex* vertex = shape.vertices[pick(shape.vertices.count)];
        vertex->setCoordinates(vertex->x + offset(), vertex->y + offset(), vertex->z + offset());
        shape.updateLevels();
        shape.renewNormals();
        return "move";
    }

    // An edge near where the table's edits pick theirs, flipped and the
    // levels built again, as the crease commands do.
    std::string crease(Shape& shape)
    {
        Array<Edge*> near(shape.edges);
        const Point3D at = edgeAt(someEdge(shape));
        std::sort(near.begin(), near.end(),
            [&at](const Edge* a, const Edge* b) { return edgeAt(a).distanceTo(at) < edgeAt(b).distanceTo(at); });
        Edge* edge = near[pick(std::min(near.count, 12))];
        const bool creased = !edge->hasFlag(kCrease);
        edge->setFlag(kCrease, creased);
        shape.rebuildLevels();
        return creased ? "crease" : "uncrease";
    }

    std::string toggleSymmetry(Shape& shape)
    {
        const bool on = !shape.isSymmetryOn();
        shape.setSymmetryOn(on);
        if (on) {
            const Point3D origin(0, 0, 0), normal(1, 0, 0);
            shape.rebuildMirrorPairs(&origin, &normal, nullptr, InnerShape::kMirrorTolerance);
        }
        return on ? "symmetry on" : "symmetry off";
    }

    std::mt19937 random;
    const int highestLevel;
};

// A sphere with a loop of creases beside the elements the edits pick.
void buildCreasedSphere(Shape& shape)
{
    buildSphere(shape, 4, 8);
    for (const FaceCorner& corner : someFace(shape)->corners)
        corner.edge->setFlag(kCrease);
}

TEST(LevelExactness, RandomEditsLeaveEveryLevelAsARebuild)
{
    struct Case {
        unsigned seed;
        int highestLevel;
        int steps;
    };
    const Case cases[] = { { 1, 2, 40 }, { 2, 2, 40 }, { 3, 2, 40 }, { 4, 2, 40 }, { 5, 3, 15 } };
    Distance farthest;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        Shape shape;
        buildCreasedSphere(shape);
        shape.setLevel(2);
        RandomEdits edits(c.seed, c.highestLevel);
        for (int step = 0; step < c.steps; ++step) {
            const std::string edit = edits.run(shape);
            SCOPED_TRACE(std::to_string(step) + ": " + edit);
            Distance apart;
            ASSERT_EQ(unlikeARebuild(shape, apart), "");
            EXPECT_EQ(apart.ulps, 0);
            farthest.widen(apart);
#if VANTO_HAVE_OPENSUBDIV
            if (shape.topLevel() > 0 && reference_agreement::refinesAlike(shape)) {
                ASSERT_EQ(reference_agreement::levelsUnlikeOpenSubdiv(shape), "");
            }
#endif
            if (HasFailure())
                return;
        }
    }
    RecordProperty("largestUlps", std::to_string(farthest.ulps));
    std::ostringstream difference;
    difference << farthest.absolute;
    RecordProperty("largestDifference", difference.str());
}

bool someEdgeListsItsFacesOutOfFaceOrder(const Shape& shape)
{
    return std::any_of(shape.edges.begin(), shape.edges.end(), [](const Edge* edge) {
        return !std::is_sorted(
            edge->faces.begin(), edge->faces.end(), [](const Face* a, const Face* b) { return a->index < b->index; });
    });
}

void removeAFaceMadeDegenerate(Shape& shape)
{
    shape.faces[0]->corners.resize(2);
    ASSERT_TRUE(shape.removeDegenerateFaces());
}

void bevelTheVertexFarthestFromTheFirstFace(Shape& shape)
{
    const Point3D from = faceAt(shape.faces[0]);
    Array<Vertex*> farthest;
    farthest.append(*std::max_element(shape.vertices.begin(), shape.vertices.end(),
        [&from](const Vertex* a, const Vertex* b) { return a->distanceTo(from) < b->distanceTo(from); }));
    Array<VertexSlide> slides;
    shape.bevelVertices(farthest, slides);
    ASSERT_FALSE(slides.isEmpty());
}

// Extrusions and cuts list new faces on old edges after the old ones, out of
// face order; an edit far from them that builds every edge's face list again
// puts those lists back in face order outside the region it patches. Levels
// that follow must still sum each edge point's faces as a rebuild does.
TEST(LevelExactness, EdgesBuiltAgainFromFacesFarFromAnEditLeaveEveryLevelAsARebuild)
{
    const struct {
        const char* name;
        void (*edit)(Shape&);
    } rebuildingEdits[] = { { "remove degenerate faces", removeAFaceMadeDegenerate },
        { "bevel a vertex", bevelTheVertexFarthestFromTheFirstFace } };
    for (const char* first : { "ExtrudeFacesTogether", "ExtrudeFacesSeparately", "CutWithQuad" }) {
        for (const auto& second : rebuildingEdits) {
            SCOPED_TRACE(std::string(first) + ", then " + second.name);
            Shape shape;
            buildSphere(shape, 4, 8);
            shape.setLevel(2);
            std::find_if(std::begin(kEdits), std::end(kEdits), [first](const EditCase& c) {
                return std::string(c.name) == first;
            })->edit(shape);
            ASSERT_TRUE(someEdgeListsItsFacesOutOfFaceOrder(shape));
            second.edit(shape);
            Distance apart;
            ASSERT_EQ(unlikeARebuild(shape, apart), "");
            EXPECT_EQ(apart.ulps, 0);
        }
    }
}

} // namespace
