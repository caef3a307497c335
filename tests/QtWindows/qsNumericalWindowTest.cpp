// The numeric entry window opened from Editors/Options in the real main
// window: its rows, and the values they show before anything is typed.
#include "qsNumericalWindow.h"
#include "MenuUser.h"
#include "ShippedWindowTest.h"
#include "qsNumberField.h"
#include "qsStringConversion.h"
#include "qsValueFields.h"

#include "prefs/LengthUnits.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/ToolWindowSet.h"
#include "scenecore/VantoWindow.h"

#include <QLabel>

#include <string>

namespace {

class NumericalWindow : public ShippedWindowTest {
protected:
    void TearDown() override { user.closeAll(); }

    qsNumericalWindow* openFromMenu()
    {
        EXPECT_TRUE(user.choose(Command::NumericalEditor));
        EXPECT_TRUE(adapter()->isVisible());
        return window.findChild<qsNumericalWindow*>();
    }

    VantoWindow* adapter() { return controller().applicationManager().toolWindow(kNumericalWindow); }

    // Each label with the text of the field beside it, as "Angle=0", in
    // the order the rows are built.
    static std::string shownRows(const qsNumericalWindow& numerical)
    {
        const QList<QLabel*> labels = numerical.findChildren<QLabel*>();
        const QList<qsNumberField*> fields = numerical.findChildren<qsNumberField*>();
        std::string text;
        for (int i = 0; i < labels.size(); ++i) {
            text += text.empty() ? "" : " ";
            text += labels[i]->text().toStdString();
            if (i < fields.size())
                text += "=" + fields[i]->text().toStdString();
        }
        return text;
    }

    MenuUser user { window };
};

} // namespace

TEST_F(NumericalWindow, OpensFromItsMenuEntryWithFifteenDisabledFieldsAtRest)
{
    qsNumericalWindow* numerical = openFromMenu();
    ASSERT_TRUE(numerical);
    const std::string length = qStringFromString(lengthUnits.format(0)).toStdString();
    const std::string expected = "Position X=" + length + " Y=" + length + " Z=" + length
        + " Rotation X=0 Y=0 Z=0 Scale X=1 Y=1 Z=1 All=1 Size X=" + length + " Y=" + length + " Z=" + length
        + " Distance=" + length + " Angle=0 Coordinates";
    EXPECT_EQ(shownRows(*numerical), expected);

    const QList<qsNumberField*> fields = numerical->findChildren<qsNumberField*>();
    ASSERT_EQ(fields.size(), 15);
    for (qsNumberField* field : fields) {
        EXPECT_TRUE(field->isVisible());
        EXPECT_FALSE(field->isEnabled()) << "nothing applies a typed value yet";
    }
    // Each empty row between the groups adds only its spacing of 1.
    const int rows[] = { 4, 5, 6, 10, 11, 12, 16, 17, 18, 19, 23, 24, 25, 29, 30 };
    const int rowStep = fields[1]->y() - fields[0]->y();
    EXPECT_GT(rowStep, 0);
    for (int i = 1; i < fields.size(); ++i)
        EXPECT_EQ(fields[i]->y() - fields[i - 1]->y(), rowStep + rows[i] - rows[i - 1] - 1) << "row " << rows[i];

    const qsComboBox* coordinates = numerical->findChild<qsComboBox*>();
    ASSERT_TRUE(coordinates);
    EXPECT_EQ(coordinates->count(), 2);
    EXPECT_EQ(coordinates->itemText(0), "World");
    EXPECT_EQ(coordinates->itemText(1), "Manipulator");
    EXPECT_EQ(coordinates->currentIndex(), 0);
    EXPECT_FALSE(coordinates->isEnabled());

    // Closed and opened again, the window keeps its one set of rows.
    adapter()->close();
    ASSERT_FALSE(adapter()->isVisible());
    ASSERT_EQ(openFromMenu(), numerical);
    EXPECT_EQ(numerical->findChildren<qsNumberField*>().size(), 15);
    EXPECT_EQ(shownRows(*numerical), expected);
}
