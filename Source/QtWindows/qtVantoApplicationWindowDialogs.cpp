// The adapter's modal dialogs: opening and saving files, and message boxes.
#include "qsMessageDialog.h"
#include "qsStringConversion.h"
#include "qtApplicationWindow.h"
#include "qtFileDialogFilters.h"
#include "qtVantoApplicationWindow.h"

#include <QFileDialog>

String qtVantoApplicationWindow::openFileDialog(
    const String& title, const String& startFolder, const StringArray& filters)
{
    // Blocks until the user is done. A cancelled dialog returns a null QString, which goes through
    // the same conversion as a path.
    const QString chosen = QFileDialog::getOpenFileName(&mainWindow, qStringFromString(title),
        qStringFromString(startFolder), qStringFromString(openDialogFilter(filters)));
    return stringFromQString(chosen);
}

String qtVantoApplicationWindow::saveFileDialog(
    const String& title, const String& startFolderOrFile, const StringArray& filters)
{
    const SaveDialogFilters dialogFilters = saveDialogFilters(startFolderOrFile, filters);
    // Used both ways: it preselects a filter going in, and holds the one the user picked coming
    // out.
    QString chosenFilter = qStringFromString(dialogFilters.selectedFilter);
    // The name is offered without its extension, "scene" for "scene.obj", because the extension is
    // settled afterwards from the chosen filter.
    const QString chosen = QFileDialog::getSaveFileName(&mainWindow, qStringFromString(title),
        qStringFromString(startFolderOrFile.withoutExtension()), qStringFromString(dialogFilters.filterText),
        &chosenFilter);
    return withChosenExtension(stringFromQString(chosen), stringFromQString(chosenFilter), dialogFilters);
}

int qtVantoApplicationWindow::messageBox(const String& text, bool okOnly)
{
    return runMessageBox(&mainWindow, text, okOnly);
}
