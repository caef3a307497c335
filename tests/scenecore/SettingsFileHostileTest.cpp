/*
 * Checks how a settings store takes input that is damaged, oversized, of the wrong type or not
 * readable at all. A store is filled with known rows, a text goes into a temporary file and is
 * read through the manager, and then the values, the reported problem and its line are compared
 * with what is expected. The store is rebuilt for each case, because a read changes both the store
 * and the global variables that some rows are bound to. The tests cover stored types against item
 * kinds, a table of broken texts, and paths that cannot be read as files.
 */
#include "scenecore/SceneApplicationManager.h"

#include "support/ScriptedWindows.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>
#include <sys/stat.h>

namespace {

using S = PrefItemRow;

// Rows made with the Outside calls get the addresses of these variables, so a read can change them
// and the change would outlive the store.
int outsideInt = 5;
bool outsideBool = false;
float outsideFloat = 0.5f;
int outsideChoice = 0;
float outsideColor[3] = {0.1f, 0.2f, 0.3f};

const int kPages[] = {100000, 100001};

// One item of every kind, inside and outside, under the name "X" each in a
// group of its own (ids from 7000), so a stored line meets every kind.
const PrefItemRow kEveryKind[] = {
    S::intItem("X", 5),
    S::intOutside("X", &outsideInt),
    S::boolItem("X", false),
    S::boolOutside("X", &outsideBool),
    S::floatItem("X", 0.5f),
    S::floatOutside("X", &outsideFloat),
    S::choiceItem("X", 0, "a|b|c|d"),
    S::choiceOutside("X", &outsideChoice, "a|b|c|d"),
    S::textItem("X", "old"),
    S::fileItem("X", "old"),
    S::colorItem("X", 0.1f, 0.2f, 0.3f),
    S::colorOutside("X", outsideColor),
    S::buttonItem("X", Command::Bevel, "Bevel"),
    S::pointItem("X", 1, 2, 3),
    S::optionPagesItem("X", 0, kPages, 2),
};
// Fifteen rows at present, giving groups 7000 to 7014. The count follows the table, so a new row
// joins the loops over the kinds without another edit.
constexpr int kKindCount = sizeof kEveryKind / sizeof kEveryKind[0];

// The targets of the damaged texts. Bounded shows the hard limit at work: a stored 2147483647 ends
// as 1000 and -2147483648 as 1, while Count, which has no limit, can reach INT_MAX or INT_MIN.
const PrefItemRow kNumbers[] = {
    S::intItem("Count", 3),
    S::floatItem("Size", 1.0f),
    S::intItem("Bounded", 8).min(1).hardBounds(1, 1000),
};

// A fresh store per case, with the variables back at their start values.
struct FreshStore {
    // The window comes first because the manager is built with its address; members are destroyed
    // in reverse order, so the manager also goes before it.
    ScriptedApplicationWindow window;
    SceneApplicationManager manager{&window};

    FreshStore()
    {
        outsideInt = 5;
        outsideBool = false;
        outsideFloat = 0.5f;
        outsideChoice = 0;
        outsideColor[0] = 0.1f;
        // The items share the name "X", so the group id is what tells them apart: kind 0 sits in
        // 7000 and kind 14 in 7014.
        for (int kind = 0; kind < kKindCount; ++kind)
            manager.preferences().addPreferenceGroup("Kind", 7000 + kind, -1, &kEveryKind[kind], 1);
        manager.preferences().addPreferenceGroup("Numbers", 8000, -1, kNumbers);
    }

    // Writes the text to one reused file name and reads it back. The empty array means no filter,
    // so whichever group the text names may take values.
    bool read(const TemporaryFolder& folder, const std::string& text, SettingsReadResult* result = nullptr)
    {
        const std::string path = folder.file("in.vnp");
        writeWholeFile(path, text);
        return manager.settingsFile().read(String(path.c_str()), Array<PrefGroup*>(), result);
    }
};

// Turns an item's value into text, so that a change can be found by comparing strings whatever the
// kind. std::to_string gives floats six decimals: 0.5 becomes 0.500000, and a smaller difference
// than that would not show.
std::string describe(PrefItem& item)
{
    switch (item.baseType()) {
    case kPrefInt:
    case kPrefChoice:
    case kPrefOptionPages:
    case kPrefCommandButton:
        return std::to_string(item.intValue()) + "/" + std::to_string(item.buttonCommandId());
    case kPrefBool:
        return item.boolValue() ? "true" : "false";
    case kPrefFloat:
        return std::to_string(item.floatValue());
    case kPrefText:
    case kPrefFileName:
        return item.stringValue().c_str();
    case kPrefColor: {
        const float* rgb = item.colorValuePtr();
        return std::to_string(rgb[0]) + " " + std::to_string(rgb[1]) + " " + std::to_string(rgb[2]);
    }
    // Points land here, and so would a new base type until it gets a case of its own.
    default: {
        const Point3D point = item.pointValue();
        return std::to_string(point.x) + " " + std::to_string(point.y) + " " + std::to_string(point.z);
    }
    }
}

// Colours and points both hold three floats and convert into each other, so the test treats them
// as one family.
bool isTriple(int type)
{
    return type == kPrefColor || type == kPrefPoint;
}

} // namespace

// Numbers convert between the numeric kinds, colours and points into each
// other, texts only into texts; every other mix leaves the item alone, and
// no line ever moves an outside item off its variable.
TEST(HostileSettings, EveryStoredTypeMeetsEveryItemKind)
{
    struct Line {
        const char* type;
        const char* value;
        // The kind that the type word stands for, used to work out the expected outcome. -1 marks
        // a word that names no kind, so its line fits nothing.
        int storedType;
    } lines[] = {
        {"int", "2", kPrefInt},         {"bool", "2", kPrefBool},     {"float", "2.75", kPrefFloat},
        {"choice", "2", kPrefChoice},   {"string", "new", kPrefText}, {"color", "0.5 0.25 0.125", kPrefColor},
        {"point", "0.5 0.25 0.125", kPrefPoint}, {"bogus", "1", -1},
    };
    TemporaryFolder folder;
    for (const Line& line : lines) {
        for (int kind = 0; kind < kKindCount; ++kind) {
            // A new store for each pair, 8 lines by 15 kinds, since a value left by one line could
            // hide or fake a change made by the next.
            FreshStore store;
            SceneApplicationManager& manager = store.manager;
            PrefItem* item = manager.preferences().preferenceGroup(7000 + kind)->findItem("X");
            const std::string before = describe(*item);
            // Taken before the read and compared after it: new values have to be copied into the
            // storage an item already has, not swapped for other storage.
            const void* intAddress = item->intValuePtr();
            const void* floatAddress = item->floatValuePtr();
            const void* colorAddress = item->colorValuePtr();
            // Reading succeeds even when the line does not fit the item. The group name is empty
            // because the id is enough to find the group.
            ASSERT_TRUE(store.read(folder, "<preffile><prefgrp name=\"\" id=\"" + std::to_string(7000 + kind) + "\"><item type=\"" +
                                 line.type + "\" name=\"X\" val=\"" + line.value + "\"></item></prefgrp></preffile>"));
            const int itemType = item->baseType();
            const bool numeric = item->isNumeric();
            bool fits = false;
            if (line.storedType == kPrefText)
                fits = itemType == kPrefText || itemType == kPrefFileName;
            else if (isTriple(line.storedType))
                fits = isTriple(itemType);
            else if (line.storedType >= 0)
                fits = numeric;
            // Tests both directions: a fitting line must change the item and an unfitting one must
            // not. This needs stored values that differ from the start values, such as 2 against 5
            // for the int row, so keep them apart when editing either table.
            EXPECT_EQ(describe(*item) != before, fits) << line.type << " into kind " << kind;
            EXPECT_EQ(item->intValuePtr(), intAddress);
            EXPECT_EQ(item->floatValuePtr(), floatAddress);
            EXPECT_EQ(item->colorValuePtr(), colorAddress);
            // A line that does not fit must not be added as a second item of the same name.
            EXPECT_EQ(manager.preferences().preferenceGroup(7000 + kind)->itemCount(), 1);
        }
    }
}

// Each damaged or hostile text names what reading it must give: the
// problem (with the line of the faulty tag), the answer, and the values of
// "Count" (3), "Size" (1) and "Bounded" (8, held within 1 to 1000).
TEST(HostileSettings, EachDamagedFileGivesItsOwnProblemAndValues)
{
    using P = SettingsProblem;
    const std::string group = "<preffile><prefgrp name=\"\" id=\"8000\">";
    const struct Case {
        // A std::string keeps its length, which matters because some rows contain zero bytes and a
        // char pointer would end at the first of them.
        std::string text;
        P problem;
        // Counted from 1, with 0 for None and Empty, which point at no tag. Line breaks inside
        // tags count too: the row that ends in a cut-off item tag has five breaks before it, two
        // of them within tags, so it gives 6.
        int line;
        int count;
        float size;
        int bounded;
    } cases[] = {
        { "", P::Empty, 0, 3, 1, 8 },
        { "  \n\n\t", P::Empty, 0, 3, 1, 8 },
        { std::string(64, '\0'), P::Empty, 0, 3, 1, 8 },
        { "<", P::Malformed, 1, 3, 1, 8 },
        { "<<<<>>>>", P::None, 0, 3, 1, 8 },
        { "<>", P::None, 0, 3, 1, 8 },
        { "<preffile", P::Malformed, 1, 3, 1, 8 },
        { group + "<item type=\"int\" name=\"Count\" val=\"9\"", P::Malformed, 1, 3, 1, 8 },
        { group + "<item type=\"int\" name=\"Count\">", P::Malformed, 1, 3, 1, 8 },
        { group + "<item type=\"int\">", P::Malformed, 1, 3, 1, 8 },
        { group + "<item>", P::Malformed, 1, 3, 1, 8 },
        // A quote that does not pair up swallows the attributes after it.
        { group + "<item type=\"int name=\"Count\" val=\"9\">", P::Malformed, 1, 3, 1, 8 },
        { group + "<item type=\"int\" name=\"Count val=\"9>", P::Malformed, 1, 3, 1, 8 },
        { group + "<item type=\"int\" name=\"Co" + std::string(1, '\0') + "unt\" val=\"9\">", P::Malformed, 1, 3, 1,
            8 },
        { group + std::string("<item type=\"float\" name=\"Size\" val=\"2\0\0\">", 42), P::Malformed, 1, 3, 1, 8 },
        { group + "<item type=\"int\" name=\"Count\" val=\"1e999\">", P::None, 0, INT_MAX, 1, 8 },
        { group + "<item type=\"int\" name=\"Count\" val=\"-99999999999999999999\">", P::None, 0, INT_MIN, 1, 8 },
        { group + "<item type=\"int\" name=\"Count\" val=\"nan\">", P::None, 0, 3, 1, 8 },
        { group + "<item type=\"int\" name=\"Count\" val=\"12abc\">", P::None, 0, 12, 1, 8 },
        { group + "<item type=\"float\" name=\"Size\" val=\"1e999\">", P::None, 0, 3, FLT_MAX, 8 },
        { group + "<item type=\"float\" name=\"Size\" val=\"-inf\">", P::None, 0, 3, -FLT_MAX, 8 },
        { group + "<item type=\"float\" name=\"Size\" val=\"nan\">", P::None, 0, 3, 1, 8 },
        { group + "<item type=\"int\" name=\"Bounded\" val=\"2147483647\">", P::None, 0, 3, 1, 1000 },
        { group + "<item type=\"int\" name=\"Bounded\" val=\"-2147483648\">", P::None, 0, 3, 1, 1 },
        { group + "<item type=\"float\" name=\"Bounded\" val=\"-1e30\">", P::None, 0, 3, 1, 1 },
        { "<prefgrp>", P::Malformed, 1, 3, 1, 8 },
        { "<prefgrp name=\"x\">", P::Malformed, 1, 3, 1, 8 },
        // A group tag without an id ends the group before it.
        { group + "<prefgrp name=\"x\"><item type=\"int\" name=\"Count\" val=\"9\">", P::Malformed, 1, 3, 1, 8 },
        { "<prefgrp name=\"x\" id=\"1e20\"><item type=\"int\" name=\"A\" val=\"1\">", P::None, 0, 3, 1, 8 },
        { "<prefgrp name=\"x\" id=\"-1e20\"><item type=\"int\" name=\"A\" val=\"1\">", P::None, 0, 3, 1, 8 },
        { "<prefgrp name=\"x\" id=\"nan\"><item type=\"int\" name=\"A\" val=\"1\">", P::None, 0, 3, 1, 8 },
        { "<prefgrp name=\"x\" id=\"-1\"><item type=\"int\" name=\"A\" val=\"1\">", P::None, 0, 3, 1, 8 },
        { "<prefgrp name=\"x\" id=\"116\"><item type=\"string\" name=\"KeyCommand\" val=\"\">", P::None, 0, 3, 1, 8 },
        { group + "<item type=\"color\" name=\"Size\" val=\"\">", P::None, 0, 3, 1, 8 },
        { group + "<item a b c d e f g h i j k l m n o p q r s t u v w x y z>", P::None, 0, 3, 1, 8 },
        { group + "<item type=\"string\" name=\"Count\" val=\"" + std::string(100000, '"') + "\">", P::None, 0, 3, 1,
            8 },
        { "<" + std::string(3 << 20, 'a'), P::Malformed, 1, 3, 1, 8 },
        { "<" + std::string(3 << 20, ' ') + ">", P::Malformed, 1, 3, 1, 8 },
        // The line is the one the faulty tag begins on, and what follows a
        // faulty item is still read.
        { "<preffile>\n<prefgrp name=\"\" id=\"8000\">\n<item type=\"int\" name=\"Count\">\n"
          "<item type=\"float\" name=\"Size\" val=\"4\">\n",
            P::Malformed, 3, 3, 4, 8 },
        { "<preffile>\n<prefgrp name=\"\"\n id=\"8000\">\n<item type=\"int\"\nname=\"Count\" val=\"9\">\n<item",
            P::Malformed, 6, 9, 1, 8 },
        { "<preffile>\r\n<prefgrp name=\"\" id=\"8000\">\r\n<item type=\"int\" name=\"Count\" val=\"9\">\r\n</pre",
            P::Malformed, 4, 9, 1, 8 },
    };
    TemporaryFolder folder;
    for (const Case& c : cases) {
        // Some texts run past 3 << 20 characters, so a failure message shows the first 80.
        const std::string shown = c.text.substr(0, 80);
        FreshStore store;
        SceneApplicationManager& manager = store.manager;
        SettingsReadResult result;
        // True even for empty and malformed texts: the answer says that the file was read, and
        // damage is told through the result.
        EXPECT_TRUE(store.read(folder, c.text, &result)) << shown;
        EXPECT_EQ(result.problem, c.problem) << shown;
        EXPECT_EQ(result.line, c.line) << shown;
        EXPECT_EQ(manager.preferences().prefInt(8000, "Count"), c.count) << shown;
        EXPECT_EQ(manager.preferences().prefFloat(8000, "Size"), c.size) << shown;
        EXPECT_EQ(manager.preferences().prefInt(8000, "Bounded"), c.bounded) << shown;
    }
}

// Nothing is read from a file that is not there or cannot be read; the
// answer is false and every value stays.
TEST(HostileSettings, MissingAndUnreadableFilesChangeNothing)
{
    TemporaryFolder folder;
    // A folder named like a settings file, and below it a plain file that one path uses as if it
    // were a folder. That path fails differently from an absent name, hence Unreadable and not
    // Missing.
    ASSERT_EQ(mkdir(folder.file("folder.vnp").c_str(), 0755), 0);
    writeWholeFile(folder.file("file"), "<preffile>");
    const struct {
        std::string path;
        SettingsProblem problem;
    } cases[] = {
        { folder.file("absent.vnp"), SettingsProblem::Missing },
        { "", SettingsProblem::Missing },
        { folder.file("folder.vnp"), SettingsProblem::NotAFile },
        { folder.file("file/under-a-file.vnp"), SettingsProblem::Unreadable },
    };
    for (const auto& c : cases) {
        FreshStore store;
        SettingsReadResult result;
        EXPECT_FALSE(store.manager.settingsFile().read(String(c.path.c_str()), Array<PrefGroup*>(), &result)) << c.path;
        EXPECT_EQ(result.problem, c.problem) << c.path;
        EXPECT_EQ(result.line, 0) << c.path;
        EXPECT_EQ(store.manager.preferences().prefInt(8000, "Count"), 3);
        // The kinds plus the Numbers group, so a failed read has added no group.
        EXPECT_EQ(store.manager.preferences().preferenceGroups().count, kKindCount + 1);
    }
}
