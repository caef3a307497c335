// Answers the next file dialog a test opens, from inside its event loop:
// notes its title, folder and the files it lists, then types the path's
// name into it and clicks Open or Save.
#pragma once

#include "ModalOnServer.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QFileDialog;

class FileDialogScript {
public:
    // An empty path cancels the dialog. listedName: a file the dialog should
    // list in its folder; the script waits for the folder to be read (at
    // most five seconds) before it answers.
    explicit FileDialogScript(const QString& path, const QString& listedName = QString());

    // The file type picked before the name is typed: the first of the
    // dialog's filters that starts with the text ("Vanto Ascii File").
    void chooseType(const QString& filterStart) { typeStart = filterStart; }
    void arm();
    // Starts watching once `earlierAnswered` holds, so that a dialog an
    // earlier script answers is never taken for the one after it.
    void armAfter(std::function<bool()> earlierAnswered);
    bool answered() const { return done; }
    const QString& title() const { return shownTitle; }
    const QString& folder() const { return shownFolder; }
    // The enabled files of the dialog's folder, as it listed them.
    const QStringList& listed() const { return listedNames; }

private:
    void poll();
    void readListing(QFileDialog& dialog);
    void typeChosenName(QFileDialog& dialog);

    QString chosenPath;
    QString expectedName;
    QString typeStart;
    QString shownTitle;
    QString shownFolder;
    QStringList listedNames;
    QTimer timer;
    ModalOnServer shown;
    QElapsedTimer waiting;
    std::function<bool()> earlierAnswered;
    bool done = false;
};
