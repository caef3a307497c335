// Toolkit strings to String and back through the file system's encoding.
#include "qsStringConversion.h"

#include <QByteArray>
#include <QFile>

String stringFromQString(const QString& text)
{
    const QByteArray bytes = QFile::encodeName(text);
    return String(bytes.constData());
}

QString qStringFromString(const String& text)
{
    return QFile::decodeName(QByteArray(text.c_str()));
}
