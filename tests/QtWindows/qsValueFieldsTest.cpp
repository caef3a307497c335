/*
 * Drives fields that are bound to a variable by pointer and checks both directions. A user's edit
 * writes the variable before the signal goes out; an owner who changes the variable calls
 * updateFromValue or updateText to refresh the display. Fixed sizes, the read-only text field and
 * the selection of a combo box item by its text are checked as well.
 */
#include "qsValueFields.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Typing as a keyboard with any letters does: QTest knows only ASCII keys.
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar letter : text) {
        // The key code is 0 and the letter travels only in the event's text, which is what a line
        // edit inserts. sendEvent handles the event before returning, so a stack object will do.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(widget, &press);
    }
}

TEST(CheckFieldTest, AUserClickWritesTheFlagThenSignals)
{
    bool flag = false;
    qsCheckField field(QStringLiteral("Smooth"), &flag, nullptr);
    bool flagWhenSignalled = false;
    // The flag is copied inside the handler: a signal sent before the write would leave
    // flagWhenSignalled false after the first click.
    QObject::connect(&field, &qsCheckField::boolStateChanged, [&] { flagWhenSignalled = flag; });
    QSignalSpy changes(&field, &qsCheckField::boolStateChanged);

    field.click();
    EXPECT_TRUE(flag);
    EXPECT_TRUE(flagWhenSignalled);
    field.click();
    EXPECT_FALSE(flag);
    EXPECT_EQ(changes.count(), 2);
}

TEST(CheckFieldTest, OwnerUpdatesAndThePartialStateStaySilent)
{
    bool flag = false;
    qsCheckField field(QStringLiteral("Smooth"), &flag, nullptr);
    QSignalSpy changes(&field, &qsCheckField::boolStateChanged);

    field.setValue(1);
    EXPECT_TRUE(flag);
    EXPECT_TRUE(field.isChecked());

    flag = false;
    field.updateFromValue();
    EXPECT_FALSE(field.isChecked());

    field.setTristate(true);
    field.setCheckState(Qt::PartiallyChecked);
    EXPECT_FALSE(flag);
    EXPECT_EQ(changes.count(), 0);
}

TEST(ComboBoxTest, TheBoundIndexFollowsTheCurrentItem)
{
    int index = 5;
    qsComboBox combo(nullptr, &index);
    combo.addItems({QStringLiteral("Push"), QStringLiteral("Smooth"), QStringLiteral("Pinch")});
    // The first item added to an empty combo box becomes current, which replaces the starting 5
    // with 0.
    EXPECT_EQ(index, 0);
    combo.setCurrentIndex(2);
    EXPECT_EQ(index, 2);

    index = 1;
    combo.updateFromValue();
    EXPECT_EQ(combo.currentText(), QStringLiteral("Smooth"));

    int other = 0;
    combo.setBoundValue(&other);
    combo.setCurrentIndex(2);
    EXPECT_EQ(other, 2);
    // After rebinding only the new variable is written: index keeps the 1 set above while other
    // takes 2.
    EXPECT_EQ(index, 1);

    combo.clear();
    EXPECT_EQ(other, -1);
}

TEST(ComboBoxTest, SizeHintIsAtLeastNinetyWideAndEighteenHigh)
{
    int index = 0;
    qsComboBox narrow(nullptr, &index);
    narrow.addItem(QStringLiteral("A"));
    EXPECT_EQ(narrow.sizeHint(), QSize(90, 18));

    qsComboBox wide(nullptr, &index);
    wide.addItem(QStringLiteral("A rather long choice of some kind"));
    EXPECT_GT(wide.sizeHint().width(), 90);
    EXPECT_EQ(wide.sizeHint().height(), 18);
    EXPECT_EQ(wide.height(), 18);
}

TEST(ComboBoxTest, SelectingByTextTakesTheFirstExactMatch)
{
    QComboBox combo;
    combo.addItems({QStringLiteral("Box"), QStringLiteral("Cone"), QStringLiteral("box"), QStringLiteral("Cone")});
    selectComboItemByText(&combo, "Cone");
    EXPECT_EQ(combo.currentIndex(), 1);
    // Case counts: Box at 0 is passed over for box at 2.
    selectComboItemByText(&combo, "box");
    EXPECT_EQ(combo.currentIndex(), 2);
    selectComboItemByText(&combo, "Con");
    EXPECT_EQ(combo.currentIndex(), 2);
}

TEST(TextFieldTest, IsAReadOnlyLineInTheWindowColour)
{
    qsTextField field(nullptr);
    EXPECT_TRUE(field.isReadOnly());
    EXPECT_EQ(field.backgroundRole(), QPalette::Window);
    EXPECT_EQ(field.height(), 15);
    EXPECT_EQ(field.minimumWidth(), 40);
    EXPECT_EQ(field.maximumWidth(), 90);
}

TEST(StringFieldTest, FinishedEditingWritesTheTextThenSignals)
{
    String name = "Cube";
    qsStringField field(&name, nullptr);
    EXPECT_EQ(field.text(), QStringLiteral("Cube"));
    String nameWhenSignalled;
    QObject::connect(&field, &qsStringField::vantoStringEdited, [&] { nameWhenSignalled = name; });

    field.selectAll();
    typeText(&field, QStringLiteral("Größe"));
    EXPECT_EQ(name, String("Cube"));
    QTest::keyClick(&field, Qt::Key_Return);
    // The variable holds UTF-8: ö is C3 B6 and ß is C3 9F. The literal is split because the hex
    // escape would otherwise take the following e as another digit.
    EXPECT_EQ(name, String("Gr\xC3\xB6\xC3\x9F" "e"));
    EXPECT_EQ(nameWhenSignalled, name);

    name = "Sphere";
    field.updateText();
    EXPECT_EQ(field.text(), QStringLiteral("Sphere"));
}

TEST(StringFieldTest, AnUnboundFieldKeepsItsTextAndStillSignals)
{
    qsStringField field(nullptr, nullptr);
    QSignalSpy edits(&field, &qsStringField::vantoStringEdited);
    // setText is not an edit by the user and sends nothing; the one signal counted comes from
    // Return. With no variable bound, updateText leaves the text alone.
    field.setText(QStringLiteral("typed"));
    field.updateText();
    EXPECT_EQ(field.text(), QStringLiteral("typed"));
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(edits.count(), 1);
}

} // namespace
