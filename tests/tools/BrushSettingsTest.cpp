/*
 * Checks that brushes survive the way into a preference group and back, and that reading keeps
 * them within the painting ranges whatever the group holds. writeBrushes turns the painting tool's
 * brush list into named, numbered items; readBrushes walks such items, opening a brush at each
 * text item named "Brush" and applying those that follow to it. Its last argument chooses between
 * replacing the tool's brushes and appending to them. The tests fill the tool or the group by
 * hand, run one or both functions and compare. The group keeps its items after a read, so it can
 * be read again or added to.
 */
#include "tools/BrushSettings.h"
#include "tools/SceneToolManager.h"

#include "scenecore/CommandIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "support/MemoryImageLoader.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// The brush editor's command number is also the number of its preference group, both when asking
// the preferences for it and when reading a preset file.
constexpr int kBrushGroup = commandNumber(Command::BrushEditor);

class BrushSettings : public ::testing::Test {
protected:
    // Declared first because the references below are taken from its controller while the members
    // are initialised in order.
    SceneFixture scene;
    SceneToolManager& tools = scene.controller->toolManager();
    SceneApplicationManager& application = scene.controller->applicationManager();
    DisplacementTool& painting = tools.displacementTool();
    // Serves pictures by name from memory, so a stamp can be loaded through its path without a
    // file on disk.
    MemoryImageLoader images;

    PrefGroup& group() { return *application.preferences().preferenceGroup(kBrushGroup); }

    // Keeps the order of the items, so comparing two lists checks the sequence and the numbering
    // as well as the names.
    std::vector<std::string> itemNames()
    {
        std::vector<std::string> names;
        for (int i = 0; i < group().itemCount(); ++i)
            names.push_back(group().itemAt(i)->name().c_str());
        return names;
    }

    // A first brush with its own curve, then a current one with a stamp.
    void makeTwoBrushes()
    {
        // Clears the list first, so that Clay is brush 0 and Stamp brush 1 in every test using
        // them.
        painting.deleteAllBrushes();
        // The arguments are screen radius, strength and focus. The two brushes differ in all three
        // and in their pressure flags, so an item applied to the wrong brush shows up in a
        // comparison.
        auto* clay = new Brush(30, 2.5f, 0.25f);
        clay->name = "Clay";
        clay->setOperation(kBrushPinch);
        clay->setWorldRadius(0.75f);
        clay->strengthFollowsPressure = true;
        clay->shortcutKey = 'Q';
        clay->curve.setControlPoint(1, 0.2f, 0.9f);
        painting.addBrush(clay);
        auto* stamp = new Brush(80, 0.1f, 1);
        stamp->name = "Stamp";
        stamp->setOperation(kBrushMove);
        stamp->radiusFollowsPressure = true;
        stamp->focusFollowsPressure = true;
        const unsigned char grey[4] = { 128, 128, 128, 255 };
        images.addPicture("stamp.png", 4, 4, grey);
        stamp->loadImage("stamp.png");
        // Stamp is never passed to addBrush: making it current also puts it in the list, after
        // Clay.
        painting.setCurrentBrush(stamp);
    }

    // Leaves the group with a single item that opens a brush called "Read". Items a test adds
    // afterwards apply to that brush.
    void startGroupWithBrush(const char* name = "Brush 0")
    {
        group().clear();
        group().addItem(PrefItem::newText(String(name), String("Read")));
    }

    // Floats are compared exactly, since a value passed through a preference item must come back
    // unchanged. Both radii are checked whichever type is in force, and the stamp only by its
    // path.
    void expectSameBrush(Brush& read, Brush& written)
    {
        EXPECT_STREQ(read.name.c_str(), written.name.c_str());
        EXPECT_EQ(read.operation(), written.operation());
        EXPECT_EQ(read.screenRadius(nullptr, nullptr), written.screenRadius(nullptr, nullptr));
        EXPECT_EQ(read.worldRadius(nullptr, nullptr), written.worldRadius(nullptr, nullptr));
        EXPECT_EQ(read.radiusType(), written.radiusType());
        EXPECT_EQ(read.strength(), written.strength());
        EXPECT_EQ(read.focus(), written.focus());
        EXPECT_EQ(read.strengthFollowsPressure, written.strengthFollowsPressure);
        EXPECT_EQ(read.radiusFollowsPressure, written.radiusFollowsPressure);
        EXPECT_EQ(read.focusFollowsPressure, written.focusFollowsPressure);
        EXPECT_EQ(read.shortcutKey, written.shortcutKey);
        EXPECT_STREQ(read.imagePath().c_str(), written.imagePath().c_str());
        // The points and the evaluated curve are both compared: equal points alone would not show
        // that the curve was worked out anew after they were read.
        for (int i = 0; i < ProfileCurve::kControlPointCount; ++i) {
            EXPECT_EQ(read.curve.controlPoint(i).x, written.curve.controlPoint(i).x);
            EXPECT_EQ(read.curve.controlPoint(i).y, written.curve.controlPoint(i).y);
        }
        for (float t : { 0.0f, 0.3f, 0.7f })
            EXPECT_EQ(read.curve.evaluate(t), written.curve.evaluate(t));
    }
};

} // namespace

TEST_F(BrushSettings, TwoBrushesAreWrittenUnderRunningIndices)
{
    makeTwoBrushes();
    writeBrushes(painting, group());
    std::vector<std::string> expected;
    // The number runs on through the curve points: the first brush uses 0 for its settings and 1
    // to 4 for its points, so the second starts at 5 and its points are 6 to 9. Each brush gives
    // 11 settings and 4 points.
    for (int brushIndex : { 0, 5 }) {
        for (const char* key : { "Brush", "Operation", "ScreenRadius", "WorldRadius", "RadiusType", "Strength",
                 "Focus", "StrengthFlag", "RadiusFlag", "FocusFlag", "ShortcutKey" })
            expected.push_back(std::string(key) + " " + std::to_string(brushIndex));
        for (int point = 1; point <= 4; ++point)
            expected.push_back("CurvePoint " + std::to_string(brushIndex + point));
    }
    // Only the current brush gets this item, and it carries no number; its place after the second
    // brush's points says whose it is. The stamp's path then takes the next free number, 10.
    expected.push_back("ActiveBrush");
    expected.push_back("ImageFile 10");
    EXPECT_EQ(itemNames(), expected);
}

TEST_F(BrushSettings, AnEmptyListIsWrittenAsTheDefaultBrush)
{
    painting.deleteAllBrushes();
    writeBrushes(painting, group());
    ASSERT_GT(group().itemCount(), 0);
    EXPECT_STREQ(group().itemAt(0)->name().c_str(), "Brush 0");
    // Writing changes the tool too: the default brush it wrote is now in the list.
    EXPECT_EQ(painting.brushes().count, 1);
}

TEST_F(BrushSettings, AReplacingReadGivesTheSameBrushesBackWithTheSecondCurrent)
{
    makeTwoBrushes();
    // Copies are needed because the originals go when the list is emptied below. copyFrom leaves
    // the shortcut key out, so Clay's is copied by hand; Stamp has none.
    Brush clay;
    clay.copyFrom(*painting.brushes()[0]);
    clay.shortcutKey = painting.brushes()[0]->shortcutKey;
    Brush stamp;
    stamp.copyFrom(*painting.brushes()[1]);
    writeBrushes(painting, group());

    painting.deleteAllBrushes();
    // Called for its effect on the emptied list, the result being unused. Whatever it leaves
    // there, the replacing read must end with exactly the two written brushes.
    painting.currentBrush();
    readBrushes(painting, group(), true);
    ASSERT_EQ(painting.brushes().count, 2);
    expectSameBrush(*painting.brushes()[0], clay);
    expectSameBrush(*painting.brushes()[1], stamp);
    EXPECT_EQ(painting.currentBrush(), painting.brushes()[1]);
    // The tool's function follows the current brush: move is Stamp's operation, while Clay's is
    // pinch.
    EXPECT_EQ(painting.brushFunction(), kBrushMove);
}

TEST_F(BrushSettings, BrushesRoundTripThroughAPresetFile)
{
    makeTwoBrushes();
    writeBrushes(painting, group());
    const std::string path = scene.documents.file("brushes.vnp");
    Array<PrefGroup*> list;
    list.append(&group());
    ASSERT_TRUE(application.settingsFile().write(list, String(path.c_str())));
    const std::vector<std::string> written = itemNames();

    // Emptied so that the names compared below can only have come from the file. Reading the
    // preset fills the group alone; the brushes change only with readBrushes after it.
    group().clear();
    ASSERT_TRUE(application.settingsFiles().readPresetFile(String(path.c_str()), kBrushGroup));
    EXPECT_EQ(itemNames(), written);
    readBrushes(painting, group(), true);
    ASSERT_EQ(painting.brushes().count, 2);
    EXPECT_STREQ(painting.currentBrush()->name.c_str(), "Stamp");
    EXPECT_STREQ(painting.brushes()[0]->name.c_str(), "Clay");
    EXPECT_EQ(painting.brushes()[0]->shortcutKey, 'Q');
}

TEST_F(BrushSettings, AnImportAppendsAndItsActiveBrushBecomesCurrent)
{
    makeTwoBrushes();
    startGroupWithBrush();
    group().addItem(PrefItem::newBool(String("ActiveBrush"), true));
    // Appends: the two brushes stay in front and the read one becomes the third. The flag item has
    // no number and applies to the brush opened before it.
    readBrushes(painting, group(), false);
    ASSERT_EQ(painting.brushes().count, 3);
    EXPECT_STREQ(painting.brushes()[0]->name.c_str(), "Clay");
    EXPECT_STREQ(painting.currentBrush()->name.c_str(), "Read");
    EXPECT_EQ(painting.currentBrush(), painting.brushes()[2]);

    // The same group again, now replacing: the three brushes give way to the one it describes.
    readBrushes(painting, group(), true);
    ASSERT_EQ(painting.brushes().count, 1);
    EXPECT_STREQ(painting.currentBrush()->name.c_str(), "Read");
}

TEST_F(BrushSettings, AReplacingReadWithoutAnActiveBrushMakesTheFirstCurrent)
{
    makeTwoBrushes();
    startGroupWithBrush();
    group().addItem(PrefItem::newText(String("Brush 1"), String("Second")));
    readBrushes(painting, group(), true);
    ASSERT_EQ(painting.brushes().count, 2);
    // Stamp was current before the read and "Second" was read last; without a flag neither counts,
    // and the first brush is taken.
    EXPECT_EQ(painting.currentBrush(), painting.brushes()[0]);
}

TEST_F(BrushSettings, ReadValuesAreClampedToThePaintingRanges)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    using Getter = std::function<float(Brush&)>;
    const Getter screen = [](Brush& b) { return b.screenRadius(nullptr, nullptr); };
    const Getter world = [](Brush& b) { return b.worldRadius(nullptr, nullptr); };
    const Getter strength = [](Brush& b) { return b.strength(); };
    const Getter focus = [](Brush& b) { return b.focus(); };
    const Getter operation = [](Brush& b) { return static_cast<float>(b.operation()); };
    const Getter radiusType = [](Brush& b) { return static_cast<float>(b.radiusType()); };
    // Equal bounds ask for one exact value. A wider pair is used where only a property matters,
    // such as a world radius of 0 becoming something positive but tiny, or an infinite one
    // becoming finite.
    struct Case {
        PrefItem* item;
        Getter read;
        float lowest;
        float highest;
    };
    // Values beyond an end go to that end: a screen radius of 600 gives 499, operation 9 gives 5
    // and -3 gives 0. NaN goes to the low end. Strength has no upper limit short of infinity, so 3
    // stays 3. Each range also has a value inside it or at its ends to show where clamping stops.
    const Case cases[] = {
        { PrefItem::newFloat(String("ScreenRadius 0"), 0), screen, 1, 1 },
        { PrefItem::newFloat(String("ScreenRadius 0"), 600), screen, 499, 499 },
        { PrefItem::newFloat(String("ScreenRadius 0"), nan), screen, 1, 1 },
        { PrefItem::newFloat(String("ScreenRadius 0"), 250), screen, 250, 250 },
        { PrefItem::newFloat(String("WorldRadius 0"), 0), world, FLT_MIN, 1e-3f },
        { PrefItem::newFloat(String("WorldRadius 0"), -4), world, FLT_MIN, 1e-3f },
        { PrefItem::newFloat(String("WorldRadius 0"), nan), world, FLT_MIN, 1e-3f },
        { PrefItem::newFloat(String("WorldRadius 0"), inf), world, 1, FLT_MAX },
        { PrefItem::newFloat(String("WorldRadius 0"), 2.5f), world, 2.5f, 2.5f },
        { PrefItem::newFloat(String("Strength 0"), -2), strength, 0, 0 },
        { PrefItem::newFloat(String("Strength 0"), inf), strength, 1, FLT_MAX },
        { PrefItem::newFloat(String("Strength 0"), 3), strength, 3, 3 },
        { PrefItem::newFloat(String("Focus 0"), 1.5f), focus, 1, 1 },
        { PrefItem::newFloat(String("Focus 0"), -0.5f), focus, 0, 0 },
        { PrefItem::newFloat(String("Focus 0"), nan), focus, 0, 0 },
        { PrefItem::newInt(String("Operation 0"), 9), operation, 5, 5 },
        { PrefItem::newInt(String("Operation 0"), -3), operation, 0, 0 },
        { PrefItem::newInt(String("Operation 0"), 3), operation, 3, 3 },
        { PrefItem::newInt(String("RadiusType 0"), 7), radiusType, 1, 1 },
        { PrefItem::newInt(String("RadiusType 0"), -1), radiusType, 0, 0 },
    };
    for (const Case& c : cases) {
        // Copied before the item is handed to the group, so the messages below do not depend on
        // the item.
        const std::string name = c.item->name().c_str();
        startGroupWithBrush();
        group().addItem(c.item);
        readBrushes(painting, group(), true);
        ASSERT_EQ(painting.brushes().count, 1) << name;
        const float value = c.read(*painting.brushes()[0]);
        // Written as two comparisons that must both hold, so a NaN that got through fails here.
        EXPECT_TRUE(value >= c.lowest && value <= c.highest) << name << " read as " << value;
    }
}

TEST_F(BrushSettings, HostileItemsAreIgnoredOrBounded)
{
    // Before the first brush, and of the wrong kind: ignored.
    group().clear();
    group().addItem(PrefItem::newInt(String("Operation 0"), kBrushSmudge));
    group().addItem(PrefItem::newText(String("Brush 1"), String("Only")));
    group().addItem(PrefItem::newText(String("Operation 2"), String("4")));
    group().addItem(PrefItem::newInt(String("Strength 3"), 7));
    group().addItem(PrefItem::newInt(String("Brush 4"), 9));
    group().addItem(PrefItem::newBool(String("Mystery 5"), true));
    // Six points under the numbers 6 to 11, more than the curve has. Those it takes have their
    // height of 2 brought down to 1.
    for (int i = 0; i < 6; ++i)
        group().addItem(PrefItem::newPoint(String("CurvePoint ").concat(6 + i), Point3D(0.5f, 2, 0)));
    // The seventh point, so it is dropped by count and its NaN never gets to the curve.
    group().addItem(PrefItem::newPoint(String("CurvePoint 12"), Point3D(std::nanf(""), -1, 0)));
    readBrushes(painting, group(), true);
    ASSERT_EQ(painting.brushes().count, 1);
    Brush& only = *painting.brushes()[0];
    EXPECT_STREQ(only.name.c_str(), "Only");
    EXPECT_EQ(only.operation(), kBrushPush);
    // The defaults: the text operation and the whole-number strength left no mark. The numeric
    // "Brush 4" opened no second brush either, which the count above shows.
    EXPECT_EQ(only.strength(), 0.5f);
    for (int i = 0; i < ProfileCurve::kControlPointCount; ++i)
        EXPECT_EQ(only.curve.controlPoint(i).y, 1) << "points stay in the unit square; the fifth on are dropped";
    EXPECT_TRUE(std::isfinite(only.curve.evaluate(0.5f)));

    // A missing stamp file leaves the brush without a stamp.
    group().addItem(PrefItem::newText(String("ImageFile 13"), String("/no/such/stamp.png")));
    // The path item comes after the only brush in the same group, so it applies to that one.
    readBrushes(painting, group(), true);
    EXPECT_FALSE(painting.brushes()[0]->hasImage());

    // More brushes than anyone paints with: the surplus is dropped.
    group().clear();
    // Reading stops at 1000 brushes, so a damaged or huge file cannot fill the list without limit.
    for (int i = 0; i < 5000; ++i)
        group().addItem(PrefItem::newText(String("Brush ").concat(i), String("Many")));
    readBrushes(painting, group(), true);
    EXPECT_EQ(painting.brushes().count, 1000);
}
