// The file field's layout and its two ways of taking a path.
#include "qsFileField.h"

#include "qsStringConversion.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

qsFileField::qsFileField(QWidget* parent, String* path, const QString& filter, const QString& startFolder)
    : QWidget(parent)
    , button(new QPushButton(QStringLiteral("..."), this))
    , edit(new QLineEdit(this))
    , startFolder(startFolder)
    , filter(filter)
    , boundPath(path)
{
    QGridLayout* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    edit->setFixedHeight(15);
    edit->setMinimumWidth(22);
    button->setFixedSize(18, 15);
    grid->addWidget(edit, 0, 0);
    grid->addWidget(button, 0, 1);
    setMaximumWidth(90);
    setFixedHeight(15);
    updateText();
    connect(button, &QPushButton::clicked, this, &qsFileField::buttonPushed);
    // The signal comes on Return or loss of focus, not at each keystroke, so the bound path is not
    // written while the user is still typing.
    connect(edit, &QLineEdit::editingFinished, this, &qsFileField::fileFieldEdited);
}

void qsFileField::updateText()
{
    if (boundPath)
        edit->setText(qStringFromString(*boundPath));
}

QString qsFileField::text() const
{
    return edit->text();
}

void qsFileField::buttonPushed()
{
    if (startFolder.isEmpty() && boundPath)
        startFolder = qStringFromString(boundPath->directory());
    const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Choose file"), startFolder, filter);
    if (!chosen.isEmpty())
        edit->setText(chosen);
    // setText() does not make the line edit emit editingFinished, so the chosen path is stored and
    // announced by this direct call.
    fileFieldEdited();
}

void qsFileField::fileFieldEdited()
{
    if (boundPath) {
        *boundPath = stringFromQString(edit->text());
        // From the first edit on, a bound field's dialog opens on the folder of the latest path,
        // replacing the one given at construction.
        startFolder = qStringFromString(boundPath->directory());
    }
    // Comes after the store, so a slot that reads the bound path finds the new text there.
    emit fileChosen();
}
