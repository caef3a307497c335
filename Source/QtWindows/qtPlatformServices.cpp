// The documents folder and detached program start through the toolkit.
#include "qtPlatformServices.h"

#include "scenecore/DocumentsFolder.h"
#include "scenecore/ProgramStart.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

String qtDocumentsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return String(folder.toUtf8().constData());
}

bool qtStartProgramDetached(const String& program, const StringArray& arguments)
{
    QStringList argumentList;
    for (int i = 0; i < arguments.count; ++i)
        argumentList.append(QString::fromUtf8(arguments.items[i].c_str()));
    return QProcess::startDetached(QString::fromUtf8(program.c_str()), argumentList);
}

void installPlatformServices()
{
    setDocumentsFolderHook(qtDocumentsFolder);
    setProgramStartHook(qtStartProgramDetached);
}
