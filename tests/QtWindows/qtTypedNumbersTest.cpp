// Numbers typed key by key into the settings forms of the real main window,
// in the user's locale, which the toolkit takes from the environment
// (LC_ALL, LANG) as the program starts. TypedNumbersUnderLocales runs the
// checks again in children of this program started in a comma locale and
// in the C locale.
#include "ChildOfThisProgram.h"
#include "FormControls.h"
#include "MenuUser.h"
#include "ShippedWindowTest.h"
#include "qsNumberField.h"

#include "prefs/LengthUnits.h"
#include "prefs/PrefLimits.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/SceneApplicationManager.h"

#include <QImage>
#include <QLocale>
#include <QPixmap>

#include <cstdlib>

namespace {

// One field of a settings form, what is typed into it and what it keeps.
struct TypedField {
    Command opens;
    bool isOption; // opened from its menu entry's option cell
    ToolWindowEntry form;
    SettingsGroup group;
    const char* label;
    bool isInt;
    const char* withPoint;
    double pointValue;
    // Read whole in a comma locale, refused whole elsewhere.
    const char* withComma;
    double commaValue;
    const char* commaShown; // after Return in a comma locale
};

// Face Alpha and Unit Scale are the fields users met the faults in, the
// grid width a length, the bevel's amount a tool's, Undo Level an int. The
// lengths come before Unit Scale, which would scale them.
const TypedField kFields[] = {
    { Command::DisplaySettings, false, kDisplaySettingsWindow, SettingsGroup::DisplaySettings, "Face Alpha", false,
        "0.5", 0.5, "0,75", 0.75, "0,75" },
    { Command::DisplaySettings, false, kDisplaySettingsWindow, SettingsGroup::DisplaySettings, "Work Grid Width", false,
        "2.5", 2.5, "3,5", 3.5, "3,5" },
    { Command::BevelOptions, true, kToolPropertiesWindow, SettingsGroup::Bevel, "Default Amount", false, "0.25", 0.25,
        "0,5", 0.5, "0,5" },
    { Command::GeneralSettings, false, kGeneralSettingsWindow, SettingsGroup::GeneralSettings, "Unit Scale", false,
        "1.5", 1.5, "2,5", 2.5, "2,5" },
    { Command::GeneralSettings, false, kGeneralSettingsWindow, SettingsGroup::GeneralSettings, "Undo Level", true, "42",
        42, "4,5", 4, "4" },
};

// Texts no locale reads whole: a thousand and a half as a comma locale
// writes it (its grouping point beside its decimal comma), letters, nothing.
const char* const kRefusedTexts[] = { "1.000,5", "abc", "" };

class TypedNumbers : public ShippedWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ShippedWindowTest::SetUp());
        if (const char* separator = std::getenv("VANTO_TEST_DECIMAL_SEPARATOR")) {
            ASSERT_EQ(QLocale().decimalPoint(), QLatin1Char(separator[0])) << "the toolkit took the locale asked for";
        }
    }

    static bool commaLocale() { return QLocale().decimalPoint() == QLatin1Char(','); }
    static double stored(qtApplicationWindow& in, const TypedField& row)
    {
        PreferenceStore& preferences = in.sceneController().applicationManager().preferences();
        return row.isInt ? preferences.prefInt(row.group, row.label) : preferences.prefFloat(row.group, row.label);
    }
    qsNumberField* fieldOf(const TypedField& row)
    {
        EXPECT_TRUE(row.isOption ? user.chooseOption(row.opens) : user.choose(row.opens));
        qsCustomizedDialog* options = window.optionsForm(row.form);
        return options ? formControl<qsNumberField>(*options, row.label) : nullptr;
    }
    // Types over the whole text one key at a time, as a user does; no key
    // has the text written over.
    static void typeInto(qsNumberField& field, const char* text)
    {
        field.setFocus();
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
        if (!*text)
            QTest::keyClick(&field, Qt::Key_Backspace);
        const QString typed = QString::fromLatin1(text);
        for (int i = 0; i < typed.size(); ++i) {
            QTest::keyClick(&field, text[i]);
            EXPECT_EQ(field.text().toStdString(), typed.left(i + 1).toStdString())
                << "the text being typed stays as typed";
        }
    }
    // Text drawn in the warning red, as the user sees the field.
    static bool showsRefused(qsNumberField& field)
    {
        const QImage shown = field.grab().toImage();
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QColor pixel = shown.pixelColor(x, y);
                if (pixel.red() > 140 && pixel.green() < 90 && pixel.blue() < 90)
                    return true;
            }
        return false;
    }
    // Types a text the field refuses: the value from before the edit stays
    // while it is typed and after Return, which shows it again.
    void expectRefused(qsNumberField& field, const TypedField& row, const char* text)
    {
        SCOPED_TRACE(std::string("typed \"") + text + "\"");
        const double kept = stored(window, row);
        const std::string keptShown = field.text().toStdString();
        typeInto(field, text);
        EXPECT_DOUBLE_EQ(stored(window, row), kept) << "the value stays";
        EXPECT_FALSE(field.textTaken());
        EXPECT_EQ(showsRefused(field), *text != 0) << "the field shows a text it did not take";
        QTest::keyClick(&field, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(stored(window, row), kept);
        EXPECT_EQ(field.text().toStdString(), keptShown);
        EXPECT_FALSE(showsRefused(field));
    }

    MenuUser user { window };
};

TEST_F(TypedNumbers, EachFieldReadsAPointAlwaysAndACommaInACommaLocaleAndRefusesOtherTextWhole)
{
    const bool comma = commaLocale();
    for (const TypedField& row : kFields) {
        SCOPED_TRACE(row.label);
        qsNumberField* field = fieldOf(row);
        ASSERT_TRUE(field);
        typeInto(*field, row.withPoint);
        EXPECT_DOUBLE_EQ(stored(window, row), row.pointValue);
        EXPECT_TRUE(field->textTaken());
        EXPECT_FALSE(showsRefused(*field));
        QTest::keyClick(field, Qt::Key_Return);
        const QString pointShown = QString::fromLatin1(row.withPoint).replace('.', QLocale().decimalPoint());
        EXPECT_EQ(field->text().toStdString(), pointShown.toStdString()) << "shown with the user's decimal separator";

        if (comma) {
            typeInto(*field, row.withComma);
            EXPECT_DOUBLE_EQ(stored(window, row), row.commaValue);
            QTest::keyClick(field, Qt::Key_Return);
            EXPECT_EQ(field->text().toStdString(), row.commaShown);
        } else {
            expectRefused(*field, row, row.withComma);
        }
        for (const char* refused : kRefusedTexts)
            expectRefused(*field, row, refused);
    }
    EXPECT_DOUBLE_EQ(lengthUnits.scale(), comma ? 2.5 : 1.5) << "the units took the scale typed";

    // The settings files hold the numbers in one form whatever the locale.
    ASSERT_TRUE(window.close());
    qtApplicationWindow restarted;
    for (const TypedField& row : kFields)
        EXPECT_DOUBLE_EQ(stored(restarted, row), comma ? row.commaValue : row.pointValue) << row.label;
}

// Every length is divided by the scale: at 0 they would show ten thousand
// times too large, below it negated.
TEST_F(TypedNumbers, UnitScaleStaysAboveZero)
{
    const TypedField& unitScale = kFields[3];
    ASSERT_STREQ(unitScale.label, "Unit Scale");
    qsNumberField* field = fieldOf(unitScale);
    ASSERT_TRUE(field);
    for (const char* typed : { "0", "-2" }) {
        SCOPED_TRACE(typed);
        typeInto(*field, typed);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_FLOAT_EQ(float(stored(window, unitScale)), kMinUnitScale);
        EXPECT_FLOAT_EQ(float(lengthUnits.scale()), kMinUnitScale);
        EXPECT_EQ(field->text(), QString::number(double(kMinUnitScale)).replace('.', QLocale().decimalPoint()));
    }
}

TEST(TypedNumbersUnderLocales, ACommaLocaleAndTheCLocaleReadTheirNumbers)
{
    const struct {
        const char* locale;
        const char* separator;
    } locales[] = { { "de_DE.UTF-8", "," }, { "C", "." } };
    for (const auto& run : locales)
        EXPECT_TRUE(passesInChild("TypedNumbers.*",
            { { "LC_ALL", run.locale }, { "LANG", run.locale }, { "VANTO_TEST_DECIMAL_SEPARATOR", run.separator } }))
            << "in " << run.locale;
}

} // namespace
