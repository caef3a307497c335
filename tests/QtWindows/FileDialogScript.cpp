#include "FileDialogScript.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>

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

void FileDialogScript::poll()
{
    QFileDialog* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible())
        return;
    if (!waiting.isValid()) {
        waiting.start();
        shownTitle = dialog->windowTitle();
        shownFolder = dialog->directory().absolutePath();
    }
    readListing(*dialog);
    if (!expectedName.isEmpty() && !listedNames.contains(expectedName) && waiting.elapsed() < kListingPatienceMs)
        return;
    if (chosenPath.isEmpty()) {
        timer.stop();
        done = true;
        dialog->reject();
        return;
    }
    dialog->selectFile(chosenPath);
    // The file dialog's accept checks the chosen name, as the Open or Save
    // button does; it is a slot the dialog does not offer to callers.
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    // On a loaded machine the dialog may still be reading its folder and
    // refuse the name for now: the next poll tries again. Only a name it
    // keeps refusing is given up, so the test never waits for ever.
    if (dialog->isVisible() && waiting.elapsed() < kListingPatienceMs)
        return;
    timer.stop();
    done = true;
    if (dialog->isVisible())
        dialog->reject();
}
