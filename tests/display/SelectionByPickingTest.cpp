// Mouse input into selection edits, through the controller's routing, the
// bound mouse commands and the real pick buffer.
#include "core/CoreSettings.h"
#include "display/Camera.h"
#include "prefs/SettingsGroupIds.h"
#include "prefs/ViewportCodes.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneCommandManager.h"
#include "shapes/Shape.h"
#include "support/DisplaySceneFixture.h"
#include "support/GridShapes.h"
#include "support/SelectionState.h"
#include "tools/SceneToolManager.h"

#include <set>
#include <vector>

namespace {

constexpr int kCtrl = viewportCode(ViewportModifier::Ctrl);
constexpr int kAlt = viewportCode(ViewportModifier::Alt);
constexpr int kShift = viewportCode(ViewportModifier::Shift);
constexpr int kCtrlShift = viewportCode(ViewportModifier::Ctrl) + viewportCode(ViewportModifier::Shift);
constexpr int kRightButton = viewportCode(ViewportButton::Right);

struct Pixel {
    int x, y;
};

// The front view shows a 4 x 4 grid of side 20 at 6.4 pixels per unit:
// vertex (column, row) at pixel (64 + 32 column, 64 + 32 row), and face
// (column, row) centred 16 pixels further up and right.
class PickingSelectionTest : public DisplaySceneTest {
protected:
    void SetUp() override
    {
        DisplaySceneTest::SetUp();
        display().setActiveViewCamera(kFrontView);
        grid = addGridShape(objects(), 4, 20, 0);
        bind(0, 0, commandNumber(Command::SelectVisibleNew));
        bind(0, kShift, commandNumber(Command::SelectVisibleAdd));
        bind(0, kCtrl, commandNumber(Command::SelectVisibleSubtract));
        bind(0, kCtrlShift, commandNumber(Command::SelectVisibleComplement));
        bind(0, kAlt, commandNumber(Command::SelectThruNew));
    }

    void bind(int button, int modifiers, int command)
    {
        controller().applicationManager().bindings().mouse[InputBindings::mouseEntry(button, modifiers)] = command;
    }
    void useMode(int mode) { ASSERT_EQ(selection().setSelectionMode(mode), mode); }
    void useRegionStyle(int command, int style)
    {
        controller().runCommand(command, String(), kPhaseDirect, 0, 0);
        ASSERT_EQ(selection().picker().regionStyle(), style);
    }
    static Pixel faceCentre(int column, int row) { return { 80 + 32 * column, 80 + 32 * row }; }
    static Pixel vertexPixel(int column, int row) { return { 64 + 32 * column, 64 + 32 * row }; }
    Face* face(int column, int row) const { return grid->faces[row * 4 + column]; }
    Vertex* vertex(int column, int row) const { return grid->vertices[row * 5 + column]; }

    void click(Pixel at, int modifiers, int button = 0)
    {
        controller().mousePress(at.x, at.y, button, modifiers);
        controller().mouseRelease(at.x, at.y);
    }
    // The pointer moves onto the start first, so the hover is there.
    void drag(const std::vector<Pixel>& path, int modifiers, int button = 0)
    {
        controller().mouseHover(path.front().x, path.front().y);
        controller().mousePress(path.front().x, path.front().y, button, modifiers);
        for (size_t i = 1; i < path.size(); ++i)
            controller().mouseDrag(path[i].x, path[i].y);
        controller().mouseRelease(path.back().x, path.back().y);
    }
    // A closed outline through the corners, one point every 8 pixels.
    static std::vector<Pixel> outline(const std::vector<Pixel>& corners)
    {
        std::vector<Pixel> path;
        for (size_t k = 0; k < corners.size(); ++k) {
            const Pixel a = corners[k];
            const Pixel b = corners[(k + 1) % corners.size()];
            const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) / 8;
            for (int s = 0; s < steps; ++s)
                path.push_back({ a.x + (b.x - a.x) * s / steps, a.y + (b.y - a.y) * s / steps });
        }
        path.push_back(corners.front());
        return path;
    }
    template <class T> static std::vector<Geometry*> listOf(const Array<T*>& list)
    {
        return std::vector<Geometry*>(list.begin(), list.end());
    }
    std::vector<Geometry*> facesIn(int columns, int rows) const
    {
        std::vector<Geometry*> out;
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                out.push_back(face(column, row));
        return out;
    }
    static std::set<Geometry*> setOf(const std::vector<Geometry*>& list) { return { list.begin(), list.end() }; }

    Shape* grid = nullptr;
};

TEST_F(PickingSelectionTest, AClickSelectsTheElementUnderItInEachMode)
{
    // The vertical edge from vertex (1, 2) to (1, 3).
    Edge* edge = nullptr;
    for (Edge* candidate : grid->edges)
        if ((candidate->vertex1 == vertex(1, 2) && candidate->vertex2 == vertex(1, 3))
            || (candidate->vertex1 == vertex(1, 3) && candidate->vertex2 == vertex(1, 2)))
            edge = candidate;
    ASSERT_NE(edge, nullptr);
    struct Case {
        int mode;
        Pixel at;
        Geometry* expected;
    };
    const Case cases[] = {
        { kVertexMode, vertexPixel(1, 2), vertex(1, 2) },
        { kEdgeMode, { 96, 144 }, edge },
        { kFaceMode, faceCentre(2, 1), face(2, 1) },
        { kObjectMode, faceCentre(2, 1), grid },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        useMode(c.mode);
        display().onSceneChanged();
        click(c.at, 0);
        EXPECT_EQ(selection().selectionMode(), c.mode);
        const std::vector<Geometry*> expected { c.expected };
        switch (c.mode) {
        case kVertexMode:
            EXPECT_EQ(listOf(selection().selectedVertices()), expected);
            break;
        case kEdgeMode:
            EXPECT_EQ(listOf(selection().selectedEdges()), expected);
            break;
        case kFaceMode:
            EXPECT_EQ(listOf(selection().selectedFaces()), expected);
            break;
        default:
            EXPECT_EQ(listOf(selection().selectedObjects()), expected);
            break;
        }
        // Empty space far from everything deselects.
        click({ 10, 10 }, 0);
        EXPECT_TRUE(selection().selectedFaces().isEmpty() && selection().selectedEdges().isEmpty());
        EXPECT_EQ(selection().selectedObjects().isEmpty(), c.mode == kObjectMode);
    }
}

TEST_F(PickingSelectionTest, ModifiersAddSubtractAndComplementAndUndoSelectionStepsBack)
{
    useMode(kFaceMode);
    struct Step {
        int modifiers;
        int column, row;
        std::vector<std::pair<int, int>> selected;
    };
    const Step steps[] = {
        { 0, 0, 0, { { 0, 0 } } },
        { kShift, 1, 0, { { 0, 0 }, { 1, 0 } } },
        { kShift, 2, 3, { { 0, 0 }, { 1, 0 }, { 2, 3 } } },
        { kCtrl, 0, 0, { { 1, 0 }, { 2, 3 } } },
        { kCtrl, 3, 3, { { 1, 0 }, { 2, 3 } } },
        { kCtrlShift, 1, 0, { { 2, 3 } } },
        { kCtrlShift, 3, 0, { { 2, 3 }, { 3, 0 } } },
        { 0, 1, 1, { { 1, 1 } } },
    };
    std::vector<std::vector<Geometry*>> history;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "click " << step.column << ", " << step.row);
        history.push_back(listOf(selection().selectedFaces()));
        click(faceCentre(step.column, step.row), step.modifiers);
        std::vector<Geometry*> expected;
        for (const auto& at : step.selected)
            expected.push_back(face(at.first, at.second));
        EXPECT_EQ(listOf(selection().selectedFaces()), expected);
    }
    // Each click is one Undo Selection step.
    for (auto before = history.rbegin(); before != history.rend(); ++before) {
        controller().runCommand(commandNumber(Command::UndoSelection), String(), kPhaseDirect, 0, 0);
        EXPECT_EQ(setOf(listOf(selection().selectedFaces())), setOf(*before));
    }
    controller().runCommand(commandNumber(Command::RedoSelection), String(), kPhaseDirect, 0, 0);
    EXPECT_EQ(listOf(selection().selectedFaces()), std::vector<Geometry*> { face(0, 0) });
}

TEST_F(PickingSelectionTest, AComplementClickInAreaStyleFlipsTheElementOnce)
{
    useMode(kFaceMode);
    useRegionStyle(186, kAreaRegion);
    click(faceCentre(1, 1), kCtrlShift);
    EXPECT_EQ(listOf(selection().selectedFaces()), std::vector<Geometry*> { face(1, 1) });
    click(faceCentre(1, 1), kCtrlShift);
    EXPECT_TRUE(selection().selectedFaces().isEmpty());
}

TEST_F(PickingSelectionTest, ARectangleSelectsWhatItCoversVisibleOrThroughTheModel)
{
    Shape* behind = addGridShape(objects(), 4, 20, -1);
    useMode(kFaceMode);
    useRegionStyle(186, kAreaRegion);
    struct Case {
        int modifiers;
        bool fullyEnclosed;
        int columns, rows; // of each grid's lower left faces
        bool behindToo;
    };
    // The rectangle reaches from empty space to pixel 150: columns and rows
    // 0 to 2 are touched, 0 and 1 lie wholly inside.
    const Case cases[] = {
        { 0, false, 3, 3, false },
        { kAlt, false, 3, 3, true },
        { 0, true, 2, 2, false },
        { kAlt, true, 2, 2, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "modifiers " << c.modifiers << " enclosed " << c.fullyEnclosed);
        *controller().applicationManager().preferences().prefBoolAddress(
            SettingsGroup::AreaSelectionOptions, "Only Select Fully Enclosed")
            = c.fullyEnclosed;
        drag({ { 30, 30 }, { 90, 90 }, { 150, 150 } }, c.modifiers);
        std::vector<Geometry*> expected = facesIn(c.columns, c.rows);
        if (c.behindToo)
            for (int row = 0; row < c.rows; ++row)
                for (int column = 0; column < c.columns; ++column)
                    expected.push_back(behind->faces[row * 4 + column]);
        EXPECT_EQ(setOf(listOf(selection().selectedFaces())), setOf(expected));
        EXPECT_EQ(selection().picker().dragStyle(), kNoSelectionDrag);
    }
}

TEST_F(PickingSelectionTest, ALassoSelectsWhatLiesInsideItsOutline)
{
    useRegionStyle(42, kLassoRegion);
    // A square lasso from (40, 40) to (140, 140) holds vertices 0 to 2 each way.
    const std::vector<Pixel> square = outline({ { 40, 40 }, { 140, 40 }, { 140, 140 }, { 40, 140 } });
    // A triangle whose slanted side x + y = 240 keeps the vertices with
    // column + row below 4.
    const std::vector<Pixel> triangle = outline({ { 40, 40 }, { 200, 40 }, { 40, 200 } });

    useMode(kVertexMode);
    drag(square, 0);
    std::vector<Geometry*> expected;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            expected.push_back(vertex(column, row));
    EXPECT_EQ(setOf(listOf(selection().selectedVertices())), setOf(expected));

    drag(triangle, 0);
    expected.clear();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column + row < 4; ++column)
            expected.push_back(vertex(column, row));
    EXPECT_EQ(setOf(listOf(selection().selectedVertices())), setOf(expected));

    // Faces need every corner inside.
    useMode(kFaceMode);
    drag(square, 0);
    EXPECT_EQ(setOf(listOf(selection().selectedFaces())), setOf(facesIn(2, 2)));
    drag(triangle, 0);
    EXPECT_EQ(setOf(listOf(selection().selectedFaces())), setOf({ face(0, 0), face(1, 0), face(0, 1) }));
}

// On a level a vertex is tested where the level shows it: vertex (1, 1),
// moved 4 units (25.6 pixels) right on the base, shows 9/16 of that on
// level 1, inside a lasso whose right side runs between the two places.
TEST_F(PickingSelectionTest, ALassoOnALevelTestsEachVertexWhereTheLevelShowsIt)
{
    useRegionStyle(42, kLassoRegion);
    useMode(kVertexMode);
    vertex(1, 1)->x += 4;
    const std::vector<Pixel> square = outline({ { 40, 40 }, { 116, 40 }, { 116, 116 }, { 40, 116 } });
    for (int level : { 0, 1 }) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        grid->setLevel(level);
        drag(square, 0);
        std::vector<Geometry*> expected = { vertex(0, 0), vertex(1, 0), vertex(0, 1) };
        if (level > 0)
            expected.push_back(vertex(1, 1));
        EXPECT_EQ(setOf(listOf(selection().selectedVertices())), setOf(expected));
    }
}

TEST_F(PickingSelectionTest, APaintStrokeSelectsOrDeselectsWhatItPassesOver)
{
    useMode(kFaceMode);
    const std::vector<Pixel> stroke { faceCentre(0, 1), faceCentre(1, 1), faceCentre(2, 1), faceCentre(3, 1) };
    ASSERT_EQ(selection().picker().regionStyle(), kPaintRegion);
    drag(stroke, 0);
    EXPECT_EQ(setOf(listOf(selection().selectedFaces())), setOf({ face(0, 1), face(1, 1), face(2, 1), face(3, 1) }));

    // A complement pressed on a selected face goes on deselecting.
    click(faceCentre(3, 0), kShift);
    drag({ faceCentre(1, 1), faceCentre(2, 1), faceCentre(2, 0), faceCentre(3, 0) }, kCtrlShift);
    EXPECT_EQ(setOf(listOf(selection().selectedFaces())), setOf({ face(0, 1), face(3, 1) }));
}

TEST_F(PickingSelectionTest, ARegionDragDropsThePressedElementOnceItIsClearlyARegion)
{
    useMode(kFaceMode);
    useRegionStyle(186, kAreaRegion);
    // Pressed on face (2, 2) and dragged over three neighbours: the
    // rectangle adds them, and it holds the pressed face too.
    drag({ faceCentre(2, 2), { 106, 106 } }, kShift);
    EXPECT_EQ(setOf(listOf(selection().selectedFaces())), setOf({ face(2, 2), face(1, 1), face(1, 2), face(2, 1) }));

    // Pressed beside the grid, where the hover takes face (0, 3): a short
    // drag keeps it, a drag clearly making a region drops it.
    const struct {
        Pixel end;
        bool kept;
    } cases[] = { { { 44, 196 }, true }, { { 10, 150 }, false } };
    for (const auto& c : cases) {
        click({ 250, 10 }, 0);
        ASSERT_TRUE(selection().selectedFaces().isEmpty());
        drag({ { 50, 200 }, c.end }, kShift);
        EXPECT_EQ(listOf(selection().selectedFaces()),
            c.kept ? std::vector<Geometry*> { face(0, 3) } : std::vector<Geometry*> {});
    }
}

TEST_F(PickingSelectionTest, ADragAfterAPressThatSelectedNothingChangesNothing)
{
    useMode(kFaceMode);
    useRegionStyle(186, kAreaRegion);
    click(faceCentre(1, 1), 0);
    // The right button is bound to nothing: no region, and the earlier
    // click's element stays selected however far the drag goes.
    drag({ faceCentre(1, 1), { 200, 200 }, { 220, 30 } }, 0, kRightButton);
    EXPECT_EQ(listOf(selection().selectedFaces()), std::vector<Geometry*> { face(1, 1) });
    useRegionStyle(42, kLassoRegion);
    drag({ faceCentre(1, 1), { 200, 200 }, { 220, 30 } }, 0, kRightButton);
    // The next lasso starts from its own press alone.
    drag(outline({ { 150, 150 }, { 250, 150 }, { 250, 250 }, { 150, 250 } }), 0);
    EXPECT_EQ(listOf(selection().selectedFaces()), std::vector<Geometry*> { face(3, 3) });
}

TEST_F(PickingSelectionTest, TheHoverFollowsThePointerAndIsHighlighted)
{
    coreSettings().faceAlpha = 1;
    useMode(kFaceMode);
    const float* highlight = coreSettings().selectionHighlighting;
    auto highlighted = [&](Pixel at) {
        controller().paint();
        const PixelRGBA p = GLTestContext::readPixel(at.x, at.y);
        return std::abs(p.r - int(highlight[0] * 255)) <= 2 && std::abs(p.g - int(highlight[1] * 255)) <= 2
            && std::abs(p.b - int(highlight[2] * 255)) <= 2;
    };
    controller().mouseHover(faceCentre(1, 2).x, faceCentre(1, 2).y);
    EXPECT_EQ(selection().hover().element(), face(1, 2));
    EXPECT_TRUE(highlighted(faceCentre(1, 2)));
    EXPECT_FALSE(highlighted(faceCentre(3, 0)));

    controller().mouseHover(faceCentre(3, 0).x, faceCentre(3, 0).y);
    EXPECT_EQ(selection().hover().element(), face(3, 0));
    EXPECT_TRUE(highlighted(faceCentre(3, 0)));
    EXPECT_FALSE(highlighted(faceCentre(1, 2)));

    // Beyond "Selection Radius" (30 pixels) of every face.
    controller().mouseHover(250, 250);
    EXPECT_EQ(selection().hover().element(), nullptr);
}

TEST_F(PickingSelectionTest, InMultiModeAClickNearAVertexTakesTheVertex)
{
    // An inner vertex of a solid grid seen head-on: four faces meet there.
    useMode(kMultiMode);
    const Pixel near = { vertexPixel(2, 2).x + 3, vertexPixel(2, 2).y + 2 };
    controller().mouseHover(near.x, near.y);
    EXPECT_EQ(selection().hover().element(), vertex(2, 2));
    click(near, 0);
    EXPECT_EQ(selection().selectionMode(), kVertexMode);
    EXPECT_EQ(listOf(selection().selectedVertices()), std::vector<Geometry*> { vertex(2, 2) });
}

TEST_F(PickingSelectionTest, ARegionAfterAClickThatSettledMultiModePicksOnlyTheSettledKind)
{
    useRegionStyle(186, kAreaRegion);
    click({ 250, 10 }, 0);
    useMode(kMultiMode);
    // The press takes face (2, 2) and settles face mode; the rectangle that
    // the release applies must not bring vertices or edges with it.
    drag({ faceCentre(2, 2), { 106, 106 } }, kShift);
    EXPECT_EQ(selection().selectionMode(), kFaceMode);
    EXPECT_EQ(setOf(listOf(selection().selectedFaces())), setOf({ face(2, 2), face(1, 1), face(1, 2), face(2, 1) }));
    EXPECT_TRUE(flagsMatchLists(selection(), { grid }));
}

TEST_F(PickingSelectionTest, TweakSelectsTheClickedElementUntilTheRelease)
{
    useMode(kFaceMode);
    bind(0, 0, commandNumber(Command::Tweak));
    SceneToolManager& tools = controller().toolManager();
    controller().mousePress(faceCentre(1, 1).x, faceCentre(1, 1).y, 0, 0);
    EXPECT_EQ(listOf(selection().selectedFaces()), std::vector<Geometry*> { face(1, 1) });
    EXPECT_TRUE(tools.manipulatorsSuppressed());
    controller().mouseRelease(faceCentre(1, 1).x, faceCentre(1, 1).y);
    EXPECT_TRUE(selection().selectedFaces().isEmpty());
    EXPECT_FALSE(tools.manipulatorsSuppressed());

    // With a selection present, tweak drags it and keeps it.
    bind(0, kShift, commandNumber(Command::SelectVisibleAdd));
    click(faceCentre(2, 2), kShift);
    click(faceCentre(1, 1), 0);
    EXPECT_EQ(listOf(selection().selectedFaces()), std::vector<Geometry*> { face(2, 2) });
}

TEST_F(PickingSelectionTest, TheAreaBeingDraggedIsOutlinedAndFaintlyFilled)
{
    useRegionStyle(186, kAreaRegion);
    // Right of the grid, over the background.
    controller().mouseHover(200, 100);
    controller().mousePress(200, 100, 0, 0);
    controller().mouseDrag(240, 140);
    controller().paint();
    auto brightness = [](int x, int y) {
        const PixelRGBA p = GLTestContext::readPixel(x, y);
        return p.r + p.g + p.b;
    };
    const int background = brightness(220, 90);
    const int fill = brightness(220, 120);
    // The outline lies on the pixels just inside the low sides and on the
    // high sides; a line on a pixel border may land on either neighbour.
    auto outline = [&](int x0, int y0, int x1, int y1) { return std::max(brightness(x0, y0), brightness(x1, y1)); };
    const int sides[] = { outline(220, 99, 220, 98), outline(199, 120, 198, 120), outline(220, 140, 220, 139),
        outline(240, 120, 239, 120) };
    // "Selection Tools" is white: half of it over the outline, a tenth over the fill.
    const int white = 3 * 255;
    for (const int side : sides) {
        EXPECT_NEAR(side, background + (white - background) * 0.55, (white - background) * 0.15);
        EXPECT_GT(side, fill);
    }
    EXPECT_NEAR(fill, background + (white - background) * 0.1, (white - background) * 0.05);
    controller().mouseRelease(240, 140);
    controller().paint();
    EXPECT_EQ(brightness(220, 99), background) << "the release leaves no outline";
}

TEST_F(PickingSelectionTest, ChoosingTheRegionStyleInForceReturnsToThePreviousOne)
{
    const struct {
        int command;
        int style;
    } steps[] = { { 186, kAreaRegion }, { 42, kLassoRegion }, { 42, kAreaRegion }, { 42, kLassoRegion },
        { 185, kPaintRegion }, { 185, kLassoRegion } };
    for (const auto& step : steps)
        useRegionStyle(step.command, step.style);
}

} // namespace
