/*
 * Checks qsFileField, a line edit with a button that opens a file dialog, bound through a pointer
 * to a path string owned by the caller. Each test builds a field, then either types into it or
 * lets FileDialogScript answer the dialog, and compares the bound string, the shown text and the
 * fileChosen signals. A temporary folder holding one file gives the dialog something real to pick.
 */
#include "FileDialogScript.h"
#include "qsFileField.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class FileFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The dialog is told to pick this file, so it has to exist; its content does not matter.
        QFile stamp(folder.filePath(QStringLiteral("stamp.png")));
        ASSERT_TRUE(stamp.open(QIODevice::WriteOnly));
    }

    // Clicks "..." and answers the dialog with path (empty: cancel).
    void choose(qsFileField& field, const QString& path)
    {
        FileDialogScript script(path, path.isEmpty() ? QString() : QStringLiteral("stamp.png"));
        // Armed before the click, because the dialog is opened and answered before mouseClick
        // returns.
        script.arm();
        QTest::mouseClick(field.findChild<QPushButton*>(), Qt::LeftButton);
        ASSERT_TRUE(script.answered());
        shownTitle = script.title();
        shownFolder = script.folder();
    }

    QString stampPath() const { return folder.filePath(QStringLiteral("stamp.png")); }

    QTemporaryDir folder;
    QString shownTitle;
    QString shownFolder;
};

TEST_F(FileFieldTest, AChosenFileIsStoredThenSignalled)
{
    String path = (folder.path() + QStringLiteral("/old.png")).toUtf8().constData();
    // The field works on the string through its address, so path is declared first and outlives
    // it.
    qsFileField field(nullptr, &path, QStringLiteral("Images (*.png)"), QString());
    EXPECT_EQ(field.text(), folder.path() + QStringLiteral("/old.png"));
    QSignalSpy chosen(&field, &qsFileField::fileChosen);

    choose(field, stampPath());
    EXPECT_EQ(shownTitle, QStringLiteral("Choose file"));
    // Old.png was never created, yet the dialog opens in its folder. Canonical paths are compared
    // because the temporary folder may be reached through a symbolic link.
    EXPECT_EQ(QDir(shownFolder).canonicalPath(), QDir(folder.path()).canonicalPath());
    EXPECT_EQ(QDir(QString::fromUtf8(path.c_str())).canonicalPath(), QDir(stampPath()).canonicalPath());
    EXPECT_EQ(field.text(), QString::fromUtf8(path.c_str()));
    EXPECT_GE(chosen.count(), 1);
}

TEST_F(FileFieldTest, ACancelledDialogKeepsThePathButStillSignals)
{
    String path = (folder.path() + QStringLiteral("/old.png")).toUtf8().constData();
    qsFileField field(nullptr, &path, QString(), QString());
    QSignalSpy chosen(&field, &qsFileField::fileChosen);
    choose(field, QString());
    EXPECT_EQ(QString::fromUtf8(path.c_str()), folder.path() + QStringLiteral("/old.png"));
    // The signal means that the dialog is over, not that the path changed, so a receiver must not
    // take it as proof of a new file.
    EXPECT_EQ(chosen.count(), 1);
}

TEST_F(FileFieldTest, TypedPathIsStoredWhenEditingFinishes)
{
    String path;
    qsFileField field(nullptr, &path, QString(), QString());
    QLineEdit* edit = field.findChild<QLineEdit*>();
    QTest::keyClicks(edit, QStringLiteral("/some/where.png"));
    // Return ends the editing, and that is when the typed text reaches the bound string.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(path, String("/some/where.png"));

    path = "/else/where.png";
    // The field does not watch the string; code that changes it directly has to call updateText to
    // show the new value.
    field.updateText();
    EXPECT_EQ(field.text(), QStringLiteral("/else/where.png"));
}

TEST_F(FileFieldTest, AnUnboundFieldOnlySignals)
{
    // With no string to take a folder from, the dialog starts in the folder given as the last
    // argument, and the chosen path is kept in the field's text alone.
    qsFileField field(nullptr, nullptr, QString(), folder.path());
    QSignalSpy chosen(&field, &qsFileField::fileChosen);
    choose(field, stampPath());
    EXPECT_EQ(QDir(shownFolder).canonicalPath(), QDir(folder.path()).canonicalPath());
    EXPECT_EQ(QDir(field.text()).canonicalPath(), QDir(stampPath()).canonicalPath());
    EXPECT_GE(chosen.count(), 1);
}

} // namespace
