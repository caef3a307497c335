// The displacement brushes as the items of a preference group.
#include "tools/BrushSettings.h"

#include "prefs/PrefGroup.h"
#include "tools/DisplacementTool.h"

#include <cfloat>

namespace {

// A hostile file may name more brushes than anyone paints with; the rest
// are dropped rather than each costing a brush and a palette button.
constexpr int kMostBrushesRead = 1000;
// Below this a world radius would make every weight the edge value.
constexpr float kSmallestWorldRadius = 1e-6f;

// Joins key and number with a space, so "CurvePoint" and 3 give "CurvePoint 3". BrushReading::read
// splits the word off again and leaves the number unused, so the number only keeps item names
// apart.
String brushItemName(const char* key, int index)
{
    return String(key).concat(' ').concat(index);
}

// NaN goes to the lower bound.
float brushValueWithin(float value, float lowest, float highest)
{
    if (!(value >= lowest))
        return lowest;
    // Positive infinity ends at highest as well, so what passes through here is finite as long as
    // both bounds are.
    return value > highest ? highest : value;
}

// Out-of-range choices go to the nearer end: an operation of 9 becomes kBrushMove (5), and -2
// becomes kBrushPush (0).
int brushChoiceWithin(int value, int lowest, int highest)
{
    return value < lowest ? lowest : (value > highest ? highest : value);
}

// Appends one brush as a run of items and advances index past the numbers it used. The "Brush"
// item must come first, because reading starts a new brush there and gives it the items that
// follow.
void appendBrushItems(PrefGroup& group, Brush& brush, bool current, int& index)
{
    group.addItem(PrefItem::newText(brushItemName("Brush", index), brush.name));
    group.addItem(PrefItem::newInt(brushItemName("Operation", index), brush.operation()));
    // With no view or point, both radii come back as stored instead of being recomputed from each
    // other.
    group.addItem(PrefItem::newFloat(brushItemName("ScreenRadius", index), brush.screenRadius(nullptr, nullptr)));
    group.addItem(PrefItem::newFloat(brushItemName("WorldRadius", index), brush.worldRadius(nullptr, nullptr)));
    // Has to follow both radii. Reading them calls setScreenRadius and then setWorldRadius, each
    // of which makes its own radius the one set, and only this later item restores the real
    // choice.
    group.addItem(PrefItem::newInt(brushItemName("RadiusType", index), brush.radiusType()));
    group.addItem(PrefItem::newFloat(brushItemName("Strength", index), brush.strength()));
    group.addItem(PrefItem::newFloat(brushItemName("Focus", index), brush.focus()));
    group.addItem(PrefItem::newBool(brushItemName("StrengthFlag", index), brush.strengthFollowsPressure));
    group.addItem(PrefItem::newBool(brushItemName("RadiusFlag", index), brush.radiusFollowsPressure));
    group.addItem(PrefItem::newBool(brushItemName("FocusFlag", index), brush.focusFollowsPressure));
    group.addItem(PrefItem::newInt(brushItemName("ShortcutKey", index), brush.shortcutKey));
    // The settings above share one number and the curve points take the next ones. From index 0
    // the settings get 0, the four points 1 to 4, and the image file and the next brush both use
    // 5, under different keys.
    ++index;
    for (int i = 0; i < ProfileCurve::kControlPointCount; ++i)
        group.addItem(PrefItem::newPoint(brushItemName("CurvePoint", index++), brush.curve.controlPoint(i)));
    // Carries no number: it refers to the brush whose items it stands among.
    if (current)
        group.addItem(PrefItem::newBool(String("ActiveBrush"), true));
    if (brush.hasImage())
        group.addItem(PrefItem::newText(brushItemName("ImageFile", index), brush.imagePath()));
}

// Fills the brushes of one read from the group's items in order.
class BrushReading {
public:
    explicit BrushReading(DisplacementTool& target)
        : tool(target)
    {
    }

    // Items before the first "Brush" item find no brush to fill and are skipped.
    void read(const PrefItem& item)
    {
        String name = item.name();
        const String key = name.takeToken();
        if (key.equals(String("Brush")) && item.baseType() == kPrefText)
            startBrush(item.stringValue());
        else if (filling)
            fill(key, item);
    }

private:
    void startBrush(const String& name)
    {
        // Reset before the limit is tested, so the items of a dropped brush are skipped and do not
        // overwrite the last brush kept.
        filling = nullptr;
        if (created == kMostBrushesRead)
            return;
        ++created;
        // Starting from the default brush gives every setting a value when the group lacks its
        // item.
        filling = DisplacementTool::createDefaultBrush();
        filling->name = name;
        tool.addBrush(filling);
        curvePointsRead = 0;
    }

    // An item counts only when both key and stored type match, so a "Strength" saved as an integer
    // is ignored and the brush keeps its present value.
    void fill(const String& key, const PrefItem& item)
    {
        const int type = item.baseType();
        const auto is = [&](const char* word, int wanted) { return type == wanted && key.equals(String(word)); };
        if (is("Operation", kPrefInt))
            filling->setOperation(brushChoiceWithin(item.intValue(), kBrushPush, kBrushMove));
        else if (is("RadiusType", kPrefInt))
            filling->setRadiusType(brushChoiceWithin(item.intValue(), kWorldRadius, kScreenRadius));
        else if (is("ShortcutKey", kPrefInt))
            filling->shortcutKey = item.intValue();
        else if (is("ScreenRadius", kPrefFloat))
            filling->setScreenRadius(brushValueWithin(item.floatValue(), 1, kLargestScreenRadius));
        else if (is("WorldRadius", kPrefFloat))
            filling->setWorldRadius(brushValueWithin(item.floatValue(), kSmallestWorldRadius, FLT_MAX));
        else if (is("Strength", kPrefFloat))
            filling->setStrength(brushValueWithin(item.floatValue(), 0, FLT_MAX));
        else if (is("Focus", kPrefFloat))
            filling->setFocus(brushValueWithin(item.floatValue(), 0, 1));
        else if (is("StrengthFlag", kPrefBool))
            filling->strengthFollowsPressure = item.boolValue();
        else if (is("RadiusFlag", kPrefBool))
            filling->radiusFollowsPressure = item.boolValue();
        else if (is("FocusFlag", kPrefBool))
            filling->focusFollowsPressure = item.boolValue();
        else if (is("ImageFile", kPrefText))
            filling->loadImage(item.stringValue());
        else if (is("CurvePoint", kPrefPoint))
            setCurvePoint(item.pointValue());
        else if (is("ActiveBrush", kPrefBool))
            tool.setCurrentBrush(filling);
    }

    // The curve keeps its four points; points past them are dropped.
    void setCurvePoint(const Point3D& point)
    {
        if (curvePointsRead == ProfileCurve::kControlPointCount)
            return;
        // Points fill the curve in the order they arrive, whatever number their names carry.
        // readBrushes rebuilds the curve tables once all items are in.
        filling->curve.setControlPoint(curvePointsRead++, brushValueWithin(point.x, 0, 1), brushValueWithin(point.y, 0, 1));
    }

    DisplacementTool& tool;
    // Null until the first "Brush" item and again past the limit.
    Brush* filling = nullptr;
    // Counts the brushes of this read only, not those the tool already had.
    int created = 0;
    int curvePointsRead = 0;
};

} // namespace

void writeBrushes(DisplacementTool& tool, PrefGroup& group)
{
    const Brush* current = tool.currentBrush();
    group.clear();
    // Runs on across all brushes, so no two brushes share an item name.
    int index = 0;
    for (Brush* brush : tool.brushes())
        appendBrushItems(group, *brush, brush == current, index);
}

void readBrushes(DisplacementTool& tool, const PrefGroup& group, bool replace)
{
    if (replace)
        tool.deleteAllBrushes();
    // One reading serves the whole loop, since an item's meaning depends on the "Brush" item
    // before it.
    BrushReading reading(tool);
    for (int i = 0; i < group.itemCount(); ++i)
        reading.read(*group.itemAt(i));
    for (Brush* brush : tool.brushes())
        brush->rebuildCurve();
}
