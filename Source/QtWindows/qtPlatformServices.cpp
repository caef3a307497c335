// The documents folder and detached program start through the toolkit.
#include "qtPlatformServices.h"

#include "qsStringConversion.h"

#include "scenecore/DocumentsFolder.h"
#include "scenecore/ProgramStart.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

String qtDocumentsFolder()
{
    return stringFromQString(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

bool qtStartProgramDetached(const String& program, const StringArray& arguments)
{
    QStringList argumentList;
    for (int i = 0; i < arguments.count; ++i)
        argumentList.append(qStringFromString(arguments.items[i]));
    return QProcess::startDetached(qStringFromString(program), argumentList);
}

void installPlatformServices()
{
    setDocumentsFolderHook(qtDocumentsFolder);
    setProgramStartHook(qtStartProgramDetached);
}
