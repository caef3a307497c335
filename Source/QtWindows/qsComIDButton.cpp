// The command button: a fixed-size push button that emits its command id.
#include "qsComIDButton.h"

#include <QIcon>
#include <QPixmap>

qsComIDButton::qsComIDButton(const QString& text, QWidget* parent, int commandId, bool textIsImage)
    : QPushButton(text, parent)
    , id(commandId)
{
    setFixedSize(60, 18);
    // Naming QPushButton picks the inherited signal, which the class's own clicked(int) hides;
    // onClicked then emits that one with the id.
    connect(this, &QPushButton::clicked, this, &qsComIDButton::onClicked);
    if (textIsImage) {
        setText(QString());
        setImageIcon(text);
    }
}

void qsComIDButton::setImageIcon(const QString& path)
{
    // Replaces the 60 x 18 set by the constructor and leaves 4 pixels on each side of the picture.
    setFixedSize(136, 136);
    setIconSize(QSize(128, 128));
    const QPixmap picture(path);
    setIcon(picture.isNull() ? QIcon() : QIcon(picture));
}

void qsComIDButton::onClicked()
{
    emit clicked(id);
}
