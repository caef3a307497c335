// A file name typed into a line edit or chosen with a "..." button.
#pragma once

#include "core/String.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

class qsFileField : public QWidget {
    Q_OBJECT

public:
    // path may be null: the field then only signals. The dialog opens on
    // startFolder, or on the bound path's folder while startFolder is empty.
    qsFileField(QWidget* parent, String* path, const QString& filter, const QString& startFolder);

    // Shows the bound path; nothing when unbound.
    void updateText();
    QString text() const;

signals:
    void fileChosen();

public slots:
    // Opens the file dialog; a chosen file goes into the line edit. The
    // field then counts as edited even after a cancelled dialog.
    void buttonPushed();
    // Stores the line edit's text, then emits fileChosen (also unbound).
    void fileFieldEdited();

private:
    QPushButton* button;
    QLineEdit* edit;
    QString startFolder;
    QString filter;
    String* boundPath;
};
