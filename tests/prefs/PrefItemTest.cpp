/*
 * Drives preference items, the constexpr rows that describe them and the group that holds them,
 * checking results on the item or on the outside variable it is bound to. An item made by one of
 * the PrefItem factories either keeps its own value or, for the outside kinds, works on the
 * caller's variable through its address. Setters convert and bound a value on the way in, and
 * getters bound it again on the way out, because a bound variable can change without the item
 * knowing. Rows carry the same settings as plain data until a group turns them into items.
 */
#include "prefs/PrefGroup.h"
#include "prefs/PrefItemRow.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Item = std::unique_ptr<PrefItem>;

// Appends in argument order, so a choice's index equals its position in the braces.
StringArray texts(std::initializer_list<const char*> list)
{
    StringArray result;
    for (const char* text : list)
        result.append(String(text));
    return result;
}

} // namespace

TEST(PrefItem, NewItemsAreShownWithNoLimits)
{
    Item plain(PrefItem::newFloat("Radius", 1.0f));
    EXPECT_EQ(plain->flags(), 64);
    // Starting from 5 shows that getMinimum overwrites its argument with 0 even when it returns
    // false, so callers must go by the result and not by the value.
    float limit = 5;
    EXPECT_FALSE(plain->getMinimum(limit));
    EXPECT_EQ(limit, 0.0f);
    Item image(PrefItem::newCommandButton("Go", 39, "go.png", true));
    // 192 is 64 + 128: an image button keeps the bit a plain item starts with and adds one more.
    EXPECT_EQ(image->flags(), 192);
    EXPECT_TRUE(image->isImageButton());
    EXPECT_EQ(image->buttonCommandId(), 39);
}

TEST(PrefItem, TextOfAnyOtherTypeBecomesText)
{
    Item text(PrefItem::newText("Path", "a", 5));
    EXPECT_EQ(text->type(), kPrefText);
    Item file(PrefItem::newText("Path", "a", kPrefFileName));
    EXPECT_EQ(file->type(), kPrefFileName);
    EXPECT_STREQ(file->stringValue().c_str(), "a");
}

TEST(PrefItem, OutsideItemsAndTheirVariablesAgree)
{
    // The item keeps the address of level, so the variable must outlive it; declaring it first
    // ensures that, since locals are destroyed in reverse order. Writes and reads then go both
    // ways without any syncing step.
    int level = 3;
    Item item(PrefItem::newIntOutside("Level", &level));
    EXPECT_EQ(item->type(), kPrefIntOutside);
    // type() tells an outside item from one with its own storage, while baseType() gives the kind
    // of value both share.
    EXPECT_EQ(item->baseType(), kPrefInt);
    item->setIntValue(7);
    EXPECT_EQ(level, 7);
    level = 9;
    EXPECT_EQ(item->intValue(), 9);
    EXPECT_EQ(item->intValuePtr(), &level);

    float rgb[3] = {0, 0, 0};
    Item color(PrefItem::newColorOutside("Grid", rgb));
    color->setColor(0.1f, 0.2f, 0.3f);
    EXPECT_EQ(rgb[2], 0.3f);
    // The pointer is the caller's own array, so code writing through it changes rgb directly.
    EXPECT_EQ(color->colorValuePtr(), rgb);
}

// Code indexes by the selected choice, so the index stays inside the
// choices whichever way it comes in; without choices the text is empty.
TEST(PrefItem, AChoiceIndexStaysInsideItsChoices)
{
    int outsideIndex = 0;
    Item item(PrefItem::newChoiceOutside("Axis", &outsideIndex, texts({ "X", "Y", "Z" })));
    EXPECT_STREQ(item->choiceText().c_str(), "X");
    // The list has room for exactly its three choices, with no spare slots.
    EXPECT_EQ(item->choices().capacity, 3);
    // Valid indexes are 0 to 2, so 3 is the first one past the end and is stored as 2.
    item->setChoiceIndex(3);
    EXPECT_EQ(outsideIndex, 2);
    EXPECT_STREQ(item->choiceText().c_str(), "Z");
    // The float path is bounded as well: -1 lands on 0 in the outside variable.
    item->setFloatValue(-1);
    EXPECT_EQ(outsideIndex, 0);
    // Writing the variable directly bypasses the setters, so 7 can only be caught when read; both
    // intValue and choiceText must use the bounded 2.
    outsideIndex = 7;
    EXPECT_EQ(item->intValue(), 2);
    EXPECT_STREQ(item->choiceText().c_str(), "Z");

    // An empty list gives no range to bound against, so the index 1 is kept, and choiceText must
    // check the list before indexing it.
    Item noChoices(PrefItem::newChoice("Axis", 1, StringArray()));
    EXPECT_EQ(noChoices->intValue(), 1);
    EXPECT_STREQ(noChoices->choiceText().c_str(), "");

    // The value of such an item is an index into the page ids, not an id itself: with two pages, 5
    // is bounded to 1.
    Array<int> pages;
    pages.append(100000);
    pages.append(100002);
    Item pageItem(PrefItem::newOptionPages("File Format", 0, pages));
    pageItem->setIntValue(5);
    EXPECT_EQ(pageItem->intValue(), 1);
}

// A setter or accessor of another kind never touches the item's storage:
// above all, it never writes over the address of an outside variable.
TEST(PrefItem, MismatchedKindsConvertNumbersAndRefuseTheRest)
{
    float amount = 0.5f;
    Item outsideFloat(PrefItem::newFloatOutside("Amount", &amount));
    // Numbers convert between kinds, so the int 2 reaches the bound variable as 2.0f and the
    // setter reports success.
    EXPECT_TRUE(outsideFloat->setIntValue(2));
    EXPECT_EQ(amount, 2.0f);
    EXPECT_FALSE(outsideFloat->setStringValue("text"));
    EXPECT_FALSE(outsideFloat->setColor(1, 2, 3));
    EXPECT_FALSE(outsideFloat->setPointValue(1, 2, 3));
    // The address is checked after the refused calls, since a string, colour or point stored by
    // mistake could have replaced it.
    EXPECT_EQ(outsideFloat->floatValuePtr(), &amount);
    // Values convert but addresses do not: an int pointer to float storage would misread its bits,
    // so the accessor gives null.
    EXPECT_EQ(outsideFloat->intValuePtr(), nullptr);

    Item text(PrefItem::newText("Name", "keep"));
    // Text takes no part in number conversion: the setters return false, the number read is 0 and
    // the string survives.
    EXPECT_FALSE(text->setIntValue(4));
    EXPECT_FALSE(text->setFloatValue(4));
    EXPECT_FALSE(text->setBoolValue(true));
    EXPECT_EQ(text->intValue(), 0);
    EXPECT_STREQ(text->stringValue().c_str(), "keep");

    Item integer(PrefItem::newInt("Count", 1));
    // The fraction is dropped when stored, not rounded: 2.9f becomes 2, and reading it back as a
    // float gives 2.0f.
    EXPECT_TRUE(integer->setFloatValue(2.9f));
    EXPECT_EQ(integer->intValue(), 2);
    EXPECT_FLOAT_EQ(integer->floatValue(), 2.0f);
    EXPECT_EQ(integer->stringObject(), nullptr);
    EXPECT_STREQ(integer->choiceText().c_str(), "");

    Item point(PrefItem::newPoint("Offset", Point3D(1, 2, 3)));
    EXPECT_FALSE(point->setIntValue(5));
    EXPECT_EQ(point->pointValue().y, 2.0f);
    // -1 is the answer for an item that is not a button.
    EXPECT_EQ(point->buttonCommandId(), -1);
}

TEST(PrefItem, HardBoundsHoldWhateverSetsTheValue)
{
    int segments = 4;
    Item item(PrefItem::newIntOutside("Segments", &segments));
    item->setHardBounds(1, 100);
    item->setIntValue(0);
    EXPECT_EQ(segments, 1);
    // 1e30f is far outside the range of int, and casting such a float is undefined in C++, so the
    // bound has to be applied before the conversion.
    item->setFloatValue(1e30f);
    EXPECT_EQ(segments, 100);
    // A direct write (the dialog's bound field) is caught on reading.
    segments = -50;
    EXPECT_EQ(item->intValue(), 1);
}

TEST(PrefItem, LimitsAreStoredWithTheirFlags)
{
    Item item(PrefItem::newFloat("Radius", 2));
    // A minimum of 0 differs from having no minimum; the flag, not the stored number, records that
    // it was set.
    item->setMinimum(0);
    item->setDragRate(0.05f);
    item->setIsLength(true);
    float value = 0;
    EXPECT_TRUE(item->getMinimum(value));
    EXPECT_FALSE(item->getMaximum(value));
    EXPECT_TRUE(item->getDragRate(value));
    EXPECT_FLOAT_EQ(value, 0.05f);
    EXPECT_EQ(item->flags(), kPrefHasMinimum | kPrefHasDragRate | kPrefIsLength | kPrefShown);
    // The limits guide the dialog's editing; they do not bound the value.
    item->setFloatValue(-3);
    EXPECT_EQ(item->floatValue(), -3.0f);
}

TEST(PrefItemRow, TableRowsMakeTheirItems)
{
    // The variables are static because a constexpr row may hold only addresses of objects with
    // static storage; a plain local would not compile below.
    static int sides = 6;
    static float width[1] = {1.5f};
    static const int pages[] = {100000, 100002};
    using S = PrefItemRow;
    // Modifiers chain onto a row at compile time, each yielding a row again, so the table holds
    // finished descriptions.
    constexpr PrefItemRow kRows[] = {
        S::floatItem("Radius", 2).min(0).dragRate(0.05f).length(),
        S::choiceItem("Type", 1, "Spherical|Surface"),
        S::intOutside("Sides", &sides).min(3).max(64).hardBounds(3, 1000),
        S::floatOutside("Width", width),
        S::colorItem("Default Diffuse", 0.8f, 0.8f, 0.8f).notShown(),
        S::fileItem("Default Texture Map", ""),
        S::imageButtonItem("Go", Command::Bevel, "go.png"),
        S::pointItem("Offset", 1, 2, 3),
        S::optionPagesItem("File Format", 0, pages, 2),
    };
    PrefGroup group("Test", 5000);
    // The count is passed separately and must match the rows in the table, nine here.
    group.addItems(kRows, 9);
    ASSERT_EQ(group.itemCount(), 9);

    PrefItem* radius = group.itemAt(0);
    // Starting at -1 proves that the 0 read below was written by getMinimum.
    float limit = -1;
    EXPECT_EQ(radius->floatValue(), 2.0f);
    EXPECT_TRUE(radius->getMinimum(limit));
    EXPECT_EQ(limit, 0.0f);
    EXPECT_TRUE(radius->isLength());

    // The bar separates choices, so "Spherical|Surface" yields two, and the default index 1
    // selects the second.
    PrefItem* type = group.findItem("Type");
    EXPECT_EQ(type->choices().count, 2);
    EXPECT_STREQ(type->choiceText().c_str(), "Surface");

    PrefItem* sidesItem = group.findItem("Sides");
    EXPECT_EQ(sidesItem->intValuePtr(), &sides);
    EXPECT_TRUE(sidesItem->hasHardBounds());
    // The array given in the row decays to the address of its first element, and the item reads
    // 1.5 from there.
    EXPECT_EQ(group.findItem("Width")->floatValue(), 1.5f);
    EXPECT_FALSE(group.findItem("Default Diffuse")->isShownInDialog());
    EXPECT_EQ(group.findItem("Default Texture Map")->type(), kPrefFileName);
    EXPECT_EQ(group.findItem("Go")->flags(), 192);
    EXPECT_STREQ(group.findItem("Go")->caption().c_str(), "go.png");
    EXPECT_EQ(group.findItem("Offset")->pointValue().z, 3.0f);
    EXPECT_EQ(group.findItem("File Format")->pageIds().count, 2);
    EXPECT_EQ(*group.findItem("File Format")->choiceIndexPtr(), 0);
}

TEST(PrefGroup, LooksUpByExactNameAndIndex)
{
    PrefGroup group("Sphere", 166);
    EXPECT_EQ(group.applyCommandId(), -1);
    EXPECT_FALSE(group.acceptsNewItems());
    // Duplicate names are accepted; findItem returns the first one added, hence 1 and not 2.
    group.addItem(PrefItem::newFloat("Radius", 1));
    group.addItem(PrefItem::newFloat("Radius", 2));
    // Matching is case-sensitive, and a miss gives null.
    EXPECT_EQ(group.findItem("radius"), nullptr);
    EXPECT_EQ(group.findItem("Radius")->floatValue(), 1.0f);
    // Both ends are checked: an index equal to the count and a negative one give null instead of
    // reading outside the list.
    EXPECT_EQ(group.itemAt(group.itemCount()), nullptr);
    EXPECT_EQ(group.itemAt(-1), nullptr);
    EXPECT_STREQ(group.name().c_str(), "Sphere");
    group.clear();
    EXPECT_EQ(group.itemCount(), 0);
}
