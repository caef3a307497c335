#include "FileDialogScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTest>

#include <utility>

namespace {

constexpr int kListingPatienceMs = 5000;

} // namespace

FileDialogScript::FileDialogScript(const QString& path, const QString& listedName)
    : chosenPath(path)
    , expectedName(listedName)
{
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
}

void FileDialogScript::arm()
{
    timer.start();
}

void FileDialogScript::armAfter(std::function<bool()> answered)
{
    earlierAnswered = std::move(answered);
    timer.start();
}

void FileDialogScript::readListing(QFileDialog& dialog)
{
    listedNames.clear();
    const QFileSystemModel* model = dialog.findChild<QFileSystemModel*>();
    if (!model)
        return;
    const QModelIndex folderIndex = model->index(dialog.directory().absolutePath());
    for (int row = 0; row < model->rowCount(folderIndex); ++row) {
        const QModelIndex entry = model->index(row, 0, folderIndex);
        if (model->flags(entry) & Qt::ItemIsEnabled)
            listedNames.append(model->fileName(entry));
    }
}

// The name goes into the dialog's file-name field as a user types it, then
// the Open or Save button is clicked. The dialog checks a typed name against
// the disk, not against its folder listing, so the answer does not depend on
// how far the listing has got. (Choosing through selectFile does: it leaves
// the field alone once the field has the focus, and the dialog then has no
// file to accept.)
void FileDialogScript::typeChosenName(QFileDialog& dialog)
{
    QLineEdit* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QDialogButtonBox* buttons = dialog.findChild<QDialogButtonBox*>();
    if (!field || !buttons)
        return;
    // The user goes to the file's folder first: a whole path typed letter
    // by letter would select every folder on the way in the dialog's list.
    const QFileInfo chosen(chosenPath);
    if (chosen.absoluteDir().canonicalPath() != dialog.directory().canonicalPath())
        dialog.setDirectory(chosen.absolutePath());
    if (!typeStart.isEmpty())
        for (const QString& filter : dialog.nameFilters())
            if (filter.startsWith(typeStart)) {
                dialog.selectNameFilter(filter);
                break;
            }
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, chosen.fileName());
    for (QAbstractButton* button : buttons->buttons())
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole && button->isEnabled()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
}

void FileDialogScript::poll()
{
    if (earlierAnswered && !earlierAnswered())
        return;
    QFileDialog* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible() || !shown.ready(*dialog))
        return;
    if (!waiting.isValid()) {
        waiting.start();
        shownTitle = dialog->windowTitle();
        shownFolder = dialog->directory().absolutePath();
    }
    readListing(*dialog);
    if (!expectedName.isEmpty() && !listedNames.contains(expectedName) && waiting.elapsed() < kListingPatienceMs)
        return;
    timer.stop();
    done = true;
    if (!chosenPath.isEmpty())
        typeChosenName(*dialog);
    // Cancelled, or a name the dialog refused: the test never waits for ever.
    if (dialog->isVisible())
        dialog->reject();
}
