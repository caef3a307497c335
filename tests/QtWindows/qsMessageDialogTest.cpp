/*
 * Checks the answers, line wrapping and buttons of the message box, and the command button it is
 * built from. runMessageBox returns only once the box has been answered, so those tests arm a
 * ModalScript first, which presses a button or closes the box and keeps what was shown. The others
 * build the dialog or button directly and look at its state.
 */
#include "qsMessageDialog.h"
#include "ChildOfThisProgram.h"
#include "ModalScript.h"
#include "ShownWhole.h"
#include "qsComIDButton.h"
#include "support/TestFolders.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The position in the array becomes the command number of the button: Yes 0, No 1, Cancel 2.
StringArray yesNoCancel()
{
    StringArray labels;
    for (const char* label : { "Yes", "No", "Cancel" })
        labels.append(String(label));
    return labels;
}

// The answer is that of runMessageBox, which differs from the button's position: Yes gives 1, No 0
// and Cancel 2. Closing counts as Cancel for a question and as OK for a box with OK only.
struct AnswerCase {
    bool okOnly;
    const char* action; // a button's text, or "" to close the box
    int answer;
};

TEST(MessageBox, AnswersFollowTheButtonAndClosingChoosesNothing)
{
    const AnswerCase cases[] = {
        { false, "Yes", 1 },
        { false, "No", 0 },
        { false, "Cancel", 2 },
        { false, "", 2 },
        { true, "OK", 1 },
        { true, "", 1 },
    };
    for (const AnswerCase& c : cases) {
        ModalScript script(QString::fromLatin1(c.action));
        // Must come before runMessageBox, since no line after that call runs while the box is
        // open.
        script.arm();
        EXPECT_EQ(runMessageBox(nullptr, String("Save current file before closing?"), c.okOnly), c.answer)
            << (c.okOnly ? "OK box, " : "question, ") << (*c.action ? c.action : "closed");
        EXPECT_TRUE(script.answered());
        EXPECT_EQ(script.shownText().toStdString(), "Save current file before closing?");
    }
}

// A long message breaks into lines inside a box that fits the screen: at
// blanks, and inside a file path that alone is wider than a line.
TEST(MessageBox, LongMessagesWrapInsideABoxOnTheScreen)
{
    // The runs of 30, 40 and 60 letters hold no blank, so the path can be broken only inside
    // itself.
    const std::string deepFolder = "/home/someone/" + std::string(30, 'd') + "/projects/" + std::string(40, 'p')
        + "/renders/" + std::string(60, 'r') + "/";
    const struct {
        const char* label;
        std::string text;
        bool oneLine;
    } cases[] = {
        { "question", "Save current file before closing?", true },
        { "damaged scene",
            "/home/someone/Documents/Vanto Data/Scenes/head.vnb is damaged. The file ends early; what it holds up "
            "to there was loaded. Anything after the damage is missing from the scene; Save asks for a file name "
            "so that the file is not overwritten with the part.",
            false },
        { "path without blanks", "Could not open " + deepFolder + "head_subdivided_final.vnb.", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ModalScript script(QStringLiteral("OK"));
        script.arm();
        runMessageBox(nullptr, String(c.text.c_str()), true);
        ASSERT_TRUE(script.answered());
        EXPECT_EQ(script.shownText().toStdString(), c.text);
        EXPECT_TRUE(shownWhole(script));
        const int lineHeight = QFontMetrics(QApplication::font()).height();
        // A text area lower than two lines of the application font holds one line. With a line
        // height of 16 pixels the limit would be 32.
        EXPECT_EQ(script.shownTextArea().height() < 2 * lineHeight, c.oneLine)
            << script.shownTextArea().height() << " pixels high";
    }
}

// At scale 2 the screen is half as wide to the toolkit, and long lines
// reach past two thirds of it.
TEST(MessageBoxAtScales, LongMessagesShowWholeAtTwo)
{
    // Qt reads the scale factor when the application starts, so the test runs again in a child
    // process. The pattern names the MessageBox suite only, so the child does not start this test
    // again.
    EXPECT_TRUE(passesInChild("MessageBox.LongMessages*", { { "QT_SCALE_FACTOR", "2" } }));
}

// Escape would end a plain dialog with 0, which is the "Yes" choice.
TEST(MessageBox, EscapeLeavesTheQuestionWithoutSaying)
{
    const StringArray labels = yesNoCancel();
    qsMessageDialog dialog(nullptr, String("Vanto"), String("Overwrite?"), labels);
    // show returns at once, unlike exec, so the key can be sent without a script.
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    // The result must be the dialog's own value for no choice, since 0, 1 and 2 are taken by the
    // three buttons.
    EXPECT_EQ(dialog.result(), qsMessageDialog::kNoChoice);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(MessageBox, OneCommandButtonPerChoiceInOrder)
{
    const StringArray labels = yesNoCancel();
    qsMessageDialog dialog(nullptr, String("Vanto"), String("Question"), labels);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Vanto"));
    const QList<qsComIDButton*> buttons = dialog.findChildren<qsComIDButton*>();
    ASSERT_EQ(buttons.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // The command number is the index of the label, so the order of the array decides what
        // each button reports.
        EXPECT_EQ(buttons[i]->commandId(), i);
        EXPECT_EQ(buttons[i]->text().toStdString(), labels.items[i].c_str());
        EXPECT_EQ(buttons[i]->size(), QSize(60, 18));
    }
    EXPECT_GE(dialog.minimumWidth(), 250);
}

TEST(CommandButton, ClickReportsItsCommandId)
{
    qsComIDButton button(QStringLiteral("Apply"), nullptr, 108);
    // clicked is overloaded: QAbstractButton has one with a bool. qOverload picks the one that
    // carries the command number.
    QSignalSpy clicks(&button, qOverload<int>(&qsComIDButton::clicked));
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 108);
}

TEST(CommandButton, ImageButtonShowsThePictureOrNothing)
{
    // The last argument makes the button take its first one as the path of a picture. When that
    // cannot be loaded the path is not shown as text, and the size stays 136, which is the 128
    // pixel icon and 4 more on each side.
    qsComIDButton missing(QStringLiteral("/no/such/picture.png"), nullptr, 5, true);
    EXPECT_TRUE(missing.text().isEmpty());
    EXPECT_EQ(missing.size(), QSize(136, 136));
    EXPECT_EQ(missing.iconSize(), QSize(128, 128));
    EXPECT_TRUE(missing.icon().isNull());

    TemporaryFolder folder;
    const QString path = QString::fromStdString(folder.file("button.png"));
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(path));
    // The same arguments with a file that exists: now there must be an icon.
    qsComIDButton shown(path, nullptr, 5, true);
    EXPECT_FALSE(shown.icon().isNull());
}

} // namespace
