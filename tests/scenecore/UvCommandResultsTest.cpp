// What each UV menu command does to the coordinates: a cube whose six faces
// are unit squares side by side in UV space, (2i, 0) to (2i + 1, 1), so each
// face is an island of its proxy; one command per case, on the selection it
// takes, read back from the cube's face corners; then undone and redone.
#include "core/Edge.h"
#include "core/Face.h"
#include "core/Vertex.h"
#include "display/SceneDisplayManager.h"
#include "scene/TextureProxy.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SelectionMode.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float kTolerance = 1e-4f;
const float kSquare[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };

struct Uv {
    float u = 0, v = 0;
};

float distance(const Uv& a, const Uv& b) { return std::hypot(a.u - b.u, a.v - b.v); }

// Every face's corner coordinates, face by face.
using Layout = std::vector<std::vector<Uv>>;

Layout layoutOf(const Shape& shape)
{
    Layout layout;
    for (const Face* face : shape.faces) {
        layout.emplace_back();
        for (const FaceCorner& corner : face->corners)
            layout.back().push_back({ corner.u, corner.v });
    }
    return layout;
}

void placeSquare(Face& face, float u, float v, float side)
{
    for (int k = 0; k < face.corners.count; ++k) {
        face.corners[k].u = u + side * kSquare[k][0];
        face.corners[k].v = v + side * kSquare[k][1];
    }
}

// Four equal sides of this length and equal diagonals.
void expectSquare(const std::vector<Uv>& corners, float side, const char* what)
{
    ASSERT_EQ(corners.size(), 4u) << what;
    for (size_t k = 0; k < 4; ++k)
        EXPECT_NEAR(distance(corners[k], corners[(k + 1) % 4]), side, kTolerance) << what << " side " << k;
    EXPECT_NEAR(distance(corners[0], corners[2]), distance(corners[1], corners[3]), kTolerance) << what;
}

enum class Chosen { Object, AllVertices, SideFace, SideEdge };

class UvCommandResults;
struct UvCase {
    const char* name;
    Command command;
    Chosen chosen;
    // Changes the layout before the proxy is made, or makes the proxy and
    // changes it; may be null.
    void (*prepare)(UvCommandResults&);
    void (*check)(UvCommandResults&, const Layout& before, const Layout& after);
};

class UvCommandResults : public CommandSceneTest, public ::testing::WithParamInterface<UvCase> {
public:
    void SetUp() override
    {
        box = cube();
        selectInOrder({ box });
        run(Command::SymmetryModeToggle);
        ASSERT_TRUE(box->isSymmetryOn());
        for (int i = 0; i < box->faces.count; ++i)
            placeSquare(*box->faces[i], 2.0f * float(i), 0, 1);
        side = faceIndexAt(1);
        opposite = faceIndexAt(-1);
        ASSERT_GE(side, 0);
        ASSERT_GE(opposite, 0);
    }

    // The face farthest along x times sign: the +X or the -X side.
    int faceIndexAt(float sign) const
    {
        int best = -1;
        for (int i = 0; i < box->faces.count; ++i)
            if (best < 0 || sign * box->faces[i]->centroid().x > sign * box->faces[best]->centroid().x)
                best = i;
        return best;
    }

    void makeProxy()
    {
        box->markChanged();
        controller.commandManager().updateUvProxies(true);
        objects.setSpace(SceneObjectManager::kUvSpace);
        for (Shape* shape : objects.uvProxies())
            if (static_cast<TextureProxy*>(shape)->source == box)
                proxy = static_cast<TextureProxy*>(shape);
        ASSERT_NE(proxy, nullptr);
    }

    Face* proxyFaceOf(int index) const
    {
        for (const TextureProxy::FacePair& pair : proxy->facePairs)
            if (pair.source == box->faces[index])
                return pair.proxy;
        return nullptr;
    }

    void choose(Chosen chosen)
    {
        switch (chosen) {
        case Chosen::Object:
            selectIn(kObjectMode, { static_cast<Shape*>(proxy) });
            break;
        case Chosen::AllVertices: {
            selection.setSelectionMode(kVertexMode);
            selection.clearSelection();
            Array<Geometry*> every;
            for (Vertex* vertex : proxy->vertices)
                every.append(vertex);
            selection.selectElements(every);
            break;
        }
        case Chosen::SideFace:
            selectIn(kFaceMode, { proxyFaceOf(side) });
            break;
        case Chosen::SideEdge:
            selectIn(kEdgeMode, { proxyFaceOf(side)->corners[0].edge });
            break;
        }
    }

    // The cube edge the side edge stands for.
    Edge* sideEdge() const { return box->faces[side]->corners[0].edge; }
    // The cube face on the other side of the side edge.
    int faceAcrossSideEdge() const
    {
        for (int i = 0; i < box->faces.count; ++i)
            if (i != side && box->faces[i]->cornerIndexOfEdge(sideEdge()) >= 0)
                return i;
        return -1;
    }
    int pinnedCount() const
    {
        int pinned = 0;
        for (const Vertex* vertex : proxy->vertices)
            pinned += vertex->hasFlag(kPinned) ? 1 : 0;
        return pinned;
    }

    void prepareCase(const UvCase& c)
    {
        application.preferences().findPrefItem(SettingsGroup::NudgeUVsOptions, "Nudge U Amount")->setFloatValue(0.25f);
        application.preferences().findPrefItem(SettingsGroup::NudgeUVsOptions, "Nudge V Amount")->setFloatValue(0.5f);
        application.preferences()
            .findPrefItem(SettingsGroup::NudgeUVsOptions, "Nudge Rotation Degrees")
            ->setFloatValue(30);
        for (Edge* edge : box->edges)
            edge->clearFlag(kSeam);
        box->clearFlag(kSeam);
        if (c.prepare)
            c.prepare(*this);
        if (!proxy)
            makeProxy();
        choose(c.chosen);
    }

    // The cube's corner coordinates, its seams, and the proxy's positions
    // and pins face by face, as the proxy of the cube is now.
    struct TextureState {
        std::vector<float> corners;
        std::vector<bool> seams;
        std::vector<float> proxyCorners;
        std::vector<bool> pins;
    };
    TextureState textureState() const
    {
        TextureState state;
        for (const Face* face : box->faces)
            for (const FaceCorner& corner : face->corners)
                state.corners.insert(state.corners.end(), { corner.u, corner.v, corner.w });
        for (const Edge* edge : box->edges)
            state.seams.push_back(edge->hasFlag(kSeam));
        state.seams.push_back(box->hasFlag(kSeam));
        for (Shape* shape : objects.uvProxies()) {
            const TextureProxy* current = static_cast<TextureProxy*>(shape);
            if (current->source != box)
                continue;
            for (const TextureProxy::FacePair& pair : current->facePairs)
                for (const FaceCorner& corner : pair.proxy->corners) {
                    state.proxyCorners.insert(
                        state.proxyCorners.end(), { corner.vertex->x, corner.vertex->y, corner.vertex->z });
                    state.pins.push_back(corner.vertex->hasFlag(kPinned));
                }
        }
        return state;
    }

    Shape* box = nullptr;
    TextureProxy* proxy = nullptr;
    int side = -1;
    int opposite = -1;
};

// Every corner moved by (du, dv).
void expectShifted(const Layout& before, const Layout& after, float du, float dv)
{
    for (size_t f = 0; f < before.size(); ++f)
        for (size_t k = 0; k < before[f].size(); ++k) {
            EXPECT_NEAR(after[f][k].u, before[f][k].u + du, kTolerance) << "face " << f << " corner " << k;
            EXPECT_NEAR(after[f][k].v, before[f][k].v + dv, kTolerance) << "face " << f << " corner " << k;
        }
}

// Every corner turned about one common pivot by the angle, counter-clockwise
// for a positive one: each offset from the first corner turns by it.
void expectTurned(const Layout& before, const Layout& after, float degrees)
{
    const float radians = degrees * float(M_PI) / 180;
    const float c = std::cos(radians), s = std::sin(radians);
    const Uv origin = before[0][0], moved = after[0][0];
    for (size_t f = 0; f < before.size(); ++f)
        for (size_t k = 0; k < before[f].size(); ++k) {
            const float du = before[f][k].u - origin.u, dv = before[f][k].v - origin.v;
            EXPECT_NEAR(after[f][k].u - moved.u, c * du - s * dv, kTolerance) << "face " << f << " corner " << k;
            EXPECT_NEAR(after[f][k].v - moved.v, s * du + c * dv, kTolerance) << "face " << f << " corner " << k;
        }
}

// The bounding box of every corner.
void boundsOf(const Layout& layout, Uv& low, Uv& high)
{
    low = high = layout[0][0];
    for (const auto& face : layout)
        for (const Uv& corner : face) {
            low.u = std::min(low.u, corner.u);
            low.v = std::min(low.v, corner.v);
            high.u = std::max(high.u, corner.u);
            high.v = std::max(high.v, corner.v);
        }
}

const UvCase kCases[] = {
    // The islands packed into the unit square, each still a square of the
    // common size, no two overlapping.
    { "ArrangeUVsInBounds", Command::ArrangeUVsInBounds, Chosen::Object, nullptr,
        [](UvCommandResults&, const Layout&, const Layout& after) {
            const float size = distance(after[0][0], after[0][1]);
            EXPECT_GT(size, 0.2f);
            for (size_t f = 0; f < after.size(); ++f) {
                expectSquare(after[f], size, "every face");
                for (const Uv& corner : after[f]) {
                    EXPECT_GE(corner.u, -kTolerance);
                    EXPECT_LE(corner.u, 1 + kTolerance);
                    EXPECT_GE(corner.v, -kTolerance);
                    EXPECT_LE(corner.v, 1 + kTolerance);
                }
                for (size_t g = 0; g < f; ++g) {
                    Uv lowF, highF, lowG, highG;
                    boundsOf({ after[f] }, lowF, highF);
                    boundsOf({ after[g] }, lowG, highG);
                    const bool apart = highF.u <= lowG.u + kTolerance || highG.u <= lowF.u + kTolerance
                        || highF.v <= lowG.v + kTolerance || highG.v <= lowF.v + kTolerance;
                    EXPECT_TRUE(apart) << "faces " << f << " and " << g << " overlap";
                }
            }
        } },
    // The 11 x 1 strip scaled uniformly onto the middle of the unit square,
    // its long side nearly across it.
    { "ScaleUVsToBounds", Command::ScaleUVsToBounds, Chosen::Object, nullptr,
        [](UvCommandResults&, const Layout& before, const Layout& after) {
            Uv low, high;
            boundsOf(after, low, high);
            EXPECT_NEAR((low.u + high.u) / 2, 0.5f, kTolerance);
            EXPECT_NEAR((low.v + high.v) / 2, 0.5f, kTolerance);
            const float scale = (high.u - low.u) / 11;
            EXPECT_GT(high.u - low.u, 0.9f);
            EXPECT_LE(high.u - low.u, 1 + kTolerance);
            for (size_t f = 0; f < before.size(); ++f)
                for (size_t k = 0; k < before[f].size(); ++k) {
                    EXPECT_NEAR(after[f][k].u, 0.5f + (before[f][k].u - 5.5f) * scale, kTolerance);
                    EXPECT_NEAR(after[f][k].v, 0.5f + (before[f][k].v - 0.5f) * scale, kTolerance);
                }
        } },
    // The side face's square shrunk to half: it grows back to the size of the
    // first face's, about its own centre; the faces of that size stay put.
    { "ScaleUVsProportionally", Command::ScaleUVsProportionally, Chosen::Object,
        [](UvCommandResults& t) { placeSquare(*t.box->faces[t.side], 2.0f * float(t.side), 0, 0.5f); },
        [](UvCommandResults&, const Layout& before, const Layout& after) {
            for (size_t f = 0; f < before.size(); ++f) {
                expectSquare(after[f], 1, "every face");
                Uv low, high, lowBefore, highBefore;
                boundsOf({ after[f] }, low, high);
                boundsOf({ before[f] }, lowBefore, highBefore);
                EXPECT_NEAR((low.u + high.u) / 2, (lowBefore.u + highBefore.u) / 2, kTolerance) << "face " << f;
                EXPECT_NEAR((low.v + high.v) / 2, (lowBefore.v + highBefore.v) / 2, kTolerance) << "face " << f;
            }
        } },
    // The face across the side edge is brought over onto it: its corners on
    // that edge meet the side face's, it stays a unit square on the far side
    // of the edge, the edge is no longer a seam, and no other face moves.
    { "MoveAndSew", Command::MoveAndSew, Chosen::SideEdge, nullptr,
        [](UvCommandResults& t, const Layout& before, const Layout& after) {
            const int across = t.faceAcrossSideEdge();
            ASSERT_GE(across, 0);
            const Face& sideFace = *t.box->faces[t.side];
            const Face& acrossFace = *t.box->faces[across];
            for (const Vertex* end : { t.sideEdge()->vertex1, t.sideEdge()->vertex2 }) {
                const int m = acrossFace.cornerIndexOfVertex(end);
                const int j = sideFace.cornerIndexOfVertex(end);
                ASSERT_GE(m, 0);
                ASSERT_GE(j, 0);
                EXPECT_NEAR(distance(after[size_t(across)][size_t(m)], after[size_t(t.side)][size_t(j)]), 0, kTolerance)
                    << "corner " << j;
            }
            expectSquare(after[size_t(across)], 1, "the sewn face");
            Uv low, high;
            boundsOf({ after[size_t(t.side)], after[size_t(across)] }, low, high);
            EXPECT_NEAR((high.u - low.u) * (high.v - low.v), 2, kTolerance) << "the two faces overlap";
            EXPECT_FALSE(t.sideEdge()->hasFlag(kSeam));
            for (size_t f = 0; f < before.size(); ++f) {
                if (int(f) == across)
                    continue;
                for (size_t k = 0; k < before[f].size(); ++k)
                    EXPECT_NEAR(distance(after[f][k], before[f][k]), 0, kTolerance) << "face " << f << " corner " << k;
            }
        } },
    // The mirror face takes the side face's coordinates at the partners of
    // its corners; nothing else changes.
    { "MirrorUVs", Command::MirrorUVs, Chosen::SideFace, nullptr,
        [](UvCommandResults& t, const Layout& before, const Layout& after) {
            const Face& sideFace = *t.box->faces[t.side];
            const Face& mirror = *t.box->faces[t.opposite];
            for (int k = 0; k < sideFace.corners.count; ++k) {
                const int m = mirror.cornerIndexOfVertex(sideFace.corners[k].vertex->mirrorPartner);
                ASSERT_GE(m, 0);
                EXPECT_NEAR(distance(after[size_t(t.opposite)][size_t(m)], before[size_t(t.side)][size_t(k)]), 0,
                    kTolerance) << "corner " << k;
            }
            for (size_t f = 0; f < before.size(); ++f) {
                if (int(f) == t.opposite)
                    continue;
                for (size_t k = 0; k < before[f].size(); ++k)
                    EXPECT_NEAR(distance(after[f][k], before[f][k]), 0, kTolerance) << "face " << f;
            }
        } },
    { "NudgeUVsUPlus", Command::NudgeUVsUPlus, Chosen::AllVertices, nullptr,
        [](UvCommandResults&, const Layout& before, const Layout& after) { expectShifted(before, after, 0.25f, 0); } },
    { "NudgeUVsVMinus", Command::NudgeUVsVMinus, Chosen::AllVertices, nullptr,
        [](UvCommandResults&, const Layout& before, const Layout& after) { expectShifted(before, after, 0, -0.5f); } },
    // Plus turns counter-clockwise by the step, minus clockwise.
    { "NudgeUVsRotationPlus", Command::NudgeUVsRotationPlus, Chosen::AllVertices, nullptr,
        [](UvCommandResults&, const Layout& before, const Layout& after) { expectTurned(before, after, 30); } },
    { "NudgeUVsRotationMinus", Command::NudgeUVsRotationMinus, Chosen::AllVertices, nullptr,
        [](UvCommandResults&, const Layout& before, const Layout& after) { expectTurned(before, after, -30); } },
    // A half turn about the vertical axis: v stays, u mirrors about the pivot.
    { "FlipUVs", Command::FlipUVs, Chosen::AllVertices, nullptr,
        [](UvCommandResults&, const Layout& before, const Layout& after) {
            for (size_t f = 0; f < before.size(); ++f)
                for (size_t k = 0; k < before[f].size(); ++k) {
                    EXPECT_NEAR(after[f][k].v, before[f][k].v, kTolerance) << "face " << f << " corner " << k;
                    EXPECT_NEAR(after[f][k].u - after[0][0].u, before[0][0].u - before[f][k].u, kTolerance)
                        << "face " << f << " corner " << k;
                }
        } },
    // The side face's square sheared into a parallelogram; unwrapping gives
    // back the shape of the cube's square face.
    { "UnwrapUVsUsingLSCM", Command::UnwrapUVsUsingLSCM, Chosen::Object,
        [](UvCommandResults& t) {
            Face& face = *t.box->faces[t.side];
            for (int k = 0; k < 4; ++k)
                face.corners[k].u += 0.5f * face.corners[k].v;
        },
        [](UvCommandResults& t, const Layout&, const Layout& after) {
            const std::vector<Uv>& face = after[size_t(t.side)];
            expectSquare(face, distance(face[0], face[1]), "the unwrapped side face");
            EXPECT_GT(distance(face[0], face[1]), kTolerance);
        } },
    { "PinUVVertices", Command::PinUVVertices, Chosen::AllVertices, nullptr,
        [](UvCommandResults& t, const Layout& before, const Layout& after) {
            EXPECT_EQ(t.pinnedCount(), t.proxy->vertices.count);
            expectShifted(before, after, 0, 0);
        } },
    // One vertex pinned beforehand: the toggle unpins it and pins the rest.
    { "PinUVVerticesToggle", Command::PinUVVerticesToggle, Chosen::AllVertices,
        [](UvCommandResults& t) {
            t.makeProxy();
            t.proxy->vertices[0]->setFlag(kPinned);
        },
        [](UvCommandResults& t, const Layout&, const Layout&) {
            EXPECT_FALSE(t.proxy->vertices[0]->hasFlag(kPinned));
            EXPECT_EQ(t.pinnedCount(), t.proxy->vertices.count - 1);
        } },
    // The seam leaves the edge and, under symmetry, its mirror edge.
    { "UnmarkUVSeams", Command::UnmarkUVSeams, Chosen::SideEdge,
        [](UvCommandResults& t) {
            t.sideEdge()->setFlag(kSeam);
            t.box->mirrorEdgeOf(t.sideEdge())->setFlag(kSeam);
        },
        [](UvCommandResults& t, const Layout&, const Layout&) {
            EXPECT_FALSE(t.sideEdge()->hasFlag(kSeam));
            EXPECT_FALSE(t.box->mirrorEdgeOf(t.sideEdge())->hasFlag(kSeam));
        } },
    { "MarkUVSeamsToggle", Command::MarkUVSeamsToggle, Chosen::SideEdge, nullptr,
        [](UvCommandResults& t, const Layout&, const Layout&) {
            int seams = 0;
            for (const Edge* edge : t.box->edges)
                seams += edge->hasFlag(kSeam) ? 1 : 0;
            EXPECT_TRUE(t.sideEdge()->hasFlag(kSeam));
            EXPECT_TRUE(t.box->mirrorEdgeOf(t.sideEdge())->hasFlag(kSeam));
            EXPECT_EQ(seams, 2);
            EXPECT_TRUE(t.box->hasFlag(kSeam));
        } },
};

} // namespace

void expectSameState(const UvCommandResults::TextureState& state, const UvCommandResults::TextureState& wanted,
    const char* what)
{
    EXPECT_EQ(state.corners, wanted.corners) << what;
    EXPECT_EQ(state.seams, wanted.seams) << what;
    EXPECT_EQ(state.proxyCorners, wanted.proxyCorners) << what;
    EXPECT_EQ(state.pins, wanted.pins) << what;
}

TEST_P(UvCommandResults, TheCommandMovesTheCoordinatesAsItSays)
{
    const UvCase& c = GetParam();
    prepareCase(c);
    const Layout before = layoutOf(*box);
    window.statusMessages.clear();
    run(c.command);
    EXPECT_EQ(lastMessage(), "");
    c.check(*this, before, layoutOf(*box));
}

// With the UV views shown, each command is one undo step: undo gives back
// every coordinate (w too), seam, pin and proxy position exactly, and redo
// the command's result.
TEST_P(UvCommandResults, UndoAndRedoAreExact)
{
    const UvCase& c = GetParam();
    controller.displayManager().showUVViews();
    prepareCase(c);
    const TextureState before = textureState();
    const int steps = edits.undoCount();
    run(c.command);
    const TextureState after = textureState();
    ASSERT_EQ(edits.undoCount(), steps + 1);
    run(Command::Undo);
    expectSameState(textureState(), before, "undone");
    run(Command::Redo);
    expectSameState(textureState(), after, "redone");
}

INSTANTIATE_TEST_SUITE_P(EveryUvMenuCommand, UvCommandResults, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<UvCase>& info) { return std::string(info.param.name); });
