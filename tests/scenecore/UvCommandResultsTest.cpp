// What each UV menu command does to the coordinates: a cube whose six faces
// are unit squares side by side in UV space, (2i, 0) to (2i + 1, 1), so each
// face is an island of its proxy; one command per case, on the selection it
// takes, read back from the cube's face corners.
#include "core/Edge.h"
#include "core/Face.h"
#include "core/Vertex.h"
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
    int pinnedCount() const
    {
        int pinned = 0;
        for (const Vertex* vertex : proxy->vertices)
            pinned += vertex->hasFlag(kPinned) ? 1 : 0;
        return pinned;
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

TEST_P(UvCommandResults, TheCommandMovesTheCoordinatesAsItSays)
{
    const UvCase& c = GetParam();
    application.findPrefItem(SettingsGroup::NudgeUVsOptions, "Nudge U Amount")->setFloatValue(0.25f);
    application.findPrefItem(SettingsGroup::NudgeUVsOptions, "Nudge V Amount")->setFloatValue(0.5f);
    application.findPrefItem(SettingsGroup::NudgeUVsOptions, "Nudge Rotation Degrees")->setFloatValue(30);
    for (Edge* edge : box->edges)
        edge->clearFlag(kSeam);
    box->clearFlag(kSeam);
    if (c.prepare)
        c.prepare(*this);
    if (!proxy)
        makeProxy();
    choose(c.chosen);
    const Layout before = layoutOf(*box);
    window.statusMessages.clear();
    run(c.command);
    EXPECT_EQ(lastMessage(), "");
    c.check(*this, before, layoutOf(*box));
}

INSTANTIATE_TEST_SUITE_P(EveryUvMenuCommand, UvCommandResults, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<UvCase>& info) { return std::string(info.param.name); });
