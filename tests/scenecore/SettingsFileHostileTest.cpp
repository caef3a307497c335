#include "scenecore/SceneApplicationManager.h"

#include "support/ScriptedWindows.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>

namespace {

using S = PrefItemRow;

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
    S::buttonItem("X", 39, "Bevel"),
    S::pointItem("X", 1, 2, 3),
    S::optionPagesItem("X", 0, kPages, 2),
};
constexpr int kKindCount = sizeof kEveryKind / sizeof kEveryKind[0];

const PrefItemRow kNumbers[] = {
    S::intItem("Count", 3),
    S::floatItem("Size", 1.0f),
    S::intItem("Bounded", 8).min(1).hardBounds(1, 1000),
};

// A fresh store per case, with the variables back at their start values.
struct FreshStore {
    ScriptedApplicationWindow window;
    SceneApplicationManager manager{&window};

    FreshStore()
    {
        outsideInt = 5;
        outsideBool = false;
        outsideFloat = 0.5f;
        outsideChoice = 0;
        outsideColor[0] = 0.1f;
        for (int kind = 0; kind < kKindCount; ++kind)
            manager.addPreferenceGroup("Kind", 7000 + kind, -1, &kEveryKind[kind], 1);
        manager.addPreferenceGroup("Numbers", 8000, -1, kNumbers);
    }

    bool read(const TemporaryFolder& folder, const std::string& text)
    {
        const std::string path = folder.file("in.vnp");
        writeWholeFile(path, text);
        return manager.readSettingsFile(String(path.c_str()), Array<PrefGroup*>());
    }
};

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
    default: {
        const Point3D point = item.pointValue();
        return std::to_string(point.x) + " " + std::to_string(point.y) + " " + std::to_string(point.z);
    }
    }
}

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
        int storedType;
    } lines[] = {
        {"int", "2", kPrefInt},         {"bool", "2", kPrefBool},     {"float", "2.75", kPrefFloat},
        {"choice", "2", kPrefChoice},   {"string", "new", kPrefText}, {"color", "0.5 0.25 0.125", kPrefColor},
        {"point", "0.5 0.25 0.125", kPrefPoint}, {"bogus", "1", -1},
    };
    TemporaryFolder folder;
    for (const Line& line : lines) {
        for (int kind = 0; kind < kKindCount; ++kind) {
            FreshStore store;
            SceneApplicationManager& manager = store.manager;
            PrefItem* item = manager.preferenceGroup(7000 + kind)->findItem("X");
            const std::string before = describe(*item);
            const void* intAddress = item->intValuePtr();
            const void* floatAddress = item->floatValuePtr();
            const void* colorAddress = item->colorValuePtr();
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
            EXPECT_EQ(describe(*item) != before, fits) << line.type << " into kind " << kind;
            EXPECT_EQ(item->intValuePtr(), intAddress);
            EXPECT_EQ(item->floatValuePtr(), floatAddress);
            EXPECT_EQ(item->colorValuePtr(), colorAddress);
            EXPECT_EQ(manager.preferenceGroup(7000 + kind)->itemCount(), 1);
        }
    }
}

TEST(HostileSettings, MalformedInputNeverCrashesAndKeepsValuesSane)
{
    const std::string group = "<preffile><prefgrp name=\"\" id=\"8000\">";
    const std::string cases[] = {
        "",
        "<",
        "<<<<>>>>",
        "<>",
        "<preffile",
        group + "<item type=\"int\" name=\"Count\" val=\"9\"",
        group + "<item type=\"int\" name=\"Count\">",
        group + "<item type=\"int\">",
        group + "<item>",
        group + "<item type=\"int name=\"Count\" val=\"9\">",
        group + "<item type=\"int\" name=\"Count val=\"9>",
        group + "<item type=\"int\" name=\"Co" + std::string(1, '\0') + "unt\" val=\"9\">",
        group + std::string("<item type=\"float\" name=\"Size\" val=\"2\0\0\">", 42),
        group + "<item type=\"int\" name=\"Count\" val=\"1e999\">",
        group + "<item type=\"int\" name=\"Count\" val=\"-99999999999999999999\">",
        group + "<item type=\"int\" name=\"Count\" val=\"nan\">",
        group + "<item type=\"float\" name=\"Size\" val=\"1e999\">",
        group + "<item type=\"float\" name=\"Size\" val=\"-inf\">",
        group + "<item type=\"float\" name=\"Size\" val=\"nan\">",
        group + "<item type=\"int\" name=\"Bounded\" val=\"2147483647\">",
        group + "<item type=\"int\" name=\"Bounded\" val=\"-2147483648\">",
        "<prefgrp>",
        "<prefgrp name=\"x\">",
        "<prefgrp name=\"x\" id=\"1e20\"><item type=\"int\" name=\"A\" val=\"1\">",
        "<prefgrp name=\"x\" id=\"-1e20\"><item type=\"int\" name=\"A\" val=\"1\">",
        "<prefgrp name=\"x\" id=\"nan\"><item type=\"int\" name=\"A\" val=\"1\">",
        "<prefgrp name=\"x\" id=\"-1\"><item type=\"int\" name=\"A\" val=\"1\">",
        "<prefgrp name=\"x\" id=\"116\"><item type=\"string\" name=\"KeyCommand\" val=\"\">",
        group + "<item type=\"color\" name=\"Size\" val=\"\">",
        group + "<item a b c d e f g h i j k l m n o p q r s t u v w x y z>",
        group + "<item type=\"string\" name=\"Count\" val=\"" + std::string(100000, '"') + "\">",
        "<" + std::string(3 << 20, 'a'),
        "<" + std::string(3 << 20, ' ') + ">",
    };
    TemporaryFolder folder;
    for (const std::string& text : cases) {
        FreshStore store;
        SceneApplicationManager& manager = store.manager;
        EXPECT_TRUE(store.read(folder, text));
        const int count = manager.prefInt(8000, "Count");
        const float size = manager.prefFloat(8000, "Size");
        const int bounded = manager.prefInt(8000, "Bounded");
        EXPECT_TRUE(count == 3 || count == 9 || count == INT_MAX || count == INT_MIN) << count;
        EXPECT_TRUE(std::isfinite(size)) << size;
        EXPECT_GE(bounded, 1);
        EXPECT_LE(bounded, 1000);
    }
}
